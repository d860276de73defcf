#include "FixtureTabelle.h"
#include "SpiaDialoghiTabelle.h"
#include "casefile/record/RecordPratica.h"
#include "common/ui/TastiFunzione.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleTassi.h"
#include "tables/logica/TabelleUsura.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/SceltaTassiDaVisualizzare.h"
#include "tables/ui/Tabelle.h"
#include "tables/ui/TassiUsura.h"
#include "tables/ui/VisualizzazioneEuribor.h"
#include "tables/ui/VisualizzazioneIndici.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace tabelle;
using dao::Variant;

namespace
{

class FinestreTabelleTest : public FixtureTabelle
{
  protected:
    void SetUp() override
    {
        FixtureTabelle::SetUp();
        carica({"Tas_Lega"});
        db->Execute(QStringLiteral("INSERT INTO Tas_Lega (Data, Tasso, Chiave, Causale, TassoAuto) "
                                   "VALUES (?, 3.25, \"UTENTE\", \"mio\", True);"),
                    {Variant(d("01-01-2099"))});
        RegistraStampaTabelle({});
    }
    long righeLega() { return conta(QStringLiteral("SELECT Count(*) FROM Tas_Lega;")); }
    static int riga(GrigliaDati *g, const QString &data)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->Testo(r, 0) == data)
                return r;
        return -1;
    }
};

TEST_F(FinestreTabelleTest, MaintenanceWindowLoadsAndProtectsSuppliedRows)
{
    SpiaDialoghiTabelle spia;
    AggTassi w;
    w.intElemento = 0;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Aggiornamento Tasso di interesse legale"));
    ASSERT_EQ(w.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Lega")) + 1);
    EXPECT_TRUE(w.grdTassi->isVisibleTo(&w));
    EXPECT_FALSE(w.grdTassi_Rend->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdMenu[1]->isEnabled());
    EXPECT_FALSE(w.cmdMenu[2]->isEnabled());
    EXPECT_FALSE(w.cmdMenu[3]->isEnabled()); // no printer registered yet
    EXPECT_FALSE(w.cmdMenu[3]->toolTip().isEmpty());
    const int utente = riga(w.grdTassi, QStringLiteral("01-01-2099"));
    ASSERT_EQ(utente, w.grdTassi->rowCount() - 1);
    EXPECT_EQ(w.grdTassi->item(utente, 0)->background().color(), lngColoreGialloChiaro);
    EXPECT_NE(w.grdTassi->item(0, 0)->background().color(), lngColoreGialloChiaro);

    w.Modifica();
    w.grdTassi->selectRow(0);
    EXPECT_TRUE(w.cmdMenu[1]->isEnabled());
    w.Modifica();
    spia.risposta = QMessageBox::Yes;
    w.Cancella();
    EXPECT_EQ(spia.messaggi,
              (QStringList{"E' necessario selezionare un tasso", "Non è possibile modificare questo tasso",
                           "Non è possibile cancellare questo tasso"}));
    EXPECT_EQ(righeLega(), righeCsv(QStringLiteral("Tas_Lega")) + 1);

    // The user row: No keeps it, Yes removes it from table and grid at once.
    spia.messaggi.clear();
    w.grdTassi->selectRow(utente);
    spia.risposta = QMessageBox::No;
    w.Cancella();
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi[0], QStringLiteral("Si conferma la cancellazione del tasso selezionato?"));
    EXPECT_EQ(spia.predefiniti.last(), QMessageBox::Yes); // Yes is the default answer
    EXPECT_EQ(righeLega(), righeCsv(QStringLiteral("Tas_Lega")) + 1);
    spia.risposta = QMessageBox::Yes;
    w.Cancella();
    EXPECT_EQ(righeLega(), righeCsv(QStringLiteral("Tas_Lega")));
    EXPECT_EQ(riga(w.grdTassi, QStringLiteral("01-01-2099")), -1);
    spia.messaggi.clear();
    w.Modifica();
    EXPECT_EQ(spia.messaggi, QStringList{"E' necessario selezionare un tasso"});

    // Esc closes the window wherever the focus is.
    w.grdTassi->setFocus();
    QTest::keyClick(w.grdTassi, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FinestreTabelleTest, NewRateAsksWhenEarlierThanTheNewest)
{
    SpiaDialoghiTabelle spia;
    AggTassi w;
    w.intElemento = 0;
    w.show();
    const int prima = w.grdTassi->rowCount();
    int aperture = 0;
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggTasso *>(&d);
        EXPECT_NE(a, nullptr);
        if (!a)
            return 0;
        ++aperture;
        a->show();
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Inserimento tasso"));
        a->Registra();
        EXPECT_EQ(spia.messaggi.last(), QStringLiteral("E' necessario indicare la data"));
        a->txtData->setFocus();
        a->txtData->setCursorPosition(0);
        QTest::keyClicks(a->txtData, QStringLiteral("050330")); // completed to 05-03-2030, before 01-01-2099
        spia.messaggi.clear();
        a->Registra(); // the question: No keeps the dialog open and writes nothing
        EXPECT_EQ(spia.messaggi, QStringList{MsgDataAnteriore});
        EXPECT_EQ(spia.predefiniti.last(), QMessageBox::Yes);
        spia.risposta = QMessageBox::Yes;
        a->Registra(); // Yes accepts the date; the rate is still missing
        EXPECT_EQ(spia.messaggi.last(), QStringLiteral("E' necessario indicare il tasso"));
        a->txtTasso->setText(QStringLiteral("2,5"));
        spia.messaggi.clear();
        a->Registra(); // the accepted date is not asked about again
        EXPECT_TRUE(spia.messaggi.isEmpty());
        EXPECT_EQ(a->txtData->text(), QStringLiteral("05-03-2030"));
        return int(a->result());
    };
    spia.risposta = QMessageBox::No;
    w.Nuovo();
    EXPECT_EQ(aperture, 1);
    ASSERT_EQ(w.grdTassi->rowCount(), prima + 1);
    const int r = riga(w.grdTassi, QStringLiteral("05-03-2030"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(w.grdTassi->Testo(r, 1), QStringLiteral("2,50"));
    EXPECT_EQ(w.grdTassi->Testo(r, 3), QStringLiteral("UTENTE"));
}

TEST_F(FinestreTabelleTest, YieldCodeShowsTheYieldGridAndComputesTheNet)
{
    AggTassi w;
    w.intElemento = 2;
    w.show();
    EXPECT_TRUE(w.grdTassi_Rend->isVisibleTo(&w));
    EXPECT_FALSE(w.grdTassi->isVisibleTo(&w));
    EXPECT_EQ(w.grdTassi_Rend->rowCount(), 0);
    EXPECT_FALSE(w.cmdMenu[1]->isEnabled());

    AggTasso_Rend d(&w, &w);
    d.strStato = QStringLiteral("Nuovo");
    d.intElemento = 2;
    d.Carica();
    d.txtLordo->setText(QStringLiteral("4,125")); // tax still empty: net untouched
    EXPECT_EQ(d.txtNetto->text(), QString());
    d.txtImposta->setText(QStringLiteral("12,5"));
    EXPECT_EQ(d.txtNetto->text(), QStringLiteral("3,609400"));
    d.txtImposta->clear(); // gross above 0: the net becomes the gross
    EXPECT_EQ(d.txtNetto->text(), QStringLiteral("4,125000"));
    EXPECT_TRUE(d.txtNetto->isReadOnly());
}

TEST_F(FinestreTabelleTest, RateViewerShowsTablesAndNotes)
{
    carica({"Tassi_Originali_BOT", "Tas_Rimborsi"});
    VisualizzazioneTassi v;
    v.show();
    EXPECT_EQ(v.CodiceMostrato(), 0);
    EXPECT_EQ(v.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Lega")) + 1);
    EXPECT_FALSE(v.lblTassoSemestrale->isVisibleTo(&v));
    v.ScegliPosizione(9);
    EXPECT_EQ(v.CodiceMostrato(), 10);
    EXPECT_TRUE(v.lblTassoSemestrale->isVisibleTo(&v));
    EXPECT_EQ(v.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Rimborsi")));
    v.ScegliPosizione(3);
    EXPECT_TRUE(v.grdTassi_Rend->isVisibleTo(&v));
    EXPECT_FALSE(v.grdTassi->isVisibleTo(&v));
    EXPECT_EQ(v.grdTassi_Rend->rowCount(), righeCsv(QStringLiteral("Tassi_Originali_BOT")));
    EXPECT_EQ(v.grdTassi->rowCount(),
              righeCsv(QStringLiteral("Tas_Rimborsi"))); // the hidden grid keeps its rows

    VisTassiModale m;
    m.intElemento = 0;
    m.show();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Visualizzazione Tasso di interesse legale"));
    const int u = riga(m.grdTassi, QStringLiteral("01-01-2099"));
    ASSERT_GE(u, 0);
    EXPECT_EQ(m.grdTassi->item(u, 0)->background().color(), lngColoreGialloChiaro);
}

TEST_F(FinestreTabelleTest, ChooserOpensTheChosenViewer)
{
    carica({"IndiciCostoCostruzioniBase2015"});
    SceltaTassiDaVisualizzare s;
    QStringList aperti;
    s.mostra = [&](QDialog &d) {
        if (auto *v = qobject_cast<VisTassiModale *>(&d))
            aperti << QStringLiteral("tassi %1").arg(v->intElemento);
        else if (auto *e = qobject_cast<VisualizzazioneEuribor *>(&d))
            aperti << QStringLiteral("euribor %1").arg(e->intTab);
        else if (auto *i = qobject_cast<VisualizzaIndiciModale *>(&d)) {
            i->show();
            aperti << i->strTabella << QString::number(i->grdTassi->rowCount());
        }
    };
    s.intFrame = 1;
    s.show();
    EXPECT_TRUE(s.Frame[1]->isVisibleTo(&s));
    EXPECT_TRUE(s.optTasso[0]->isChecked());
    s.optTasso[14]->setChecked(true);
    s.OK();
    s.OK(); // back with the same choice
    s.optTasso[9]->setChecked(true);
    s.OK();
    s.optTasso[10]->setChecked(true);
    s.OK();
    SceltaTassiDaVisualizzare i;
    i.mostra = s.mostra;
    i.intFrame = 0;
    i.show();
    EXPECT_TRUE(i.Frame[0]->isVisibleTo(&i));
    i.optIndice[7]->setChecked(true);
    i.OK();
    EXPECT_EQ(aperti,
              (QStringList{"tassi 13", "tassi 13", "euribor 1", "tassi 9", "IndiciCostoCostruzioniBase2015",
                           QString::number(righeCsv(QStringLiteral("IndiciCostoCostruzioniBase2015")))}));
}

TEST_F(FinestreTabelleTest, IndexEntryOnlyFrom2001)
{
    for (int a : {2000, 2001})
        db->Execute(
            QStringLiteral(
                "INSERT INTO IndiciCostoVita (Anno, GEN, FEB, MAR, APR, MAG, GIU, LUG, AGO, SET, OTT, "
                "NOV, DIC) VALUES (?, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);"),
            {Variant::integer(a)});
    AggIndiciISTAT w;
    w.intIndice = 0;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Aggiornamento indice ISTAT - Costo della vita"));
    EXPECT_EQ(w.cboAnno->currentText(), QStringLiteral("2001")); // no current year: the newest
    EXPECT_TRUE(w.cmdMenu[0]->isEnabled());
    w.cboAnno->setCurrentIndex(1);
    EXPECT_EQ(w.txtMese[0]->text(), QStringLiteral("1,00"));
    EXPECT_TRUE(w.txtMese[0]->isReadOnly());
    EXPECT_FALSE(w.cmdMenu[0]->isEnabled());
    w.cboAnno->setCurrentIndex(0);
    w.txtMese[11]->setText(QStringLiteral("123,45"));
    w.txtMese[3]->clear(); // a month left empty is written as 0
    w.Registra();
    EXPECT_FALSE(w.isVisible());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT APR, DIC FROM IndiciCostoVita WHERE Anno = 2001;"),
                                dao::RecordsetType::Snapshot);
    EXPECT_FLOAT_EQ(float(rs->Fields(0).toDouble()), 0.f);
    EXPECT_FLOAT_EQ(float(rs->Fields(1).toDouble()), 123.45f);
}

TEST_F(FinestreTabelleTest, UsuryListKeepsSuppliedRows)
{
    carica({"CategorieOperazioni", "Tas_Usura"});
    SpiaDialoghiTabelle spia;
    spia.risposta = QMessageBox::Yes;
    AggTassoUsura w(nullptr, false);
    w.show();
    ASSERT_EQ(w.grdUsura->rowCount(), righeCsv(QStringLiteral("Tas_Usura")));
    w.grdUsura->selectRow(0);
    w.Cancella();
    EXPECT_EQ(spia.messaggi, QStringList{"Non è possibile cancellare questo tasso"});
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Tas_Usura;")),
              righeCsv(QStringLiteral("Tas_Usura")));

    AggTassoUsura v(nullptr, true);
    v.show();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Visualizzazione Tasso di usura"));
    EXPECT_EQ(v.grdUsura->rowCount(), w.grdUsura->rowCount());
    EXPECT_EQ(v.cmdMenu[2], nullptr);

    // A new user row through the entry dialog.
    spia.altro = [&](QDialog &d) {
        auto *a = qobject_cast<AggUsura *>(&d);
        if (!a)
            return 0;
        a->show();
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Inserimento tasso usura"));
        EXPECT_TRUE(a->optCategorie[0]->isChecked());
        a->Registra();
        EXPECT_EQ(spia.messaggi.last(), QStringLiteral("E' necessario indicare la data iniziale"));
        a->txtDal->setText(QStringLiteral("01-01-2099"));
        a->txtAl->setText(QStringLiteral("31-03-2099"));
        a->txtImportoMassimo->setText(QStringLiteral("25.000,00"));
        a->txtTasso->setText(QStringLiteral("7,5"));
        a->txtTassoSoglia->setText(QStringLiteral("13,375"));
        a->optCategorie[8]->setChecked(true);
        a->Registra();
        return int(a->result());
    };
    w.Nuovo();
    EXPECT_EQ(w.grdUsura->rowCount(), righeCsv(QStringLiteral("Tas_Usura")) + 1);
    const int r = w.grdUsura->rowCount() - 1;
    EXPECT_EQ(w.grdUsura->Testo(r, UsuraCategoria),
              QStringLiteral("Prestiti contro cessione del quinto dello stipendio"));
    EXPECT_EQ(w.grdUsura->Testo(r, UsuraFascia), QStringLiteral("fino a €. 25.000,00"));
    EXPECT_TRUE(w.grdUsura->RigaUtente(r));
}

TEST_F(FinestreTabelleTest, EuriborOptionsEditOneSideOnly)
{
    AzzeraDatiPratica(false);
    OpzioniTassoEuribor o;
    o.bEuriborDebitore = true;
    o.show();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Opzioni Tasso Euribor debitore"));
    EXPECT_EQ(o.cboTipoTasso->currentText(), QStringLiteral("6 mesi"));
    EXPECT_EQ(o.cboFrequenzaMovimento->currentText(), QStringLiteral("1° giorno di ogni mese"));
    EXPECT_TRUE(o.optGiorni[0]->isChecked());
    o.cboTipoTasso->setCurrentIndex(12);
    o.optGiorni[1]->setChecked(true);
    o.Conferma();
    EXPECT_EQ(OpzioniEuriborDebitore.Colonna, QStringLiteral("10 mesi"));
    EXPECT_EQ(OpzioniEuriborDebitore.Giorni, QStringLiteral("365"));
    EXPECT_EQ(OpzioniEuribor, RecordOpzioniEuribor{});

    OpzioniTassoEuribor c;
    c.show();
    c.cboTipoTasso->setCurrentIndex(0);
    QTest::keyClick(c.cboTipoTasso, Qt::Key_Escape);
    EXPECT_EQ(OpzioniEuribor, RecordOpzioniEuribor{}); // Esc leaves the record as it was
}

} // namespace

namespace
{

TEST_F(FinestreTabelleTest, KeysReachTheHandlersOnce)
{
    int preferenze = 0;
    QList<int> scelte;
    RegistraPreferenzeStampa([&](QWidget *) { ++preferenze; });
    RegistraSceltaTassiDaVisualizzare([&](int frame) { scelte << frame; });
    AggTassi w;
    w.intElemento = 0;
    w.show();
    w.grdTassi->setFocus();
    QTest::keyClick(w.grdTassi, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.grdTassi, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone
    QTest::keyClick(w.grdTassi, Qt::Key_S);
    EXPECT_EQ(preferenze, 1);
    QTest::keyClick(w.grdTassi, Qt::Key_F8);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(scelte, (QList<int>{1, 0}));
    RegistraPreferenzeStampa({});
    RegistraSceltaTassiDaVisualizzare({});
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FinestreTabelleTest, OneMaintenanceWindowFollowsTheCodeAskedFor)
{
    carica({"Tas_Mora"});
    AggTassi w;
    w.intElemento = 0;
    w.show();
    w.ImpostaCodice(7);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Aggiornamento Tasso di mora ex art. 4 D.Lgs. 231/02"));
    EXPECT_EQ(w.grdTassi->rowCount(), righeCsv(QStringLiteral("Tas_Mora")));
    w.ImpostaCodice(3);
    EXPECT_TRUE(w.grdTassi_Rend->isVisibleTo(&w));
    EXPECT_FALSE(w.grdTassi->isVisibleTo(&w));
}

TEST_F(FinestreTabelleTest, EuriborViewerOpensOnTheTabAskedAndCarriesTheActiveCell)
{
    carica({"Tas_Euribor360", "Tas_Euribor365"});
    VisualizzazioneEuribor v;
    v.intTab = 1;
    v.show();
    EXPECT_EQ(v.SftTabs1->currentIndex(), 1);
    EXPECT_EQ(v.cboAnno->currentText(), QString::number(QDate::currentDate().year()));
    v.cboAnno->setCurrentIndex(v.cboAnno->findText(QStringLiteral("2008")));
    const auto csv = LeggiCsv(DatiRiferimentoCsv(QStringLiteral("Tas_Euribor360")));
    int attese = 0;
    for (int i = 1; i < csv.size(); ++i)
        attese += csv[i][0].startsWith(QStringLiteral("2008-"));
    EXPECT_EQ(v.grdEuribor360->rowCount(), attese);
    v.SftTabs1->setCurrentIndex(0);
    v.grdEuribor360->setCurrentCell(39, 5);
    v.SftTabs1->setCurrentIndex(1);
    EXPECT_EQ(v.grdEuribor365->currentRow(), 39);
    EXPECT_EQ(v.grdEuribor365->currentColumn(), 5);
    EXPECT_EQ(v.cboAnno->itemText(0), QStringLiteral("1998"));
}

} // namespace

namespace
{

TEST_F(FinestreTabelleTest, MainWindowEntryPoints)
{
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(1000, 700);
    principale.show();
    ApriManutenzioneTassi(&principale, 0);
    ApriManutenzioneTassi(&principale, 1); // the same window, now on the reference rate
    ApriManutenzioneTassi(&principale, 8); // Euribor has no maintenance window
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *w = qobject_cast<AggTassi *>(area->subWindowList().first()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->intElemento, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Aggiornamento Tasso ufficiale di riferimento"));
    w->Chiudi();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());

    SpiaDialoghiTabelle spia;
    QStringList aperti;
    spia.altro = [&](QDialog &d) {
        aperti << d.objectName();
        if (auto *o = qobject_cast<OpzioniTassoEuribor *>(&d)) {
            o->show();
            o->cboTipoTasso->setCurrentIndex(-1);
            o->Conferma(); // no maturity chosen: stored empty, the case window stays on its question
        }
        return 0;
    };
    ApriVisTassoUsura(&principale, true);
    ApriSceltaTabelle(&principale, 0);
    AzzeraDatiPratica(false);
    EXPECT_FALSE(ApriOpzioniEuribor(&principale, false));
    EXPECT_EQ(aperti, (QStringList{"VisTassoUsura", "SceltaTassiDaVisualizzare", "OpzioniTassoEuribor"}));
    AzzeraDatiPratica(false);
}

} // namespace
