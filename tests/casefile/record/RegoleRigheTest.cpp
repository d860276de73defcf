/*
 * Checks the path from a statement grid, whose cells are text here, to the typed rows of the
 * computation. StatoRigaMovimento sorts a row into empty, complete or incomplete, RigheComplete
 * keeps the complete ones, OrdinaPerData puts them in date order, and MovimentoDaRiga parses the
 * text and settles sign, currency and flags, or throws a DaoError. Each function is tested alone
 * on rows built by the riga helper, so the tests share no state.
 */
#include "casefile/record/MovimentiScal.h"

#include "platform/dao/DaoError.h"

#include <gtest/gtest.h>

#include <cmath>

// The rules that turn a grid row into a user row of the statement.

namespace
{

// The optional cells come last, debtor rate before causale: a row with a causale must pass the
// debtor rate too, as "" when there is none.
RigaMovimento riga(const char *data, const char *tipo, const char *valuta, const char *importo,
                   const char *imputazione, const char *tassoCred, const char *tassoDeb = "",
                   const char *causale = "")
{
    return RigaMovimento{data,        tipo,      valuta,   importo,
                         imputazione, tassoCred, tassoDeb, QString::fromUtf8(causale)};
}

} // namespace

// Date, type, currency, amount and rate must all be filled, and a payment needs its imputation
// too. A zero counts as filled, so "0,00" at "0,000" is complete. A debtor rate or a causale alone
// already makes a row incomplete, while an empty date mask or an imputation alone leaves it empty.
TEST(StatoRigaMovimento, EmptyCompleteIncomplete)
{
    struct Caso {
        RigaMovimento riga;
        StatoRiga atteso;
        const char *perche;
    };
    const Caso casi[] = {
        {riga("", "", "", "", "", ""), StatoRiga::Vuota, "nothing typed"},
        {riga("", "", "", "", "", "", "3,000", ""), StatoRiga::Incompleta, "a debtor rate alone is typed"},
        {riga("", "", "", "", "", "", "", "nota"), StatoRiga::Incompleta, "a causale alone is typed"},
        {riga("  -  -    ", "", "", "", "", ""), StatoRiga::Vuota, "an empty date mask"},
        {riga("", "", "", "", "ad Interessi", ""), StatoRiga::Vuota, "imputation alone does not count"},
        {riga("01-02-2020", "Nuovo capitale", "Euro", "100,00", "", "5,000"), StatoRiga::Completa, "new sum"},
        {riga("01-02-2020", "Accessorio", "Lire", "100", "", "5,000"), StatoRiga::Completa, "accessory"},
        {riga("01-02-2020", "Pagamento", "Euro", "-100,00", "al Capitale", "5,000"), StatoRiga::Completa,
         "payment with imputation"},
        {riga("01-02-2020", "Pagamento", "Euro", "-100,00", "", "5,000"), StatoRiga::Incompleta,
         "payment without imputation"},
        {riga("01-02-2020", "Nuovo capitale", "Euro", "0,00", "", "0,000"), StatoRiga::Completa,
         "zero amount"},
        {riga("", "Nuovo capitale", "Euro", "100,00", "", "5,000"), StatoRiga::Incompleta, "no date"},
        {riga("01-02-2020", "", "Euro", "100,00", "", "5,000"), StatoRiga::Incompleta, "no type"},
        {riga("01-02-2020", "Nuovo capitale", "", "100,00", "", "5,000"), StatoRiga::Incompleta,
         "no currency"},
        {riga("01-02-2020", "Nuovo capitale", "Euro", "", "", "5,000"), StatoRiga::Incompleta, "no amount"},
        {riga("01-02-2020", "Nuovo capitale", "Euro", "100,00", "", ""), StatoRiga::Incompleta, "no rate"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(StatoRigaMovimento(c.riga), c.atteso) << c.perche;
}

// Six rows go in and three come out: the third lacks its amount, the fourth is empty, and the last
// is a payment with no imputation although its other cells are filled.
TEST(RigheComplete, IncompleteRowsLeaveWhereverTheyStand)
{
    // Five rows, the third without its amount, one empty between: the
    // complete ones stay in their order.
    const QList<RigaMovimento> righe = {
        riga("01-01-2020", "Nuovo capitale", "Euro", "1,00", "", "1,000"),
        riga("02-01-2020", "Nuovo capitale", "Euro", "2,00", "", "1,000"),
        riga("03-01-2020", "Nuovo capitale", "Euro", "", "", "1,000"),
        riga("", "", "", "", "", ""),
        riga("04-01-2020", "Pagamento", "Euro", "-4,00", "ad Interessi", "1,000"),
        riga("05-01-2020", "Pagamento", "Euro", "-5,00", "", "1,000"),
    };
    const QList<RigaMovimento> restano = RigheComplete(righe);
    // Stops on a wrong size, since the index reads below would run past the end of a shorter list.
    ASSERT_EQ(restano.size(), 3);
    EXPECT_EQ(restano[0].importo, QString("1,00"));
    EXPECT_EQ(restano[1].importo, QString("2,00"));
    EXPECT_EQ(restano[2].importo, QString("-4,00"));
}

// Each amount is the row's position in the input. Rows 1 and 4 share a date and must keep their
// order, so the sort has to be stable. Row 5, 31-12-2019, must precede row 3, 01-01-2020, which a
// comparison of the text would reverse. Row 2 has no date and goes last.
TEST(OrdinaPerData, AscendingStableNoDateLast)
{
    const QList<RigaMovimento> righe = {
        riga("15-03-2021", "Nuovo capitale", "Euro", "1", "", "1"),
        riga("", "Nuovo capitale", "Euro", "2", "", "1"),
        riga("01-01-2020", "Nuovo capitale", "Euro", "3", "", "1"),
        riga("15-03-2021", "Nuovo capitale", "Euro", "4", "", "1"),
        riga("31-12-2019", "Nuovo capitale", "Euro", "5", "", "1"),
    };
    QStringList ordine;
    for (const RigaMovimento &r : OrdinaPerData(righe))
        ordine << r.importo;
    EXPECT_EQ(ordine, (QStringList{"5", "3", "1", "4", "2"}));
}

// Payments come out negative and the other types positive, whatever sign was typed. AnticipoE is
// filled for both currencies, while Anticipo holds the lire and stays 0 for a euro row. An
// accessory marked "al Capitale" still gets a false ImputazioneACapitale.
TEST(MovimentoDaRiga, SignsCurrenciesAndFlags)
{
    struct Caso {
        RigaMovimento riga;
        double anticipo;
        double anticipoE;
        const char *valuta;
        bool imputazioneACapitale;
        bool accessorio;
        const char *perche;
    };
    const Caso casi[] = {
        // 1000 euro in lire: 1000 x 1936.27 = 1,936,270 lire; back: 1,936,270 / 1936.27 = 1000.
        {riga("10-10-2001", "Pagamento", "Lire", "-1.936.270", "al Capitale", "5,000"), -1936270, -1000, "L",
         true, false, "lire payment imputed to capital"},
        {riga("10-10-2001", "Nuovo capitale", "Euro", "1.000,00", "", "5,000"), 0, 1000, "E", false, false,
         "new sum in euro"},
        {riga("10-10-2001", "Nuovo capitale", "Euro", "-500,00", "", "5,000"), 0, 500, "E", false, false,
         "a new sum typed negative is written positive"},
        {riga("10-10-2001", "Pagamento", "Euro", "500,00", "ad Interessi", "5,000"), 0, -500, "E", false,
         false, "a payment typed positive is written negative"},
        {riga("10-10-2001", "Accessorio", "Euro", "-75,25", "al Capitale", "5,000"), 0, 75.25, "E", false,
         true, "accessory: positive, never imputed"},
        // 100,000 lire / 1936.27 = 51.645689... -> 51.64569 at five decimals.
        {riga("10-10-2001", "Nuovo capitale", "Lire", "100.000", "", "5,000"), 100000, 51.64569, "L", false,
         false, "lire to euro at five decimals"},
        // 1 lira / 1936.27 = 0.000516456... -> 0.00052.
        {riga("10-10-2001", "Nuovo capitale", "Lire", "1", "", "5,000"), 1, 0.00052, "L", false, false,
         "one lira"},
        {riga("10-10-2001", "Nuovo capitale", "EURO", "10", "", "5,000"), 10, 10 / 1936.27, "L", false, false,
         "only the exact text Euro is euro"},
        {riga("10-10-2001", "Nuovo capitale", "Euro", "0,00", "", "5,000"), 0, 0, "E", false, false,
         "zero amount"},
    };
    for (const Caso &c : casi) {
        const MovimentoScal m = MovimentoDaRiga(c.riga);
        EXPECT_EQ(m.Data, QDate(2001, 10, 10)) << c.perche;
        EXPECT_DOUBLE_EQ(m.Anticipo, c.anticipo) << c.perche;
        // The tolerance leaves room for an expectation written unrounded: 10 / 1936.27 is
        // 0.0051646, against 0.00516 at five decimals. The next test compares rounded euro
        // exactly.
        EXPECT_NEAR(m.AnticipoE, c.anticipoE, 1e-5) << c.perche;
        EXPECT_EQ(m.ValutaOriginaria, QString(c.valuta)) << c.perche;
        EXPECT_EQ(m.ImputazioneACapitale, c.imputazioneACapitale) << c.perche;
        EXPECT_EQ(m.Accessorio, c.accessorio) << c.perche;
    }
}

TEST(MovimentoDaRiga, LireAmountTakenAtFourDecimalsBeforeConversion)
{
    // 96.8135 lire / 1936.27 = 0.05 exactly.
    const MovimentoScal m = MovimentoDaRiga(riga("01-01-2000", "Nuovo capitale", "Lire", "96,8135", "", "1"));
    EXPECT_DOUBLE_EQ(m.AnticipoE, 0.05);
    // 1,23456 lire is first taken as 1.2346 (four decimals), then
    // 1.2346 / 1936.27 = 0.000637617... -> 0.00064.
    const MovimentoScal n = MovimentoDaRiga(riga("01-01-2000", "Nuovo capitale", "Lire", "1,23456", "", "1"));
    // This check shows the rounding to four decimals. The euro below would be 0.00064 even without
    // it, as 1.23456 / 1936.27 is about 0.0006376.
    EXPECT_DOUBLE_EQ(n.Anticipo, 1.2346);
    EXPECT_DOUBLE_EQ(n.AnticipoE, 0.00064);
}

TEST(MovimentoDaRiga, RatesCausaleAndEmptyDebtorRate)
{
    const MovimentoScal m = MovimentoDaRiga(
        riga("29-02-2024", "Nuovo capitale", "Euro", "1,00", "", "12,375", "", "Fattura \"7\"; DROP"));
    EXPECT_EQ(m.Data, QDate(2024, 2, 29));
    // Compared in single precision: 12.375 is exact in binary, but 6.8358 below is not, and its
    // float and double forms differ.
    EXPECT_FLOAT_EQ(*m.Tasso, 12.375f);
    // An empty debtor cell is no rate; a typed 0 is a rate of 0 %.
    EXPECT_FALSE(m.Tasso_Deb.has_value());
    const MovimentoScal z =
        MovimentoDaRiga(riga("29-02-2024", "Nuovo capitale", "Euro", "1,00", "", "6,8358", "0,000"));
    EXPECT_FLOAT_EQ(*z.Tasso, 6.8358f);
    // Comparing the optional itself checks presence and value at once, since an empty one never
    // equals 0.
    EXPECT_EQ(z.Tasso_Deb, 0.0f);
    EXPECT_EQ(m.Causale, QString("Fattura \"7\"; DROP"));
}

// Each row has a single bad cell: a day February lacks, a word as amount, a letter as rate. All
// must end in the same error number instead of a default value that would slip into the
// computation.
TEST(MovimentoDaRiga, UnreadableValuesRaiseTypeMismatch)
{
    for (const RigaMovimento &r : {riga("31-02-2020", "Nuovo capitale", "Euro", "1,00", "", "1"),
                                   riga("01-02-2020", "Nuovo capitale", "Euro", "uno", "", "1"),
                                   riga("01-02-2020", "Nuovo capitale", "Euro", "1,00", "", "x")}) {
        try {
            MovimentoDaRiga(r);
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // to the next row.
            ADD_FAILURE() << "no error for " << r.data.toStdString() << " " << r.importo.toStdString();
        } catch (const dao::DaoError &e) {
            EXPECT_EQ(e.number(), dao::err::TypeMismatch);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8("non è un valore valido")))
                << e.description().toStdString();
        }
    }
}
