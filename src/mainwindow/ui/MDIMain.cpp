#include "mainwindow/ui/MDIMain.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"
#include "common/core/Agganci.h"

#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Programmi.h"
#include "common/ui/Legenda.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/UscitaCampo.h"
#include "tables/logica/AnnotazioniTassi.h"
#include "mainwindow/CaricamentoPrincipale.h"
#include "mainwindow/Password.h"
#include "platform/dao/DaoError.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/Avvio.h"
#include "common/globals/StatoProgramma.h"
#include "startup/avvio/ui/About.h"
#include "startup/avvio/ui/Chiusura.h"
#include "startup/avvio/ui/Presentazione.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

bool bPrimaAttivazione = false;

namespace
{
// The update check and the maker's web pages and mail: no server answers
// and no address ships, so they stay unavailable and say so.
const QString NonDisponibile = QStringLiteral("Non disponibile in questa versione");
const char *const vociSenzaServizio[] = {"itmInternetAggGlobale",  "itmInternetSitoTolvane",
                                         "itmInternetPaginaRivalutazione", "itmInternetPaginaDanno",
                                         "itmInternetPaginaTassi", "itmInternetNovita",
                                         "itmInternetSAT",         "itmElencoAgenzie"};

// The hint on an item or button while it is unavailable; its own again
// (none) once a command is registered for it.
template <typename T> void segnaDisponibilita(T *w, bool disponibile)
{
    if (!disponibile) {
        w->setToolTip(NonDisponibile);
        w->setStatusTip(NonDisponibile);
    } else if (w->statusTip() == NonDisponibile) {
        w->setToolTip(QString());
        w->setStatusTip(QString());
    }
}


QPointer<MDIMain> &istanza()
{
    static QPointer<MDIMain> p;
    return p;
}

// The start window shown again by "In&formazioni su...".
QPointer<About> &finestraInformazioni()
{
    static QPointer<About> p;
    return p;
}

std::function<void()> &informazioniArrotondamento()
{
    static std::function<void()> f;
    return f;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("finestra principale: informazioni sull'arrotondamento"), [] { return bool(informazioniArrotondamento()); }},
});

const QString CreditiTitolo = QStringLiteral(" - Redazione giuridica Vestro, Vestro Edizioni giuridiche");

// Items that a pop-up menu repeats: one registration serves both.
const QHash<QString, QString> gemelli = {
    {QStringLiteral("itmSalvataggio"), QStringLiteral("itmSalvataggio2")},
    {QStringLiteral("itmRipNuovo"), QStringLiteral("itmRipNuovo2")},
    {QStringLiteral("itmRipVecchio"), QStringLiteral("itmRipVecchio2")},
    {QStringLiteral("itmInteressi"), QStringLiteral("itmCalcoloRapido_Rivalutazione")},
    {QStringLiteral("itmDevalutazione"), QStringLiteral("itmCalcoloRapido_Devalutazione")},
};

} // namespace

MDIMain::MDIMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIMain"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *centro = new QWidget(this);
    auto *v = new QVBoxLayout(centro);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_area = new QMdiArea(centro);
    m_area->setObjectName(QStringLiteral("areaMdi"));
    m_area->setBackground(QColor(0, 57, 121));
    m_area->installEventFilter(this);
    m_barra = new QWidget(centro);
    m_barra->setObjectName(QStringLiteral("Picture1"));
    v->addWidget(m_barra);
    v->addWidget(m_area, 1);
    setCentralWidget(centro);

    creaMenu();
    creaPulsanti();
    m_pulsanti[7]->installEventFilter(this);
    for (const char *n : vociSenzaServizio)
        if (QAction *a = Voce(QString::fromLatin1(n)))
            for (QObject *dove : a->associatedObjects())
                if (auto *m = qobject_cast<QMenu *>(dove)) {
                    m->setToolTipsVisible(true);
                    m->installEventFilter(this);
                }

    m_utente = new QLabel(this);
    m_utente->setObjectName(QStringLiteral("Utente"));
    m_tasti = new QLabel(this);
    m_tasti->setObjectName(QStringLiteral("Tasti"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(m_utente);
    statusBar()->addWidget(m_tasti, 1);

    GestisciPosizioneFinestra(this, [](QWidget *w) {
        const QRect s = GeometriaSchermo();
        w->resize(int(s.width() * 0.9), int(s.height() * 0.85));
        w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2);
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    });
}

MDIMain::~MDIMain() = default;

MDIMain *MDIMain::Istanza()
{
    return istanza();
}

MDIMain *MDIMain::Mostra()
{
    if (!istanza()) {
        auto *m = new MDIMain;
        try {
            m->Carica();
        } catch (...) {
            delete m;
            throw;
        }
        istanza() = m;
    }
    istanza()->show();
    return istanza();
}

void MDIMain::Carica()
{
    bPrimaAttivazione = true;
    setWindowTitle(strTitoloVersione + CreditiTitolo);
    setWindowIcon(IconaProgramma());
    // Upkeep of the archive; one opened read-only is read as it stands, and
    // its title says so.
    if (!dbArchivio->isReadOnly())
        CorreggiTassoDebitore(*dbArchivio);
    CaricaAnnotazioniTassi();
    if (!dbArchivio->isReadOnly())
        AggiungiAvvisoAggiornamento(*dbArchivio);
    else
        setWindowTitle(windowTitle() + QStringLiteral(" - archivio in sola lettura"));

    // Background picture by the screen width; dark blue without one.
    const QRect s = GeometriaSchermo();
    const QString sfondo = FileSfondo(s.width());
    m_sfondo = QPixmap();
    m_conSfondo = !sfondo.isEmpty() && QFile::exists(sfondo) && m_sfondo.load(sfondo);
    adattaSfondo();

    // Status bar: the user's name (its tooltip repeats it) and the key legend.
    QFont piccolo = statusBar()->font();
    piccolo.setPointSize(8);
    statusBar()->setFont(piccolo);
    m_utente->setText(NomeUtente());
    m_tasti->setText(LegendaPrincipale);
    m_utente->setFixedWidth(qMax(60, qRound(sngLarghezzaSchermo * 2880.0f / 800.0f / 15.0f)));
    m_utente->setToolTip(m_utente->text());

    // Button bar at the top or at the bottom.
    AllineaBarra(PreferenzaAttiva(QStringLiteral("AllineaPulsantiInAlto")));

    aggiornaSpunteAiutoEAggiornamenti();
    aggiornaSpunteInformazioni();
    Voce(QStringLiteral("itmProteggiAccesso"))->setVisible(bProtezioneAttiva);
    Voce(QStringLiteral("itmProteggiAccesso"))->setChecked(ProtezioneImpostata());

    for (int i = 1; i <= 3; ++i) {
        QString righe = SuggerimentoPulsante(i).toHtmlEscaped();
        righe.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        m_pulsanti[i]->setToolTip(QStringLiteral("<b>") + TitoloPulsante(i).toHtmlEscaped() +
                                  QStringLiteral("</b><br>") + righe);
    }
    QFont grassetto = m_pulsanti[3]->font();
    grassetto.setBold(true);
    m_pulsanti[3]->setFont(grassetto);
    m_pulsanti[3]->setText(QStringLiteral("Calcolo completo"));

    for (const char *n : {"itmRipristino", "itmRipristino2", "itmDottrina", "itmGiurisprudenza"})
        Voce(QString::fromLatin1(n))->setVisible(true);
    Voce(QStringLiteral("itmRecovery"))
        ->setVisible(QFile::exists(CartellaRisorse() + QStringLiteral("/RecoveryInteressi.exe")));
    aggiornaPulsanti();
}

// ---------------------------------------------------------------------------

QAction *MDIMain::Voce(const QString &nome) const
{
    const auto tutte = findChildren<QAction *>(nome);
    for (QAction *a : tutte)
        if (!a->menu())
            return a;
    if (QMenu *m = Menu(nome))
        return m->menuAction();
    return tutte.value(0);
}

QMenu *MDIMain::Menu(const QString &nome) const
{
    return findChild<QMenu *>(nome);
}

QLabel *MDIMain::pannello(const QString &chiave) const
{
    if (chiave == QLatin1String("Utente"))
        return m_utente;
    if (chiave == QLatin1String("Tasti"))
        return m_tasti;
    return nullptr;
}

void MDIMain::RegistraComando(const QString &nomeVoce, std::function<void()> azione)
{
    QStringList nomi{nomeVoce};
    if (gemelli.contains(nomeVoce))
        nomi << gemelli.value(nomeVoce);
    auto condivisa = std::make_shared<std::function<void()>>(std::move(azione));
    for (const QString &n : nomi) {
        QAction *a = Voce(n);
        if (!a)
            continue;
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        // Whatever a command raises is told here and the program goes on; the
        // check marks show again what is stored (a refused write changed nothing).
        connect(a, &QAction::triggered, this, [this, condivisa] {
            if (!EseguiAzione(*condivisa)) {
                aggiornaSpunteAiutoEAggiornamenti();
                aggiornaSpunteInformazioni();
            }
        });
        a->setEnabled(true);
    }
    aggiornaPulsanti();
}

void MDIMain::RegistraManutenzioneTassi(std::function<void(int)> azione)
{
    for (const TassoCatalogo *t : TassiPerMenu()) {
        const int c = Valore(t->codice);
        RegistraComando(QString::fromLatin1(t->voceMenu), [azione, c] { azione(c); });
    }
}

void MDIMain::RegistraManutenzioneIndici(std::function<void(int)> azione)
{
    for (const SerieIndice &s : CatalogoIndici()) {
        const int c = Valore(s.codice);
        RegistraComando(QString::fromLatin1(s.voceMenu), [azione, c] { azione(c); });
    }
}

void MDIMain::RegistraInformazioniArrotondamento(std::function<void()> mostra)
{
    informazioniArrotondamento() = std::move(mostra);
}

// ---------------------------------------------------------------------------

void MDIMain::creaPulsanti()
{
    auto *g = new QGridLayout(m_barra);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(570 / 15 - 555 / 15);
    const QString testi[8] = {
        QStringLiteral("Guida (F1)"),           QStringLiteral("Ammortamento mutuo"),
        QStringLiteral("Calcolo rapido"),       QStringLiteral("Calcolo completo"),
        QStringLiteral("Calcolatrice (F4)"),    QStringLiteral("Conversione valuta (F5)"),
        QStringLiteral("Salvataggio pratiche"), QStringLiteral("Aggiornamento via Internet")};
    // Four buttons a row at their design width, narrower on a screen too
    // small for four of them (an 800 pixel one): the window never grows
    // wider than its screen, which would put its close box off the edge.
    const int margini = 2 * 4 + 3 * 4;
    const int inSpazio = (GeometriaSchermo().width() - margini - 2 * 8) / 4;
    for (int i = 0; i < 8; ++i) {
        auto *b = new QPushButton(testi[i], m_barra);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        const int progetto = (i % 4 == 3 ? 2925 : 2970) / 15;
        b->setMinimumSize(qMax(qMin(progetto, inSpazio), b->sizeHint().width()), 555 / 15);
        b->setFocusPolicy(Qt::TabFocus);
        g->addWidget(b, i / 4, i % 4);
        m_pulsanti[i] = b;
    }
    g->setColumnStretch(4, 1);
    const auto aziona = [this](const char *voce) {
        return [this, voce] {
            if (QAction *a = Voce(QString::fromLatin1(voce)); a && a->isEnabled())
                a->trigger();
        };
    };
    connect(m_pulsanti[0], &QPushButton::clicked, this, [this] { manuale(); });
    connect(m_pulsanti[1], &QPushButton::clicked, this, aziona("itmAmmortamento"));
    connect(m_pulsanti[2], &QPushButton::clicked, this,
            [this] { apriPopup(2, Menu(QStringLiteral("mnuCalcoloRapido"))); });
    connect(m_pulsanti[3], &QPushButton::clicked, this,
            [this] { apriPopup(3, Menu(QStringLiteral("mnuEsperto"))); });
    connect(m_pulsanti[4], &QPushButton::clicked, this, aziona("itmCalcolatrice"));
    connect(m_pulsanti[5], &QPushButton::clicked, this, aziona("itmConversione"));
    connect(m_pulsanti[6], &QPushButton::clicked, this,
            [this] { apriPopup(6, Menu(QStringLiteral("mnuSalvataggioPratiche"))); });
    connect(m_pulsanti[7], &QPushButton::clicked, this, aziona("itmInternetAggGlobale"));
}

namespace
{
bool conVoceAttiva(const QMenu *m)
{
    if (!m)
        return false;
    for (const QAction *a : m->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (a->menu() ? conVoceAttiva(a->menu()) : a->isEnabled())
            return true;
    }
    return false;
}
} // namespace

// A button is available when its command is; a pop-up button when its menu
// offers at least one available item.
void MDIMain::aggiornaPulsanti()
{
    if (!m_pulsanti[7])
        return;
    const auto attiva = [this](const char *n) {
        const QAction *a = Voce(QString::fromLatin1(n));
        return a && a->isEnabled();
    };
    m_pulsanti[0]->setEnabled(attiva("itmManualeOperativo"));
    m_pulsanti[1]->setEnabled(attiva("itmAmmortamento"));
    m_pulsanti[2]->setEnabled(conVoceAttiva(Menu(QStringLiteral("mnuCalcoloRapido"))));
    m_pulsanti[3]->setEnabled(conVoceAttiva(Menu(QStringLiteral("mnuEsperto"))));
    m_pulsanti[4]->setEnabled(attiva("itmCalcolatrice"));
    m_pulsanti[5]->setEnabled(attiva("itmConversione"));
    m_pulsanti[6]->setEnabled(conVoceAttiva(Menu(QStringLiteral("mnuSalvataggioPratiche"))));
    m_pulsanti[7]->setEnabled(attiva("itmInternetAggGlobale"));
    segnaDisponibilita(m_pulsanti[7], m_pulsanti[7]->isEnabled());
    for (const char *n : vociSenzaServizio)
        if (QAction *a = Voce(QString::fromLatin1(n)))
            segnaDisponibilita(a, a->isEnabled());
    // A sub-menu without any available item is not offered either.
    for (const char *n : {"itmRipristino", "itmRipristino2", "itmManuale", "itmAggiornamentoIndici"})
        if (QMenu *m = Menu(QString::fromLatin1(n)))
            m->menuAction()->setEnabled(conVoceAttiva(m));
}

// Just below the button, 40 twips right of its left edge, wherever the bar is.
void MDIMain::apriPopup(int pulsante, QMenu *menu)
{
    if (!menu)
        return;
    QPushButton *b = m_pulsanti[pulsante];
    menu->popup(b->mapToGlobal(QPoint(40 / 15, b->height())));
}

void MDIMain::manuale()
{
    MostraGuida(QStringLiteral("Main"));
}

void MDIMain::informazioni()
{
    if (!finestraInformazioni()) {
        auto *a = new About(nullptr);
        a->setAttribute(Qt::WA_DeleteOnClose);
        try {
            a->Carica();
        } catch (const AvvioAnnullato &) {
            // The archive went missing and the user would not have a new one
            // made: the session goes on as it was.
            delete a;
            return;
        } catch (const dao::DaoError &e) {
            delete a;
            RegistraErroreFatale(QString::number(e.number()) + QStringLiteral(" - ") + e.description(),
                                 QStringLiteral("Sedrano.MDIMain.itmInfo_Click"), 0);
            return;
        } catch (const std::exception &e) {
            delete a;
            RegistraErroreFatale(QString::fromUtf8(e.what()), QStringLiteral("Sedrano.MDIMain.itmInfo_Click"),
                                 0);
            return;
        }
        finestraInformazioni() = a;
    }
    finestraInformazioni()->setModal(false);
    finestraInformazioni()->show();
    finestraInformazioni()->raise();
    finestraInformazioni()->activateWindow();
}

// ---------------------------------------------------------------------------

namespace
{

// Each item with the preference its check mark shows.
struct SpuntaPreferenza {
    const char *voce;
    const char *preferenza;
};

} // namespace

void MDIMain::aggiornaSpunteInformazioni()
{
    static constexpr SpuntaPreferenza spunte[] = {
        {"itmPrefInfoInsDatiGiuridiciUsura", "InfoInsDatiGiuridiciUsura"},
        {"itmPrefInfoInsPagamentiUsura", "InfoInsPagamentiUsura"},
        {"itmPrefInfoCambioArrotondamentoCoefficienti", "InfoCambioArrotondamentoCoefficienti"},
    };
    for (const SpuntaPreferenza &s : spunte)
        Voce(QLatin1String(s.voce))->setChecked(PreferenzaAttiva(QLatin1String(s.preferenza)));
}

void MDIMain::aggiornaSpunteAiutoEAggiornamenti()
{
    static constexpr SpuntaPreferenza spunte[] = {
        {"itmPrefPulsantiAiuto", "MostraPulsantiAiuto"},
        {"itmPrefAggiornamentoOnLine", "AvvisoAggiornamentoOnLine"},
    };
    for (const SpuntaPreferenza &s : spunte)
        Voce(QLatin1String(s.voce))->setChecked(PreferenzaAttiva(QLatin1String(s.preferenza)));
}

void MDIMain::attivazione()
{
    // Every error is shown and the next step goes on.
    int riga = 0;
    const auto passo = [&riga](int n, const std::function<void()> &f) {
        riga = n;
        try {
            f();
        } catch (const dao::DaoError &e) {
            QMessageBox box(QMessageBox::NoIcon, strTitoloVersione,
                            e.description() +
                                QStringLiteral("\nin Sedrano.MDIMain.MDIForm_Activate alla riga ") +
                                QString::number(riga),
                            QMessageBox::Ok);
            EseguiDialogo(box);
        } catch (const std::exception &e) {
            QMessageBox box(QMessageBox::NoIcon, strTitoloVersione,
                            QString::fromUtf8(e.what()) +
                                QStringLiteral("\nin Sedrano.MDIMain.MDIForm_Activate alla riga ") +
                                QString::number(riga),
                            QMessageBox::Ok);
            EseguiDialogo(box);
        }
    };
    passo(10, [this] { aggiornaSpunteInformazioni(); });
    if (!bPrimaAttivazione)
        return;
    passo(20, [this] {
        if (bGuidaAllAvvio) {
            bGuidaAllAvvio = false;
            // "Clicca qui per vedere le nuove funzionalità del programma".
            // Once the activation is over, so that the main window, raised
            // while it becomes active, does not cover the manual.
            QTimer::singleShot(0, this, [this] { MostraGuidaArgomento(this, QStringLiteral("novita")); });
        }
    });
    passo(25, [this] {
        // The archive was given up at start for a new one that a backup is
        // to fill: the restore window comes up once the main window stands.
        if (bRipristinoAllAvvio) {
            bRipristinoAllAvvio = false;
            if (QAction *ripristino = findChild<QAction *>(QStringLiteral("itmRipNuovo")))
                QTimer::singleShot(0, ripristino, &QAction::trigger);
        }
    });
    bPrimaAttivazione = false;
    passo(30, [] {
        if (PreferenzaAttiva(QStringLiteral("InfoCambioArrotondamentoCoefficienti")) &&
            informazioniArrotondamento())
            informazioniArrotondamento()();
    });
}

bool MDIMain::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && dbArchivio)
        attivazione();
    return QMainWindow::event(e);
}

void MDIMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (dbArchivio) {
        const QRect s = GeometriaSchermo();
        ControllaRisoluzione(s.width(), s.height());
    }
}

// The picture covers the client area whatever its size.
void MDIMain::adattaSfondo()
{
    if (m_conSfondo && !m_area->size().isEmpty())
        m_area->setBackground(
            QBrush(m_sfondo.scaled(m_area->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    else if (!m_conSfondo)
        m_area->setBackground(QColor(0, 57, 121));
}

bool MDIMain::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_area && e->type() == QEvent::Resize)
        adattaSfondo();
    // Menus and buttons give no hint of their own for an item that cannot be
    // chosen: the status bar tells why it is unavailable while the pointer
    // is on it.
    if (auto *m = qobject_cast<QMenu *>(o)) {
        if (e->type() == QEvent::MouseMove) {
            const QAction *a = m->actionAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            suggerisciNonDisponibile(a && !a->isEnabled() && a->statusTip() == NonDisponibile);
        } else if (e->type() == QEvent::Leave || e->type() == QEvent::Hide) {
            suggerisciNonDisponibile(false);
        }
    } else if (o == m_pulsanti[7] && (e->type() == QEvent::Enter || e->type() == QEvent::Leave)) {
        suggerisciNonDisponibile(e->type() == QEvent::Enter && !m_pulsanti[7]->isEnabled());
    }
    return QMainWindow::eventFilter(o, e);
}

void MDIMain::suggerisciNonDisponibile(bool mostra)
{
    if (mostra)
        statusBar()->showMessage(NonDisponibile);
    else if (statusBar()->currentMessage() == NonDisponibile)
        statusBar()->clearMessage();
}

void MDIMain::keyPressEvent(QKeyEvent *e)
{
    // F1 from a child window that has no topic of its own.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        manuale();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void MDIMain::keyReleaseEvent(QKeyEvent *e)
{
    // F1 to F6 are shortcuts of the menu; the other function keys go to the
    // common handler.
    int codice = CodiceTasto(e);
    if (codice < 112 || codice > 117)
        GestisciTastiFunzione(codice, StatoMaiuscole(e), this);
    QMainWindow::keyReleaseEvent(e);
}

// ---------------------------------------------------------------------------

bool MDIMain::ChiediChiusura()
{
    if (PreferenzaAttiva(QStringLiteral("MostraCopyRight"))) {
        // Only the closing window's own answer decides.
        strAzione.clear();
        Chiusura c(this);
        c.frmChiamante = this;
        c.Carica();
        EseguiDialogo(c);
        return strAzione != QLatin1String("Annulla");
    }
    QMessageBox box(QMessageBox::Question, strTitoloVersione, QStringLiteral("Fine della sessione di lavoro"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return EseguiDialogo(box) == QMessageBox::Yes;
}

void MDIMain::closeEvent(QCloseEvent *e)
{
    // Every road that ends the program (File › Uscita, the close box, the
    // closing window's "Conferma chiusura") reads the box being typed first,
    // as a command does: a figure unfinished is said, and nothing closes.
    if (!m_chiusuraConfermata && !LeggiCasellaInCorso()) {
        e->ignore();
        return;
    }
    if (!m_chiusuraConfermata && !ChiediChiusura()) {
        e->ignore();
        return;
    }
    // Child windows close first, each keeping its own geometry; one that
    // refuses keeps the program open.
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    m_chiusuraConfermata = true;
    // The program ends: the windows of their own it opened beside this one
    // (the start window shown again, the usury-threshold viewer) go with it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    QMainWindow::closeEvent(e);
    if (dbScal)
        dbScal.reset();
    if (dbArchivio)
        dbArchivio.reset();
    QCoreApplication::quit();
}
