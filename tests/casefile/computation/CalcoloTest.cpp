// The case computation over a working statement built in a scratch case
// database. Every expected figure is worked out by hand in the comments.

#include "FixtureCalcolo.h"

#include "casefile/computation/Numeri.h"
#include "casefile/computation/RisultatoMovimento.h"

using calcolo::LeggiData;

namespace
{

// Counts the pointer changes and the messages a window would show.
class ServiziSpia : public ServiziCalcolo
{
  public:
    int attesa = 0, normale = 0;
    QStringList messaggi;
    void CursoreAttesa() override { ++attesa; }
    void CursoreNormale() override { ++normale; }
    void MsgInformazione(const QString &t) override { messaggi << t; }
};

} // namespace

// --- Interest of a period ------------------------------------------------------

TEST_F(FixtureCalcolo, InterestAtFivePerCentOnEachYearLength)
{
    struct Caso {
        int giorniAnno;
        bool lire;
        double capitale;
        double interessi;
    } casi[] = {
        {360, false, 12000, 50.0},          // 12,000 × 5% × 30 / 360
        {365, false, 12000, 49.32}, // 12,000 × 5% × 30 / 365 = 18,000 / 365 = 49.3150… → 49.32 to the cent
        {365, true, 14134771, 30.0},        // 14,134,771 lire = 7,300 euro; × 5% × 30 / 365 = 30
    };
    for (const Caso &c : casi) {
        SetUp();
        caso("01-01-2021", "31-01-2021", c.capitale, 5);
        ctx.intGiorniInAnno = c.giorniAnno;
        ctx.bValutaLire = c.lire;
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        ASSERT_EQ(numeroMovimenti(), 1);
        const double capitaleEuro = c.lire ? 7300.0 : c.capitale;
        EXPECT_NEAR(m(1).InteressiPeriodo, c.interessi, 1e-9) << c.giorniAnno;
        EXPECT_NEAR(m(1).ResiduoComplessivo, capitaleEuro + c.interessi, 1e-9);
        EXPECT_NEAR(m(1).CapitaleResiduo, capitaleEuro, 1e-9);
        EXPECT_EQ(m(1).DataInizioPeriodo, QDate(2021, 1, 1));
        EXPECT_EQ(m(1).DataMovimento, QDate(2021, 1, 31));
        EXPECT_DOUBLE_EQ(m(1).TassoApplicato, 5);
        EXPECT_EQ(m(1).CausaleMovimento, QStringLiteral("data finale del conteggio"));
        EXPECT_NEAR(ctx.dblTotInt, c.interessi, 1e-9);
        EXPECT_TRUE(m(1).NotaUsura.isEmpty());
        EXPECT_EQ(m(1).TassoSoglia, 0);
        TearDown();
    }
}

TEST_F(FixtureCalcolo, CapitalisationEveryThreeSixAndTwelveMonths)
{
    // 10,000 at 4% a year on 30-day months and a 360-day year: every
    // quarter of 90 commercial days earns 1% of the capital, every half-year
    // 2%, every year 4%; capitalised, the interest bears interest.
    //   quarterly:   10,000 → 10,100 → 10,201 → 10,303.01 → 10,406.04 (the last
    //                quarter's 103.0301 is kept to the cent, 103.03)
    //   half-yearly: 10,000 → 10,200 → 10,404
    //   yearly:      10,000 → 10,400
    // (The first quarter is 1 day, 01-01 counted from the start date itself,
    // plus the 89 days from 02-01 to 31-03.)
    struct Caso {
        QStringList date;
        double capitaleFinale;
    } casi[] = {
        {{"31-03-2021", "30-06-2021", "30-09-2021", "31-12-2021"}, 10406.04},
        {{"30-06-2021", "31-12-2021"}, 10404.0},
        {{"31-12-2021"}, 10400.0},
    };
    for (const Caso &c : casi) {
        SetUp();
        caso("01-01-2021", "31-12-2021", 10000, 4);
        ctx.intGiorniInAnno = 360;
        ctx.bMesiDi30GG = true;
        ctx.bAnatocismo = true;
        automatica("01-01-2021", QStringLiteral("Decorre tasso convenzionale"), 4);
        for (const QString &data : c.date)
            automatica(data.toLatin1().constData(), QStringLiteral("capitalizzazione al ") + data);
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        ASSERT_EQ(numeroMovimenti(), c.date.size() + 2);
        const RisultatoMovimento &ultimo = m(numeroMovimenti());
        EXPECT_EQ(ultimo.CausaleMovimento, QStringLiteral("data finale del conteggio"));
        EXPECT_NEAR(ultimo.CapitaleResiduoDopo, c.capitaleFinale, 1e-7) << c.date.size();
        EXPECT_NEAR(ultimo.InteressiResidui, 0, 1e-9);
        EXPECT_NEAR(ultimo.ResiduoComplessivo, c.capitaleFinale, 1e-7);
        EXPECT_NEAR(ctx.dblTotInt, c.capitaleFinale - 10000, 1e-7);
        // The rate after each capitalisation row comes from the rate rows, not
        // from the capitalisation row's own 0. (The final row's 0-day period
        // after the last capitalisation reads the final row's own rate.)
        for (int k = 2; k < numeroMovimenti(); ++k)
            EXPECT_DOUBLE_EQ(m(k).TassoApplicato, 4) << k;
        TearDown();
    }
}

// --- Usury threshold in the two passes -------------------------------------------

TEST_F(FixtureCalcolo, UsuryThresholdNotesAndSubstitution)
{
    // 10,000 at 10% from 01-01-2021; thresholds 8% for the first half-year
    // and 6.1875% from 01-07-2021; a usury-period row on 30-06-2021.
    // Every period's interest is kept to the cent (the comparison with the
    // threshold is made on the exact figures):
    //   01-01 → 30-06: 180 days; contractual 10,000 × 10% × 180/365 = 493.150685 → 493.15
    //                  at the threshold 10,000 × 8% × 180/365 = 394.520548 → 394.52
    //                  (at 12%: 591.780822 → 591.78)
    //   30-06 → 31-12: 184 days; contractual 504.109589 → 504.11
    //                  at the threshold 10,000 × 6.1875% × 184/365 = 311.917808 → 311.92
    struct Caso {
        int superamento;
        double soglia1, soglia2;
        QString nota1, nota2;
        double interessiSoglia1, totale;
    } casi[] = {
        {1, 8, 6.1875, QStringLiteral("Tasso convenzionale sostituito con tasso-soglia"),
         QStringLiteral("Tasso convenzionale sostituito con tasso-soglia"), 394.52, 394.52 + 311.92},
        {0, 8, 6.1875, QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia"),
         QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia"), 394.52, 493.15 + 504.11},
        {0, 12, 10, QStringLiteral("Il tasso convenzionale rientra nel tasso-soglia"),
         QStringLiteral("Il tasso convenzionale rientra nel tasso-soglia"), 591.78, 493.15 + 504.11},
        {1, 12, 6.1875, QStringLiteral("Si applica il tasso convenzionale"),
         QStringLiteral("Tasso convenzionale sostituito con tasso-soglia"), 591.78, 493.15 + 311.92},
    };
    for (const Caso &c : casi) {
        SetUp();
        db->Execute(
            QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione, "
                           "CategoriaEsisteDal, CategoriaEsisteAl, Ordine) VALUES (5, ?, ?, ?, 500);"),
            {dao::Variant(QStringLiteral("Mutui")), dao::Variant(QDate(1997, 4, 2)),
             dao::Variant(QDate(2050, 12, 31))});
        const QString ins = QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, "
                                           "IDCategoriaOperazione, ImportoMinimo, "
                                           "ImportoMassimo, TassoSoglia, TassoAuto, ValutaOriginaria) VALUES "
                                           "(?, ?, ?, 5, 0, 999999999, ?, True, \"E\");");
        db->Execute(ins, {dao::Variant(1), dao::Variant(QDate(2021, 1, 1)), dao::Variant(QDate(2021, 6, 30)),
                          dao::Variant::currency(c.soglia1)});
        db->Execute(ins, {dao::Variant(2), dao::Variant(QDate(2021, 7, 1)), dao::Variant(QDate(2021, 12, 31)),
                          dao::Variant::currency(c.soglia2)});
        ctx.lngIDCategoriaOperazione = 5;
        ctx.intSuperamentoSoglia = c.superamento;
        ctx.bTassoUsura = true;
        caso("01-01-2021", "31-12-2021", 10000, 10);
        automatica("30-06-2021", QStringLiteral("cambio tasso usura"), 10);
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        ASSERT_EQ(numeroMovimenti(), 2);
        EXPECT_EQ(m(1).NotaUsura, c.nota1);
        EXPECT_EQ(m(2).NotaUsura, c.nota2);
        // The decision is recorded as such, not read back from the note's words.
        EXPECT_EQ(m(1).SogliaSostituita, c.nota1.contains(QStringLiteral("sostituito")));
        EXPECT_EQ(m(2).SogliaSostituita, c.nota2.contains(QStringLiteral("sostituito")));
        EXPECT_DOUBLE_EQ(m(1).TassoSoglia, c.soglia1);
        EXPECT_DOUBLE_EQ(m(2).TassoSoglia, c.soglia2);
        // The record keeps the contractual rate and interest.
        EXPECT_DOUBLE_EQ(m(1).TassoApplicato, 10);
        EXPECT_NEAR(m(1).InteressiPeriodo, 493.15, 1e-9);
        EXPECT_NEAR(m(2).InteressiPeriodo, 504.11, 1e-9);
        EXPECT_NEAR(m(1).InteressiTassoSoglia, c.interessiSoglia1, 1e-9);
        // The residues and the total carry the interest that applies.
        EXPECT_NEAR(ctx.dblTotInt, c.totale, 1e-9);
        EXPECT_NEAR(m(2).ResiduoComplessivo, 10000 + c.totale, 1e-9);
        // The provisional pass completed the usury-period row.
        // The threshold as the reports' rate column prints it.
        const QString attesa =
            QStringLiteral("cambio tasso usura al %1% dal 01-07-2021")
                .arg(c.soglia2 == 10 ? QStringLiteral("10,0000") : QStringLiteral("6,1875"));
        EXPECT_EQ(m(1).CausaleMovimento, attesa);
        EXPECT_EQ(dao::nzString(campo(QStringLiteral("SELECT Causale FROM Scal WHERE TassoAuto = True AND "
                                                     "Causale Like \"cambio*\";"),
                                      QStringLiteral("Causale"))),
                  attesa);
        TearDown();
    }
}

// --- Payments, negative balance, skip rule --------------------------------------

TEST_F(FixtureCalcolo, PaymentLargerThanTheWholeDebt)
{
    // 1,000 at 10% from 01-01-2021: 365 days give 100.00 of interest.
    // 01-01-2022 payment of 2,000 by art. 1194: interest 100 → 0, the other
    // 1,900 take the capital to 1,000 - 1,900 = -900; total 1,100 - 2,000.
    // The debtor side then applies: fixed debtor rate 2%, 364 days to
    // 31-12-2022: -900 × 2% × 364 / 365 = -17.950685, kept as -17.95 to the
    // cent. The creditor rate row
    // of 01-06-2022 is passed over while the balance is negative.
    caso("01-01-2021", "31-12-2022", 1000, 10);
    ctx.bTassoDebitore = true;
    ctx.bytTassoFisso_Deb = 1;
    ctx.curTassoConvenzionale_Deb = 2;
    movimento("01-01-2022", -2000, QStringLiteral("Pagamento"), 10);
    automatica("01-06-2022", QStringLiteral("Decorre tasso creditore al 7%"), 7);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_NEAR(m(1).InteressiPeriodo, 100, 1e-9);
    EXPECT_NEAR(m(1).CapitaleResiduoDopo, -900, 1e-9);
    EXPECT_NEAR(m(1).InteressiResidui, 0, 1e-9);
    EXPECT_NEAR(m(1).ResiduoComplessivo, -900, 1e-9);
    EXPECT_TRUE(m(1).CapitaleNegativo);
    EXPECT_FALSE(m(1).CapitaleAzzerato);
    EXPECT_DOUBLE_EQ(m(1).ImportoMovimento, -2000);
    EXPECT_EQ(m(2).DataInizioPeriodo, QDate(2022, 1, 1));
    EXPECT_DOUBLE_EQ(m(2).TassoApplicato, 2);
    EXPECT_NEAR(m(2).InteressiPeriodo, -17.95, 1e-9);
    EXPECT_NEAR(m(2).ResiduoComplessivo, -917.95, 1e-9);
    EXPECT_NEAR(ctx.dblTotaleVersamentiEuro, -2000, 1e-9);
    EXPECT_EQ(ctx.dblTotaleVersamenti, 0);
    EXPECT_NEAR(ctx.dblTotInt, 100 - 17.95, 1e-9);
    EXPECT_EQ(ContaRisultatiNegativi(movimenti), 1);
    EXPECT_EQ(ContaRisultatiPositivi(movimenti), 0);
}

TEST_F(FixtureCalcolo, NewSumPaymentAndFinalRowCounts)
{
    // 1,000 at 0%: a new sum of 500 on 01-03, a payment of 200 to capital on
    // 01-06, the final row: three movements, one positive, one negative.
    caso("01-01-2021", "31-12-2021", 1000, 0);
    movimento("01-03-2021", 500, QStringLiteral("Fattura"), 0);
    movimento("01-06-2021", -200, QStringLiteral("Acconto"), 0, true);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_EQ(LimiteSuperiore(movimenti), 3);
    EXPECT_EQ(ContaRisultatiPositivi(movimenti), 1);
    EXPECT_EQ(ContaRisultatiNegativi(movimenti), 1);
    EXPECT_DOUBLE_EQ(SommaRisultatiPerChiave(QStringLiteral("E"), movimenti), 500);
    EXPECT_NEAR(m(3).CapitaleResiduoDopo, 1300, 1e-9); // 1,000 + 500 - 200
    EXPECT_DOUBLE_EQ(ctx.dblSommaNuoviCapitali, 500);
    EXPECT_NEAR(ctx.dblTotaleVersamentiEuro, -200, 1e-9);
    // A second computation starts every total from 0.
    const EsitoCalcolo ancora = EseguiCalcolo(ctx);
    ASSERT_TRUE(ancora.riuscito);
    EXPECT_NEAR(ctx.dblTotaleVersamentiEuro, -200, 1e-9);
    EXPECT_EQ(LimiteSuperiore(movimenti), 3);
}

// --- The final row ------------------------------------------------------------------

TEST_F(FixtureCalcolo, OnlyTheProgramsLastRowBecomesTheFinalRow)
{
    // A user's movement on the end date comes after the final row and keeps
    // its own description.
    caso("01-01-2021", "31-12-2021", 1000, 0);
    movimento("31-12-2021", -100, QStringLiteral("Saldo del cliente"), 0);
    EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_EQ(m(1).CausaleMovimento, QStringLiteral("data finale del conteggio"));
    EXPECT_EQ(m(2).CausaleMovimento, QStringLiteral("Saldo del cliente"));
    EXPECT_EQ(dao::nzString(campo(QStringLiteral("SELECT Causale FROM Scal WHERE TassoAuto = False;"),
                                  QStringLiteral("Causale"))),
              QStringLiteral("Saldo del cliente"));

    // An automatic row on the end date comes before the program's final row
    // (by description), and a second computation finds one final row again.
    SetUp();
    caso("01-01-2021", "31-12-2021", 1000, 0);
    automatica("31-12-2021", QStringLiteral("Decorre tasso"), 0);
    for (int volta = 0; volta < 2; ++volta) {
        e = calcola();
        ASSERT_TRUE(e.riuscito);
        ASSERT_EQ(numeroMovimenti(), 2);
        EXPECT_EQ(m(1).CausaleMovimento, QStringLiteral("Decorre tasso"));
        EXPECT_EQ(m(2).CausaleMovimento, QStringLiteral("data finale del conteggio"));
        EXPECT_EQ(conta(QStringLiteral("Causale = \"zdata finale del conteggio\"")), 1);
    }

    // Without any row the final row alone closes the case period:
    // 1,000 × 5% × 364 / 365 = 49.863014, kept to the cent 49.86.
    SetUp();
    caso("01-01-2021", "31-12-2021", 1000, 5);
    e = calcola();
    ASSERT_TRUE(e.riuscito);
    ASSERT_EQ(numeroMovimenti(), 1);
    EXPECT_NEAR(ctx.dblTotInt, 49.86, 1e-9);
}

// --- Missing data stops the computation, not the program ---------------------------

TEST_F(FixtureCalcolo, MissingDataIsReportedAndTheCursorsClosed)
{
    ServiziSpia spia;
    ctx.servizi = &spia;
    caso("01-01-2021", "31-12-2021", 1000, 5);
    // Revaluation whose index search reaches a year the table lacks: 2021
    // has no month published, 2020 is missing.
    indici(QStringLiteral("IndiciCostoVita"), 2021, {});
    ctx.bRivalutazioneSuCapitale = true;
    const EsitoCalcolo e = calcola();
    EXPECT_FALSE(e.riuscito);
    EXPECT_EQ(e.numero, ErrDatiMancanti);
    EXPECT_TRUE(e.Messaggio().startsWith(QStringLiteral(
        "Il calcolo non è stato eseguito a causa del seguente errore:\nErrore #513 - Manca l'anno 2020 degli "
        "indici ISTAT \"Costo della vita (famiglie operai ed impiegati: FOI)\".")))
        << e.Messaggio().toStdString();
    EXPECT_FALSE(ctx.rsScal);
    EXPECT_FALSE(ctx.rsScalProvvisorio);
    EXPECT_EQ(spia.attesa, 1);
    EXPECT_EQ(spia.normale, 1);
}

TEST_F(FixtureCalcolo, UsuryCategoryMissingFromTheTableLeavesTheCheckUndone)
{
    // 1,000 at 5% over 2021 with the usury check on category 99, which the
    // categories table does not hold: no threshold, no comparison, the
    // interest as without the check, each period to the cent:
    //   01-01 → 30-06 180 days: 1,000 × 5% × 180 / 365 = 24.657534 → 24.66
    //   30-06 → 31-12 184 days: 1,000 × 5% × 184 / 365 = 25.205479 → 25.21
    // total 49.87, and one warning.
    caso("01-01-2021", "31-12-2021", 1000, 5);
    ctx.bTassoUsura = true;
    ctx.lngIDCategoriaOperazione = 99;
    ctx.intSuperamentoSoglia = 1;
    automatica("30-06-2021", QStringLiteral("cambio tasso usura"));
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_NEAR(ctx.dblTotInt, 49.87, 1e-9);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(m(k).SogliaNonDisponibile) << k;
        EXPECT_EQ(m(k).TassoSoglia, 0);
        EXPECT_TRUE(m(k).NotaUsura.isEmpty());
    }
    EXPECT_EQ(m(1).CausaleMovimento, QStringLiteral("cambio tasso usura al n.d. dal 01-07-2021"));
    ASSERT_EQ(ctx.avvisi.size(), 1);
    EXPECT_EQ(ctx.avvisi[0],
              QStringLiteral("La categoria di operazioni n. 99 scelta per il controllo del "
                             "tasso-soglia di usura non è nella tabella delle categorie: il "
                             "tasso-soglia non è disponibile (n.d.) e il controllo non è stato "
                             "eseguito."));
}

// --- End to end on the legal rates -------------------------------------------------

TEST_F(FixtureCalcolo, TenThousandEuroAtTheLegalRateFrom2010To2020)
{
    // 10,000.00 euro from 01-01-2010 to 31-12-2020 at the legal rate, no
    // capitalisation, 365-day year, interest on the capital only:
    //   01-01-2010 → 01-01-2011  365 d × 1%    = 100.000000
    //   01-01-2011 → 01-01-2012  365 d × 1.5%  = 150.000000
    //   01-01-2012 → 01-01-2014  731 d × 2.5%  = 250 × 731/365 = 500.684932 → 500.68
    //   01-01-2014 → 01-01-2015  365 d × 1%    = 100.000000
    //   01-01-2015 → 01-01-2016  365 d × 0.5%  =  50.000000
    //   01-01-2016 → 01-01-2017  366 d × 0.2%  =  20 × 366/365 = 20.054795 →  20.05
    //   01-01-2017 → 01-01-2018  365 d × 0.1%  =  10.000000
    //   01-01-2018 → 01-01-2019  365 d × 0.3%  =  30.000000
    //   01-01-2019 → 01-01-2020  365 d × 0.8%  =  80.000000
    //   01-01-2020 → 31-12-2020  365 d × 0.05% =   5.000000
    //   each period kept to the cent: total interest 1,045.73, total due
    //   11,045.73 (the exact figures would add up to 1,045.739726).
    ASSERT_GT(CaricaDatiTabella(*db, QStringLiteral("Tas_Lega")), 20);
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Data, Tasso FROM Tas_Lega ORDER BY Data;"),
                                    dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            db->Execute(
                QStringLiteral("INSERT INTO Scal (Data, Tasso, Causale, TassoAuto) VALUES (?, ?, ?, True);"),
                {rs->Fields(0), rs->Fields(1), dao::Variant(QStringLiteral("Decorre tasso legale"))});
    }
    caso("01-01-2010", "31-12-2020", 10000, 0);
    ctx.bytTassoFisso = 0;
    // The rate before the start date is that of 2008 (3%); it applies to the
    // 0 days up to the row of 01-01-2010.
    ctx.curTassoConvenzionale = TassoPrimaDellaData(ctx.txtDataInizio, ctx.curTassoConvenzionale);
    EXPECT_DOUBLE_EQ(ctx.curTassoConvenzionale, 3);
    db->Execute(QStringLiteral("DELETE FROM Scal WHERE Data < ? OR Data > ?;"),
                {dao::Variant(QDate(2010, 1, 1)), dao::Variant(QDate(2020, 12, 31))});
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    // 01-01-2010 .. 01-01-2020 are ten rate rows (no change in 2013), then the final row.
    ASSERT_EQ(numeroMovimenti(), 11);
    EXPECT_NEAR(m(1).InteressiPeriodo, 0, 1e-12);
    EXPECT_NEAR(m(2).InteressiPeriodo, 100, 1e-4);
    EXPECT_NEAR(m(4).InteressiPeriodo, 500.68, 1e-9);
    EXPECT_NEAR(m(7).InteressiPeriodo, 20.05, 1e-9);
    EXPECT_NEAR(m(11).InteressiPeriodo, 5, 1e-9);
    EXPECT_NEAR(ctx.dblTotInt, 1045.73, 1e-9);
    EXPECT_NEAR(m(11).ResiduoComplessivo, 11045.73, 1e-9);
    EXPECT_NEAR(m(11).CapitaleResiduoDopo, 10000, 1e-9);
    EXPECT_NEAR(m(11).InteressiResidui, 1045.73, 1e-9);
}

// --- Currencies, first day, tax-refund family, usury rows without a category ------

TEST_F(FixtureCalcolo, AmountsEnteredInLire)
{
    // 3,872,540 lire = 2,000 euro of capital; a new sum of 1,936,270 lire
    // (1,000 euro) and a payment of 968,135 lire (500 euro) to capital:
    // capital 2,000 + 1,000 - 500 = 2,500 euro; the records keep the lire.
    caso("01-01-2021", "31-12-2021", 3872540, 0);
    ctx.bValutaLire = true;
    movimentoLire("01-03-2021", 1936270, QStringLiteral("Nuova somma"), 0);
    movimentoLire("01-06-2021", -968135, QStringLiteral("Pagamento"), 0, true);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_NEAR(m(1).CapitaleResiduo, 2000, 1e-9);
    EXPECT_DOUBLE_EQ(m(1).ImportoMovimento, 1936270);
    EXPECT_DOUBLE_EQ(m(2).ImportoMovimento, -968135);
    EXPECT_EQ(m(2).ValutaOriginaria, QStringLiteral("L"));
    EXPECT_NEAR(m(3).CapitaleResiduoDopo, 2500, 1e-9);
    EXPECT_DOUBLE_EQ(ctx.dblTotaleVersamenti, -968135);
    EXPECT_EQ(ctx.dblTotaleVersamentiEuro, 0);
    EXPECT_DOUBLE_EQ(ctx.dblSommaNuoviCapitali, 1000);
    EXPECT_DOUBLE_EQ(SommaRisultatiPerChiave(QStringLiteral("L"), movimenti), 1936270);
}

TEST_F(FixtureCalcolo, FirstDayTaxRefundAndUsuryRowsWithoutCategory)
{
    // First day productive: 01-01 → 31-01 is 30 days + 1; 12,000 × 5% × 31 / 365 = 50.958904 → 50.96.
    caso("01-01-2021", "31-01-2021", 12000, 5);
    ctx.bPrimoGiornoProduttivo = true;
    ASSERT_TRUE(calcola().riuscito);
    EXPECT_NEAR(m(1).InteressiPeriodo, 50.96, 1e-9);

    // Tax refund: no rate before the first half-year row, then the half-yearly
    // 1% applies whole: 10,000 × 1% = 100 for the second half of 2020.
    SetUp();
    caso("15-02-2020", "31-12-2020", 10000, 4);
    ctx.bTas_Rimborsi = true;
    automatica("30-06-2020", QStringLiteral("Cambio tasso per prossimo 2° semestre 2020"), 1);
    ASSERT_TRUE(calcola().riuscito); // the final row of the family closes on rates 0
    EXPECT_EQ(m(1).InteressiPeriodo, 0);
    EXPECT_NEAR(m(2).InteressiPeriodo, 100, 1e-9);

    // Usury check on a case without a category: no threshold anywhere, the
    // usury-period row says so.
    SetUp();
    caso("01-01-2010", "30-06-2010", 10000, 3);
    ctx.bTassoUsura = true;
    ctx.lngIDCategoriaOperazione = -1;
    automatica("31-03-2010", QStringLiteral("cambio tasso usura"));
    ASSERT_TRUE(calcola().riuscito);
    EXPECT_EQ(m(1).CausaleMovimento, QStringLiteral("cambio tasso usura al n.d. dal 01-04-2010"));
    EXPECT_EQ(m(1).TassoSoglia, 0);
    EXPECT_TRUE(m(1).SogliaNonDisponibile);
    EXPECT_TRUE(m(2).NotaUsura.isEmpty());
}

// --- What the user typed and the notices ------------------------------------------

TEST_F(FixtureCalcolo, RateOfZeroTypedInTheGridIsARate)
{
    // 1,000 at 5% from 01-01-2021; on 01-07-2021 a new sum of 500 whose rate
    // cell says 0: from then on no interest.
    // 01-01 → 01-07, 181 days: 1,000 × 5% × 181 / 365 = 24.794521 → 24.79;
    // 01-07 → 31-12 at 0%: 0 (the earlier rate carried would give 37.60).
    caso("01-01-2021", "31-12-2021", 1000, 5);
    movimento("01-07-2021", 500, QStringLiteral("Fattura"), 0);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_NEAR(m(1).InteressiPeriodo, 24.79, 1e-9);
    EXPECT_DOUBLE_EQ(m(2).TassoApplicato, 0);
    EXPECT_EQ(m(2).InteressiPeriodo, 0);
    EXPECT_NEAR(ctx.dblTotInt, 24.79, 1e-9);
}

TEST_F(FixtureCalcolo, DebtorPrimeRateEndsWith2004)
{
    // 1,000 at 10% from 01-07-2004; a payment of 2,000 to capital on
    // 01-10-2004 turns the balance to -1,000, which bears the debtor prime
    // rate (4% from 01-08-2004, its row the day before) until its last
    // fixing day, 31-12-2004, and 0 after it, as the creditor side does.
    // 01-07 → 31-07, 30 days: 1,000 × 10% × 30 / 365 = 8.219178 → 8.22 (the
    // debtor row is a row of the statement, the creditor rate still runs);
    // 31-07 → 01-10, 62 days: 16.986301 → 16.99;
    // 01-10 → 31-12, 91 days: -1,000 × 4% × 91 / 365 = -9.972603 → -9.97;
    // 31-12-2004 → 30-06-2005 at 0%: 0.
    caso("01-07-2004", "30-06-2005", 1000, 10);
    ctx.bTassoDebitore = true;
    ctx.bytTassoFisso_Deb = 0;
    automatica("31-07-2004", QStringLiteral("decorre nuovo prime-rate debitore: 4%"), NESSUNO, true, 4);
    automatica("31-12-2004", QStringLiteral("Ultimo giorno di rilevazione del tasso Prime-Rate"), NESSUNO, true,
               0);
    movimento("01-10-2004", -2000, QStringLiteral("Pagamento"), 10, true);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 4);
    EXPECT_NEAR(m(1).InteressiPeriodo, 8.22, 1e-9);
    EXPECT_NEAR(m(2).InteressiPeriodo, 16.99, 1e-9);
    EXPECT_DOUBLE_EQ(m(3).TassoApplicato, 4);
    EXPECT_NEAR(m(3).InteressiPeriodo, -9.97, 1e-9);
    EXPECT_EQ(m(4).DataInizioPeriodo, QDate(2004, 12, 31));
    EXPECT_DOUBLE_EQ(m(4).TassoApplicato, 0);
    EXPECT_EQ(m(4).InteressiPeriodo, 0);
}

TEST_F(FixtureCalcolo, IndexChangeNoticeOncePerComputation)
{
    // A revaluation on the scala mobile indexes across the end of 1997: the
    // notice that the cost-of-living index follows is given once.
    ServiziSpia spia;
    ctx.servizi = &spia;
    indiciCostanti(QStringLiteral("IndiciScalaMobile"), 1996, 1997, 200);
    riferimento(QStringLiteral("IndiciCostoVita"));
    ctx.intIndiciCaso = 1;
    ctx.intIndiciDaUtilizzare = 1;
    ctx.bRivalutazioneSuCapitale = true;
    ctx.bRivalutazioneSoloSuCapitale = true;
    caso("01-01-1997", "30-06-1998", 1000, 5);
    automatica("31-12-1997", QStringLiteral("Indici: Scala mobile -> Costo vita (L. 449/97)"));
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_EQ(spia.messaggi,
              QStringList{QStringLiteral("Attenzione: dal 01-01-1998 si utilizzano gli indici del c.d. \"Costo Vita\"")});
}

// A debtor rate typed on a payment runs on, as a creditor rate does, until
// the next debtor row of the case after it, also once a debtor row of the
// family stands before it. Late payment of taxes on the debtor side over
// 2019 (its row of 30-06 brings 2,68 % from 01-07), 1.000,00 at 3,01 %, a
// payment of 3.000,00 on 31-03 (debtor rate 3,01 offered), payments of
// 100,00 to capital on 30-09 (9 typed as the debtor rate) and 31-10 (9
// offered):
//   01-01..31-03  89 d  1.000,00 at 3,01 %   7,34; paid, -1.992,66 left
//   31-03..30-06  91 d -1.992,66 at 3,01 % -14,95
//   30-06..30-09  92 d -1.992,66 at 2,68 % -13,46; -2.092,66 left
//   30-09..31-10  31 d -2.092,66 at 9 %    -16,00; -2.192,66 left
//   31-10..31-12  61 d -2.192,66 at 9 %    -32,98
// (at 2,68 % the last two would be -4,76 and -9,82)
TEST_F(FixtureCalcolo, ATypedDebtorRateRunsOnUntilTheNextDebtorRowOfTheCase)
{
    caso("01-01-2019", "31-12-2019", 1000, 3.01);
    ctx.bTassoDebitore = true;
    ctx.bytTassoFisso_Deb = 0;
    automatica("30-06-2019", QStringLiteral("decorre nuovo tasso di mora debitore: 2,68%"), NESSUNO, true,
               2.68);
    movimento("31-03-2019", -3000, QStringLiteral("Pagamento"), 3.01, false, false, 3.01);
    movimento("30-09-2019", -100, QStringLiteral("Pagamento"), 3.01, true, false, 9);
    movimento("31-10-2019", -100, QStringLiteral("Pagamento"), 3.01, true, false, 9);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    auto periodo = [&](int mese, int giorno) -> const RisultatoMovimento * {
        for (int k = 1; k <= numeroMovimenti(); ++k)
            if (m(k).DataMovimento == QDate(2019, mese, giorno) && m(k).GiorniPeriodo > 0)
                return &m(k);
        return nullptr;
    };
    const struct {
        int mese, giorno;
        double tasso, interessi;
    } attesi[] = {{3, 31, 3.01, 7.34},
                  {6, 30, 3.01, -14.95},
                  {9, 30, 2.68, -13.46},
                  {10, 31, 9, -16.00},
                  {12, 31, 9, -32.98}};
    for (const auto &a : attesi) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(a.giorno).arg(a.mese).toStdString());
        const RisultatoMovimento *p = periodo(a.mese, a.giorno);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->TassoApplicato, a.tasso);
        EXPECT_NEAR(p->InteressiPeriodo, a.interessi, 1e-9);
    }
}
