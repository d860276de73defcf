#include "casefile/entry/ui/DatiPratica.h"

#include "casefile/entry/FineInserimento.h"
#include "casefile/entry/RegoleGriglia.h"
#include "casefile/entry/ui/CorrezioneDataFinale.h"
#include "casefile/entry/ui/Scaglioni.h"
#include "casefile/record/CaricaPratica.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/record/SalvaPratica.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/core/Cursore.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Guida.h"
#include "common/ui/Legenda.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/grid/SpreadGrid.h"
#include "startup/costanti/Costanti.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace entry;

Aggancio<void(QWidget *)> AgganciDatiPratica::rivalutazioneModale{"DatiPratica: F11 rivalutazione rapida"};
Aggancio<void(QWidget *)> AgganciDatiPratica::devalutazioneModale{"DatiPratica: F12 devalutazione rapida"};
Aggancio<void(QWidget *)> AgganciDatiPratica::preferenzeStampe{"DatiPratica: Ctrl+S preferenze di stampa"};
Aggancio<void(DatiPratica &)> AgganciDatiPratica::mostraSituazioneContabile{"DatiPratica: riepilogo dei risultati"};
Aggancio<void(DatiPratica &, int)> AgganciDatiPratica::mostraMovimentoAnalitico{"DatiPratica: dettaglio dei conteggi"};
Aggancio<void(DatiPratica &)> AgganciDatiPratica::apriSchedaStampe{"DatiPratica: scheda delle stampe"};
Aggancio<bool(QWidget *, bool, const QDate &, RecordOpzioniEuribor &)> AgganciDatiPratica::opzioniEuribor{
    "DatiPratica: opzioni Euribor"};
Aggancio<void(QWidget *)> AgganciDatiPratica::annotazioni{"DatiPratica: annotazioni"};
Aggancio<int(QWidget *, const QString &)> AgganciDatiPratica::messaggioCategorie{
    "DatiPratica: avviso della categoria d'usura"};
Aggancio<void(DatiPratica &)> AgganciDatiPratica::riepilogoPratica{"DatiPratica: visualizza i dati della pratica"};

namespace
{
QString righe(QString t)
{
    return t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The keys of the case window, in the main window's legend while it is open.
const QString LegendaPratica =
    QStringLiteral("F1 = Help  |  F2 = Dottrina  |  F3 = Giur.  |  F8 = Tassi  |  F9 = Indici  |  F10 = Usura  |  "
                   "F11 = Riv.rapida  |  F12 = Dev.rapida");

// A tab's content that scrolls, placed in the tab's layout `l` with all its
// room: the window keeps the size the screen gives it whatever the content
// needs, and the tab's buttons below stay in view.
QWidget *contenutoScorrevole(QWidget *pagina, QVBoxLayout *l)
{
    auto *area = new QScrollArea(pagina);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *contenuto = new QWidget(area);
    auto *v = new QVBoxLayout(contenuto);
    v->setContentsMargins(0, 0, 0, 0);
    area->setWidget(contenuto);
    l->addWidget(area, 1);
    return contenuto;
}

const QStringList titoliSchede{QStringLiteral("Inserimento dati giuridici"),
                               QStringLiteral("Pagamenti e/o Nuovi Capitali"),
                               QStringLiteral("Riepilogo rivalutazione ed interessi"),
                               QStringLiteral("Dettaglio dei conteggi"), QStringLiteral("Stampe")};
} // namespace

// --- Services of the steps, through the window's dialogs --------------------------------

class DatiPratica::Servizi : public ServiziGuida
{
  public:
    explicit Servizi(DatiPratica &f) : m_f(f) {}
    void MsgAttenzione(const QString &t) override
    {
        if (!muto())
            ::MsgAttenzione(t);
    }
    void MsgInformazione(const QString &t) override
    {
        if (!muto())
            ::MsgInformazione(t);
    }
    void Avviso(const QString &t) override
    {
        if (muto())
            return;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Attenzione"), righe(t), QMessageBox::Ok,
                        &m_f);
        EseguiDialogo(box);
    }
    int Messaggio(const QString &t, const QStringList &pulsanti) override
    {
        if (muto())
            return 0;
        return ::Messaggio(t, strTitoloVersione, 4, true, 0, true, pulsanti);
    }
    bool Domanda(const QString &t) override
    {
        if (muto())
            return false;
        return DomandaSiNo(&m_f, t);
    }
    void AvvisoDateRivalutazione() override
    {
        if (muto())
            return;
        ::MsgInformazione(
            QStringLiteral("La rivalutazione monetaria può essere calcolata solo per le date dal ") +
            Format(dtInizioIndici, QStringLiteral("dd-mm-yyyy")) +
            QStringLiteral(" in poi (inizio delle tabelle degli indici ISTAT)."));
    }
    void ApriScaglioni(bool debitore) override
    {
        if (!muto())
            m_f.ApriScaglioni(debitore);
    }
    bool ApriOpzioniEuribor(bool debitore, RecordOpzioniEuribor &opzioni) override
    {
        if (muto() || !AgganciDatiPratica::opzioniEuribor)
            return false;
        return AgganciDatiPratica::opzioniEuribor(&m_f, debitore, m_f.m_guida->dataInizio(), opzioni);
    }
    void MostraGuida(int contesto) override
    {
        if (!muto())
            MostraGuidaContesto(&m_f, QStringLiteral("main"), contesto);
    }
    int MessaggioCategoria(const QString &html) override
    {
        if (muto())
            return 0;
        if (AgganciDatiPratica::messaggioCategorie)
            return AgganciDatiPratica::messaggioCategorie(&m_f, html);
        QMessageBox box(QMessageBox::Information, strTitoloVersione,
                        QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"),
                        QMessageBox::NoButton, &m_f);
        box.setTextFormat(Qt::RichText);
        auto *conferma = box.addButton(QStringLiteral("Conferma"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Scegli un'altra categoria"), QMessageBox::RejectRole);
        box.setDefaultButton(conferma);
        EseguiDialogo(box);
        return box.clickedButton() == conferma ? 0 : 1;
    }

  private:
    // While the summary of a stored case is filled at opening: no message,
    // no dialog (the user has asked nothing yet).
    bool muto() const { return m_f.m_guida->modo() == Modo::Riempimento; }

    DatiPratica &m_f;
};

// The computation's messages and pointer through the window.
namespace
{
class ServiziCalcoloFinestra : public ServiziCalcolo
{
  public:
    void MsgInformazione(const QString &testo) override { ::MsgInformazione(testo); }
    void CursoreAttesa() override { ::CursoreAttesa(); }
    void CursoreNormale() override { ::CursoreNormale(); }
};

} // namespace

// --- Window --------------------------------------------------------------------------------

DatiPratica::DatiPratica(QWidget *parent)
    : QDialog(parent), m_servizi(std::make_unique<Servizi>(*this)),
      m_guida(std::make_unique<GuidaInserimento>(*m_servizi)),
      m_serviziCalcolo(std::make_unique<ServiziCalcoloFinestra>())
{
    setObjectName(QStringLiteral("DatiPratica"));
    TastiFunzioneDaiCampi(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    costruisci();
}

DatiPratica::~DatiPratica() = default;

void DatiPratica::costruisci()
{
    auto *principale = new QVBoxLayout(this);

    auto *testata = new QGroupBox(QStringLiteral(" Dati della pratica "), this);
    auto *lt = new QHBoxLayout(testata);
    lblTestata = new QLabel(testata);
    lblTestata->setTextFormat(Qt::RichText);
    lblTestata->setWordWrap(true);
    lblTestata->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lt->addWidget(lblTestata, 1);
    lblPraticaRegistrata = new QLabel(QStringLiteral("Pratica registrata"), testata);
    lblPraticaRegistrata->setObjectName(QStringLiteral("lblPraticaRegistrata"));
    lblPraticaRegistrata->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold"));
    lblPraticaRegistrata->hide();
    lt->addWidget(lblPraticaRegistrata);
    m_finePraticaRegistrata = new QTimer(this);
    m_finePraticaRegistrata->setSingleShot(true);
    m_finePraticaRegistrata->setInterval(8000);
    connect(m_finePraticaRegistrata, &QTimer::timeout, lblPraticaRegistrata, &QLabel::hide);
    auto pulsante = [this](int i, const QString &testo, QWidget *padre) {
        auto *b = new QPushButton(testo, padre);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        cmdMenu_Nuovo[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { Premi(i); });
        return b;
    };
    lt->addWidget(pulsante(3, QStringLiteral("Ann&otazioni sulla pratica"), testata));
    lt->addWidget(pulsante(7, QStringLiteral("&Registra"), testata));
    lt->addWidget(pulsante(9, QStringLiteral("C&hiudi"), testata));
    principale->addWidget(testata);

    auto *schede = new QHBoxLayout;
    for (int k = 0; k < 5; ++k) {
        auto *b = new QPushButton(titoliSchede.at(k), this);
        b->setCheckable(true);
        b->setObjectName(QStringLiteral("cmdTab%1").arg(k));
        cmdTab[size_t(k)] = b;
        connect(b, &QPushButton::clicked, this, [this, k] {
            cmdTab[size_t(m_scheda)]->setChecked(true);
            if (k != m_scheda)
                cmdTab[size_t(k)]->setChecked(false);
            CambiaScheda(k);
        });
        schede->addWidget(b);
    }
    principale->addLayout(schede);

    pctTab = new QStackedWidget(this);
    pctTab->addWidget(costruisciSchedaInserimento());
    pctTab->addWidget(costruisciSchedaMovimenti());
    pctTab->addWidget(costruisciSchedaRiepilogo());
    pctTab->addWidget(costruisciSchedaDettaglio());
    pctTab->addWidget(costruisciSchedaStampe());
    principale->addWidget(pctTab, 1);
    // The columns fit the room the grid has, with or without its vertical
    // scroll bar: the grid never scrolls sideways.
    AllaLarghezza(grdInserimenti->viewport(), [this] { larghezzeColonne(); });
    cmdTab[0]->setChecked(true);
    // Enter moves on between the fields and presses only the button that has
    // the focus: no button may look like the window's default.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
}

QWidget *DatiPratica::costruisciSchedaRiepilogo()
{
    auto *p = new QWidget(this);
    auto *l = new QVBoxLayout(p);
    QWidget *c = contenutoScorrevole(p, l);
    m_contenuti[2] = c;
    auto *lc = static_cast<QVBoxLayout *>(c->layout());
    lblRiepilogoRisultati = new QLabel(c);
    lblRiepilogoRisultati->setObjectName(QStringLiteral("lblRiepilogoRisultati"));
    lblRiepilogoRisultati->setTextFormat(Qt::RichText);
    lblRiepilogoRisultati->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lc->addWidget(lblRiepilogoRisultati, 1);
    lblAvvisiCalcolo = new QLabel(c);
    lblAvvisiCalcolo->setObjectName(QStringLiteral("lblAvvisiCalcolo"));
    lblAvvisiCalcolo->setTextFormat(Qt::RichText);
    lblAvvisiCalcolo->setWordWrap(true);
    lblAvvisiCalcolo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblAvvisiCalcolo->hide();
    lc->addWidget(lblAvvisiCalcolo);
    auto *riepilogo = new QPushButton(QStringLiteral("Visualizza i dati della pratica"), p);
    riepilogo->setFlat(true);
    riepilogo->setObjectName(QStringLiteral("lblRiepilogoDati"));
    connect(riepilogo, &QPushButton::clicked, this, [this] {
        if (AgganciDatiPratica::riepilogoPratica)
            AgganciDatiPratica::riepilogoPratica(*this);
    });
    auto *b = new QPushButton(QStringLiteral("Prosegui\nFine inserimento"), p);
    cmdMenu_Nuovo[10] = b;
    connect(b, &QPushButton::clicked, this, [this] { Premi(10); });
    auto *h = new QHBoxLayout;
    h->addWidget(pulsanteAiuto(p, CONTESTO_RISULTATI));
    h->addWidget(riepilogo);
    h->addStretch();
    h->addWidget(b);
    l->addLayout(h);
    return p;
}

QWidget *DatiPratica::costruisciSchedaDettaglio()
{
    auto *p = new QWidget(this);
    auto *l = new QVBoxLayout(p);
    QWidget *c = contenutoScorrevole(p, l);
    m_contenuti[3] = c;
    lblDettaglio = new QLabel(c);
    lblDettaglio->setTextFormat(Qt::RichText);
    lblDettaglio->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    static_cast<QVBoxLayout *>(c->layout())->addWidget(lblDettaglio, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(pulsanteAiuto(p, CONTESTO_DETTAGLIO));
    const std::pair<int, const char *> pulsanti[] = {{15, "&Primo movimento"},
                                                     {14, "Mo&vimento prec."},
                                                     {13, "Mo&vimento succ."},
                                                     {12, "&Ultimo movimento"},
                                                     {16, "Prosegui\nFine inserimento"}};
    for (auto [i, testo] : pulsanti) {
        auto *b = new QPushButton(QString::fromUtf8(testo), p);
        cmdMenu_Nuovo[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i = i] { Premi(i); });
        h->addWidget(b);
    }
    l->addLayout(h);
    return p;
}

QWidget *DatiPratica::costruisciSchedaStampe()
{
    // The report buttons and the choice of route are the results' print
    // panel, placed here when the tab first opens.
    auto *p = new QWidget(this);
    new QVBoxLayout(p);
    m_contenuti[4] = p;
    return p;
}

QWidget *DatiPratica::pulsanteAiuto(QWidget *padre, int contesto)
{
    auto *aiuto = new QToolButton(padre);
    aiuto->setObjectName(QStringLiteral("imgHelp"));
    aiuto->setText(QStringLiteral("?"));
    aiuto->setToolTip(QStringLiteral("Guida"));
    connect(aiuto, &QToolButton::clicked, this,
            [this, contesto] { MostraGuidaContesto(this, QStringLiteral("main"), contesto); });
    return aiuto;
}

// --- Loading ------------------------------------------------------------------------------

bool DatiPratica::Carica()
{
    const QString numero = NumeroPraticaVisualizzato(PraticaCorrente.Numero, PraticaCorrente.Anno,
                                                     PraticaCorrente.ProgressivoPratica);
    setWindowTitle(QStringLiteral("Calcolo completo - Inserimento dei dati della pratica n. ") + numero);
    lblTestata->setText(QStringLiteral("<b>Numero:</b> %1 &nbsp;&nbsp; <b>Creditore:</b> %2 &nbsp;&nbsp; "
                                       "<b>Debitore:</b> %3 &nbsp;&nbsp; <b>Causale:</b> %4")
                            .arg(numero, PraticaCorrente.Creditore.toHtmlEscaped(),
                                 PraticaCorrente.Debitore.toHtmlEscaped(),
                                 PraticaCorrente.Causale.toHtmlEscaped()));

    RisposteInserimento r;
    try {
        CaricaPratica(strStato, strChiavePratica, r);
    } catch (const dao::DaoError &e) {
        MsgErrore(QStringLiteral("La pratica non può essere aperta:\rErrore #%1 - %2")
                      .arg(e.number())
                      .arg(e.description()));
        return false;
    }
    MovimentiCalcolati = QVector<RisultatoMovimento>(1);
    m_guida->bFinestraAttivata = false;
    m_guida->Carica(strStato, r);
    EseguiAzione([this] { m_guida->RiempiRiepilogo(); });
    // An existing case is stored already; a new one or a copy only once saved here.
    m_registrata = strStato == QLatin1String("Modifica");
    if (m_legendaPrecedente.isEmpty())
        m_legendaPrecedente = LegendaAttuale(this);
    ScriviLegenda(LegendaPratica, this);

    ImpostaGrigliaMovimenti(*grdInserimenti);
    m_movimentiCaricati = true;
    try {
        RiempiGrigliaMovimenti(
            *grdInserimenti,
            CapitaleOriginario{m_guida->c.txtDataInizio, m_guida->c.txtCapitale, m_guida->m.intValuta},
            PraticaCorrente.Movimenti, *dbLavoro(), strSimboloEuro);
    } catch (const dao::DaoError &e) {
        m_movimentiCaricati = false;
        MsgErrore(QStringLiteral("Errore #%1 - %2\r\r%3")
                      .arg(e.number())
                      .arg(e.description(), MessaggioMovimentiNonCaricati()));
    }
    collegaGriglia();
    // The rates the stored case gives its movements, before any answer is
    // changed: a stored rate that is not one of them was typed by the user
    // (or kept by an earlier release, and is then brought to the case's).
    if (strStato != QLatin1String("Nuovo") && PraticaCorrente.DatiCompleti) {
        try {
            CostruisciScalarePratica(*m_guida);
            m_guida->tassiDecisi = m_guida->tassiCostruiti;
        } catch (...) {
            // Not built: every stored rate of an open side stays as stored.
        }
        // A rate of a case that did not record where it came from is rated
        // here, once, by its figure: what closing compares with is the case
        // as the program reads it, and only what the user does afterwards
        // (a figure typed over itself, a typed rate deleted) changes where
        // a rate came from.
        if (m_movimentiCaricati)
            origineTassiCaricati();
    }
    // What closing compares with: the case as stored (nothing yet for a new one).
    m_registrataCome = registrata();
    aggiornaContatoriMovimenti();
    for (QRadioButton *o : optIncremento)
        o->setEnabled(false);

    bool aiuto = true;
    try {
        aiuto = LeggiPreferenza(QStringLiteral("MostraPulsantiAiuto"), dao::Variant(true)).toBool();
    } catch (const dao::DaoError &) {
    }
    for (QToolButton *b : findChildren<QToolButton *>(QStringLiteral("imgHelp")))
        b->setVisible(aiuto);
    m_guida->g.fineAbilitato = m_guida->DatiMinimi();
    aggiornaVista();
    m_caricata = true;

    GestisciPosizioneFinestra(this, [](QWidget *w) {
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const QRect a = s->availableGeometry();
            w->resize(int(a.width() * 0.95), int(a.height() * 0.95));
            w->move(a.left() + (a.width() - w->width()) / 2, a.top());
        }
    });
    return true;
}

bool DatiPratica::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && m_caricata) {
        // Every activation (also the return from a dialog) puts the focus on
        // the input of the tab shown.
        if (strStato.isEmpty()) {
            QTimer::singleShot(0, this, [this] { reject(); });
        } else {
            m_guida->bFinestraAttivata = true;
            QTimer::singleShot(0, this, [this] {
                switch (m_scheda) {
                case 0:
                    fuocoSuPassoCorrente();
                    break;
                case 1:
                    grdInserimenti->setFocus();
                    break;
                case 2:
                    cmdMenu_Nuovo[7]->setFocus();
                    break;
                case 3:
                    if (cmdMenu_Nuovo[16]->isEnabled())
                        cmdMenu_Nuovo[16]->setFocus();
                    break;
                case 4:
                    // The first report, as when the tab opened.
                    if (auto *b =
                            pctTab->widget(4)->findChild<QPushButton *>(QStringLiteral("cmdPulsante_Nuovo0")))
                        b->setFocus();
                    break;
                default:
                    break;
                }
            });
        }
    }
    return QDialog::event(e);
}

void DatiPratica::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    larghezzeColonne();
}

void DatiPratica::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    QTimer::singleShot(0, this, [this] { larghezzeColonne(); });
    if (bStampaDirettamente) {
        bStampaDirettamente = false;
        QTimer::singleShot(0, this, [this] {
            bChiamataInterna = true;
            if (fineInserimento() != EsitoFine::Completata) {
                bChiamataInterna = false;
                return;
            }
            Premi(11);
            bChiamataInterna = false;
            m_scheda = 4;
            pctTab->setCurrentIndex(4);
            for (int i = 0; i < 5; ++i)
                cmdTab[size_t(i)]->setChecked(i == 4);
            impostaScheda();
        });
    }
    m_guida->bFinestraAttivata = true;
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        fuocoSuPassoCorrente();
    });
}

void DatiPratica::closeEvent(QCloseEvent *e)
{
    // The title bar's close box leaves the case as "Chiudi" does: a change not
    // yet saved is asked about, and "No" keeps the window and what was typed.
    // "Chiudi" itself ends the dialog without a close event.
    e->ignore();
    chiudi();
}

void DatiPratica::done(int r)
{
    // However the window closes, the legend it found comes back: the case
    // list's when it was opened from there, the main window's otherwise.
    ScriviLegenda(m_legendaPrecedente.isEmpty() ? LegendaPrincipale : m_legendaPrecedente, this);
    QDialog::done(r);
}

void DatiPratica::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        Premi(9);
        return;
    }
    if (e->key() == Qt::Key_F1) {
        MostraGuidaContesto(this, QStringLiteral("Main"), CONTESTO_FINESTRA);
        return;
    }
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        if (AgganciDatiPratica::preferenzeStampe)
            AgganciDatiPratica::preferenzeStampe(this);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button closes the case window
    // The twins open on the press: in a case window inside the main window
    // the release of a key typed in a box never reaches the window.
    if (e->modifiers() == Qt::NoModifier && !e->isAutoRepeat()) {
        if (e->key() == Qt::Key_F11 && AgganciDatiPratica::rivalutazioneModale) {
            AgganciDatiPratica::rivalutazioneModale(this);
            return;
        }
        if (e->key() == Qt::Key_F12 && AgganciDatiPratica::devalutazioneModale) {
            AgganciDatiPratica::devalutazioneModale(this);
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void DatiPratica::keyReleaseEvent(QKeyEvent *e)
{
    int codice = CodiceTasto(e);
    const int maiuscole = StatoMaiuscole(e);
    GestisciTastiFunzione(codice, maiuscole, this);
    QDialog::keyReleaseEvent(e);
}

// --- Opening -----------------------------------------------------------------------------------

void DatiPratica::ApriScaglioni(bool debitore)
{
    Scaglioni dlg(m_guida->Chiave(), debitore, this);
    dlg.ImpostaDatePratica(m_guida->c.txtDataInizio, m_guida->c.txtDataFine);
    dlg.correzioneDataFinale = [this](const QString &d) { correggiDataFinale(d); };
    dlg.Carica();
    EseguiDialogo(dlg);
    // Bands changed from the chooser of tables, past the guided entry, are
    // in the statement the grid's rates and the next computation read.
    ricostruisciScalare();
}

DatiPratica *FinestraPraticaDi(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *f = qobject_cast<DatiPratica *>(w))
            return f;
    return nullptr;
}

void ApriPratica(QWidget *parent, const QString &strStato, const QString &strChiave, bool bStampaDirettamente)
{
    DatiPratica finestra(parent);
    finestra.strStato = strStato;
    finestra.strChiavePratica = strChiave;
    finestra.bStampaDirettamente = bStampaDirettamente;
    if (!finestra.Carica())
        return;
    EseguiDialogo(finestra);
}
