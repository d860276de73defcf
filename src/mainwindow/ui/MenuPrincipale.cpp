// The menu tree of the main window: captions, access keys, shortcuts and the
// hidden menus that serve as pop-up menus of the buttons or only carry keys.

#include "mainwindow/ui/MDIMain.h"

#include "common/core/Programma.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "common/ui/TastiFunzione.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <iterator>

namespace
{

// Builds a top-level menu owned by `padre` but not yet placed anywhere: it appears on the menu bar
// when creaMenu passes it to `barra->addMenu`, and a menu that skips that step stays hidden, to be
// opened as a pop-up or to carry keys.
QMenu *menu(QWidget *padre, const char *nome, const QString &testo)
{
    auto *m = new QMenu(testo, padre);
    m->setObjectName(QString::fromLatin1(nome));
    // A menu and the action that stands for it in a bar are two separate objects. Both get the
    // name, so a search by name works whether it looks for a QMenu or for a QAction.
    m->menuAction()->setObjectName(QString::fromLatin1(nome));
    return m;
}

// Creates the submenu inside `padre`, at its current end, so the order of the calls is the order
// on screen. Unlike the items made by `voce`, a submenu is not disabled: it opens even while the
// items in it are still unavailable.
QMenu *sottomenu(QMenu *padre, const char *nome, const QString &testo)
{
    QMenu *m = padre->addMenu(testo);
    m->setObjectName(QString::fromLatin1(nome));
    m->menuAction()->setObjectName(QString::fromLatin1(nome));
    return m;
}

// Items start disabled: a command becomes available when its window exists.
QAction *voce(QMenu *m, const char *nome, const QString &testo, const QKeySequence &tasti = QKeySequence())
{
    // The menu owns the action, and `nome` is the handle by which later code finds it. Renaming an
    // item therefore means changing its registration too.
    QAction *a = m->addAction(testo);
    a->setObjectName(QString::fromLatin1(nome));
    // An item without keys keeps an empty shortcut, which PrecedenzaScorciatoie skips when it
    // compares keys.
    if (!tasti.isEmpty()) {
        a->setShortcut(tasti);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // Disabling also silences the shortcut: Qt does not fire it, and PrecedenzaScorciatoie passes
    // over the item, so the key stays with the widget that has the focus.
    a->setEnabled(false);
    return a;
}

// Separators are named like items, but the names need not be unique: the groups of rates repeat
// "separatore1".
void separatore(QMenu *m, const char *nome)
{
    m->addSeparator()->setObjectName(QString::fromLatin1(nome));
}

// A box the user types in that keeps a key the desktop gives every text box
// (Ctrl+A selects its text, Ctrl+Z undoes): where such a box has the focus
// the key is the box's, and elsewhere the menu's shortcut.
bool CasellaDiTesto(const QWidget *w)
{
    // A read-only box does not count as one the user types in, so there even Ctrl+A and Ctrl+Z go
    // to the menu.
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return !e->isReadOnly();
    // Spin boxes and editable combo boxes hold the focus on behalf of the line edit inside them,
    // so the QLineEdit test above does not catch them and they need tests of their own.
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QComboBox *>(w))
        return e->isEditable();
    return false;
}

// True when the key is one of the listed editing commands. `matches` asks Qt for the bindings of
// the running platform, so the same key may count as an editing key on one desktop and not on
// another.
bool TastoDiModifica(QKeyEvent *k)
{
    static const QKeySequence::StandardKey tasti[] = {QKeySequence::SelectAll,
                                                      QKeySequence::Undo,
                                                      QKeySequence::Redo,
                                                      QKeySequence::Cut,
                                                      QKeySequence::Copy,
                                                      QKeySequence::Paste,
                                                      QKeySequence::Delete,
                                                      QKeySequence::Backspace,
                                                      QKeySequence::DeleteStartOfWord,
                                                      QKeySequence::DeleteEndOfWord,
                                                      QKeySequence::DeleteEndOfLine,
                                                      QKeySequence::MoveToNextWord,
                                                      QKeySequence::MoveToPreviousWord,
                                                      QKeySequence::MoveToStartOfLine,
                                                      QKeySequence::MoveToEndOfLine,
                                                      QKeySequence::SelectNextWord,
                                                      QKeySequence::SelectPreviousWord,
                                                      QKeySequence::SelectStartOfLine,
                                                      QKeySequence::SelectEndOfLine,
                                                      QKeySequence::Deselect};
    for (QKeySequence::StandardKey t : tasti)
        if (k->matches(t))
            return true;
    return false;
}

// Inside the main window, its child windows included, the menu's shortcuts
// act where the user types too, except the editing keys of the box that has
// the focus (CasellaDiTesto).
class PrecedenzaScorciatoie : public QObject
{
  public:
    // The window is also the parent of the filter, so the filter is destroyed with it, and Qt
    // drops a destroyed filter from the application by itself.
    explicit PrecedenzaScorciatoie(QMainWindow *principale) : QObject(principale), m_principale(principale) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts. If the
        // event is accepted, the key arrives as an ordinary key press; if it is left ignored, the
        // shortcuts get their turn. This filter decides that question ahead of the widget.
        if (e->type() != QEvent::ShortcutOverride)
            return false;
        // The filter sits on the application, so `o` can be an object that is not a widget; the
        // cast then gives null and the event passes untouched.
        auto *w = qobject_cast<QWidget *>(o);
        // `isAncestorOf` holds only within one window, which is what shuts out dialogs even when
        // the main window is their parent. The main window itself is left out by name.
        if (!w || w == m_principale || !m_principale->isAncestorOf(w))
            return false; // another window, a modal dialog included, keeps its own keys
        // Key and modifiers are compared as a whole: Ctrl with L equals the shortcut of
        // itmInteressi, while Ctrl+Shift+L does not.
        const QKeySequence tasto(static_cast<QKeyEvent *>(e)->keyCombination());
        // F1 is the help of the window the user is in: a child window opens
        // its own topic, and one without a topic leaves the key to the main
        // window (keyPressEvent), which opens the manual at its start.
        if (tasto == QKeySequence(Qt::Key_F1) && dentroUnaFiglia(w)) {
            // Accepting keeps F1 from firing the shortcut of itmManualeOperativo and delivers it
            // to the focused widget as a key press. This test has to come before the search below,
            // which would find that item and hand the key to the menu.
            e->accept();
            return true;
        }
        // Must also precede the search. Ctrl+Z in a writable text box stops here and undoes; with
        // the focus on a button it goes on and matches itmDevalutazione. Ctrl+L in the same text
        // box is no editing key, so it goes on to itmInteressi.
        if (CasellaDiTesto(w) && TastoDiModifica(static_cast<QKeyEvent *>(e)))
            return false;
        // The search is recursive, so it reaches items in submenus and in menus that are not on
        // the bar. It runs afresh at each key, so an item enabled a moment ago already counts.
        for (const QAction *a : m_principale->findChildren<QAction *>())
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == tasto) {
                // Both steps are needed: ignoring the event tells Qt that nobody claims the key,
                // and returning true keeps the focused widget from seeing the event and claiming
                // it after all.
                e->ignore();
                return true;
            }
        return false;
    }

  private:
    // Climbs from the widget itself through its parents until it meets an MDI child window or runs
    // out of parents.
    static bool dentroUnaFiglia(const QWidget *w)
    {
        for (; w; w = w->parentWidget())
            if (qobject_cast<const QMdiSubWindow *>(w))
                return true;
        return false;
    }
    QMainWindow *m_principale;
};

} // namespace

// Builds the tree first and registers the commands last, because registration refers to items by
// name and they must exist by then. To be called once for a window: a second call would add a
// second set of menus under the same names and a second key filter.
void MDIMain::creaMenu()
{
    QMenuBar *barra = menuBar();

    QMenu *file = menu(this, "mnuFile", QStringLiteral("&File"));
    voce(file, "itmSalvataggio", QStringLiteral("&Salva l'archivio delle pratiche con nome..."),
         QKeySequence(Qt::CTRL | Qt::Key_B));
    QMenu *ripristino =
        sottomenu(file, "itmRipristino", QStringLiteral("&Ripristina l'archivio delle pratiche..."));
    voce(ripristino, "itmRipNuovo", QStringLiteral("Ripristina da salvataggi dopo luglio 2008"));
    voce(ripristino, "itmRipVecchio", QStringLiteral("Ripristina da vecchi salvataggi ante luglio 2008"));
    voce(file, "itmElimina", QStringLiteral("&Elimina pratiche esaurite..."),
         QKeySequence(Qt::CTRL | Qt::Key_E));
    separatore(file, "separatore10");
    QAction *proteggi =
        voce(file, "itmProteggiAccesso", QStringLiteral("&Proteggi l'accesso ai dati sensibili..."),
             QKeySequence(Qt::CTRL | Qt::Key_P));
    // Qt flips the mark of a checkable item before it reports the click, so a command that ends
    // without changing the protection has to put the mark back.
    proteggi->setCheckable(true);
    separatore(file, "separator11");
    voce(file, "itmUscita", QStringLiteral("&Uscita"));
    barra->addMenu(file);

    // Hidden: its items serve only through their keys.
    QMenu *veloce = menu(this, "mnuVeloce", QStringLiteral("Calcolo &rapido"));
    voce(veloce, "itmInteressi", QStringLiteral("Calcolo interessi legali e/o &rivalutazione"),
         QKeySequence(Qt::CTRL | Qt::Key_L));
    voce(veloce, "itmDevalutazione", QStringLiteral("Calcolo &devalutazione"),
         QKeySequence(Qt::CTRL | Qt::Key_Z));
    voce(veloce, "itmAmmortamento", QStringLiteral("&Ammortamento di un debito a rata fissa"),
         QKeySequence(Qt::CTRL | Qt::Key_A));
    // Qt does not fire the shortcuts of a menu that is attached to nothing, so the actions are
    // added to the window itself. The call takes the list as it is now: an item put into this menu
    // further down would have a dead key.
    addActions(veloce->actions());

    // Hidden: the pop-up menu of button 3.
    QMenu *esperto = menu(this, "mnuEsperto", QStringLiteral("Calcolo co&mpleto"));
    voce(esperto, "itmNuovaPratica", QStringLiteral("&Nuova pratica..."));
    voce(esperto, "itmModificaPratica", QStringLiteral("&Modificare pratica (con numero)..."));
    voce(esperto, "itmSelezionaPratica", QStringLiteral("&Selezionare da archivio pratiche..."));

    QMenu *aggiornamento = menu(this, "mnuAggIndiciTassi", QStringLiteral("&Aggiornamento Indici e Tassi"));
    QMenu *tassi = sottomenu(aggiornamento, "itmManuale",
                             QStringLiteral("Aggiornamento manuale t&assi legali e speciali"));
    // One item a rate of the catalogue that its own table holds, in its groups.
    int gruppoTassi = TassiPerMenu().first()->gruppoMenu;
    // The list must not be empty, since its first entry gives the starting group, and entries of
    // one group must be adjacent. Groups 0, 0, 1, 1, 2 get a separator before the third and the
    // fifth item, and none at the top.
    for (const TassoCatalogo *t : TassiPerMenu()) {
        if (t->gruppoMenu != gruppoTassi) {
            separatore(tassi, "separatore1");
            gruppoTassi = t->gruppoMenu;
        }
        voce(tassi, t->voceMenu, QString::fromUtf8(t->testoMenu));
    }
    voce(aggiornamento, "itmTassoEuribor", QStringLiteral("Aggiornamento manuale tasso &Euribor"));
    voce(aggiornamento, "itmAggiornamentoUsura", QStringLiteral("Aggiornamento manuale Tassi di &usura"));
    separatore(aggiornamento, "separatore14");
    QMenu *indici = sottomenu(aggiornamento, "itmAggiornamentoIndici",
                              QStringLiteral("Aggiornamento manuale indici IS&TAT"));
    // One item a series of the catalogue, in its groups (the series
    // supplied empty included: their values are the user's to enter).
    const char *const separatori[] = {"separatore7", "separatore16"};
    int gruppo = CatalogoIndici().first().gruppoMenu;
    for (const SerieIndice &s : CatalogoIndici()) {
        if (s.gruppoMenu != gruppo) {
            // The name is chosen by the group being left, not the one being entered, and the index
            // is capped at the last name. Leaving group 0 gives "separatore7", leaving group 1
            // gives "separatore16", and leaving group 2 gives min(2, 1) = 1, "separatore16" again.
            // A further group thus needs no new name to stay within the array.
            separatore(indici, separatori[std::min<size_t>(size_t(gruppo), std::size(separatori) - 1)]);
            gruppo = s.gruppoMenu;
        }
        voce(indici, s.voceMenu, VoceMenuSerieIndice(s.codice));
    }
    barra->addMenu(aggiornamento);

    QMenu *visualizzazione =
        menu(this, "mnuVisIndiciTassi", QStringLiteral("Visuali&zzazione Indici e Tassi"));
    voce(visualizzazione, "itmVisualizzazioneTassi",
         QStringLiteral("Visualizzazione t&assi legali e speciali"));
    voce(visualizzazione, "itmVisualizzazioneEuribor", QStringLiteral("Visualizzazione tasso &Euribor"));
    voce(visualizzazione, "itmVisualizzazioneUsura", QStringLiteral("Visualizzazione Tassi di &usura"));
    separatore(visualizzazione, "separatore15");
    voce(visualizzazione, "itmVisualizzazioneISTAT", QStringLiteral("Visualizzazione indici IS&TAT"));
    barra->addMenu(visualizzazione);

    QMenu *preferenze = menu(this, "mnuPreferenze", QStringLiteral("&Preferenze"));
    voce(preferenze, "itmPrefSimboloEuro", QStringLiteral("Simbolo dell'&Euro"));
    voce(preferenze, "itmPrefFinestre", QStringLiteral("&Finestre"));
    voce(preferenze, "itmPrefStampe", QStringLiteral("&Stampe"));
    voce(preferenze, "itmPrefArrotondamentoISTAT", QStringLiteral("&Arrotondamento ISTAT"));
    separatore(preferenze, "separatore");
    // The elements of a braced list are evaluated from left to right, so the items enter the menu
    // in the order written here. They become checkable but start unmarked; the marks are set from
    // the preferences elsewhere.
    for (QAction *a :
         {voce(preferenze, "itmPrefPulsantiAiuto", QStringLiteral("&Pulsanti di aiuto"),
               QKeySequence(Qt::CTRL | Qt::Key_H)),
          voce(preferenze, "itmPrefAggiornamentoOnLine",
               QStringLiteral("Avviso di disponibilità degli aggiornamenti on line")),
          voce(preferenze, "itmPrefInfoInsDatiGiuridiciUsura",
               QStringLiteral("Informazioni inserimento dati giuridici (calcolo usura)")),
          voce(preferenze, "itmPrefInfoInsPagamentiUsura",
               QStringLiteral("Informazioni inserimento pagamenti e/o nuovi capitali (calcolo usura)")),
          voce(preferenze, "itmPrefInfoCambioArrotondamentoCoefficienti",
               QStringLiteral("Informazioni modifica metodo di calcolo rivalutazione monetaria"))})
        a->setCheckable(true);
    barra->addMenu(preferenze);

    QMenu *documentazione = menu(this, "mnuDocumentazione", QStringLiteral("&Documentazione"));
    voce(documentazione, "itmDottrina", QStringLiteral("&Dottrina"), QKeySequence(Qt::Key_F2));
    voce(documentazione, "itmGiurisprudenza", QStringLiteral("&Giurisprudenza"), QKeySequence(Qt::Key_F3));
    voce(documentazione, "itmManualeSintesi", QStringLiteral("&Manuale di utilizzo (sintesi)"));
    barra->addMenu(documentazione);

    QMenu *utilita = menu(this, "mnuUtilità", QStringLiteral("&Utilità"));
    voce(utilita, "itmConversione", QStringLiteral("Conversione &valuta"), QKeySequence(Qt::Key_F5));
    // F4 is also the key with which Qt opens the list of a combo box. It is not among the editing
    // keys, so inside the main window the calculator takes it even from an editable combo box.
    voce(utilita, "itmCalcolatrice", QStringLiteral("&Calcolatrice"), QKeySequence(Qt::Key_F4));
    voce(utilita, "itmBloccoNote", QStringLiteral("&Blocco note"), QKeySequence(Qt::Key_F6));
    separatore(utilita, "separatore5");
    voce(utilita, "itmFinestre", QStringLiteral("&Ripristina posizione finestre"));
    voce(utilita, "itmModDatiUtente", QStringLiteral("&Modifica i dati dell'utente"));
    voce(utilita, "itmRecovery", QStringLiteral("Ripristina pr&ogramma"));
    barra->addMenu(utilita);

    QMenu *internet = menu(this, "mnuInternet", QStringLiteral("&Internet"));
    voce(internet, "itmInternetSitoTolvane", QStringLiteral("&Sito dell'Editore"));
    voce(internet, "itmInternetPaginaRivalutazione", QStringLiteral("Pagina della &rivalutazione monetaria"));
    voce(internet, "itmInternetPaginaDanno", QStringLiteral("Pagina del risarcimento del &danno"));
    voce(internet, "itmInternetPaginaTassi", QStringLiteral("Pagina dei &tassi e degli indici"));
    separatore(internet, "sepatarore3");
    voce(internet, "itmInternetAggGlobale",
         QStringLiteral("Aggiornamento glo&bale dal Web (programma, indici e tassi)"));
    separatore(internet, "sepatarore5");
    voce(internet, "itmInternetNovita", QStringLiteral("Controllare le ultime novità on line"));
    voce(internet, "itmInternetSAT", QStringLiteral("Scrivere all'assisten&za tecnica (e-mail)"));
    barra->addMenu(internet);

    QMenu *guida = menu(this, "mnuGuida", QStringLiteral("&Guida"));
    voce(guida, "itmManualeOperativo", QStringLiteral("&Manuale operativo"), QKeySequence(Qt::Key_F1));
    separatore(guida, "separatore2");
    voce(guida, "itmElencoAgenzie", QStringLiteral("&Elenco delle agenzie dell'Editore"));
    voce(guida, "itmInfo", QStringLiteral("In&formazioni su..."));
    barra->addMenu(guida);

    // Hidden: the pop-up menu of button 6.
    QMenu *salvataggio = menu(this, "mnuSalvataggioPratiche", QStringLiteral("SalvataggioPratiche"));
    // Twins of the items in the File menu, with a 2 at the end of the name. They carry no keys on
    // purpose of order: two enabled actions with the same shortcut in one window are ambiguous to
    // Qt, which then triggers neither.
    voce(salvataggio, "itmSalvataggio2", QStringLiteral("&Salva l'archivio delle pratiche con nome..."));
    QMenu *ripristino2 =
        sottomenu(salvataggio, "itmRipristino2", QStringLiteral("&Ripristina l'archivio delle pratiche..."));
    voce(ripristino2, "itmRipNuovo2", QStringLiteral("Ripristina da salvataggi dopo luglio 2008"));
    voce(ripristino2, "itmRipVecchio2", QStringLiteral("Ripristina da vecchi salvataggi ante luglio 2008"));

    // Hidden: the pop-up menu of button 2.
    QMenu *rapido = menu(this, "mnuCalcoloRapido", QStringLiteral("Calcolo rapido"));
    voce(rapido, "itmCalcoloRapido_Rivalutazione", QStringLiteral("Rivalutazione rapida"));
    voce(rapido, "itmCalcoloRapido_Devalutazione", QStringLiteral("Devalutazione rapida"));

    // The commands that work with what the program already has.
    RegistraComando(QStringLiteral("itmUscita"), [this] { close(); });
    // This command opens no window: it answers with a message, so it can be enabled at once.
    RegistraComando(QStringLiteral("itmTassoEuribor"),
                    [] { MsgInformazione(QStringLiteral("Tassi aggiornabili solo via Internet")); });
    // The calculator and the editor through the common key handler, which
    // knows the programs of this desktop.
    RegistraComando(QStringLiteral("itmCalcolatrice"), [this] {
        int tasto = 115;
        GestisciTastiFunzione(tasto, 0, this);
    });
    RegistraComando(QStringLiteral("itmBloccoNote"), [this] {
        int tasto = 117;
        GestisciTastiFunzione(tasto, 0, this);
    });
    RegistraComando(QStringLiteral("itmDottrina"), [this] { ApriGuidaDottrina(this); });
    RegistraComando(QStringLiteral("itmGiurisprudenza"), [this] { ApriGuidaGiurisprudenza(this); });
    // Reached by F1 when the focus is outside the child windows; inside one, the key filter sends
    // F1 to that window first.
    RegistraComando(QStringLiteral("itmManualeOperativo"), [this] { manuale(); });
    RegistraComando(QStringLiteral("itmInfo"), [this] { informazioni(); });
    registraComandiPropri();
    // Installed on the application because a filter on the main window would see just the events
    // sent to that window, not those sent to the boxes and child windows in it.
    qApp->installEventFilter(new PrecedenzaScorciatoie(this));
}
