#include "calculators/revaluation/RisultatoRivalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/revaluation/Rivalutazione.h"
#include "casefile/computation/Indici.h"
#include "startup/costanti/Costanti.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace calcolatori;

namespace
{

QLineEdit *casella(QWidget *padre, const QString &nome)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    t->setFont(f);
    return t;
}

QLabel *etichetta(QWidget *padre, const QString &nome, const QString &testo = QString())
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

void sfondo(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// Line breaks of the captions are carriage returns; labels show them as breaks.
QString righe(QString s)
{
    return s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

RisultatoRivalutazione::RisultatoRivalutazione(Rivalutazione *ingresso)
    : FinestraCalcolatore(ingresso,
                          ingresso->modale() ? QStringLiteral("RisultatoRivalutazioneModale")
                                             : QStringLiteral("RisultatoRivalutazione"),
                          3377),
      m_ingresso(ingresso)
{
    setWindowTitle(QStringLiteral("Rivalutazione rapida (calcoli)"));
    setWindowFlag(Qt::Window, true);
    PosizionePredefinita(0.8, 0.9, 0);
    ctrlS = true;

    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral(" Dati per il calcolo "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *gf = new QGridLayout(frame);
    lblDataInizio = etichetta(frame, QStringLiteral("lblDataInizio"), QStringLiteral("?\?-?\?-?\?\?\?"));
    lblDataFine = etichetta(frame, QStringLiteral("lblDataFine"), QStringLiteral("?\?-?\?-?\?\?\?"));
    lblSomma = etichetta(frame, QStringLiteral("lblSomma"), QStringLiteral("???.???.???"));
    lblIndice = etichetta(frame, QStringLiteral("lblIndice"), QStringLiteral("??????????"));
    lblInteresse = etichetta(frame, QStringLiteral("lblInteresse"), QStringLiteral("??????????"));
    const QList<QPair<QString, QLabel *>> datiCalcolo = {
        {QStringLiteral("Data da cui far decorrere il calcolo (dies a quo):"), lblDataInizio},
        {QStringLiteral("Data finale (dies ad quem):"), lblDataFine},
        {QStringLiteral("Somma da rivalutare:"), lblSomma},
        {QStringLiteral("Indici da utilizzare per la rivalutazione:"), lblIndice},
        {QStringLiteral("Interesse da applicare:"), lblInteresse},
    };
    int r = 0;
    for (const auto &[c, l] : datiCalcolo) {
        gf->addWidget(new QLabel(c, frame), r, 0);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        gf->addWidget(l, r++, 1);
    }
    gf->setColumnStretch(1, 1);
    layout->addWidget(frame);

    auto *indici = new QGridLayout;
    txtIndiceInizio = casella(this, QStringLiteral("txtIndiceInizio"));
    txtIndiceFine = casella(this, QStringLiteral("txtIndiceFine"));
    txtCoeffCorrezione = casella(this, QStringLiteral("txtCoeffCorrezione"));
    sfondo(txtCoeffCorrezione, Qt::white);
    indici->addWidget(etichetta(this, QStringLiteral("Label1"), QStringLiteral("Indice \"a quo\"")), 0, 0);
    indici->addWidget(etichetta(this, QStringLiteral("Label2"), QStringLiteral("Indice \"ad quem\"")), 0, 1);
    indici->addWidget(etichetta(this, QStringLiteral("Label3"), QStringLiteral("Coefficiente di correzione")),
                      0, 2);
    indici->addWidget(txtIndiceInizio, 1, 0);
    indici->addWidget(txtIndiceFine, 1, 1);
    indici->addWidget(txtCoeffCorrezione, 1, 2);
    lblPeriodoInizio = etichetta(this, QStringLiteral("lblPeriodoInizio"));
    lblPeriodoFine = etichetta(this, QStringLiteral("lblPeriodoFine"));
    indici->addWidget(lblPeriodoInizio, 2, 0);
    indici->addWidget(lblPeriodoFine, 2, 1);
    lblIndiceNonCorretto = etichetta(this, QStringLiteral("lblIndiceNonCorretto"));
    lblIndiceNonCorretto->setAutoFillBackground(true);
    lblIndiceNonCorretto->setAlignment(Qt::AlignCenter);
    QPalette pw = lblIndiceNonCorretto->palette();
    pw.setColor(QPalette::Window, QColor(192, 0, 0));
    pw.setColor(QPalette::WindowText, Qt::white);
    lblIndiceNonCorretto->setPalette(pw);
    lblIndiceNonCorretto->setVisible(false);
    indici->addWidget(lblIndiceNonCorretto, 0, 3, 3, 1);
    indici->setColumnStretch(3, 1);
    layout->addLayout(indici);

    auto *tabella = new QGridLayout;
    tabella->addWidget(etichetta(this, QStringLiteral("Label8"), QStringLiteral("EURO")), 0, 1,
                       Qt::AlignCenter);
    tabella->addWidget(etichetta(this, QStringLiteral("Label7"), QStringLiteral("LIRE")), 0, 2,
                       Qt::AlignCenter);
    txtRivalutazione = casella(this, QStringLiteral("txtRivalutazione"));
    txtSommaRivalutata = casella(this, QStringLiteral("txtSommaRivalutata"));
    txtRivalutazioneEquoCanone = casella(this, QStringLiteral("txtRivalutazioneEquoCanone"));
    txtIntLegSuCapitale = casella(this, QStringLiteral("txtIntLegSuCapitale"));
    txtSommaCapitaleInteressi = casella(this, QStringLiteral("txtSommaCapitaleInteressi"));
    txtRivalutazioneE = casella(this, QStringLiteral("txtRivalutazioneE"));
    txtSommaRivalutataE = casella(this, QStringLiteral("txtSommaRivalutataE"));
    txtRivalutazioneEquoCanoneE = casella(this, QStringLiteral("txtRivalutazioneEquoCanoneE"));
    txtIntLegSuCapitaleE = casella(this, QStringLiteral("txtIntLegSuCapitaleE"));
    txtSommaCapitaleInteressiE = casella(this, QStringLiteral("txtSommaCapitaleInteressiE"));
    lblPercRivalutazione = etichetta(this, QStringLiteral("lblPercRivalutazione"));
    lblPercEC = etichetta(this, QStringLiteral("lblPercEC"));
    lblPercInt = etichetta(this, QStringLiteral("lblPercInt"));
    lblIntSuCapitalePuro =
        etichetta(this, QStringLiteral("lblIntSuCapitalePuro"), QStringLiteral("Zuzovirez sul capitale"));
    lblSommaCapitaleInteressi = etichetta(this, QStringLiteral("lblSommaCapitaleInteressi"),
                                          QStringLiteral("Capitale + interessi maturati"));
    struct Riga {
        QLabel *didascalia;
        QLineEdit *euro, *lire;
        QLabel *perc;
    };
    const Riga righeTabella[] = {
        {etichetta(this, QStringLiteral("Label4"), QStringLiteral("Rivalutazione")), txtRivalutazioneE,
         txtRivalutazione, lblPercRivalutazione},
        {etichetta(this, QStringLiteral("Label5"),
                   QStringLiteral("Somma rivalutata (capitale + rivalutazione)")),
         txtSommaRivalutataE, txtSommaRivalutata, nullptr},
        {etichetta(this, QStringLiteral("Label6"),
                   QStringLiteral("Somma rivalutata al 75% (equo canone non abitativo)")),
         txtRivalutazioneEquoCanoneE, txtRivalutazioneEquoCanone, lblPercEC},
        {lblIntSuCapitalePuro, txtIntLegSuCapitaleE, txtIntLegSuCapitale, lblPercInt},
        {lblSommaCapitaleInteressi, txtSommaCapitaleInteressiE, txtSommaCapitaleInteressi, nullptr},
    };
    r = 1;
    for (const Riga &x : righeTabella) {
        tabella->addWidget(x.didascalia, r, 0);
        tabella->addWidget(x.euro, r, 1);
        tabella->addWidget(x.lire, r, 2);
        if (x.perc)
            tabella->addWidget(x.perc, r, 3);
        // Each lire box rewrites its euro twin on every change.
        QLineEdit *euro = x.euro;
        connect(x.lire, &QLineEdit::textChanged, euro,
                [euro](const QString &t) { euro->setText(EuroDaTestoLire(t)); });
        ++r;
    }
    tabella->setColumnStretch(0, 2);
    tabella->setColumnStretch(1, 1);
    tabella->setColumnStretch(2, 1);
    tabella->setColumnMinimumWidth(3, 110);
    layout->addLayout(tabella);

    auto *basso = new QHBoxLayout;
    grdTassi = new QTableWidget(0, 4, this);
    grdTassi->setObjectName(QStringLiteral("grdTassi"));
    grdTassi->setHorizontalHeaderLabels(
        {QStringLiteral("Dal"), QStringLiteral("Al"), QStringLiteral("Tasso"), QStringLiteral("Giorni")});
    grdTassi->verticalHeader()->setVisible(false);
    grdTassi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTassi->setSelectionMode(QAbstractItemView::NoSelection);
    basso->addWidget(grdTassi, 1);
    Label9 = etichetta(this, QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    QPalette pb = Label9->palette();
    pb.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label9->setPalette(pb);
    basso->addWidget(Label9, 1);
    layout->addLayout(basso, 1);

    auto *pulsanti = new QHBoxLayout;
    const QStringList didascalie = {
        QStringLiteral("&Visualizza/Stampa"), QStringLiteral("C&hiudi"),
        QStringLiteral("Crea testo-motivazione in memoria per incollarla (Ctrl-V) in un "
                       "qualsiasi testo")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(didascalie[i], this);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo"));
        b->setProperty("Index", i);
        b->setAutoDefault(false);
        cmdMenu_Nuovo << b;
    }
    pulsanti->addWidget(cmdMenu_Nuovo[0]);
    pulsanti->addWidget(cmdMenu_Nuovo[2], 1);
    pulsanti->addWidget(cmdMenu_Nuovo[1]);
    setTabOrder(cmdMenu_Nuovo[0], cmdMenu_Nuovo[2]);
    setTabOrder(cmdMenu_Nuovo[2], cmdMenu_Nuovo[1]);
    layout->addLayout(pulsanti);
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, &RisultatoRivalutazione::Stampa);
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &QDialog::close);
    connect(cmdMenu_Nuovo[2], &QPushButton::clicked, this, &RisultatoRivalutazione::CreaTestoMotivazione);

    cmdMenu_Nuovo[0]->setFocus();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &RisultatoRivalutazione::Lampeggia);

    // Loading: the summary of the input.
    const RiepilogoRivalutazione s = RiepilogaRivalutazione(ingresso->Dati(), SimboloEuroPreferito());
    lblDataInizio->setText(s.lblDataInizio);
    lblDataFine->setText(s.lblDataFine);
    lblSomma->setText(s.lblSomma);
    lblIndice->setText(s.lblIndice);
    if (!s.lblInteresse.isEmpty()) {
        lblInteresse->setText(s.lblInteresse);
        lblIntSuCapitalePuro->setText(s.lblIntSuCapitalePuro);
        lblSommaCapitaleInteressi->setText(s.lblSommaCapitaleInteressi);
    }
    Label9->setText(righe(NotaRisultatoRivalutazione()));
}

void RisultatoRivalutazione::Applica(const CalcoloRivalutazione &c)
{
    lblIntSuCapitalePuro->setText(c.lblIntSuCapitalePuro);
    lblSommaCapitaleInteressi->setText(c.lblSommaCapitaleInteressi);
    if (c.lblIndiceNonCorretto.isEmpty()) {
        lblIndiceNonCorretto->setVisible(false);
        Timer1->stop();
    } else {
        sfondo(txtCoeffCorrezione, lngColoreEvidenziato);
        lblIndiceNonCorretto->setText(righe(c.lblIndiceNonCorretto));
        lblIndiceNonCorretto->setVisible(true);
        Timer1->start();
    }
    txtIndiceInizio->setText(c.txtIndiceInizio);
    lblPeriodoInizio->setText(c.lblPeriodoInizio);
    txtIndiceFine->setText(c.txtIndiceFine);
    lblPeriodoFine->setText(c.lblPeriodoFine);
    txtCoeffCorrezione->setText(c.txtCoeffCorrezione);
    txtRivalutazione->setText(c.txtRivalutazione);
    if (c.rivalutazioneGrigia)
        sfondo(txtRivalutazione, lngColoreGrigioChiaro);
    lblPercRivalutazione->setText(c.lblPercRivalutazione);
    txtSommaRivalutata->setText(c.txtSommaRivalutata);
    txtRivalutazioneEquoCanone->setText(c.txtRivalutazioneEquoCanone);
    sfondo(txtRivalutazioneEquoCanone, c.equoCanoneGrigio ? lngColoreGrigioChiaro : QColor(Qt::white));
    lblPercEC->setText(c.lblPercEC);
    txtIntLegSuCapitale->setText(c.txtIntLegSuCapitale);
    lblPercInt->setText(c.lblPercInt);
    txtSommaCapitaleInteressi->setText(c.txtSommaCapitaleInteressi);
    grdTassi->setRowCount(0);
    for (const QString &riga : c.righeTassi) {
        const QStringList celle = riga.split(QLatin1Char('\t'));
        const int n = grdTassi->rowCount();
        grdTassi->insertRow(n);
        for (int k = 0; k < celle.size() && k < 4; ++k) {
            auto *item = new QTableWidgetItem(celle[k]);
            item->setTextAlignment(k >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            grdTassi->setItem(n, k, item);
        }
    }
}

FigureRivalutazione RisultatoRivalutazione::Figure() const
{
    FigureRivalutazione f;
    f.txtRivalutazioneE = txtRivalutazioneE->text();
    f.txtSommaRivalutataE = txtSommaRivalutataE->text();
    f.txtRivalutazioneEquoCanoneE = txtRivalutazioneEquoCanoneE->text();
    f.txtIntLegSuCapitaleE = txtIntLegSuCapitaleE->text();
    f.txtSommaCapitaleInteressiE = txtSommaCapitaleInteressiE->text();
    f.txtIndiceInizio = txtIndiceInizio->text();
    f.txtIndiceFine = txtIndiceFine->text();
    f.txtCoeffCorrezione = txtCoeffCorrezione->text();
    f.lblPercRivalutazione = lblPercRivalutazione->text();
    f.lblPercEC = lblPercEC->text();
    return f;
}

void RisultatoRivalutazione::CreaTestoMotivazione()
{
    MostraTestoMotivazione(TestoMotivazioneRivalutazione(m_ingresso->Dati(), Figure(), SimboloEuroPreferito(),
                                                         bytArrotondamentoISTAT));
}

void RisultatoRivalutazione::Stampa()
{
    StampaRisultato(m_ingresso->modale() ? StampaCalcolatore::RivalutazioneModale
                                         : StampaCalcolatore::Rivalutazione,
                    this, m_ingresso);
}

void RisultatoRivalutazione::Lampeggia()
{
    m_lampeggio = !m_lampeggio;
    QPalette p = lblIndiceNonCorretto->palette();
    p.setColor(QPalette::WindowText, m_lampeggio ? QColor(Qt::white) : QColor(192, 0, 0));
    lblIndiceNonCorretto->setPalette(p);
}

void RisultatoRivalutazione::resizeEvent(QResizeEvent *e)
{
    FinestraCalcolatore::resizeEvent(e);
    const int w = grdTassi->viewport()->width();
    grdTassi->setColumnWidth(0, int(w * 0.22251305));
    grdTassi->setColumnWidth(1, int(w * 0.22251305));
    grdTassi->setColumnWidth(2, int(w * 0.25349446));
    grdTassi->horizontalHeader()->setStretchLastSection(true);
}
