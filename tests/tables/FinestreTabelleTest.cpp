// How the table windows are reached: their keys, the code that picks the
// maintenance window, and the main window's entries.
#include "FixtureFinestreTabelle.h"

namespace
{

TEST_F(FinestreTabelleTest, KeysReachTheHandlersOnce)
{
    int preferenze = 0;
    QList<int> scelte;
    RegistraPreferenzeStampa([&](QWidget *) { ++preferenze; });
    RegistraSceltaTassiDaVisualizzare([&](int frame, QWidget *) { scelte << frame; });
    AggTassi w;
    w.intElemento = 0;
    w.show();
    w.grdTassi->setFocus();
    QTest::keyClick(w.grdTassi, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.grdTassi, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone
    QTest::keyClick(w.grdTassi, Qt::Key_S);
    EXPECT_EQ(preferenze, 1);
    // F8 goes to the grid and F9 to the window itself. Each appends its own number to scelte, 1
    // and then 0, so the list checks both the code passed and the order.
    QTest::keyClick(w.grdTassi, Qt::Key_F8);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(scelte, (QList<int>{1, 0}));
    // The handlers hold references to this test's local variables, so they are cleared before
    // those go out of scope.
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
    // The window is already open on code 0: title, rows and, further down, the visible grid must
    // all change in place.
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
    // The expected count comes from the same CSV that filled the table, skipping its first line,
    // so added fixings don't break the test.
    const auto csv = LeggiCsv(DatiRiferimentoCsv(QStringLiteral("Tas_Euribor360")));
    int attese = 0;
    for (int i = 1; i < csv.size(); ++i)
        attese += csv[i][0].startsWith(QStringLiteral("2008-"));
    EXPECT_EQ(v.grdEuribor360->rowCount(), attese);
    v.SftTabs1->setCurrentIndex(0);
    // Indexes start at 0: this is the fortieth row, so the year chosen must have at least 40 in
    // both grids.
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
    // A fatal check, because first() below needs a list that is not empty.
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *w = qobject_cast<AggTassi *>(area->subWindowList().first()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->intElemento, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Aggiornamento Tasso ufficiale di riferimento"));
    w->Chiudi();
    // Deletions put off with deleteLater need an event loop, which a test body lacks, so they are
    // delivered by hand. The second pass takes those posted during the wait.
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
    RecordOpzioniEuribor opzioni;
    // The hook returns 0, the value of QDialog::Rejected, so false is expected even though
    // Conferma ran.
    EXPECT_FALSE(ApriOpzioniEuribor(&principale, false, opzioni));
    EXPECT_EQ(aperti, (QStringList{"VisTassoUsura", "SceltaTassiDaVisualizzare", "OpzioniTassoEuribor"}));
}

} // namespace
