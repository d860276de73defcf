// The half-years of a tax refund, period by period, each payment counted from
// its own date, against figures worked by hand. The rate is 1,375 % a
// half-year (the supplied table from 01-07-2003); the statement gives 0 to the
// half-years the first payment leaves out, and the walk below does the same.

#include "casefile/computation/Numeri.h"
#include "casefile/computation/SemestriRimborsi.h"

#include <gtest/gtest.h>

namespace
{

QDate d(const char *testo)
{
    return calcolo::LeggiData(QString::fromLatin1(testo));
}

// One row of the walk: the period that ends on `data` began on `base` at
// `tasso`; the row then brings `nuovo` (a later payment) or a refund.
struct Riga {
    const char *data;
    double base, tasso, nuovo;
    double interessi;
    bool notaSomma; // the row says that the later payment earns nothing in its half-year
};

struct Caso {
    const char *nome;
    QList<Riga> righe;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class SemestriVersamenti : public ::testing::TestWithParam<Caso>
{
};

// 10.000,00 paid 15-03-2004, 5.000,00 more paid 15-09-2004, refund ordered
// 31-12-2005:
//   the first half of 2005 is the second payment's first whole half-year:
//     10.000,00 x 1,375 % = 137,50
//   the second half of 2005: 15.000,00 x 1,375 % = 206,25
// With 8.000,00 refunded to capital on 15-02-2005 the refund repays the
// earliest payment first: of the 7.000,00 still due 5.000,00 are the second
// payment, which does not earn in the first half of 2005:
//   31-12-2004..15-02-2005 on 15.000,00, of which 10.000,00 earn
//   15-02-2005..30-06-2005 on  7.000,00, of which  2.000,00 earn
//   the half-year earns on what earned all through it: 2.000,00 x 1,375 % = 27,50
//   the second half of 2005: 7.000,00 x 1,375 % = 96,25
INSTANTIATE_TEST_SUITE_P(
    Rimborsi, SemestriVersamenti,
    ::testing::Values(Caso{"TwoPayments",
                           {{"30-06-2004", 10000, 0, 0, 0, false},
                            {"15-09-2004", 10000, 0, 5000, 0, false},
                            {"31-12-2004", 15000, 0, 0, 0, false},
                            {"30-06-2005", 15000, 1.375, 0, 137.50, true},
                            {"31-12-2005", 15000, 1.375, 0, 206.25, false}}},
                      Caso{"RefundInTheSecondPaymentsHalfYearLeftOut",
                           {{"30-06-2004", 10000, 0, 0, 0, false},
                            {"15-09-2004", 10000, 0, 5000, 0, false},
                            {"31-12-2004", 15000, 0, 0, 0, false},
                            {"15-02-2005", 15000, 1.375, -8000, 0, true},
                            {"30-06-2005", 7000, 1.375, 0, 27.50, true},
                            {"31-12-2005", 7000, 1.375, 0, 96.25, false}}}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

TEST_P(SemestriVersamenti, EachPaymentEarnsFromItsOwnFirstWholeHalfYearAfterIt)
{
    rimborsi::SemestriVersamenti s(d("15-03-2004"), d("31-12-2005"), QStringLiteral("€"));
    QDate precedente = d("15-03-2004");
    int riga = 0;
    for (const Riga &r : GetParam().righe) {
        SCOPED_TRACE(r.data);
        const rimborsi::MaturazionePeriodo m = s.Periodo(precedente, d(r.data), r.base, r.tasso);
        EXPECT_NEAR(m.interessi, r.interessi, 1e-9);
        if (r.notaSomma)
            EXPECT_EQ(m.nota, QStringLiteral("La somma di €. 5.000,00 versata il 15-09-2004 non matura interessi in "
                                             "questo semestre: è il primo dei semestri interi tra la data del suo "
                                             "versamento e quella del rimborso, escluso (art. 44 D.P.R. 602/1973)"));
        else if (QString::fromLatin1(r.data).endsWith(QStringLiteral("2004")) && d(r.data) > d("30-06-2004"))
            EXPECT_TRUE(m.nota.startsWith(QStringLiteral("Semestre senza interessi"))) << m.nota.toStdString();
        else
            EXPECT_TRUE(m.nota.isEmpty()) << m.nota.toStdString();
        if (r.nuovo > 0)
            s.NuovoVersamento(++riga, d(r.data), r.nuovo);
        precedente = d(r.data);
    }
}

} // namespace
