/*
 * Gives the calculator windows their common parts: typed fields and how to read them, preferences,
 * the hand-over to printing, the base dialog and the pairing of a lire box with a euro box.
 * Printing and print preferences go through functions registered from outside, so this code does
 * not depend on who prints. The base dialog keeps its wanted size until a placing function reads
 * it, and its closing passes through done(), which runs the closing action once. In a lire and
 * euro pair the active field's name, kept by the caller, decides which box may rewrite the other.
 */
#include "calculators/ui/SupportoFinestre.h"
#include "common/core/Agganci.h"
#include "common/core/LimiteDate.h"
#include "common/core/LimitiCampi.h"
#include "platform/grid/NumberValidator.h"

#include "calculators/common/Euro.h"
#include "casefile/computation/Indici.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Programma.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Cal.h"
#include "common/ui/Finestre.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/UscitaCampo.h"
#include "platform/sys/Desktop.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace calcolatori
{

namespace
{

// The function object is built at the first call, so it is ready even if it is needed while other
// static objects are still being set up. It stays empty until a handler is registered.
GestoreStampaCalcolatori &gestoreStampa()
{
    static GestoreStampaCalcolatori g;
    return g;
}

std::function<void(QWidget *)> &preferenzeStampa()
{
    static std::function<void(QWidget *)> f;
    return f;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("calcolatori: stampa dei risultati"), [] { return bool(gestoreStampa()); }},
    {QStringLiteral("calcolatori: preferenze di stampa"), [] { return bool(preferenzeStampa()); }},
});

// Reads a yes or no preference and never fails for want of one: with no archive open, a null value
// or a standard exception from the reading, the default is returned.
bool preferenza(const QString &campo, bool predefinito)
{
    try {
        if (!dbArchivio)
            return predefinito;
        const dao::Variant v = LeggiPreferenza(campo, dao::Variant(predefinito));
        return v.isNull() ? predefinito : v.toBool();
    } catch (const std::exception &) {
        return predefinito;
    }
}

// Selects the whole text when a field receives the focus, so that typing replaces it. It only
// watches: the event always goes on to the field.
class FiltroCampo : public QObject
{
  public:
    explicit FiltroCampo(QObject *padre) : QObject(padre) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // The selection waits for the next turn of the event loop, because the mouse press
            // that gives the focus would then place the cursor and undo it. With the field as
            // context, the call is dropped if the field is gone by then.
            if (auto *campo = qobject_cast<QLineEdit *>(o))
                QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
        }
        return false;
    }
};

} // namespace

// A window inside the main window has an MDI frame as its direct parent; one standing alone does
// not. A null pointer gives false.
bool FigliaDellaPrincipale(const QWidget *finestra)
{
    return finestra && qobject_cast<QMdiSubWindow *>(finestra->parentWidget()) != nullptr;
}

// Takes its arguments in the opposite order to the global function. The leading colons are needed
// because, inside this namespace, the name alone would find this function.
void ScriviLegenda(QWidget *finestra, const QString &testo)
{
    ::ScriviLegenda(testo, finestra);
}

// Falls back to the euro sign also when the stored preference is an empty text, so amounts are
// never left without a symbol.
QString SimboloEuroPreferito()
{
    try {
        if (dbArchivio) {
            const dao::Variant v =
                LeggiPreferenza(QStringLiteral("SimboloEuro"), dao::Variant(QStringLiteral("€")));
            if (!v.isNull() && !v.toString().isEmpty())
                return v.toString();
        }
    } catch (const std::exception &) {
    }
    return QStringLiteral("€");
}

bool UtilizzaWordPreferito()
{
    return preferenza(QStringLiteral("UtilizzaWord"), true);
}

bool MostraPulsantiAiutoPreferito()
{
    return preferenza(QStringLiteral("MostraPulsantiAiuto"), true);
}

QLineEdit *CreaCampoData(QWidget *padre, const QString &nome)
{
    auto *campo = new QLineEdit(padre);
    campo->setObjectName(nome);
    // In the mask a 9 asks for a digit, and the blank after the semicolon marks a place not filled
    // yet. The text of an empty box therefore still contains the hyphens and cannot be tested with
    // isEmpty().
    campo->setInputMask(QStringLiteral("99-99-9999; "));
    campo->setMaxLength(10);
    // Wide enough for one digit more than a full date, plus 16 pixels for the frame and margins.
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    InstallaTastiCampoData(campo);
    campo->installEventFilter(new FiltroCampo(campo));
    return campo;
}

// The limits go to the validator, which watches the box from here on and reports through the
// program's own warning message. The filter is a child of the box and is deleted with it.
QLineEdit *CreaCampoNumero(QWidget *padre, const QString &nome, const NumberLimits &limiti)
{
    auto *campo = new QLineEdit(padre);
    campo->setObjectName(nome);
    campo->setAlignment(Qt::AlignRight);
    campo->installEventFilter(new FiltroCampo(campo));
    NumberValidator::install(
        campo, limiti, [](const QString &messaggio) { MsgAttenzione(messaggio); },
        NumberValidator::ShowFigureOnLeave | NumberValidator::WideEnough);
    return campo;
}

QLineEdit *CreaCampoImporto(QWidget *padre, const QString &nome, int decimali)
{
    // A lire box takes decimals to round them off, as every lire box does:
    // "1.500.000,00" is 1.500.000 lire, never 150.000.000.
    return CreaCampoNumero(padre, nome, limiti::Importo(decimali, decimali == 0));
}

double ValoreNumero(const QLineEdit *campo)
{
    return NumberValidator::keptValueOf(campo);
}

// Returns an empty text for a box that is blank or cannot be read, and the formatted number
// otherwise. A caller can so tell a missing figure from a typed 0, which ValoreNumero() as a plain
// number cannot show.
QString TestoNumero(const QLineEdit *campo)
{
    double v = 0;
    if (campo->text().trimmed().isEmpty() || !NumberValidator::read(campo, &v))
        return QString();
    return Format(v);
}

// Gives an invalid date when the box is empty or its text is not a date, so callers must be ready
// for one.
QDate DataCampo(const QLineEdit *campo)
{
    QDate d;
    return LeggiData(TestoCampoData(campo), &d) ? d : QDate();
}

QLabel *Didascalia(const QString &testo, QWidget *compagno, QWidget *padre, const QString &nome)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    // The companion is optional. With one, the letter marked by "&" in the caption moves the focus
    // to it.
    if (compagno)
        l->setBuddy(compagno);
    return l;
}

// Appends the two buttons to the caller's list, which may already hold others; that is why the
// connections count from its end. With an empty list, "Calcola" becomes button 0 and "Chiudi"
// button 1.
QHBoxLayout *CreaPulsantiCalcolo(QWidget *finestra, QList<QPushButton *> &pulsanti,
                                 std::function<void()> calcola)
{
    auto *riga = new QHBoxLayout;
    // The name is a link to scorriSopraIPulsanti(), which looks the row up by it to keep it out of
    // the scrolling part. Change both together.
    riga->setObjectName(QStringLiteral("rigaPulsantiCalcolo"));
    riga->addStretch();
    for (const QString &c : {QStringLiteral("&Calcola"), QStringLiteral("C&hiudi")}) {
        auto *b = new QPushButton(c, finestra);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo"));
        // Buttons in a dialog are otherwise automatic defaults, which Enter may press.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        pulsanti << b;
        riga->addWidget(b);
    }
    QObject::connect(pulsanti[pulsanti.size() - 2], &QPushButton::clicked, finestra, std::move(calcola));
    QObject::connect(pulsanti.last(), &QPushButton::clicked, finestra, [finestra] { finestra->close(); });
    return riga;
}

QToolButton *CreaPulsanteGuida(QWidget *padre, int contesto)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("imgHelp"));
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("Guida"));
    // Asking for help leaves the focus in the field being filled, so the field is not checked as
    // if it had been left.
    b->setFocusPolicy(Qt::NoFocus);
    b->setVisible(MostraPulsantiAiutoPreferito());
    QObject::connect(b, &QToolButton::clicked, padre,
                     [padre, contesto] { MostraGuidaContesto(padre, QStringLiteral("main"), contesto); });
    return b;
}

// The text reaches the clipboard before the question is asked, so it can be pasted whatever the
// answer is and also when the file cannot be written.
void MostraTestoMotivazione(const QString &testo)
{
    sys::setClipboardText(testo);
    QMessageBox box(
        QMessageBox::Question, strTitoloVersione,
        QStringLiteral("Il testo è stato creato in memoria.\nOra è possibile \"incollarlo\" in qualsiasi "
                       "documento.\n\nLo si vuole visualizzare ora?"),
        QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    if (EseguiDialogo(box) == QMessageBox::No)
        return;
    // The text goes to the editor as a file of its own: nothing is typed
    // into whatever window happens to have the focus. The file is private to
    // this user (a fresh name, readable by its owner only, so no one else can
    // read or replace it) and lives until the program ends, since the editor
    // reads it after this returns.
    auto *f = new QTemporaryFile(QDir::temp().filePath(QStringLiteral("TestoMotivazione-XXXXXX.txt")),
                                 QCoreApplication::instance());
    // The three steps run in order and stop at the first that fails. Writing an empty text returns
    // 0, which is not a failure. Deleting the object also removes the file it may have created.
    if (!f->open() || f->write(testo.toUtf8()) < 0 || !f->flush()) {
        delete f;
        MsgAttenzione(
            QStringLiteral("Non è stato possibile aprire l'editor di testi.\rIl testo resta in memoria e si "
                           "può incollare con Ctrl+V."));
        return;
    }
    const QString file = f->fileName();
    // Closing writes out and releases the file for the editor. The file itself stays, since it is
    // removed only with the object, which belongs to the application.
    f->close();
    ApriFileTesto(file);
}

void RegistraStampaCalcolatori(GestoreStampaCalcolatori gestore)
{
    gestoreStampa() = std::move(gestore);
}

// The handler receives both windows and the word processor preference as it stands at the moment
// of printing. It is tested first because calling an empty std::function throws.
void StampaRisultato(StampaCalcolatore tipo, QWidget *risultato, QWidget *ingresso)
{
    const bool conWord = UtilizzaWordPreferito();
    if (!gestoreStampa()) {
        MsgInformazione(
            QStringLiteral("La stampa dei calcoli rapidi non è ancora disponibile in questa versione."));
        return;
    }
    gestoreStampa()(tipo, conWord, risultato, ingresso);
}

// A later registration replaces the earlier one. While none is registered, Ctrl+S has no effect.
void RegistraPreferenzeStampa(std::function<void(QWidget *)> mostra)
{
    preferenzeStampa() = std::move(mostra);
}

FinestraCalcolatore::FinestraCalcolatore(QWidget *padre, const QString &nome, int contestoGuida)
    : QDialog(padre), m_contesto(contestoGuida)
{
    setObjectName(nome);
    TastiFunzioneDaiCampi(this);
    setWindowIcon(QIcon(QDir(CartellaRisorse()).filePath(QStringLiteral("iconaRiv.ico"))));
    setSizeGripEnabled(true);
    // The function reads the size and lift when it runs, not now, so a derived constructor can
    // still set them with PosizionePredefinita().
    GestisciPosizioneFinestra(this, [this](QWidget *w) {
        // Inside the main window it is the MDI frame that is sized and moved, not the dialog in
        // it. The room is then the MDI area, whose coordinates start at 0, 0.
        QWidget *t = FigliaDellaPrincipale(w) ? w->parentWidget() : w;
        QRect schermo = QGuiApplication::primaryScreen()
                            ? QGuiApplication::primaryScreen()->availableGeometry()
                            : QRect(0, 0, 1024, 768);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(t))
            if (sub->mdiArea())
                schermo = QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
        // A share of a small screen never squeezes the controls over each
        // other; where even they do not fit (an 800x600 screen under the main
        // window's menus and buttons), the window takes the room there is and
        // its controls scroll above its buttons.
        QSize minimo = t->minimumSizeHint();
        if (minimo.width() > schermo.width() || minimo.height() > schermo.height()) {
            scorriSopraIPulsanti();
            // Room for the scroll bar beside the controls, so they scroll up and down only.
            minimo.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        }
        // The share is raised to the minimum and then cut to the room. With a room of 1000 by 800,
        // shares of 0.8 and 0.9 and a minimum of 850 by 600, the width becomes 850 instead of 800
        // and the height stays 720.
        const int l = std::min(std::max(int(schermo.width() * m_larghezza), minimo.width()), schermo.width());
        int a = std::min(std::max(int(schermo.height() * m_altezza), minimo.height()), schermo.height());
        t->resize(l, a);
        // A caption that wraps needs more lines the narrower the window: at
        // its width the window is as tall as its captions need, whole, where
        // the room is there.
        if (QLayout *corpo = layout(); corpo && corpo->hasHeightForWidth()) {
            // Needs the resize just above, since the height is asked for the width now in force.
            // The shortfall is measured on the dialog and added to the outer height: if the dialog
            // has 700 and needs 730, an outer height of 720 becomes 750, if the room allows.
            const int serve = corpo->totalHeightForWidth(width());
            if (serve > height()) {
                a = std::min(a + serve - height(), schermo.height());
                t->resize(l, a);
            }
        }
        // Centres the window, then lifts it, but not beyond the top of the room. With a room 1000
        // high and a lift of 1200, a height of 750 gives 125 - 80 = 45, while a height of 900
        // would give -30 and is placed at 0.
        t->move(schermo.x() + (schermo.width() - l) / 2,
                std::max(schermo.y(), schermo.y() + (schermo.height() - a) / 2 - m_rialzo / 15));
    });
}

// Moves the window's whole layout into a scroll area and gives the window a new outer layout. The
// named area marks the work as done, so a later call returns at once. A window without the named
// button row scrolls as a whole.
void FinestraCalcolatore::scorriSopraIPulsanti()
{
    QLayout *corpo = layout();
    if (!corpo || findChild<QScrollArea *>(QStringLiteral("scorrimentoCalcolatore")))
        return;
    // The row of "Calcola" and "Chiudi" stays below what scrolls.
    auto *pulsanti = corpo->findChild<QLayout *>(QStringLiteral("rigaPulsantiCalcolo"));
    // The row must be taken out and left without a parent: a layout that still has one is refused
    // when added to another.
    if (pulsanti) {
        corpo->removeItem(pulsanti);
        pulsanti->setParent(nullptr);
    }
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("scorrimentoCalcolatore"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *contenuto = new QWidget(area);
    const QMargins margini = corpo->contentsMargins();
    // Narrow side margins: the scroll bar takes their room.
    corpo->setContentsMargins(2, margini.top(), 2, margini.bottom());
    contenuto->setLayout(corpo); // takes the window's layout and its controls
    area->setWidget(contenuto);
    // This can only follow the move above: a widget that still has a layout does not accept a
    // second one.
    auto *esterno = new QVBoxLayout(this);
    esterno->setContentsMargins(0, 0, 0, esterno->contentsMargins().bottom());
    esterno->addWidget(area, 1);
    if (pulsanti) {
        // The outer layout has no side margins, so the button row gets the ones the window had
        // before and stays in line.
        pulsanti->setContentsMargins(margini.left(), 0, margini.right(), 0);
        esterno->addLayout(pulsanti);
    }
}

// Only stores the values for the placing function. The first two are fractions of the room, the
// third a lift that is divided by 15 to get pixels.
void FinestraCalcolatore::PosizionePredefinita(double larghezza, double altezza, int rialzo)
{
    m_larghezza = larghezza;
    m_altezza = altezza;
    m_rialzo = rialzo;
}

// The closing action runs before the dialog is hidden and only at the first pass: done() can be
// reached more than once, and the action must not be repeated.
void FinestraCalcolatore::done(int r)
{
    m_chiusura = true;
    if (!m_eseguita) {
        m_eseguita = true;
        if (chiusura)
            chiusura();
    }
    QDialog::done(r);
    // Ending a dialog only hides it, which would leave an empty frame in the main window. The
    // frame is closed in the next turn of the event loop, after the event now being handled has
    // finished with both.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        QTimer::singleShot(0, sub, [sub] { sub->close(); });
}

void FinestraCalcolatore::closeEvent(QCloseEvent *e)
{
    // Set before the base class handles the event, because that call may already end the dialog.
    m_chiusura = true;
    QDialog::closeEvent(e);
}

// The keys are tested in order, and those handled here do not reach the base class. F1 opens the
// window's help topic only while tastiFunzione is set.
void FinestraCalcolatore::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1 && tastiFunzione) {
        MostraGuidaContesto(this, QStringLiteral("main"), m_contesto);
        return;
    }
    // Only plain Ctrl counts: with Shift or Alt held as well, the comparison fails and the key
    // goes on. Ctrl+S is consumed even when no preferences function is registered.
    if (ctrlS && e->key() == Qt::Key_S &&
        (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
            Qt::ControlModifier) {
        if (preferenzeStampa())
            preferenzeStampa()(this);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        m_chiusura = true; // Esc closes without validating the field left
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button
    QDialog::keyPressEvent(e);
}

// Function keys act on release, not on press. The base class receives the event in any case.
void FinestraCalcolatore::keyReleaseEvent(QKeyEvent *e)
{
    int codice = CodiceTasto(e);
    if (tastiFunzione)
        GestisciTastiFunzione(codice, StatoMaiuscole(e), this);
    QDialog::keyReleaseEvent(e);
}

// Brings a date box to a settled state and says which. A valid date is rewritten in its standard
// form and an empty box is left alone. NonValida covers two outcomes: an unfinished date has been
// replaced by the earlier one, while a wrong date has left the box empty. In both cases the user
// has been told, so callers need no message of their own.
EsitoCampoData NormalizzaCampoData(QLineEdit *campo)
{
    // A date still being typed goes back to the date the box held, said so.
    if (RimettiDataIncompleta(campo))
        return EsitoCampoData::NonValida;
    const DataLetta letta = LeggiDataCampo(TestoCampoData(campo));
    if (letta.esito == EsitoData::Vuota)
        return EsitoCampoData::Vuota;
    // The box gets its final text before a message opens, so it does not show the wrong date
    // behind it.
    campo->setText(letta.valida() ? letta.testo : MascheraDataVuota);
    if (!letta.valida()) {
        if (letta.esito == EsitoData::Inesistente)
            MsgAttenzione(MessaggioData(letta));
        else
            MsgInformazione(TestoAvvisoDateRivalutazione());
        return EsitoCampoData::NonValida;
    }
    return EsitoCampoData::Valida;
}

// Has effects besides its answer: a date beyond the limit brings a warning and empties the box. An
// empty message means the date is within the limit.
bool DataNeiLimiti(QLineEdit *campo)
{
    const QString oltre = MessaggioDataOltreIlLimite(DataCampo(campo));
    if (oltre.isEmpty())
        return true;
    MsgAttenzione(oltre);
    campo->setText(MascheraDataVuota);
    return false;
}

// Box 0 is lire and box 1 is euro, so 1 - i is the twin of box i. The object belongs to the lire
// box; the string behind campoAttivo belongs to the caller and must outlast the pair.
CoppiaLireEuro::CoppiaLireEuro(QLineEdit *lire, QLineEdit *euro, QString *campoAttivo)
    : QObject(lire), m_caselle{lire, euro}, m_campoAttivo(campoAttivo)
{
    for (int i : {0, 1}) {
        QLineEdit *casella = m_caselle[i];
        // For one keystroke digitato() has to run before cambiato(): it saves the twin's text,
        // which cambiato() then overwrites. The pair relies on textEdited being sent ahead of
        // textChanged.
        connect(casella, &QLineEdit::textEdited, this, [this, i] { digitato(i); });
        connect(casella, &QLineEdit::textChanged, this, [this, i] { cambiato(i); });
        // Left, the box's figure is the user's: nothing to give back.
        connect(casella, &QLineEdit::editingFinished, this, [this, i] { m_prima[i].reset(); });
        casella->installEventFilter(this);
    }
}

// The box that receives the focus becomes the active one. The name is written into the caller's
// string and stays there when the focus leaves the pair.
bool CoppiaLireEuro::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == m_caselle[0])
            *m_campoAttivo = QStringLiteral("Lire");
        else if (o == m_caselle[1])
            *m_campoAttivo = QStringLiteral("Euro");
    }
    return false;
}

// Saves the state only at the first keystroke; later ones find it saved and leave it alone, so a
// restore goes back to before the typing and not to the last key. The old m_inLire is saved before
// the new one is set.
void CoppiaLireEuro::digitato(int casella)
{
    if (!m_prima[casella])
        m_prima[casella] = Prima{m_caselle[1 - casella]->text(), m_inLire};
    m_inLire = casella == 0;
}

// Carries a change in one box over to the other. If the other box is the active one nothing is
// converted, so a figure being typed is not replaced by its own rounded conversion. While no box
// has been active yet, a change in either one is carried over.
void CoppiaLireEuro::cambiato(int casella)
{
    // Writing the twin sends its own change signal, which comes back here; the flag stops that
    // echo.
    if (m_inCorso)
        return;
    m_inCorso = true;
    const bool daLire = casella == 0;
    QLineEdit *fonte = m_caselle[casella];
    QLineEdit *gemello = m_caselle[1 - casella];
    const QString &campoAttivo = *m_campoAttivo;
    if (NumberValidator::unfinished(fonte)) {
        // A figure still being typed ("12 3") is none: the twin shows none
        // either, never the one the text held a key before ("12", 23.235
        // lire beside "12 3"). The box finished, the twin follows again.
        if (campoAttivo != QLatin1String(daLire ? "Euro" : "Lire"))
            gemello->clear();
    } else if (NumberValidator::putBack(fonte) && m_prima[casella]) {
        // Put back, the pair is as it was before the typing: the twin's
        // figure, and the box the amount was typed in.
        const Prima prima = *std::exchange(m_prima[casella], std::nullopt);
        // Restores also which currency the amount was typed in, which digitato() had changed at
        // the first key.
        m_inLire = prima.inLire;
        if (gemello->text() != prima.gemello)
            gemello->setText(prima.gemello);
    } else if (campoAttivo != QLatin1String(daLire ? "Euro" : "Lire")) {
        const QString t =
            daLire ? TestoEuroDaLire(ValoreNumero(fonte)) : TestoLireDaEuro(ValoreNumero(fonte));
        // A twin that already shows the right text is left alone, so its cursor does not move and
        // no signal is sent.
        if (gemello->text() != t)
            gemello->setText(t);
    }
    m_inCorso = false;
}

// The returned object is owned by the lire box, so the caller need not delete it.
CoppiaLireEuro *CollegaLireEuro(QLineEdit *lire, QLineEdit *euro, QString *campoAttivo)
{
    return new CoppiaLireEuro(lire, euro, campoAttivo);
}

// The list of options must arrive empty: its indexes are used as those of the captions, and there
// must be at least one caption because option 0 is selected at the end. The order affects only the
// display, so an option missing from it would get no place in the layout.
QGroupBox *CreaOpzioniIndice(QWidget *finestra, const QString &titolo, const QStringList &etichette,
                             const QList<PosizioneOpzione> &ordine, QList<QRadioButton *> &opzioni)
{
    auto *indici = new QGroupBox(titolo, finestra);
    indici->setObjectName(QStringLiteral("Frame1"));
    auto *layoutIndici = new QVBoxLayout(indici);
    auto *gruppo = new QButtonGroup(finestra);
    for (int i = 0; i < etichette.size(); ++i) {
        auto *o = new QRadioButton(etichette.at(i), indici);
        o->setObjectName(QStringLiteral("optIndice"));
        o->setProperty("Index", i);
        gruppo->addButton(o, i);
        opzioni << o;
    }
    for (PosizioneOpzione p : ordine)
        layoutIndici->addWidget(opzioni[Posizione(p)]);
    // Every series has its option: packed close, the list fits a 768-pixel screen.
    layoutIndici->setSpacing(2);
    opzioni[0]->setChecked(true);
    return indici;
}

// With nothing selected the result is one past the last index: three options, none checked, give
// 3. Callers must not use it as an index without checking.
int OpzioneScelta(const QList<QRadioButton *> &opzioni)
{
    for (int i = 0; i < opzioni.size(); ++i)
        if (opzioni[i]->isChecked())
            return i;
    return int(opzioni.size());
}

// Shows the calculators' legend while the window is open and puts the main one back through the
// closing action, which done() runs once. A modal window leaves the legend untouched.
void LegendaFinoAllaChiusura(FinestraCalcolatore *finestra, QWidget *padre, bool modale)
{
    if (modale)
        return;
    ScriviLegenda(padre, LegendaCalcolatori);
    finestra->chiusura = [padre] { ScriviLegenda(padre, LegendaPrincipale); };
}

} // namespace calcolatori
