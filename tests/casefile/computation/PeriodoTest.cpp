// Period arithmetic of the case computation, against figures worked by hand.

#include "casefile/computation/Periodo.h"
#include "casefile/computation/Numeri.h"
#include "platform/dao/DaoError.h"

#include <gtest/gtest.h>

using namespace calcolo;

namespace
{

QDate d(const char *testo)
{
    return LeggiData(QString::fromLatin1(testo));
}

} // namespace

// --- Number texts -----------------------------------------------------------

TEST(Arrotondamenti, TextsOfNumbers)
{
    EXPECT_EQ(TestoNumeroRegionale(6.1875), QStringLiteral("6,1875"));
    EXPECT_EQ(TestoNumeroRegionale(0.0), QStringLiteral("0"));
    EXPECT_EQ(TestoNumeroRegionale(12.0), QStringLiteral("12"));
    EXPECT_EQ(FormattaImporto(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(FormattaImporto(50.0), QStringLiteral("50,00"));
    EXPECT_EQ(FormattaImporto(-0.125), QStringLiteral("-0,13"));
    EXPECT_EQ(AllineaTesto(QStringLiteral(" 7 "), 2, QLatin1Char('0')), QStringLiteral("07"));
    EXPECT_EQ(AllineaTesto(QStringLiteral("12345"), 3, QLatin1Char('0')), QStringLiteral("123"));
}

// --- Days ---------------------------------------------------------------

TEST(GiorniCommerciali, WorkedCases)
{
    struct Caso {
        const char *inizio, *fine;
        int giorni;
    } casi[] = {
        {"15-01-2020", "15-03-2020", 61}, // 16 (15..30 Jan) + 30 (Feb) + 15
        {"01-01-2021", "31-12-2021", 360},
        {"01-03-2020", "28-02-2021", 360},
        {"01-02-2021", "28-02-2021", 30}, // end of February counts as day 30
        {"01-02-2020", "29-02-2020", 30},
        {"01-02-2020", "28-02-2020", 28}, // 28 Feb 2020 is not the month's end
        {"31-01-2021", "28-02-2021", 30}, // the 31st adds nothing
        {"10-03-2021", "20-03-2021", 11},
        {"15-03-2021", "15-03-2021", 1},
        {"31-03-2021", "31-03-2021", 0},
        {"28-02-2021", "28-02-2021", 3},
        {"01-04-2021", "30-04-2021", 30},
        {"01-05-2021", "31-05-2021", 30},
        {"20-03-2021", "10-03-2021", -9},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(GiorniCommerciali(d(c.inizio), d(c.fine)), c.giorni) << c.inizio << " " << c.fine;
    EXPECT_EQ(GiorniCommerciali(QStringLiteral("15/01/2020"), QStringLiteral("15/03/2020")), 61);
    try {
        GiorniCommerciali(QStringLiteral("abc"), QStringLiteral("15-03-2020"));
        FAIL() << "no error";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), 13);
    }
}

TEST(GiorniPeriodo, FirstDayAndThirtyDayMonths)
{
    RegoleGiorni normali;
    EXPECT_EQ(GiorniPeriodo(d("01-01-2020"), d("31-01-2020"), 1, normali), 30);
    RegoleGiorni primo;
    primo.primoGiornoProduttivo = true;
    EXPECT_EQ(GiorniPeriodo(d("01-01-2020"), d("31-01-2020"), 1, primo), 31); // 30 + the first day
    EXPECT_EQ(GiorniPeriodo(d("31-01-2020"), d("29-02-2020"), 2, primo), 29); // no day added later

    // Tax-refund periods count their own days too (a half-year earns by
    // whether it is whole, not by a fixed 180 days).
    EXPECT_EQ(GiorniPeriodo(d("15-02-2020"), d("30-06-2020"), 1, primo), 137); // 136 real days + 1
    EXPECT_EQ(GiorniPeriodo(d("30-06-2020"), d("31-12-2020"), 2, primo), 184);
    EXPECT_EQ(GiorniPeriodo(d("30-06-2020"), d("30-06-2020"), 3, primo), 0);

    RegoleGiorni mesi30;
    mesi30.mesiDi30GG = true;
    mesi30.primoGiornoProduttivo = true; // replaced by the commercial count
    // First period from the start date itself: 01-01 .. 31-01 = 30.
    EXPECT_EQ(GiorniPeriodo(d("01-01-2021"), d("31-01-2021"), 1, mesi30), 30);
    // Later periods from the day after the previous row: 01-02 .. 28-02 = 30.
    EXPECT_EQ(GiorniPeriodo(d("31-01-2021"), d("28-02-2021"), 2, mesi30), 30);
    // 01-03 .. 15-03 = 15.
    EXPECT_EQ(GiorniPeriodo(d("28-02-2021"), d("15-03-2021"), 3, mesi30), 15);
    EXPECT_EQ(GiorniPeriodo(d("30-06-2020"), d("15-07-2020"), 2, mesi30), 15);
}

// --- Interest -------------------------------------------------------------

TEST(Interessi, FivePerCentOnThreeSixtyAndThreeSixtyFiveDayYears)
{
    // 12,000 × 5% × 30 / 360 = 50.00
    EXPECT_NEAR(FattoreInteresse(5, 30, 360, false) * 12000, 50.0, 1e-9);
    // 12,000 × 5% × 30 / 365 = 18,000 / 365 = 49.3150684931...
    EXPECT_NEAR(FattoreInteresse(5, 30, 365, false) * 12000, 49.3150684931, 1e-9);
    // 10,000 × 5% over a leap year of 366 days on a 365-day year = 501.3698630...
    EXPECT_NEAR(FattoreInteresse(5, 366, 365, false) * 10000, 501.369863014, 1e-8);
    // Tax refund: a half-yearly 2% applies whole, whatever the days: 200.
    EXPECT_NEAR(FattoreInteresse(2, 17, 365, true) * 10000, 200.0, 1e-9);
    EXPECT_NEAR(FattoreInteresse(2, 180, 360, true) * 10000, 200.0, 1e-9);
}

TEST(Interessi, BaseByTreatmentOfRevaluation)
{
    const ImportiInizioPeriodo inizio{11200, 10000, 500, 300, 400};
    SceltaBase puroSolo{false, false, 0, true};
    SceltaBase puro{false, false, 0, false};
    SceltaBase viaVia{true, true, 0, false};
    SceltaBase viaViaSolo{true, true, 0, true};
    SceltaBase frazionato{true, false, 1, false};
    EXPECT_DOUBLE_EQ(BaseInteressi(puroSolo, inizio, 50), 10000);   // capital only
    EXPECT_DOUBLE_EQ(BaseInteressi(puro, inizio, 50), 10500);       // 10,000 + 500
    EXPECT_DOUBLE_EQ(BaseInteressi(viaVia, inizio, 50), 10850);     // 300 + 10,000 + 50 + 500
    EXPECT_DOUBLE_EQ(BaseInteressi(viaViaSolo, inizio, 50), 10350); // 300 + 10,000 + 50
    EXPECT_DOUBLE_EQ(BaseInteressi(frazionato, inizio, 50), 10850); // as "via via"
    EXPECT_FALSE(BaseRivalutataAssoluta(frazionato));
    EXPECT_TRUE(BaseRivalutataAssoluta(SceltaBase{true, false, 0, false}));
}

TEST(Interessi, AbsoluteRevaluedBaseSharesTheResidualLatestFirst)
{
    const QDate inizio = d("01-01-2015");
    const QDate dataA = d("01-06-2016");
    const QDate dataB = d("01-06-2017");
    auto k = [&](const QDate &x) {
        if (x == inizio)
            return 1.10;
        if (x == dataA)
            return 1.05;
        if (x == dataB)
            return 1.02;
        ADD_FAILURE() << "unexpected date";
        return 0.0;
    };
    double totale = 0;
    // Capital 10,000 and one new sum of 2,000, no payment to capital:
    // 10,000 × 1.10 + 2,000 × 1.05 = 11,000 + 2,100 = 13,100.
    QList<double> importi{2000, 0};
    QList<QDate> date{dataA, QDate()};
    EXPECT_NEAR(BaseInteressiAssoluta(10000, 12000, inizio, importi, date, 1, k, totale), 13100, 1e-9);
    EXPECT_DOUBLE_EQ(totale, 2000);
    // No new sum met yet, residual 8,000 after a payment: 8,000 × 1.10 = 8,800.
    EXPECT_NEAR(BaseInteressiAssoluta(10000, 8000, inizio, importi, date, 0, k, totale), 8800, 1e-9);
    // Residual 11,000: the new sum of 2,000 stays whole, 9,000 of the initial
    // capital survive: 9,000 × 1.10 + 2,000 × 1.05 = 9,900 + 2,100 = 12,000.
    EXPECT_NEAR(BaseInteressiAssoluta(10000, 11000, inizio, importi, date, 1, k, totale), 12000, 1e-9);
    EXPECT_DOUBLE_EQ(importi[0], 2000);
    // Two new sums 2,000 and 3,000 and a residual of 1,500: the latest keeps
    // 1,500, the earlier goes to 0, nothing of the initial capital survives:
    // 1,500 × 1.02 = 1,530; the surviving amounts are written back.
    QList<double> due{2000, 3000, 0};
    QList<QDate> dateDue{dataA, dataB, QDate()};
    EXPECT_NEAR(BaseInteressiAssoluta(10000, 1500, inizio, due, dateDue, 2, k, totale), 1530, 1e-9);
    EXPECT_DOUBLE_EQ(totale, 5000);
    EXPECT_DOUBLE_EQ(due[0], 0);
    EXPECT_DOUBLE_EQ(due[1], 1500);
}

// --- Usury threshold --------------------------------------------------------

TEST(SogliaUsura, FourNotesAndSubstitution)
{
    // Base 10,000, 365 days on a 365-day year, contractual 10% = 1,000.00.
    const double base = 10000;
    const double interessi = FattoreInteresse(10, 365, 365, false) * base;
    ASSERT_NEAR(interessi, 1000, 1e-9);

    // Threshold 12%: 1,200 ≥ 1,000, within.
    EsitoSoglia e = ConfrontaSoglia(10, interessi, 12, 365, 365, base, true, 0);
    EXPECT_EQ(e.nota, QStringLiteral("Il tasso convenzionale rientra nel tasso-soglia"));
    EXPECT_NEAR(e.interessiSoglia, 1200, 1e-9);
    EXPECT_NEAR(e.interessiPeriodo, 1000, 1e-9);
    e = ConfrontaSoglia(10, interessi, 12, 365, 365, base, true, 1);
    EXPECT_EQ(e.nota, QStringLiteral("Si applica il tasso convenzionale"));
    EXPECT_FALSE(e.sostituito);

    // Threshold 8%: 800 < 1,000, exceeded.
    e = ConfrontaSoglia(10, interessi, 8, 365, 365, base, true, 0);
    EXPECT_EQ(e.nota, QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia"));
    EXPECT_NEAR(e.interessiPeriodo, 1000, 1e-9);
    EXPECT_DOUBLE_EQ(e.tassoPeriodo, 10);
    e = ConfrontaSoglia(10, interessi, 8, 365, 365, base, true, 1);
    EXPECT_EQ(e.nota, QStringLiteral("Tasso convenzionale sostituito con tasso-soglia"));
    EXPECT_TRUE(e.sostituito);
    EXPECT_NEAR(e.interessiPeriodo, 800, 1e-9);
    EXPECT_DOUBLE_EQ(e.tassoPeriodo, 8);

    // Threshold equal to the rate: equal interest is within.
    e = ConfrontaSoglia(10, interessi, 10, 365, 365, base, true, 0);
    EXPECT_EQ(e.nota, QStringLiteral("Il tasso convenzionale rientra nel tasso-soglia"));

    // Negative balance: -5,000 at 10% = -500, threshold 8% = -400; by
    // absolute values 400 < 500, so the debtor rate is caught too.
    e = ConfrontaSoglia(10, FattoreInteresse(10, 365, 365, false) * -5000, 8, 365, 365, -5000, true, 1);
    EXPECT_EQ(e.nota, QStringLiteral("Tasso convenzionale sostituito con tasso-soglia"));
    EXPECT_NEAR(e.interessiPeriodo, -400, 1e-9);

    // Tax-refund family: the contractual 2% applies whole (200), the threshold
    // interest is by days: 10,000 × 3% × 90 / 365 = 73.97...; exceeded.
    e = ConfrontaSoglia(2, 200, 3, 90, 365, base, true, 0);
    EXPECT_NEAR(e.interessiSoglia, 73.97260274, 1e-7);
    EXPECT_EQ(e.nota, QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia"));

    // No threshold for the period: no comparison, no note.
    e = ConfrontaSoglia(10, interessi, 0, 365, 365, base, true, 1);
    EXPECT_TRUE(e.nota.isEmpty());
    EXPECT_NEAR(e.interessiPeriodo, 1000, 1e-9);
    // Without the usury check the threshold itself is 0.
    e = ConfrontaSoglia(10, interessi, 8, 365, 365, base, false, 1);
    EXPECT_TRUE(e.nota.isEmpty());
    EXPECT_EQ(e.tassoSoglia, 0);
    EXPECT_EQ(e.interessiSoglia, 0);
}

// --- Greater damage ---------------------------------------------------------

TEST(MaggiorDanno, DecisionAndNotes)
{
    // Capital 10,000 revalued by 3.0000% gives a term of 300.00.
    const double t = 10000.0 / 100 * 3.0;
    EsitoMaggiorDanno e = DecisioneMaggiorDanno(1, t, 0, 250, QStringLiteral("€"));
    EXPECT_NEAR(e.rivalutazionePeriodo, 50, 1e-9); // 300 - 250
    EXPECT_EQ(e.nota,
              QStringLiteral("La rivalutazione monetaria nel periodo è pari a €. 300,00, importo che è "
                             "superiore agli interessi (€. 250,00) ed il \"maggior danno\" è pari al "
                             "differenziale di €. 50,00"));
    e = DecisioneMaggiorDanno(1, t, 0, 300, QStringLiteral("€"));
    EXPECT_EQ(e.rivalutazionePeriodo, 0);
    EXPECT_EQ(e.nota, QStringLiteral("La rivalutazione monetaria nel periodo è uguale agli interessi legali "
                                     "maturati e non vi è \"maggior danno\""));
    e = DecisioneMaggiorDanno(3, t, 120.5, 1300, QStringLiteral("€"));
    EXPECT_EQ(e.rivalutazionePeriodo, 0);
    EXPECT_EQ(e.nota,
              QStringLiteral("Il tasso di rendimento netto dei BOT (durata annuale) nel periodo è pari a "
                             "€. 120,50, importo che è inferiore agli interessi legali maturati (€. "
                             "1.300,00) e non vi è il \"maggior danno\""));
    e = DecisioneMaggiorDanno(2, t, 400, 100, QStringLiteral("€"));
    EXPECT_NEAR(e.rivalutazionePeriodo, 300, 1e-9); // yields 400 - interest 100
}

// --- Imputation ---------------------------------------------------------------

namespace
{

struct CasoImputazione {
    const char *nome;
    ImportiInizioPeriodo inizio;
    double rivalutazionePeriodo, interessiPeriodo;
    MovimentoRiga movimento;
    bool anatocismo;
    Residui atteso;
};

} // namespace

TEST(Imputazione, WorkedCases)
{
    // Common start: capital 10,000, accessories 300, revaluation accrued 400,
    // interest accrued 800; interest of the period 200 (interest 1,000 in
    // all); sum due 11,500.
    const ImportiInizioPeriodo base{11500, 10000, 300, 400, 800};
    const ImportiInizioPeriodo negativo{-1300, -1000, 0, 0, -300}; // overpaid creditor
    const CasoImputazione casi[] = {
        // 1,500 by art. 1194: interest 1,000 → 0 (500 left), accessories 300
        // → 0 (200 left), revaluation 400 → 200, capital untouched.
        // Total 11,500 + 200 - 1,500 = 10,200.
        {"1194", base, 0, 200, {-1500, false, false, QString()}, false, {10200, 10000, 0, 200, 0}},
        // The same payment to capital: 10,000 - 1,500 = 8,500, the rest stays.
        {"capitale", base, 0, 200, {-1500, false, true, QString()}, false, {10200, 8500, 300, 400, 1000}},
        // 13,000 by art. 1194: everything 0, capital 10,000 - (13,000 - 1,000
        // - 300 - 400) = -1,300; total 11,700 - 13,000 = -1,300.
        {"1194 oltre il debito",
         base,
         0,
         200,
         {-13000, false, false, QString()},
         false,
         {-1300, -1300, 0, 0, 0}},
        // A payment equal to the interest (1,000): only the interest goes to 0.
        {"pari agli interessi",
         base,
         0,
         200,
         {-1000, false, false, QString()},
         false,
         {10700, 10000, 300, 400, 0}},
        // New sum 2,000 to capital.
        {"nuovo capitale",
         base,
         0,
         200,
         {2000, false, false, QString()},
         false,
         {13700, 12000, 300, 400, 1000}},
        // New sum 2,000 as an accessory.
        {"accessorio", base, 0, 200, {2000, true, false, QString()}, false, {13700, 10000, 2300, 400, 1000}},
        // Revaluation of the period 150 is added to the accrued 400.
        {"rivalutazione",
         base,
         150,
         200,
         {0, false, false, QString()},
         false,
         {11850, 10000, 300, 550, 1000}},
        // Negative balance: interest -500 (accrued -300, period -200); a new
        // sum of 2,000 first cancels it, 1,500 go to capital: -1,000 + 1,500.
        {"nuovo capitale su saldo negativo",
         negativo,
         0,
         -200,
         {2000, false, false, QString()},
         false,
         {500, 500, 0, 0, 0}},
        // A new sum of 300 does not cover the interest of -500: -200 remains.
        {"nuovo capitale insufficiente",
         negativo,
         0,
         -200,
         {300, false, false, QString()},
         false,
         {-1200, -1000, 0, 0, -200}},
        // An accessory of 2,000 on the same negative interest: 500 cancel the
        // interest, the accessories get what is left, 1,500, so the parts add
        // up to the total 500.
        {"accessorio su saldo negativo",
         negativo,
         0,
         -200,
         {2000, true, false, QString()},
         false,
         {500, -1000, 1500, 0, 0}},
        // A payment by art. 1194 on a negative balance: negative interest is
        // not paid, the payment lowers the capital further.
        {"pagamento su saldo negativo",
         negativo,
         0,
         -200,
         {-100, false, false, QString()},
         false,
         {-1600, -1100, 0, 0, -500}},
        // Capitalisation row with capitalisation: 10,000 + 800 + 200.
        {"capitalizzazione",
         base,
         0,
         200,
         {0, false, false, QStringLiteral("capitalizzazione al 31-03-2020")},
         true,
         {11700, 11000, 300, 400, 0}},
        // The same row in a case without capitalisation changes nothing.
        {"capitalizzazione senza anatocismo",
         base,
         0,
         200,
         {0, false, false, QStringLiteral("capitalizzazione al 31-03-2020")},
         false,
         {11700, 10000, 300, 400, 1000}},
        // The search is case-sensitive.
        {"Capitalizzazione maiuscola",
         base,
         0,
         200,
         {0, false, false, QStringLiteral("Capitalizzazione")},
         true,
         {11700, 10000, 300, 400, 1000}},
    };
    for (const CasoImputazione &c : casi) {
        const Residui r =
            ImputaMovimento(c.inizio, c.rivalutazionePeriodo, c.interessiPeriodo, c.movimento, c.anatocismo);
        EXPECT_NEAR(r.residuoComplessivo, c.atteso.residuoComplessivo, 1e-9) << c.nome;
        EXPECT_NEAR(r.capitaleResiduoDopo, c.atteso.capitaleResiduoDopo, 1e-9) << c.nome;
        EXPECT_NEAR(r.accessoriResidui, c.atteso.accessoriResidui, 1e-9) << c.nome;
        EXPECT_NEAR(r.rivalutazioneResidua, c.atteso.rivalutazioneResidua, 1e-9) << c.nome;
        EXPECT_NEAR(r.interessiResidui, c.atteso.interessiResidui, 1e-9) << c.nome;
        // Except for a capitalisation, the parts add up to the total due.
        EXPECT_NEAR(r.capitaleResiduoDopo + r.accessoriResidui + r.rivalutazioneResidua + r.interessiResidui,
                    r.residuoComplessivo, 1e-9)
            << c.nome;
    }
}

// --- Skip rule --------------------------------------------------------------

TEST(RegolaSalto, AutomaticRowsOfTheSideThatDoesNotApply)
{
    const dao::Variant vero(true), falso(false), nullo;
    const dao::Variant cambio(QStringLiteral("Decorre tasso legale al 1%"));
    const dao::Variant capitalizzazione(QStringLiteral("capitalizzazione al 31-12-2020"));
    const dao::Variant finale(QStringLiteral("zdata finale del conteggio"));
    struct Caso {
        dao::Variant tassoAuto, causale, tassoDebitore;
        bool saldoNegativo, saltata;
    } casi[] = {
        {falso, cambio, vero, false, false}, // user rows always computed
        {falso, cambio, falso, true, false},
        {vero, capitalizzazione, vero, false, false}, // capitalisation either side
        {vero, capitalizzazione, falso, true, false},
        {vero, finale, vero, false, false}, // the final row either side
        {vero, finale, falso, true, false},
        {vero, cambio, falso, false, false}, // creditor row, creditor side
        {vero, cambio, vero, true, false},   // debtor row, debtor side
        {vero, cambio, falso, true, true},   // creditor row while negative
        {vero, cambio, vero, false, true},   // debtor row while positive
        {nullo, cambio, vero, false, false}, // Null never skips
        {vero, nullo, vero, false, false},
        {vero, cambio, nullo, true, false},
        {vero, dao::Variant(QStringLiteral("ZDATA")), vero, false, true}, // case as written
    };
    for (const Caso &c : casi)
        EXPECT_EQ(RigaDaSaltare(c.tassoAuto, c.causale, c.tassoDebitore, c.saldoNegativo), c.saltata)
            << nzString(c.causale).toStdString() << " " << c.saldoNegativo;
}
