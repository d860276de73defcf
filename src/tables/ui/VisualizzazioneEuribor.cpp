/*
 * Shows one year of Euribor rates in two grids, on 360 and 365 days, and edits the Euribor options
 * held by the caller. Both windows read their data at the first show, so the tab, the side and the
 * start date must be set between construction and that moment. In the viewer a change of year
 * refills both grids. The options dialog works on its controls and writes to the caller's record,
 * held by reference, only in Conferma, so that record must outlive the dialog.
 */
#include "tables/ui/VisualizzazioneEuribor.h"

#include "common/core/Cursore.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Guida.h"
#include "common/ui/Tasti.h"
#include "tables/logica/OpzioniEuribor.h"
#include "tables/logica/TabelleEuribor.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tabelle
{

VisualizzazioneEuribor::VisualizzazioneEuribor(QWidget *padre)
    : FinestraTabella(padre, QStringLiteral("VisualizzazioneEuribor"))
{
    setWindowTitle(QStringLiteral("Visualizzazione Tasso Euribor"));
    passaTasti = false;
    PosizionePredefinita(0.9, 0.9);
    SftTabs1 = new QTabWidget(this);
    SftTabs1->setObjectName(QStringLiteral("SftTabs1"));
    QList<double> fe{0.085};
    // Fifteen relative widths, one of 0.085 and fourteen of 0.06, which add up to 0.925.
    for (int i = 0; i < 14; ++i)
        fe << 0.06;
    auto *e360 = CreaGrigliaVisualizzazione(SftTabs1, QStringLiteral("grdEuribor360"), IntestazioniEuribor());
    auto *e365 = CreaGrigliaVisualizzazione(SftTabs1, QStringLiteral("grdEuribor365"), IntestazioniEuribor());
    e360->LarghezzeRelative(fe);
    e365->LarghezzeRelative(fe);
    // Two-line headings, so that every maturity reads whole in a narrow column.
    QStringList intestazioni = IntestazioniEuribor();
    // Only this copy is altered: a heading such as "6 mesi" is split into "6" above "mesi".
    for (QString &t : intestazioni)
        t.replace(QLatin1Char(' '), QLatin1Char('\n'));
    e360->setHorizontalHeaderLabels(intestazioni);
    e365->setHorizontalHeaderLabels(intestazioni);
    grdEuribor360 = e360;
    grdEuribor365 = e365;
    SftTabs1->addTab(grdEuribor360, QStringLiteral("Tasso a 360 giorni"));
    SftTabs1->addTab(grdEuribor365, QStringLiteral("Tasso a 365 giorni"));
    cboAnno = new QComboBox(this);
    cboAnno->setObjectName(QStringLiteral("cboAnno"));
    cmdMenu[0] = new QPushButton(QStringLiteral("&Visualizza/Stampa"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    cmdMenu[0]->setEnabled(StampaTabelleDisponibile());
    cmdMenu[0]->setToolTip(StampaTabelleDisponibile() ? QString() : SuggerimentoStampaAssente);
    connect(cmdMenu[0], &QPushButton::clicked, this, &VisualizzazioneEuribor::Stampa);
    connect(cmdMenu[1], &QPushButton::clicked, this, &VisualizzazioneEuribor::Chiudi);
    auto *p = new QHBoxLayout;
    p->addWidget(new QLabel(QStringLiteral("Anno"), this));
    p->addWidget(cboAnno);
    p->addStretch(1);
    p->addWidget(cmdMenu[0]);
    p->addWidget(cmdMenu[1]);
    auto *l = new QVBoxLayout(this);
    l->addWidget(SftTabs1, 1);
    l->addLayout(p);
    // Connected after both pages are in place, because adding the first page to a QTabWidget
    // already emits currentChanged.
    connect(SftTabs1, &QTabWidget::currentChanged, this, [this](int tab) {
        // The active cell goes with the user from one grid to the other, by row and column.
        QTableWidget *da = tab == 1 ? grdEuribor360 : grdEuribor365;
        QTableWidget *a = tab == 1 ? grdEuribor365 : grdEuribor360;
        // The row is held to the last one of the other grid: row 250 becomes 247 where that grid
        // has 248 rows. With no active cell nothing is carried over.
        if (da->currentRow() >= 0 && da->currentColumn() >= 0)
            a->setCurrentCell(std::min(da->currentRow(), a->rowCount() - 1), da->currentColumn());
        // Carica can change the tab before the window is on screen; the focus is then left alone.
        if (isVisible())
            a->setFocus();
        m_tabPrecedente = tab;
    });
}

void VisualizzazioneEuribor::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

void VisualizzazioneEuribor::Carica()
{
    m_caricato = true;
    // Clearing and filling the box would emit index changes. When the connection already exists
    // each would reload the grids; the one load wanted is the explicit call below.
    const QSignalBlocker b(cboAnno);
    cboAnno->clear();
    cboAnno->addItems(AnniEuribor(QDate::currentDate()));
    // Without the current year in the list this selects nothing, and CaricaAnno then returns
    // without touching the grids.
    cboAnno->setCurrentIndex(cboAnno->findText(QString::number(QDate::currentDate().year())));
    // The unique connection keeps a repeated Carica from making one change of year load everything
    // twice.
    connect(cboAnno, &QComboBox::currentIndexChanged, this, &VisualizzazioneEuribor::CaricaAnno,
            Qt::UniqueConnection);
    CaricaAnno();
    // Done after the load, since the tab handler carries the active cell across and needs filled
    // grids for that. A value other than 1 opens the 360-day tab.
    SftTabs1->setCurrentIndex(intTab == 1 ? 1 : 0);
}

void VisualizzazioneEuribor::CaricaAnno()
{
    if (cboAnno->currentIndex() < 0)
        return;
    const int anno = cboAnno->currentText().toInt();
    QList<int> destra;
    for (int c = 2; c <= 16; ++c)
        destra << c;
    CursoreAttesa();
    RiempiGriglia(grdEuribor360, CaricaEuribor(*dbArchivio, 360, anno), destra);
    // After a change of year the focus moves from the year box to the grid in view, before the
    // second grid is filled. During the first load the window is not visible yet and the focus
    // stays put.
    if (isVisible())
        (SftTabs1->currentIndex() == 1 ? grdEuribor365 : grdEuribor360)->setFocus();
    RiempiGriglia(grdEuribor365, CaricaEuribor(*dbArchivio, 365, anno), destra);
    CursoreNormale();
}

void VisualizzazioneEuribor::Stampa()
{
    // The chosen year goes along as text, so the request concerns the year on screen.
    StampaTabellaRichiesta({StampaTabella::Euribor, true, this, -1, cboAnno->currentText(), {}});
}

// ---------------------------------------------------------------------------

OpzioniTassoEuribor::OpzioniTassoEuribor(RecordOpzioniEuribor &opzioni, QWidget *padre)
    : FinestraTabella(padre, QStringLiteral("OpzioniTassoEuribor")), m_opzioni(opzioni)
{
    passaTasti = false;
    ctrlS = false;
    PosizionePredefinita(0.5, 0.5);
    cboTipoTasso = new QComboBox(this);
    cboTipoTasso->setObjectName(QStringLiteral("cboTipoTasso"));
    cboTipoTasso->addItems(ScadenzeEuribor());
    // A maturity no longer published says so in its text: the box is as wide
    // as its longest text, so that the one chosen shows whole.
    cboTipoTasso->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboFrequenzaMovimento = new QComboBox(this);
    cboFrequenzaMovimento->setObjectName(QStringLiteral("cboFrequenzaMovimento"));
    cboFrequenzaMovimento->addItems(RegoleDataEuribor());
    optGiorni[0] = new QRadioButton(QStringLiteral("360 giorni"), this);
    optGiorni[1] = new QRadioButton(QStringLiteral("365 giorni"), this);
    cmdMenu[0] = new QPushButton(QStringLiteral("&Conferma"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    connect(cmdMenu[0], &QPushButton::clicked, this, &OpzioniTassoEuribor::Conferma);
    connect(cmdMenu[1], &QPushButton::clicked, this, &OpzioniTassoEuribor::Chiudi);
    InvioComeTab({cboTipoTasso, cboFrequenzaMovimento, optGiorni[0], optGiorni[1]});
    auto *imgHelp = new QPushButton(QStringLiteral("?"), this);
    // The button has no field of its own; Carica finds it again by this name, so the two strings
    // must match.
    imgHelp->setObjectName(QStringLiteral("imgHelp0"));
    imgHelp->setFixedWidth(28);
    imgHelp->setAutoDefault(false);
    // Keeps the button out of the tab order and leaves the focus on the field being edited when it
    // is clicked.
    imgHelp->setFocusPolicy(Qt::NoFocus);
    connect(imgHelp, &QPushButton::clicked, this,
            [this] { MostraGuidaContesto(this, QStringLiteral("main"), 3413); });

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Tasso con durata a"), this), 0, 0);
    g->addWidget(cboTipoTasso, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Scelta della data del tasso"), this), 1, 0);
    g->addWidget(cboFrequenzaMovimento, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Anno commerciale o civile"), this), 2, 0);
    auto *gg = new QHBoxLayout;
    gg->addWidget(optGiorni[0]);
    gg->addWidget(optGiorni[1]);
    gg->addStretch(1);
    g->addLayout(gg, 2, 1);
    auto *p = new QHBoxLayout;
    p->addWidget(imgHelp);
    p->addStretch(1);
    p->addWidget(cmdMenu[0]);
    p->addWidget(cmdMenu[1]);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addStretch(1);
    l->addLayout(p);
}

void OpzioniTassoEuribor::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

void OpzioniTassoEuribor::Carica()
{
    m_caricato = true;
    setWindowTitle(bEuriborDebitore ? QStringLiteral("Opzioni Tasso Euribor debitore")
                                    : QStringLiteral("Opzioni Tasso Euribor"));
    // A separate selection: the fallback below may change its maturity without touching the
    // caller's record, which stays as it was unless the user confirms.
    SelezioneEuribor s = SelezioneDaOpzioni(m_opzioni);
    // Only the maturities with a fixing in the month before the start date
    // can be chosen; the others stay in the list, disabled, saying why.
    if (dbArchivio) {
        const QList<ScadenzaOfferta> offerte = ScadenzeEuriborOfferte(*dbArchivio, dataInizio);
        auto *modello = qobject_cast<QStandardItemModel *>(cboTipoTasso->model());
        // Entry i of the offer describes item i of the box, so both lists must keep the same
        // order. The double bound covers lists of different length.
        for (int i = 0; i < offerte.size() && i < cboTipoTasso->count(); ++i) {
            cboTipoTasso->setItemText(i, offerte[i].testo);
            // Single items can be disabled only through a QStandardItemModel, the default model of
            // a combo box. With another model the texts still change but the items stay
            // selectable.
            if (modello)
                modello->item(i)->setEnabled(offerte[i].offerta);
        }
        // Measured after the texts have been replaced, because the new ones may be longer than the
        // plain maturities.
        cboTipoTasso->setMinimumWidth(cboTipoTasso->sizeHint().width());
        auto offerta = [&](int i) { return i >= 0 && i < offerte.size() && offerte[i].offerta; };
        // The maturity stored in the record is kept if it is offered; otherwise "6 mesi" is tried,
        // then the first one offered. With only item 4 on offer, 4 is chosen; with none, -1 leaves
        // the box blank.
        if (!offerta(s.scadenza)) {
            const int sei = int(ScadenzeEuribor().indexOf(QStringLiteral("6 mesi")));
            s.scadenza = -1;
            if (offerta(sei))
                s.scadenza = sei;
            else
                for (int i = 0; i < offerte.size() && s.scadenza < 0; ++i)
                    if (offerte[i].offerta)
                        s.scadenza = i;
        }
    }
    cboTipoTasso->setCurrentIndex(s.scadenza);
    cboFrequenzaMovimento->setCurrentIndex(s.regola);
    optGiorni[s.giorni360 ? 0 : 1]->setChecked(true);
    // The help button shows unless the preference says no. A preference that cannot be read counts
    // as yes, so a failure there does not keep the dialog from opening.
    bool aiuto = true;
    try {
        if (dbArchivio)
            aiuto =
                dao::nzBool(LeggiPreferenza(QStringLiteral("MostraPulsantiAiuto"), dao::Variant(true)), true);
    } catch (const std::exception &) {
    }
    if (auto *h = findChild<QPushButton *>(QStringLiteral("imgHelp0")))
        h->setVisible(aiuto);
}

void OpzioniTassoEuribor::Conferma()
{
    SelezioneEuribor s;
    // The selection holds positions in the lists of ScadenzeEuribor and RegoleDataEuribor, so
    // reordering either list changes what is stored. A blank box gives -1.
    s.scadenza = cboTipoTasso->currentIndex();
    s.regola = cboFrequenzaMovimento->currentIndex();
    s.giorni360 = optGiorni[0]->isChecked();
    // The record must be written before accept(), since the caller reads it as soon as the dialog
    // ends.
    ApplicaSelezione(s, m_opzioni);
    accept();
}

} // namespace tabelle
