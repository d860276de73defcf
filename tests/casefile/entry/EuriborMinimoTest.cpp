// A Euribor case whose quotations are below zero, walked through the real
// case window on an archive made as a new installation makes it. Interest on
// a debt never runs below zero: a quotation that falls to the side's floor,
// or to 0 without one, runs at the floor, on the creditor and on the debtor
// side alike, from the first period on; the rate the summary shows for the
// family is the one the first period applies.
//
// The supplied "2 mesi" quotations (data/reference/Tas_Euribor360.csv) are
// negative on every first day of a month from 31-12-2015 (-0,165, taken for
// 1 January) to 30-11-2018 (-0,336), the last day the maturity is published,
// whose quotation the months after it take: 01-02-2016 -0,198, 01-03-2016
// -0,241, 01-07-2016 -0,321.
//
// The other families a table publishes keep the same floor from the start
// date on: the gross BOT yield (data/reference/Tassi_Originali_BOT.csv) is
// -0,003 on 01-01-2016, -0,074 on 01-02-2016 and -0,032 on 01-03-2016.

#include "CasoGuidato.h"

#include "ProspettiLetti.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "casefile/results/word/SessioneWord.h"
#include "common/core/TestoTasso.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"

#include <QFile>

namespace
{

using namespace lettura;

// Step 4: a money credit, a credit of value.
constexpr int CreditoDiValuta = 0, CreditoDiValore = 1;
// Steps 17 and 25: the Euribor family.
constexpr int FamigliaEuribor = 11;
constexpr int FamigliaBotLordo = 4;

class EuriborMinimo : public CasoSuNuovaInstallazione
{
  protected:
    void SetUp() override
    {
        CasoSuNuovaInstallazione::SetUp();
        // The options window of either side: "2 mesi" on the first day of
        // each month, confirmed.
        rispondiOpzioniEuribor([this] {
            return SceltaEuribor{scadenza, QStringLiteral("1° giorno di ogni mese"),
                                 base365 ? QStringLiteral("365 giorni") : QStringLiteral("360 giorni")};
        });
    }
    // The options the user takes: the maturity, on the first day of each
    // month, on 360 days unless `base365`.
    QString scadenza = QStringLiteral("2 mesi");
    bool base365 = false;
    // Step 4 answered with `credito`, the creditor rate Euribor with the
    // floor `minimo` typed at step 21; with `minimoDebitore`, a debtor rate
    // too, Euribor with that floor typed at step 28. Every other step as
    // proposed.
    std::function<void(int)> passi(int credito, const QString &minimo, const QString &minimoDebitore = {})
    {
        return [=, this](int p) {
            if (p == 4)
                u->clic(4, credito);
            if (p == 15)
                u->clic(15, 1); // "Altri tassi"
            if (p == 16)
                u->clic(16, 0); // variable
            if (p == 17)
                u->lista(false)->setCurrentRow(FamigliaEuribor);
            if (p == 21)
                u->scrivi(u->casella(QStringLiteral("txtTassoMin0")), minimo);
            if (minimoDebitore.isEmpty())
                return;
            if (p == 22)
                u->clic(22, 0); // a debtor rate
            if (p == 23)
                u->clic(23, 1);
            if (p == 24)
                u->clic(24, 0);
            if (p == 25)
                u->lista(true)->setCurrentRow(FamigliaEuribor);
            if (p == 28)
                u->scrivi(u->casella(QStringLiteral("txtTassoMin1")), minimoDebitore);
        };
    }
    // The periods of the last computation that last at least a day.
    static QList<RisultatoMovimento> periodi()
    {
        QList<RisultatoMovimento> p;
        for (const RisultatoMovimento &m : MovimentiCalcolati)
            if (m.GiorniPeriodo > 0)
                p << m;
        return p;
    }

};

// 10.000,00 of a credit of value from 01-01-2016 to 30-11-2026, Euribor 2
// months, no points, no floor: every quotation of the case is below zero, so
// every period runs at 0 % and the interest is exactly 0,00 (not -362,84).
// The summary shows the family at 0,000, the rate of the first period, and
// the rows of the statement say the zero rate replaced the quotation.
TEST_F(EuriborMinimo, WithoutAFloorANegativeQuotationRunsAtZero)
{
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01012016"), QStringLiteral("30112026"),
                     passi(CreditoDiValore, QStringLiteral("0")), [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         const QString famiglia = w->guida().g.righe[17].valore;
                         EXPECT_TRUE(famiglia.startsWith(
                             QStringLiteral("Euribor 360/a 2 mesi/1° giorno di ogni mese (0,000)")))
                             << famiglia.toStdString();
                         EXPECT_EQ(w->guida().g.righe[21].valore, QStringLiteral("0,00"));

                         EXPECT_EQ(calcola(), 0.0);
                         ASSERT_TRUE(w->ultimoCalcoloRiuscito())
                             << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         const QList<RisultatoMovimento> p = periodi();
                         ASSERT_GT(p.size(), 100); // a row a month for almost eleven years
                         EXPECT_EQ(p.first().DataInizioPeriodo, QDate(2016, 1, 1));
                         EXPECT_EQ(p.last().DataMovimento, QDate(2026, 11, 30));
                         for (const RisultatoMovimento &m : p) {
                             SCOPED_TRACE(m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")).toStdString());
                             EXPECT_EQ(m.TassoApplicato, 0.0);
                             EXPECT_EQ(m.InteressiPeriodo, 0.0);
                         }
                         // The row of 31-01-2016 starts February, at the
                         // quotation of 01-02-2016.
                         EXPECT_EQ(p.first().DataMovimento, QDate(2016, 1, 31));
                         EXPECT_EQ(p.first().CausaleMovimento,
                                   QStringLiteral("decorre tasso zero (e non -0,1980%)"));
                     }));
}

// 10.000,00 of money from 01-03-2015 to 31-05-2015, Euribor 12 months on a
// 360-day table, on the first day of each month, the rate "Diminuito" by 0,2
// points, no floor (data/reference/Tas_Euribor360.csv: 0,233 on 27-02-2015,
// taken for 1 March, a Sunday; 0,196 on 01-04-2015; 0,171 on 30-04-2015,
// taken for 1 May, a holiday; 0,161 on 01-06-2015, whose row falls on the
// case's last day). March runs at 0,233 - 0,2 = 0,033 %:
// 10.000 x 0,033 % x 31 / 365 = 0,28. April and May would run at -0,004 and
// -0,029: the quotations are above zero, the points pull them below it, and
// they run at zero. Their rows name the points as well as the quotation, and
// the warning names the two months the case runs at zero.
TEST_F(EuriborMinimo, AQuotationAboveZeroThatThePointsPullBelowItIsNamedWithThePoints)
{
    scadenza = QStringLiteral("12 mesi");
    const auto euribor = passi(CreditoDiValuta, QStringLiteral("0"));
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01032015"), QStringLiteral("31052015"),
                     [&](int p) {
                         euribor(p);
                         if (p == 19)
                             u->clic(19, 2); // "Diminuito"
                         if (p == 20)
                             u->scrivi(u->casella(QStringLiteral("txtPunti0")), QStringLiteral("0,2"));
                     },
                     [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         EXPECT_NEAR(calcola(), 0.28, 1e-9);
                         ASSERT_TRUE(w->ultimoCalcoloRiuscito())
                             << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         QStringList righe;
                         for (const RisultatoMovimento &m : periodi())
                             righe << m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') +
                                          QString::number(m.TassoApplicato, 'f', 3) + QLatin1Char(' ') +
                                          m.CausaleMovimento;
                         EXPECT_EQ(
                             righe,
                             (QStringList{
                                 "31-03-2015 0.033 decorre tasso zero (e non 0,1960% diminuito di 0,2000 punti)",
                                 "30-04-2015 0.000 decorre tasso zero (e non 0,1710% diminuito di 0,2000 punti)",
                                 "31-05-2015 0.000 decorre tasso zero (e non 0,1610% diminuito di 0,2000 "
                                 "punti)"}))
                             << righe.join(QStringLiteral("|")).toStdString();
                         const QString avviso = QStringLiteral(
                             "Tasso Euribor a 12 mesi (360 giorni) diminuito di 0,2 punti inferiore a zero per "
                             "aprile-maggio 2015: in quei mesi si applica il tasso zero (0,000%).");
                         const QStringList &avvisi = w->contestoCalcolo().avvisi;
                         EXPECT_EQ(avvisi.count(avviso), 1) << avvisi.join(QStringLiteral("|")).toStdString();
                     }));
}

// 10.000,00 of money from 01-01-2016 to 31-12-2016, Euribor 2 months on both
// sides, the creditor floor 1,00; 12.000,00 paid to the capital on
// 30-06-2016 turns the balance to -2.000,00. Each period's interest, the
// first day counted, kept to the cent:
//   creditor at 1 % on 10.000,00: 31-01 31 days 8,49; 29-02 29 days 7,95;
//     31-03 8,49; 30-04 30 days 8,22; 31-05 8,49; 30-06 8,22   = 49,86
//   debtor at 1 % on -2.000,00: 31-07 31 days -1,70; 31-08 -1,70;
//     30-09 30 days -1,64; 31-10 -1,70; 30-11 -1,64; 31-12 -1,70 = -10,08
// Without a debtor floor the debtor periods run at 0 %.
struct CasoDebitore {
    const char *nome;
    const char *minimo;   // typed at step 28
    double tassoDebitore; // of every period after the payment
    double interessi;
};
void PrintTo(const CasoDebitore &c, std::ostream *os)
{
    *os << c.nome;
}

class EuriborMinimoDebitore : public EuriborMinimo, public ::testing::WithParamInterface<CasoDebitore>
{
};

INSTANTIATE_TEST_SUITE_P(EuriborMinimo, EuriborMinimoDebitore,
                         ::testing::Values(CasoDebitore{"NoDebtorFloor", "0", 0.0, 49.86},
                                           CasoDebitore{"DebtorFloorOfOne", "1,00", 1.0, 49.86 - 10.08}),
                         [](const ::testing::TestParamInfo<CasoDebitore> &i) { return std::string(i.param.nome); });

TEST_P(EuriborMinimoDebitore, EachSideRunsAtItsFloorBelowIt)
{
    const CasoDebitore &c = GetParam();
    const QString minimo = QString::fromLatin1(c.minimo);
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012016"), QStringLiteral("31122016"),
        passi(CreditoDiValuta, QStringLiteral("1,00"), minimo), [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            const QString famiglia = w->guida().g.righe[17].valore;
            EXPECT_TRUE(famiglia.startsWith(QStringLiteral("Euribor 360/a 2 mesi/1° giorno di ogni mese (1,000)")))
                << famiglia.toStdString();
            const QString famigliaDebitore = w->guida().g.righe[25].valore;
            EXPECT_TRUE(famigliaDebitore.startsWith(QStringLiteral("Euribor 360/a 2 mesi/1° giorno di ogni mese (") +
                                                    TestoTassoPratica(c.tassoDebitore) + QStringLiteral(")")))
                << famigliaDebitore.toStdString();

            // The options window has closed: the case window is the active one again.
            w->activateWindow();
            QApplication::setActiveWindow(w);
            QCoreApplication::processEvents();
            pagamento(2, QStringLiteral("30062016"), QStringLiteral("12000"), true);
            EXPECT_NEAR(calcola(), c.interessi, 1e-9);
            ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();

            const QList<RisultatoMovimento> p = periodi();
            ASSERT_EQ(p.size(), 12);
            const double creditore[] = {8.49, 7.95, 8.49, 8.22, 8.49, 8.22};
            const double debitore[] = {-1.70, -1.70, -1.64, -1.70, -1.64, -1.70};
            for (int i = 0; i < p.size(); ++i) {
                SCOPED_TRACE(p[i].DataMovimento.toString(QStringLiteral("dd-MM-yyyy")).toStdString());
                const bool deb = i >= 6;
                EXPECT_EQ(p[i].CapitaleResiduo, deb ? -2000.0 : 10000.0);
                EXPECT_EQ(p[i].TassoApplicato, deb ? c.tassoDebitore : 1.0);
                EXPECT_NEAR(p[i].InteressiPeriodo, deb ? debitore[i - 6] * c.tassoDebitore : creditore[i], 1e-9);
            }
            // The row of 30-06-2016 starts July on the debtor side, at the
            // quotation of 01-07-2016.
            QStringList righe;
            auto rs = dbLavoro()->OpenRecordset(
                QStringLiteral("SELECT Causale FROM Scal WHERE Data = ? And TassoDebitore = True;"),
                dao::RecordsetType::Snapshot, {dao::Variant(QDate(2016, 6, 30))});
            for (; !rs->eof(); rs->MoveNext())
                righe << rs->Fields(0).toString();
            EXPECT_EQ(righe, QStringList{QStringLiteral("decorre tasso debitore %1 (e non -0,3210%)")
                                             .arg(c.tassoDebitore > 0 ? QStringLiteral("minimo")
                                                                      : QStringLiteral("zero"))});
        }));
}

// 1.000.000,00 of a credit of value from 15-01-2016 to 31-03-2016 on the
// gross BOT yield, no points (the family has no floor step): the yield at
// the start is -0,003, which would make the first period's interest
// 1.000.000,00 x -0,003 % x 17 / 365 = -1,40. It runs at 0, as the rows of
// February and March do, and the summary shows the 0 the first period
// applies: the interest is exactly 0,00.
TEST_F(EuriborMinimo, ABotYieldBelowZeroAtTheStartRunsAtZero)
{
    ASSERT_TRUE(apri(QStringLiteral("1000000"), QStringLiteral("15012016"), QStringLiteral("31032016"),
                     [this](int p) {
                         if (p == 4)
                             u->clic(4, CreditoDiValore);
                         if (p == 15)
                             u->clic(15, 1); // "Altri tassi"
                         if (p == 16)
                             u->clic(16, 0); // variable
                         if (p == 17)
                             u->lista(false)->setCurrentRow(FamigliaBotLordo);
                     },
                     [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         const QString famiglia = w->guida().g.righe[17].valore;
                         EXPECT_TRUE(famiglia.startsWith(QStringLiteral("Rendimento BOT (al lordo) (0,000)")))
                             << famiglia.toStdString();

                         EXPECT_EQ(calcola(), 0.0);
                         ASSERT_TRUE(w->ultimoCalcoloRiuscito())
                             << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         const QList<RisultatoMovimento> p = periodi();
                         ASSERT_FALSE(p.isEmpty());
                         EXPECT_EQ(p.first().DataInizioPeriodo, QDate(2016, 1, 15));
                         for (const RisultatoMovimento &m : p) {
                             SCOPED_TRACE(m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")).toStdString());
                             EXPECT_EQ(m.TassoApplicato, 0.0);
                             EXPECT_EQ(m.InteressiPeriodo, 0.0);
                         }
                     }));
}

// 100.000,00 of money from 01-01-2016 to 31-12-2019, Euribor 3 months on 365
// days, the first day of each month, no points: every quotation of the four
// years is below zero (data/reference/Tas_Euribor365.csv: -0,133 on
// 31-12-2015, taken for 1 January, a holiday; -0,164 on 01-02-2016; -0,406
// on 02-12-2019). Without a floor each period runs at 0; with a floor of
// 1,00 at 1 %, each month's interest to the cent, the first day counted:
// 100.000 x 1 % x 31 / 365 = 84,93, x 30 / 365 = 82,19, x 29 / 365 = 79,45,
// x 28 / 365 = 76,71; 28 months of 31 days, 16 of 30, one February of 29 and
// three of 28: 2.378,04 + 1.315,04 + 79,45 + 230,13 = 4.002,66.
// Item 18 names the quotation that the rate replaced and what ran instead;
// the rows say "tasso zero" where the case has no floor; one line among the
// warnings says that the quotations below zero ran at 0, or at the floor. The
// same on paper, by the preview and by the word processor, with every rate
// said as the reports' rate column says it.
struct CasoSottoZero {
    const char *nome;
    const char *minimo;      // typed at step 21
    const char *voce18;      // item 18 of the summary
    const char *riga;        // the row that starts February
    const char *avviso;      // the warning's line
    double interessi;
    const char *voce18Stampata; // item 18 as the reports' heading prints it
    const char *avvisoStampato; // the warning as the reports print it
};
void PrintTo(const CasoSottoZero &c, std::ostream *os)
{
    *os << c.nome;
}

class EuriborSottoZero : public EuriborMinimo, public ::testing::WithParamInterface<CasoSottoZero>
{
  protected:
    SessioneWord sessione;
};

INSTANTIATE_TEST_SUITE_P(
    EuriborMinimo, EuriborSottoZero,
    ::testing::Values(
        CasoSottoZero{
            "NoFloor", "0",
            "Euribor 365/a 3 mesi/1° giorno di ogni mese (0,000) (quotazione del 31-12-2015: -0,133%, "
            "sostituita dal tasso zero)",
            "decorre tasso zero (e non -0,1640%)",
            "Tasso Euribor a 3 mesi (365 giorni) inferiore a zero per gennaio 2016-dicembre 2019: in quei "
            "mesi si applica il tasso zero (0,000%) in luogo della quotazione.",
            0.0,
            "Euribor 365/a 3 mesi/1° giorno di ogni mese (0,0000) (quotazione del 31-12-2015: -0,1330%, "
            "sostituita dal tasso zero)",
            "Tasso Euribor a 3 mesi (365 giorni) inferiore a zero per gennaio 2016-dicembre 2019: in quei "
            "mesi si applica il tasso zero (0,0000%) in luogo della quotazione."},
        CasoSottoZero{
            "FloorOfOne", "1,00",
            "Euribor 365/a 3 mesi/1° giorno di ogni mese (1,000) (quotazione del 31-12-2015: -0,133%, "
            "sostituita dal tasso minimo)",
            "decorre tasso minimo (e non -0,1640%)",
            "Tasso Euribor a 3 mesi (365 giorni) inferiore a zero per gennaio 2016-dicembre 2019: in quei "
            "mesi si applica il tasso minimo (1,000%) in luogo della quotazione.",
            4002.66,
            "Euribor 365/a 3 mesi/1° giorno di ogni mese (1,0000) (quotazione del 31-12-2015: -0,1330%, "
            "sostituita dal tasso minimo)",
            "Tasso Euribor a 3 mesi (365 giorni) inferiore a zero per gennaio 2016-dicembre 2019: in quei "
            "mesi si applica il tasso minimo (1,0000%) in luogo della quotazione."}),
    [](const ::testing::TestParamInfo<CasoSottoZero> &i) { return std::string(i.param.nome); });

TEST_P(EuriborSottoZero, TheQuotationBelowZeroIsNamedOnScreenAndOnPaper)
{
    const CasoSottoZero &c = GetParam();
    scadenza = QStringLiteral("3 mesi");
    base365 = true;
    const QString voce18 = QString::fromUtf8(c.voce18);
    const QString avviso = QString::fromUtf8(c.avviso);
    ASSERT_TRUE(apri(
        QStringLiteral("100000"), QStringLiteral("01012016"), QStringLiteral("31122019"),
        passi(CreditoDiValuta, QString::fromLatin1(c.minimo)), [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_EQ(w->guida().g.righe[17].valore, voce18);

            EXPECT_NEAR(calcola(), c.interessi, 1e-6);
            ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            const QList<RisultatoMovimento> p = periodi();
            ASSERT_EQ(p.size(), 48);
            EXPECT_EQ(p.first().DataMovimento, QDate(2016, 1, 31));
            EXPECT_EQ(p.first().CausaleMovimento, QString::fromUtf8(c.riga));
            const QStringList &avvisi = w->contestoCalcolo().avvisi;
            EXPECT_EQ(avvisi.count(avviso), 1) << avvisi.join(QStringLiteral("|")).toStdString();

            const QList<ProspettiLetti> tutti = LeggiProspetti(*w, dir, sessione.ambiente);
            ASSERT_EQ(tutti.size(), 2);
            for (int via = 0; via < tutti.size(); ++via) {
                SCOPED_TRACE(via == 0 ? "preview" : "word processor");
                for (const Letto *l : {&tutti[via].analitico, &tutti[via].sintetico, &tutti[via].riepilogo}) {
                    const QString t = testoDi(*l);
                    EXPECT_TRUE(t.contains(QString::fromUtf8(c.voce18Stampata))) << t.toStdString();
                    EXPECT_TRUE(t.contains(QString::fromUtf8(c.avvisoStampato))) << t.toStdString();
                }
            }
        }));
}

} // namespace
