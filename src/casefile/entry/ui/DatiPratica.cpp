#include "casefile/entry/ui/DatiPratica.h"
#include "platform/sys/Settings.h"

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
#include "common/ui/Finestre.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/grid/SpreadGrid.h"
#include "startup/avvio/StatoProgramma.h"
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

std::function<void(QWidget *)> AgganciDatiPratica::rivalutazioneModale;
std::function<void(QWidget *)> AgganciDatiPratica::devalutazioneModale;
std::function<void(QWidget *)> AgganciDatiPratica::preferenzeStampe;
std::function<void(DatiPratica &)> AgganciDatiPratica::mostraSituazioneContabile;
std::function<void(DatiPratica &, int)> AgganciDatiPratica::mostraMovimentoAnalitico;
std::function<void(DatiPratica &, int)> AgganciDatiPratica::stampa;
std::function<void(QWidget *, bool)> AgganciDatiPratica::opzioniEuribor;
std::function<void(QWidget *)> AgganciDatiPratica::annotazioni;
std::function<int(QWidget *, const QString &)> AgganciDatiPratica::messaggioCategorie;
std::function<void(QWidget *)> AgganciDatiPratica::riepilogoPratica;

namespace
{
QString righe(QString t)
{
    return t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

double leggiImporto(const QLineEdit *e)
{
    QString t = e->text();
    t.remove(strSimboloEuro).remove(QLatin1Char('L')).remove(QLatin1Char(' '));
    double v = 0;
    return LeggiNumero(t, &v) ? v : 0.0;
}

bool domandaSiNo(QWidget *padre, const QString &testo)
{
    QMessageBox box(QMessageBox::Question, strTitoloVersione, righe(testo),
                    QMessageBox::Yes | QMessageBox::No, padre);
    box.setDefaultButton(QMessageBox::No);
    return EseguiDialogo(box) == QMessageBox::Yes;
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
    void MsgAttenzione(const QString &t) override { ::MsgAttenzione(t); }
    void MsgInformazione(const QString &t) override { ::MsgInformazione(t); }
    void Avviso(const QString &t) override
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Attenzione"), righe(t), QMessageBox::Ok,
                        &m_f);
        EseguiDialogo(box);
    }
    int Messaggio(const QString &t, const QStringList &pulsanti) override
    {
        return ::Messaggio(t, strTitoloVersione, 4, true, 0, true, pulsanti);
    }
    void AvvisoDateRivalutazione() override
    {
        ::MsgInformazione(
            QStringLiteral("La rivalutazione monetaria può essere calcolata solo per le date dal ") +
            Format(dtInizioIndici, QStringLiteral("dd-mm-yyyy")) +
            QStringLiteral(" in poi (inizio delle tabelle degli indici ISTAT)."));
    }
    void ApriScaglioni(bool debitore) override
    {
        Scaglioni dlg(m_f.m_guida->Chiave(), debitore, &m_f);
        dlg.ImpostaDatePratica(m_f.m_guida->c.txtDataInizio, m_f.m_guida->c.txtDataFine);
        dlg.correzioneDataFinale = [this](const QString &d) { m_f.correggiDataFinale(d); };
        dlg.Carica();
        EseguiDialogo(dlg);
    }
    void ApriOpzioniEuribor(bool debitore) override
    {
        if (AgganciDatiPratica::opzioniEuribor)
            AgganciDatiPratica::opzioniEuribor(&m_f, debitore);
    }
    void MostraGuida(int contesto) override { MostraGuidaContesto(&m_f, QStringLiteral("main"), contesto); }
    int MessaggioCategoria(const QString &html) override
    {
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
    DatiPratica &m_f;
};

// The computation's messages and pointer through the window.
class DatiPratica::ServiziCalcoloFinestra : public ServiziCalcolo
{
  public:
    void MsgInformazione(const QString &testo) override { ::MsgInformazione(testo); }
    void CursoreAttesa() override { ::CursoreAttesa(); }
    void CursoreNormale() override { ::CursoreNormale(); }
};

// --- Window --------------------------------------------------------------------------------

DatiPratica::DatiPratica(QWidget *parent)
    : QDialog(parent), m_servizi(std::make_unique<Servizi>(*this)),
      m_guida(std::make_unique<GuidaInserimento>(*m_servizi)),
      m_serviziCalcolo(std::make_unique<ServiziCalcoloFinestra>())
{
    setObjectName(QStringLiteral("DatiPratica"));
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
    cmdTab[0]->setChecked(true);
}

QWidget *DatiPratica::costruisciSchedaInserimento()
{
    auto *pagina = new QWidget(this);
    auto *l = new QVBoxLayout(pagina);

    auto *alto = new QHBoxLayout;
    pannelli = new QStackedWidget(pagina);
    for (int k = 0; k <= PASSO_FINALE; ++k)
        pannelli->addWidget(costruisciPannello(k));
    pannelli->setFrameShape(QFrame::StyledPanel);
    alto->addWidget(pannelli, 1);

    auto *nav = new QVBoxLayout;
    auto pulsante = [this](int i, const QString &testo) {
        auto *b = new QPushButton(testo, this);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        b->setMinimumWidth(150);
        cmdMenu_Nuovo[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { Premi(i); });
        return b;
    };
    nav->addWidget(pulsante(0, QStringLiteral("I&ndietro")));
    nav->addWidget(pulsante(1, QStringLiteral("&Avanti")));
    nav->addWidget(pulsante(2, QStringLiteral("Prosegui\n&Fine inserimento")));
    nav->addStretch();
    lblControlloInCorso = new QLabel(QStringLiteral("Controllo dei dati in corso..."), pagina);
    ProgressBar = new QProgressBar(pagina);
    ProgressBar->setRange(0, 34);
    lblControlloInCorso->hide();
    ProgressBar->hide();
    nav->addWidget(lblControlloInCorso);
    nav->addWidget(ProgressBar);
    alto->addLayout(nav);
    l->addLayout(alto, 1);

    // The summary of the answers: rows 0-14 on the left, 15-34 on the right.
    auto *riepilogo = new QGroupBox(QStringLiteral(" Riepilogo dei dati inseriti "), pagina);
    auto *g = new QGridLayout(riepilogo);
    g->setVerticalSpacing(1);
    for (int k = 0; k < NUMERO_RIGHE; ++k) {
        lblPannello[size_t(k)] = new QLabel(CaptionRiepilogo().at(k), riepilogo);
        lblValore[size_t(k)] = new QLabel(riepilogo);
        lblValore[size_t(k)]->setStyleSheet(QStringLiteral("color: #000080"));
        for (QLabel *lab : {lblPannello[size_t(k)], lblValore[size_t(k)]})
            lab->installEventFilter(this);
        const int colonna = k < 15 ? 0 : 2;
        const int riga = k < 15 ? k : k - 15;
        g->addWidget(lblPannello[size_t(k)], riga, colonna);
        g->addWidget(lblValore[size_t(k)], riga, colonna + 1);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->addWidget(pulsanteAiuto(riepilogo, CONTESTO_RIEPILOGO), 0, 4, Qt::AlignTop | Qt::AlignRight);
    auto *scorrimento = new QScrollArea(pagina);
    scorrimento->setWidget(riepilogo);
    scorrimento->setWidgetResizable(true);
    l->addWidget(scorrimento, 1);
    return pagina;
}

QWidget *DatiPratica::costruisciPannello(int k)
{
    auto *p = new QWidget(pannelli);
    auto *l = new QVBoxLayout(p);
    auto *domanda = new QLabel(righe(DomandaPasso(k)), p);
    domanda->setWordWrap(true);
    QFont f = domanda->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    domanda->setFont(f);
    const int contesto = ContestoGuidaPasso(k);
    if (contesto > 0) {
        auto *riga = new QHBoxLayout;
        riga->addWidget(domanda, 1);
        riga->addWidget(pulsanteAiuto(p, contesto), 0, Qt::AlignTop);
        l->addLayout(riga);
    } else {
        l->addWidget(domanda);
    }

    auto invio = [this](QWidget *w) { w->installEventFilter(this); };
    const QStringList opz = CaptionOpzioni(k);
    if (!opz.isEmpty()) {
        auto *gruppo = new QButtonGroup(p);
        for (int i = 0; i < opz.size(); ++i) {
            auto *r = new QRadioButton(opz.at(i), p);
            r->setObjectName(QStringLiteral("opt%1_%2").arg(k).arg(i));
            gruppo->addButton(r, i);
            opzioni[size_t(k)] << r;
            l->addWidget(r);
            invio(r);
        }
        gruppi[size_t(k)] = gruppo;
        connect(gruppo, &QButtonGroup::idClicked, this, [this, k](int id) {
            if (m_aggiornamento)
                return;
            leggiControlli();
            if (k == 16 || k == 24)
                m_guida->ClicTassoVF(k == 24, id);
            mostraStato();
        });
    }
    auto riga = [&](const QString &etichetta, QWidget *w) {
        auto *h = new QHBoxLayout;
        if (!etichetta.isEmpty())
            h->addWidget(new QLabel(etichetta, p));
        h->addWidget(w);
        h->addStretch();
        l->addLayout(h);
    };
    auto importo = [&](const QString &nome) {
        auto *e = new QLineEdit(p);
        e->setObjectName(nome);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(200);
        invio(e);
        return e;
    };
    switch (k) {
    case 0: {
        txtCapitale = importo(QStringLiteral("txtCapitale"));
        riga(QString(), txtCapitale);
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Valuta:"), p));
        for (int i = 0; i < 2; ++i) {
            auto *r = new QRadioButton(i == 0 ? QStringLiteral("Lire") : QStringLiteral("Euro"), p);
            optValuta << r;
            h->addWidget(r);
            connect(r, &QRadioButton::clicked, this, [this, i] {
                leggiControlli();
                m_guida->ClicValuta(i);
                mostraStato();
            });
        }
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 1:
        txtPrecetto = importo(QStringLiteral("txtPrecetto"));
        riga(QString(), txtPrecetto);
        break;
    case 2:
    case 3: {
        QLineEdit *&campo = k == 2 ? txtDataInizio : txtDataFine;
        campo =
            CreaCampoDataPratica(p, k == 2 ? QStringLiteral("txtDataInizio") : QStringLiteral("txtDataFine"));
        invio(campo);
        auto *cal = new QPushButton(QStringLiteral("..."), p);
        cal->setToolTip(QStringLiteral("Calendario"));
        connect(cal, &QPushButton::clicked, this, [campo] { ApriCalendario(campo); });
        auto *h = new QHBoxLayout;
        h->addWidget(campo);
        h->addWidget(cal);
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 15:
    case 23:
        lblTassoAnnuale[size_t(k == 23)] = new QLabel(p);
        l->addWidget(lblTassoAnnuale[size_t(k == 23)]);
        break;
    case 16:
    case 24: {
        const size_t i = size_t(k == 24);
        lblTasso1[i] = new QLabel(p);
        txtTasso1[i] = importo(QStringLiteral("txtTasso1_%1").arg(i));
        connect(txtTasso1[i], &QLineEdit::editingFinished, this, [this, i] {
            if (m_aggiornamento)
                return;
            leggiControlli();
            m_guida->ConvalidaTasso1(i == 1);
        });
        auto *h = new QHBoxLayout;
        h->addWidget(lblTasso1[i]);
        h->addWidget(txtTasso1[i]);
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 17:
    case 25: {
        const size_t i = size_t(k == 25);
        lstTasso[i] = new QListWidget(p);
        lstTasso[i]->setObjectName(QStringLiteral("lstTasso%1").arg(i));
        for (const QString &t : arrDescrizioniTassiEstese)
            lstTasso[i]->addItem(t);
        invio(lstTasso[i]);
        connect(lstTasso[i], &QListWidget::currentRowChanged, this, [this, i](int row) {
            if (m_aggiornamento || row < 0)
                return;
            leggiControlli();
            m_guida->SelezioneListaTasso(i == 1, row);
            mostraStato();
        });
        l->addWidget(lstTasso[i], 1);
        lblFamiglia[i] = new QLabel(p);
        l->addWidget(lblFamiglia[i]);
        lblTassoConvenzionale[i] =
            new QLabel(i == 0 ? QStringLiteral("Tasso percentuale creditore: (alla data iniziale)")
                              : QStringLiteral("Tasso percentuale debitore: (alla data iniziale)"),
                       p);
        txtTassoConvenzionale[i] = importo(QStringLiteral("txtTassoConvenzionale%1").arg(i));
        auto *h = new QHBoxLayout;
        h->addWidget(lblTassoConvenzionale[i]);
        h->addWidget(txtTassoConvenzionale[i]);
        h->addStretch();
        l->addLayout(h);
        break;
    }
    case 20:
    case 27:
        txtPunti[size_t(k == 27)] = importo(QStringLiteral("txtPunti%1").arg(int(k == 27)));
        riga(QString(), txtPunti[size_t(k == 27)]);
        break;
    case 21:
    case 28:
        txtTassoMin[size_t(k == 28)] = importo(QStringLiteral("txtTassoMin%1").arg(int(k == 28)));
        riga(QString(), txtTassoMin[size_t(k == 28)]);
        break;
    case 34:
        grdCategorie = new QTableWidget(0, 4, p);
        grdCategorie->setObjectName(QStringLiteral("grdCategorie"));
        grdCategorie->setHorizontalHeaderLabels({QStringLiteral("IDCategoria"), QStringLiteral("Categoria"),
                                                 QStringLiteral("Valida dal"), QStringLiteral("Fino al")});
        grdCategorie->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdCategorie->setSelectionBehavior(QAbstractItemView::SelectRows);
        grdCategorie->setSelectionMode(QAbstractItemView::SingleSelection);
        grdCategorie->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        grdCategorie->verticalHeader()->hide();
        invio(grdCategorie);
        connect(grdCategorie, &QTableWidget::cellClicked, this, [this](int row, int) {
            if (m_aggiornamento)
                return;
            leggiControlli();
            m_guida->ClicCategoria(row);
            mostraStato();
        });
        connect(grdCategorie, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Premi(1); });
        l->addWidget(grdCategorie, 1);
        break;
    default:
        break;
    }
    l->addStretch();
    istruzioni[size_t(k)] = new QLabel(p);
    istruzioni[size_t(k)]->setWordWrap(true);
    istruzioni[size_t(k)]->setStyleSheet(QStringLiteral("color: #303060; background: #f4f4e8; padding: 6px"));
    l->addWidget(istruzioni[size_t(k)]);
    return p;
}

QWidget *DatiPratica::costruisciSchedaRiepilogo()
{
    auto *p = new QWidget(this);
    auto *l = new QVBoxLayout(p);
    lblRiepilogoRisultati = new QLabel(p);
    lblRiepilogoRisultati->setObjectName(QStringLiteral("lblRiepilogoRisultati"));
    lblRiepilogoRisultati->setTextFormat(Qt::RichText);
    lblRiepilogoRisultati->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->addWidget(lblRiepilogoRisultati, 1);
    auto *riepilogo = new QPushButton(QStringLiteral("Visualizza i dati della pratica"), p);
    riepilogo->setFlat(true);
    connect(riepilogo, &QPushButton::clicked, this, [this] {
        if (AgganciDatiPratica::riepilogoPratica)
            AgganciDatiPratica::riepilogoPratica(this);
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
    lblDettaglio = new QLabel(p);
    lblDettaglio->setTextFormat(Qt::RichText);
    lblDettaglio->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->addWidget(lblDettaglio, 1);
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
    auto *p = new QWidget(this);
    auto *l = new QVBoxLayout(p);
    for (const QString &t :
         {QStringLiteral("Utilizza Word per Windows"),
          QStringLiteral("Utilizza modello interno di visualizzazione (formattazione meno accurata "
                         "ma più veloce in visualizzazione)")}) {
        auto *r = new QRadioButton(t, p);
        optStampe << r;
        l->addWidget(r);
    }
    for (int i = 0; i < optStampe.size(); ++i)
        connect(optStampe[i], &QRadioButton::clicked, this, [i] {
            SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa"),
                        i == 0 ? QStringLiteral("Word") : QStringLiteral("VSPrint"));
        });
    const char *const titoli[] = {"Prospetto riepilogativo", "Prospetto sintetico", "Prospetto analitico"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(titoli[i]), p);
        b->setObjectName(QStringLiteral("cmdPulsante_Nuovo%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (AgganciDatiPratica::stampa)
                AgganciDatiPratica::stampa(*this, i);
            else
                MsgInformazione(QStringLiteral("Le stampe della pratica non sono disponibili."));
        });
        auto *h = new QHBoxLayout;
        h->addWidget(b);
        h->addWidget(pulsanteAiuto(p, 3439 + i));
        h->addStretch();
        l->addLayout(h);
    }
    l->addStretch();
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
    const QString numero = QString::number(PraticaCorrente.Numero) + QStringLiteral("/") +
                           QString::number(PraticaCorrente.Anno) +
                           (PraticaCorrente.ProgressivoPratica != 1
                                ? QStringLiteral("-") + QString::number(PraticaCorrente.ProgressivoPratica)
                                : QString());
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

    ImpostaGrigliaMovimenti(*grdInserimenti);
    try {
        RiempiGrigliaMovimenti(
            *grdInserimenti,
            CapitaleOriginario{m_guida->c.txtDataInizio, m_guida->c.txtCapitale, m_guida->m.intValuta},
            PraticaCorrente.Movimenti, *dbLavoro(), bCalcoloTassoUsura, strSimboloEuro);
    } catch (const dao::DaoError &e) {
        MsgErrore(QStringLiteral("Errore #%1 - %2").arg(e.number()).arg(e.description()));
    }
    collegaGriglia();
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
    mostraStato();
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
            Premi(2);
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

// --- Controls <-> state ------------------------------------------------------------------------

void DatiPratica::leggiControlli()
{
    if (m_aggiornamento)
        return;
    Controlli &c = m_guida->c;
    for (int k = 0; k < 36; ++k)
        if (gruppi[size_t(k)])
            c.opzione[size_t(k)] = gruppi[size_t(k)]->checkedId();
    c.optValuta = optValuta[0]->isChecked() ? 0 : 1;
    c.txtCapitale = leggiImporto(txtCapitale);
    c.txtPrecetto = leggiImporto(txtPrecetto);
    c.txtDataInizio = TestoCampoData(txtDataInizio);
    c.txtDataFine = TestoCampoData(txtDataFine);
    for (size_t i = 0; i < 2; ++i) {
        c.txtTasso1[i] = leggiImporto(txtTasso1[i]);
        c.txtTassoConvenzionale[i] = leggiImporto(txtTassoConvenzionale[i]);
        c.txtPunti[i] = leggiImporto(txtPunti[i]);
        c.txtTassoMin[i] = leggiImporto(txtTassoMin[i]);
        c.lstTasso[i] = lstTasso[i]->currentRow();
    }
    const auto sel = grdCategorie->selectionModel()->selectedRows();
    c.categoriaCorrente = sel.isEmpty() ? -1 : sel.first().row();
}

void DatiPratica::mostraStato()
{
    m_aggiornamento = true;
    const Controlli &c = m_guida->c;
    const StatoGuida &g = m_guida->g;
    const bool euro = c.optValuta != 0;
    optValuta[0]->setChecked(!euro);
    optValuta[1]->setChecked(euro);
    const QString formato = euro ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
    const QString marca = euro ? strSimboloEuro + QStringLiteral(" ") : QStringLiteral("L ");
    txtCapitale->setText(marca + Format(c.txtCapitale, formato));
    txtPrecetto->setText(c.txtPrecetto == 0 ? QString() : marca + Format(c.txtPrecetto, formato));
    txtDataInizio->setText(c.txtDataInizio);
    txtDataFine->setText(c.txtDataFine);
    for (int k = 0; k < 36; ++k) {
        QButtonGroup *gr = gruppi[size_t(k)];
        if (!gr)
            continue;
        gr->setExclusive(false);
        const auto &bottoni = opzioni[size_t(k)];
        for (int i = 0; i < bottoni.size(); ++i) {
            bottoni[i]->setChecked(i == c.opzione[size_t(k)]);
            bottoni[i]->setEnabled(i < c.abilitata[size_t(k)].size() ? c.abilitata[size_t(k)][i] : true);
        }
        gr->setExclusive(true);
    }
    for (size_t i = 0; i < 2; ++i) {
        lblTassoAnnuale[i]->setText(c.lblTassoAnnuale[i]);
        lblTasso1[i]->setText(c.lblTasso1[i]);
        lblTasso1[i]->setVisible(c.txtTasso1Visibile[i]);
        txtTasso1[i]->setVisible(c.txtTasso1Visibile[i]);
        txtTasso1[i]->setText(Format(c.txtTasso1[i], QStringLiteral("##0.000")));
        for (int v = 0; v < NUMERO_FAMIGLIE; ++v) {
            QListWidgetItem *it = lstTasso[i]->item(v);
            const bool on = c.statoVociTasso[i][size_t(v)];
            it->setFlags(on ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags);
        }
        lstTasso[i]->setCurrentRow(c.lstTasso[i]);
        lblFamiglia[i]->setText(c.lblFamiglia[i]);
        lblTassoConvenzionale[i]->setVisible(c.txtTassoConvenzionaleVisibile[i]);
        txtTassoConvenzionale[i]->setVisible(c.txtTassoConvenzionaleVisibile[i]);
        txtTassoConvenzionale[i]->setText(Format(c.txtTassoConvenzionale[i], QStringLiteral("##0.000")));
        txtPunti[i]->setText(Format(c.txtPunti[i], QStringLiteral("##0.00")));
        txtTassoMin[i]->setText(Format(c.txtTassoMin[i], QStringLiteral("##0.00")));
    }
    grdCategorie->setRowCount(int(c.categorie.size()));
    for (int r = 0; r < c.categorie.size(); ++r) {
        const Categoria &cat = c.categorie.at(r);
        const QStringList celle{QString::number(cat.id), cat.nome, cat.dal, cat.al};
        for (int col = 0; col < 4; ++col)
            grdCategorie->setItem(r, col, new QTableWidgetItem(celle.at(col)));
    }
    grdCategorie->clearSelection();
    if (c.categoriaCorrente >= 0)
        grdCategorie->selectRow(c.categoriaCorrente);

    pannelli->setCurrentIndex(c.pannello);
    istruzioni[size_t(c.pannello)]->setText(righe(c.istruzioni));
    istruzioni[size_t(c.pannello)]->setVisible(!c.istruzioni.isEmpty());

    for (int k = 0; k < NUMERO_RIGHE; ++k) {
        const RigaRiepilogo &r = g.righe[size_t(k)];
        QLabel *cap = lblPannello[size_t(k)];
        const bool corrente = k == g.marcatore && g.marcatore < PASSO_FINALE;
        cap->setStyleSheet(
            QStringLiteral("color: %1; %2")
                .arg(r.risposta ? QStringLiteral("black") : lngColoreGrigioScuro.name(),
                     corrente ? QStringLiteral("border: 1px solid #c00000; font-weight: bold") : QString()));
        cap->setCursor(r.risposta ? Qt::PointingHandCursor : Qt::ArrowCursor);
        lblValore[size_t(k)]->setText(r.valore);
        lblValore[size_t(k)]->setToolTip(r.tooltip);
    }
    cmdMenu_Nuovo[0]->setEnabled(g.indietroAbilitato);
    cmdMenu_Nuovo[1]->setEnabled(g.avantiAbilitato);
    cmdMenu_Nuovo[2]->setEnabled(g.fineAbilitato);
    m_aggiornamento = false;
}

void DatiPratica::fuocoSuPassoCorrente()
{
    if (m_scheda != 0 || !m_guida->bFinestraAttivata)
        return;
    const int k = m_guida->c.pannello;
    QWidget *w = nullptr;
    switch (k) {
    case 0:
        w = txtCapitale;
        break;
    case 1:
        w = txtPrecetto;
        break;
    case 2:
        w = txtDataInizio;
        break;
    case 3:
        w = txtDataFine;
        break;
    case 17:
        w = lstTasso[0];
        break;
    case 25:
        w = lstTasso[1];
        break;
    case 20:
        w = txtPunti[0];
        break;
    case 27:
        w = txtPunti[1];
        break;
    case 21:
        w = txtTassoMin[0];
        break;
    case 28:
        w = txtTassoMin[1];
        break;
    case 34:
        w = grdCategorie;
        break;
    case PASSO_FINALE:
        w = cmdMenu_Nuovo[2];
        break;
    default:
        if (gruppi[size_t(k)] && gruppi[size_t(k)]->checkedButton())
            w = gruppi[size_t(k)]->checkedButton();
        else if (!opzioni[size_t(k)].isEmpty())
            w = opzioni[size_t(k)].first();
        break;
    }
    if ((k == 16 || k == 24) && txtTasso1[size_t(k == 24)]->isVisible())
        w = txtTasso1[size_t(k == 24)];
    if (w && w->isEnabled())
        w->setFocus();
}

// --- The buttons ---------------------------------------------------------------------------

void DatiPratica::Premi(int indice)
{
    switch (indice) {
    case 0:
        leggiControlli();
        m_guida->Indietro();
        mostraStato();
        fuocoSuPassoCorrente();
        break;
    case 1:
        leggiControlli();
        m_guida->Avanti();
        mostraStato();
        if (!m_guida->bControlloInCorso)
            fuocoSuPassoCorrente();
        break;
    case 2:
        fineInserimento();
        break;
    case 3:
        if (AgganciDatiPratica::annotazioni) {
            AgganciDatiPratica::annotazioni(this);
        } else {
            QDialog dlg(this);
            dlg.setWindowTitle(QStringLiteral("Annotazioni sulla pratica"));
            auto *testo = new QPlainTextEdit(PraticaCorrente.Annotazioni, &dlg);
            auto *bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
            auto *l = new QVBoxLayout(&dlg);
            l->addWidget(testo);
            l->addWidget(bb);
            connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
            connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
            if (EseguiDialogo(dlg) == QDialog::Accepted)
                PraticaCorrente.Annotazioni = testo->toPlainText();
        }
        break;
    case 7:
        registra();
        break;
    case 9:
        chiudi();
        break;
    case 10:
        if (!bChiamataInterna)
            CambiaScheda(3);
        break;
    case 16:
        if (!bChiamataInterna)
            CambiaScheda(4);
        break;
    case 11:
        calcola();
        break;
    case 12:
    case 13:
    case 14:
    case 15: {
        const int ultimo = std::max(0, int(m_ctx.movimenti ? m_ctx.movimenti->size() : 1) - 2);
        if (indice == 15)
            intMovimentoCorrente = 0;
        else if (indice == 14 && intMovimentoCorrente > 0)
            --intMovimentoCorrente;
        else if (indice == 13 && intMovimentoCorrente < ultimo)
            ++intMovimentoCorrente;
        else if (indice == 12)
            intMovimentoCorrente = ultimo;
        mostraMovimento();
        break;
    }
    default:
        break;
    }
}

void DatiPratica::fineInserimento()
{
    leggiControlli();
    CursoreAttesa();
    lblControlloInCorso->show();
    ProgressBar->show();
    bool fatto = false;
    try {
        fatto = FineInserimento(*m_guida, [this](int p) {
            ProgressBar->setValue(p);
            mostraStato();
            repaint();
        });
    } catch (const dao::DaoError &e) {
        CursoreNormale();
        lblControlloInCorso->hide();
        ProgressBar->hide();
        mostraStato();
        MsgErrore(QStringLiteral("La costruzione dello scalare non è riuscita:\rErrore #%1 - %2")
                      .arg(e.number())
                      .arg(e.description()));
        return;
    }
    CursoreNormale();
    lblControlloInCorso->hide();
    ProgressBar->hide();
    mostraStato();
    if (!fatto)
        return;
    if (!bChiamataInterna)
        MovimentiCalcolati = QVector<RisultatoMovimento>(1);
    if (!bChiamataInterna) {
        bFineInserimentoInCorso = true;
        CambiaScheda(1);
        bFineInserimentoInCorso = false;
    }
}

void DatiPratica::calcola()
{
    QList<RigaMovimento> righe = LeggiRigheMovimento(*grdInserimenti);
    m_ctx = ContestoCalcolo();
    m_ctx.servizi = m_serviziCalcolo.get();
    m_ctx.movimenti = &MovimentiCalcolati;
    MovimentiCalcolati = QVector<RisultatoMovimento>(1);
    CursoreAttesa();
    const EsitoCalcolo esito = Calcola(*m_guida, righe, m_ctx);
    CursoreNormale();
    // The grid shows the rows as they went into the statement.
    ScriviRigheMovimento(*grdInserimenti, righe, strSimboloEuro);
    if (grdInserimenti->maxRows() < 1)
        grdInserimenti->setMaxRows(1);
    inserisciCapitaleOriginario();
    aggiornaContatoriMovimenti();
    m_calcoloRiuscito = esito.riuscito;
    if (!esito.riuscito) {
        // The case stays open with its answers and movements.
        MsgErrore(esito.Messaggio());
        return;
    }
    dblTotRiv = m_ctx.dblTotRiv;
    dblTotInt = m_ctx.dblTotInt;
    dblTotaleVersamenti = m_ctx.dblTotaleVersamenti;
    dblTotaleVersamentiEuro = m_ctx.dblTotaleVersamentiEuro;
    dblSommaNuoviCapitali = m_ctx.dblSommaNuoviCapitali;
    mostraRiepilogoRisultati();
    if (!bChiamataInterna)
        CambiaScheda(2);
}

void DatiPratica::mostraRiepilogoRisultati()
{
    const RisultatoMovimento *ultimo =
        MovimentiCalcolati.size() > 1 ? &MovimentiCalcolati.at(MovimentiCalcolati.size() - 2) : nullptr;
    for (int i = int(MovimentiCalcolati.size()) - 1; i >= 0 && !ultimo; --i)
        ultimo = &MovimentiCalcolati.at(i);
    const QString e = strSimboloEuro + QStringLiteral(" ");
    auto riga = [&](const QString &voce, double v) {
        return QStringLiteral("<tr><td>%1</td><td align='right'><b>%2</b></td></tr>")
            .arg(voce, e + Format(v, QStringLiteral("#,##0.00")));
    };
    QString t = QStringLiteral("<h3>Riepilogo rivalutazione ed interessi</h3><table cellspacing='6'>");
    t += riga(QStringLiteral("Capitale originario"),
              PraticaCorrente.Euro ? m_guida->c.txtCapitale : PraticaCorrente.CapitaleE);
    t += riga(QStringLiteral("Nuove somme aggiunte"), dblSommaNuoviCapitali);
    t += riga(QStringLiteral("Totale rivalutazione"), dblTotRiv);
    t += riga(QStringLiteral("Totale interessi"), dblTotInt);
    t += riga(QStringLiteral("Totale versamenti"), dblTotaleVersamentiEuro);
    if (ultimo)
        t += riga(QStringLiteral("Totale dovuto"), ultimo->ResiduoComplessivo);
    t += QStringLiteral("</table><p>Movimenti calcolati: %1</p>")
             .arg(std::max(0, int(MovimentiCalcolati.size()) - 1));
    lblRiepilogoRisultati->setText(t);
    if (AgganciDatiPratica::mostraSituazioneContabile)
        AgganciDatiPratica::mostraSituazioneContabile(*this);
}

void DatiPratica::mostraMovimento()
{
    if (AgganciDatiPratica::mostraMovimentoAnalitico) {
        AgganciDatiPratica::mostraMovimentoAnalitico(*this, intMovimentoCorrente);
        return;
    }
    if (intMovimentoCorrente < 0 || intMovimentoCorrente >= MovimentiCalcolati.size()) {
        lblDettaglio->clear();
        return;
    }
    const RisultatoMovimento &m = MovimentiCalcolati.at(intMovimentoCorrente);
    const QString f = QStringLiteral("#,##0.00");
    lblDettaglio->setText(
        QStringLiteral("<h3>Movimento n. %1 del %2</h3><p>%3</p><table cellspacing='6'>"
                       "<tr><td>Periodo dal</td><td>%4</td></tr><tr><td>Tasso applicato</td><td>%5</td></tr>"
                       "<tr><td>Interessi del periodo</td><td>%6</td></tr><tr><td>Rivalutazione del "
                       "periodo</td><td>%7</td></tr>"
                       "<tr><td>Residuo complessivo</td><td>%8</td></tr></table>")
            .arg(intMovimentoCorrente + 1)
            .arg(Format(m.DataMovimento, QStringLiteral("dd-mm-yyyy")), m.CausaleMovimento.toHtmlEscaped(),
                 Format(m.DataInizioPeriodo, QStringLiteral("dd-mm-yyyy")),
                 Format(m.TassoApplicato, QStringLiteral("##0.000")), Format(m.InteressiPeriodo, f),
                 Format(m.RivalutazionePeriodo, f), Format(m.ResiduoComplessivo, f)));
}

void DatiPratica::registra()
{
    leggiControlli();
    bChiamataInterna = true;
    Premi(2);
    bChiamataInterna = false;
    DatiSalvataggio dati;
    for (int k = 0; k < NUMERO_RIGHE; ++k)
        dati.testiRiepilogo << TestoCompletoRiepilogo(m_guida->g.righe[size_t(k)].valore,
                                                      m_guida->g.righe[size_t(k)].tooltip);
    dati.righeMovimento = LeggiRigheMovimento(*grdInserimenti);
    dati.grigliaConRighe = grdInserimenti->maxRows() >= 1;
    dati.bTas_Euribor = m_guida->m.cred.bTas_Euribor;
    dati.bTas_Euribor_Deb = m_guida->m.deb.bTas_Euribor;
    CursoreAttesa();
    const EsitoSalvataggio e = SalvaPratica(dati);
    CursoreNormale();
    if (!e.errore.isEmpty()) {
        MsgErrore(e.errore);
        return;
    }
    if (e.salvata) {
        ScriviRigheMovimento(*grdInserimenti, e.righeMovimento, strSimboloEuro);
        inserisciCapitaleOriginario();
        aggiornaContatoriMovimenti();
    }
}

void DatiPratica::chiudi()
{
    if (!PraticaCorrente.DatiCompleti) {
        if (!domandaSiNo(
                this, QStringLiteral("L'inserimento dei dati giuridici non è completo.\rSi conferma di voler "
                                     "abbandonare la procedura?")))
            return;
    } else if (!PraticaCorrente.PraticaSalvata) {
        if (!domandaSiNo(
                this,
                QStringLiteral("La pratica non è stata registrata.\rSi conferma di volerla abbandonare?")))
            return;
    }
    const bool daEliminare = (!PraticaCorrente.DatiCompleti || !PraticaCorrente.PraticaSalvata) &&
                             (strStato == QLatin1String("Nuovo") || strStato == QLatin1String("Duplica"));
    if (daEliminare && dbArchivio) {
        const QString chiave = m_guida->Chiave();
        try {
            dao::Database &db = *dbArchivio;
            db.BeginTrans();
            try {
                db.Execute(
                    QStringLiteral(
                        "DELETE * FROM Dati WHERE Numero = ? And Anno = ? And ProgressivoPratica = ?;"),
                    {dao::Variant(qint64(PraticaCorrente.Numero)), dao::Variant(int(PraticaCorrente.Anno)),
                     dao::Variant(int(PraticaCorrente.ProgressivoPratica))},
                    true);
                for (const char *t : {"RaccoltaInformazioni", "ScalTot", "Scaglioni"})
                    db.Execute(
                        QStringLiteral("DELETE * FROM %1 WHERE Chiave = ?;").arg(QString::fromLatin1(t)),
                        {dao::Variant(chiave)}, true);
                db.CommitTrans();
            } catch (...) {
                db.Rollback();
                throw;
            }
        } catch (const dao::DaoError &e) {
            MsgErrore(QStringLiteral("La pratica non è stata eliminata:\rErrore #%1 - %2")
                          .arg(e.number())
                          .arg(e.description()));
        }
    }
    strStato.clear();
    accept();
}

void DatiPratica::closeEvent(QCloseEvent *e)
{
    // The close box closes as the window's unload does, without the questions.
    QDialog::closeEvent(e);
}

// --- Tabs ------------------------------------------------------------------------------------

void DatiPratica::CambiaScheda(int k)
{
    if (!isVisible() && !m_caricata)
        return;
    ServiziGuida &s = *m_servizi;
    const QString chiave = m_guida->Chiave();
    if (m_guida->m.cred.bytTassoFisso == 2 && s.ContaScaglioni(chiave, false) == 0) {
        MsgAttenzione(
            QStringLiteral("E' stato scelto di applicare il tasso creditore a scaglioni\rma non è stato "
                           "indicato alcuno scaglione"));
        return;
    }
    if (m_guida->m.deb.bytTassoFisso == 2 && s.ContaScaglioni(chiave, true) == 0) {
        MsgAttenzione(
            QStringLiteral("E' stato scelto di applicare il tasso debitore a scaglioni\rma non è stato "
                           "indicato alcuno scaglione"));
        return;
    }
    EliminaRigheVuoteGriglia(*grdInserimenti);
    if (k > m_scheda) {
        if (m_scheda == 1)
            registraMovimentiGriglia(true);
        if (m_scheda == 0) {
            leggiControlli();
            if (!m_guida->DatiMinimi()) {
                MsgAttenzione(
                    QStringLiteral("Il capitale puro originario e la data dalla quale\rdecorre il calcolo "
                                   "degli interessi e/o della rivalutazione\rsono valori obbligatori senza i "
                                   "quali non è possibile\rpassare alla maschera successiva"));
                m_scheda = 0;
                CambiaScheda(0);
                return;
            }
        }
        bChiamataInterna = true;
        if (m_scheda == 0 && (k == 1 ? !bFineInserimentoInCorso : true))
            Premi(2);
        if (k >= 2 && m_scheda <= 1)
            Premi(11);
        bChiamataInterna = false;
        if (k >= 2 && !m_calcoloRiuscito) {
            // A failed computation leaves nothing to show: stay on the movements.
            k = 1;
        }
    }
    m_scheda = k;
    for (int i = 0; i < 5; ++i)
        cmdTab[size_t(i)]->setChecked(i == k);
    pctTab->setCurrentIndex(k);
    impostaScheda();
    larghezzeColonne();
}

void DatiPratica::impostaScheda()
{
    switch (m_scheda) {
    case 0:
        fuocoSuPassoCorrente();
        cmdMenu_Nuovo[1]->setEnabled(m_guida->g.intPassoCorrente < PASSO_FINALE);
        break;
    case 1:
        inserisciCapitaleOriginario();
        aggiornaTassiGriglia();
        aggiornaContatoriMovimenti();
        bloccaColonneTassi();
        etichetteTassoApplicato();
        if (optTipoInserimento.value(0) && optTipoInserimento[0]->isChecked()) {
            const int ultima = grdInserimenti->maxRows();
            RigaMovimento r = LeggiRigheMovimento(*grdInserimenti).value(ultima - 2);
            if (ultima <= 1 || !CelleObbligatorieVuote(r))
                avanzaGriglia(true);
        } else {
            grdInserimenti->setActiveCell(grdInserimenti->maxRows(), 1);
        }
        // The page opens ready for typing, as it does on activation: without this the
        // keys of the first movement went to the button that had the focus before.
        grdInserimenti->setFocus();
        break;
    case 3:
        intMovimentoCorrente = 0;
        mostraMovimento();
        cmdMenu_Nuovo[13]->setFocus();
        break;
    case 4: {
        const bool word = GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa"), QStringLiteral("Word")) ==
                          QLatin1String("Word");
        optStampe[0]->setChecked(word);
        optStampe[1]->setChecked(!word);
        break;
    }
    default:
        break;
    }
}

void DatiPratica::etichetteTassoApplicato()
{
    const auto &r = m_guida->g.righe;
    if (!m_guida->m.bInteressi) {
        lblTassoApplicato->setText(QStringLiteral("-- Non c'è calcolo di interessi --"));
        lblTassoApplicato_Deb->setText(QStringLiteral("-- Non c'è calcolo di interessi --"));
        return;
    }
    auto lato = [&](int tipo, int vf, int famiglia) {
        if (r[size_t(tipo)].valore == QLatin1String("Legale"))
            return r[size_t(tipo)].valore;
        const QString v = r[size_t(vf)].valore;
        if (v == QLatin1String("Variabile"))
            return r[size_t(famiglia)].valore;
        if (v.startsWith(QLatin1String("Fisso")))
            return QStringLiteral("Fisso");
        return QStringLiteral("Variabile a scaglioni");
    };
    lblTassoApplicato->setText(lato(15, 16, 17));
    if (r[23].valore == QLatin1String("Legale"))
        lblTassoApplicato_Deb->setText(r[23].valore);
    else if (!m_guida->m.bTassoDebitore)
        lblTassoApplicato_Deb->setText(QStringLiteral("-- Non si applicano interessi debitori --"));
    else
        lblTassoApplicato_Deb->setText(lato(23, 24, 25));
}

// --- Keys -----------------------------------------------------------------------------------

bool DatiPratica::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < NUMERO_RIGHE; ++k)
            if (o == lblPannello[size_t(k)] || o == lblValore[size_t(k)]) {
                leggiControlli();
                m_guida->Salta(k);
                mostraStato();
                fuocoSuPassoCorrente();
                return true;
            }
    }
    if (e->type() == QEvent::FocusIn && m_scheda == 0) {
        // An amount or rate box is typed over whole.
        if (auto *campo = qobject_cast<QLineEdit *>(o); campo && campo->inputMask().isEmpty())
            QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
    }
    if (e->type() == QEvent::KeyPress && m_scheda == 0) {
        const int tasto = static_cast<QKeyEvent *>(e)->key();
        if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && o != grdInserimenti) {
            // Enter in the guided entry moves on as "Avanti" does.
            if (auto *campo = qobject_cast<QLineEdit *>(o))
                emit campo->editingFinished();
            if (cmdMenu_Nuovo[1]->isEnabled())
                Premi(1);
            else if (cmdMenu_Nuovo[2]->isEnabled())
                Premi(2);
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && (o == txtDataInizio || o == txtDataFine) && !m_aggiornamento) {
        auto *campo = static_cast<QLineEdit *>(o);
        const QString n = NormalizzaData(TestoCampoData(campo));
        campo->setText(n);
        const QDate inizio = m_guida->dataInizio();
        leggiControlli();
        if (o == txtDataInizio && n != MascheraDataVuota) {
            QDate d, f;
            LeggiData(n, &d);
            if (d < dtInizioIndici) {
                m_servizi->AvvisoDateRivalutazione();
                campo->setText(MascheraDataVuota);
                leggiControlli();
            } else if (LeggiData(TestoCampoData(txtDataFine), &f) && f < d) {
                MsgAttenzione(QStringLiteral("La data iniziale non può essere\rsuccessiva alla data finale"));
                campo->setText(MascheraDataVuota);
                leggiControlli();
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            }
        } else if (o == txtDataFine && n != MascheraDataVuota) {
            QDate d, f;
            if (LeggiData(TestoCampoData(txtDataInizio), &d) && LeggiData(n, &f) && d > f) {
                MsgAttenzione(
                    QStringLiteral("La data finale non può essere\rantecedente alla data iniziale"));
                campo->setText(MascheraDataVuota);
                leggiControlli();
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            }
        }
        Q_UNUSED(inizio);
    }
    return QDialog::eventFilter(o, e);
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
    QDialog::keyPressEvent(e);
}

void DatiPratica::keyReleaseEvent(QKeyEvent *e)
{
    int codice = CodiceTasto(e);
    const int maiuscole = StatoMaiuscole(e);
    GestisciTastiFunzione(codice, maiuscole, this);
    if (maiuscole == 0) {
        if (e->key() == Qt::Key_F11 && AgganciDatiPratica::rivalutazioneModale)
            AgganciDatiPratica::rivalutazioneModale(this);
        else if (e->key() == Qt::Key_F12 && AgganciDatiPratica::devalutazioneModale)
            AgganciDatiPratica::devalutazioneModale(this);
    }
    QDialog::keyReleaseEvent(e);
}

// --- Opening -----------------------------------------------------------------------------------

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
