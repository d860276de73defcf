// The viewers of the rates and of the indexes, and the chooser that opens them.
#include "FixtureFinestreTabelle.h"

namespace
{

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

// The late-payment table holds the reference rate; the viewer shows the rate
// a transaction of the row's date pays: +7 points up to 2012, +8 from 2013
// (D.Lgs. 192/2012), and its note tells both and the 9 points of perishables.
TEST_F(FinestreTabelleTest, LatePaymentViewerShowsTheRateAppliedByTheLawOfTheRowsDate)
{
    carica({"Tas_Mora"});
    CaricaAnnotazioniTassi(); // as the program does at its start
    VisualizzazioneTassi v;
    v.show();
    v.ScegliPosizione(1); // "Tasso legale di mora (D. Lgs. n. 231/2002)"
    ASSERT_EQ(v.CodiceMostrato(), CodiceTassoMora);
    const struct {
        const char *data, *tasso;
    } casi[] = {
        {"01-07-2012", "1,000% + 7 punti = 8,000%"},  // supplied 1.00
        {"01-01-2013", "0,750% + 8 punti = 8,750%"},  // supplied 0.75
        {"01-07-2016", "0,000% + 8 punti = 8,000%"},  // supplied 0.00
        {"01-07-2025", "2,150% + 8 punti = 10,150%"}, // supplied 2.15
    };
    auto *g = static_cast<GrigliaDati *>(v.grdTassi);
    for (const auto &c : casi) {
        const int r = riga(g, QString::fromLatin1(c.data));
        ASSERT_GE(r, 0) << c.data;
        EXPECT_EQ(g->Testo(r, 1), QString::fromUtf8(c.tasso)) << c.data;
    }
    const QString nota = v.txtAnnotazioni->toPlainText();
    for (const char *parte : {"8 punti percentuali per le transazioni concluse dal 1° gennaio 2013",
                              "7 punti percentuali per le transazioni concluse fino al 31 dicembre 2012",
                              "9 punti per i prodotti alimentari deteriorabili"})
        EXPECT_TRUE(nota.contains(QString::fromUtf8(parte))) << parte;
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
    i.optIndice[5]->setChecked(true); // the tabs' order: the 2015-base construction costs sixth
    i.OK();
    EXPECT_EQ(aperti,
              (QStringList{"tassi 13", "tassi 13", "euribor 1", "tassi 9", "IndiciCostoCostruzioniBase2015",
                           QString::number(righeCsv(QStringLiteral("IndiciCostoCostruzioniBase2015")))}));
}

// The viewer of all indexes: one table a tab, its coefficients below, the
// legend while it is open, the table shown handed to the printout.
TEST_F(FinestreTabelleTest, IndexViewerShowsOneTableATab)
{
    carica({"IndiciCostoVita", "IndiciCollettivitàNazionale", "CoefficientiDiCorrezione"});
    QMainWindow principale;
    auto *tasti = new QLabel(LegendaPrincipale, &principale);
    tasti->setObjectName(QStringLiteral("Tasti"));
    principale.statusBar()->addWidget(tasti);
    principale.show();
    QList<RichiestaStampa> richieste;
    RegistraStampaTabelle([&](const RichiestaStampa &r) { richieste << r; });

    VisualizzazioneIndici v(&principale);
    v.show();
    EXPECT_EQ(tasti->text(), LegendaFinestra);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Visualizzazione Indici"));
    ASSERT_EQ(v.SftTabs1->count(), 10);
    EXPECT_EQ(v.SftTabs1->tabText(9), QStringLiteral("Scala mobile (indici sindacali, fino al 31-12-1997)"));
    EXPECT_EQ(v.SftTabs1->currentIndex(), 0);
    EXPECT_EQ(v.TabellaMostrata(), QStringLiteral("IndiciCostoVita"));
    EXPECT_EQ(v.SftTabs1->tabTextColor(0), QColor(255, 0, 0));
    ASSERT_EQ(v.grdIndici->rowCount(), righeCsv(QStringLiteral("IndiciCostoVita")));
    EXPECT_EQ(v.grdIndici->columnCount(), 13);
    int r2020 = -1;
    for (int r = 0; r < v.grdIndici->rowCount(); ++r)
        if (v.grdIndici->item(r, 0)->text() == QLatin1String("2020"))
            r2020 = r;
    ASSERT_GE(r2020, 0);
    EXPECT_EQ(v.grdIndici->item(r2020, 1)->text(), QStringLiteral("102,70")); // FOI January 2020
    EXPECT_EQ(v.grdIndici->item(r2020, 12)->text(), QStringLiteral("102,30"));
    EXPECT_EQ(v.grdCoefficienti->rowCount(),
              conta(QStringLiteral("SELECT Count(*) FROM CoefficientiDiCorrezione WHERE Indice = 0;")));

    // Tab 2, the NIC; then tab 1, a table supplied empty: no rows, no error.
    v.SftTabs1->setCurrentIndex(2);
    EXPECT_EQ(v.TabellaMostrata(), QStringLiteral("IndiciCollettivitàNazionale"));
    EXPECT_EQ(v.grdIndici->rowCount(), righeCsv(QStringLiteral("IndiciCollettivitàNazionale")));
    EXPECT_EQ(v.grdCoefficienti->rowCount(), 0);
    v.SftTabs1->setCurrentIndex(1);
    EXPECT_EQ(v.TabellaMostrata(), QStringLiteral("IndiciCostoVitaBolzano"));
    EXPECT_EQ(v.grdIndici->rowCount(), 0);
    EXPECT_EQ(v.SftTabs1->tabTextColor(2), QColor(255, 0, 0)); // visited tabs stay red

    // The printout gets the table shown, under its name.
    ASSERT_TRUE(v.cmdMenu[0]->isEnabled());
    v.cmdMenu[0]->click();
    ASSERT_EQ(richieste.size(), 1);
    EXPECT_EQ(richieste[0].tipo, StampaTabella::Indici);
    EXPECT_EQ(richieste[0].codice, 5);
    EXPECT_EQ(richieste[0].descrizione, QStringLiteral("Costo della vita Provincia di Bolzano"));
    EXPECT_EQ(richieste[0].finestra, &v);

    // Esc closes it wherever the focus is, and the main window's legend comes back.
    v.grdIndici->setFocus();
    QTest::keyClick(v.grdIndici, Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(tasti->text(), LegendaPrincipale);
    RegistraStampaTabelle({});
}

} // namespace
