// The legal rules of the rates as a user meets them in the case window: the
// commercial late-payment rate by the law of the start date, with the rate
// applied shown wherever a rate is shown; the rate of the day after a change
// for every row of the day of the change.

#include "CasoGuidato.h"

namespace
{

class TassiLegge : public CasoGuidato
{
};

} // namespace

// 5.000,00 from 10-05-2015 to 15-11-2017, a payment of 1.000,00 to capital on
// 01-03-2016. The reference rate (Tas_Mora) is 0,05 % up to 30-06-2016 and
// 0 % after; each half-year row stands the day before its date. Periods,
// 365-day year, the first day counted, each period's interest to the cent:
//   10-05-2015..30-06-2015  52 d  5.000 x (p + 0,05) %
//   30-06-2015..31-12-2015 184 d  5.000 x (p + 0,05) %
//   31-12-2015..01-03-2016  61 d  5.000 x (p + 0,05) %, then 1.000 to capital
//   01-03-2016..30-06-2016 121 d  4.000 x (p + 0,05) %
//   30-06-2016..31-12-2016 184 d  4.000 x p %
//   31-12-2016..30-06-2017 181 d  4.000 x p %
//   30-06-2017..15-11-2017 138 d  4.000 x p %
// p = 8: 57,34 + 202,90 + 67,27 + 106,75 + 161,32 + 158,68 + 120,99 = 875,25
// p = 7: 50,22 + 177,70 + 58,91 +  93,48 + 141,15 + 138,85 + 105,86 = 766,17
constexpr double InteressiOttoPunti = 875.25;
constexpr double InteressiSettePunti = 766.17;

TEST_F(TassiLegge, ALatePaymentFrom2013IsProposedAtEightPointsAndShowsTheRateItApplies)
{
    ASSERT_TRUE(apri(
        QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"),
        [this](int p) {
            if (p == 15) {
                u->clic(15, 2);
                // The rate of the start date is the rate applied, with both parts.
                EXPECT_EQ(
                    etichetta(QStringLiteral("Tasso annuale di interesse al ")),
                    QStringLiteral("Tasso annuale di interesse al 10-05-2015: 0,050% + 8 punti = 8,050%"));
            }
            if (p == 17) {
                EXPECT_EQ(u->lista(false)->currentRow(), 2); // "[aumentato di 8 punti]"
                EXPECT_EQ(
                    etichetta(QStringLiteral("Tasso di mora")),
                    QStringLiteral(
                        "Tasso di mora ex art. 1 D.Lgs. 192/12 al 10-05-2015: 0,050% + 8 punti = 8,050%"));
            }
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
            EXPECT_TRUE(domande.isEmpty()) << domande.join(QStringLiteral("|")).toStdString();
            EXPECT_EQ(w->guida().g.righe[17].valore,
                      QStringLiteral("Tasso mora crediti commerc. (BCE +8 punti) (8,050)"));
            pagamento(2, QStringLiteral("01032016"), QStringLiteral("1000"), true);
            EXPECT_EQ(w->griglia()->text(2, 6), QStringLiteral("8,050"));
            EXPECT_NEAR(calcola(), InteressiOttoPunti, 1e-9);
            EXPECT_TRUE(domande.isEmpty()) << domande.join(QStringLiteral("|")).toStdString();
        }));
}

TEST_F(TassiLegge, SevenPointsAfter2012AreAskedAboutOnAvantiAndAgainWhenTheCaseIsComputed)
{
    ASSERT_TRUE(apri(
        QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 2);
            if (p == 17) {
                u->lista(false)->setCurrentRow(0); // "[aumentato di 7 punti]"
                EXPECT_EQ(
                    etichetta(QStringLiteral("Tasso di mora")),
                    QStringLiteral(
                        "Tasso di mora ex art. 5 D.Lgs. 231/02 al 10-05-2015: 0,050% + 7 punti = 7,050%"));
                // "Riproponi la selezione" keeps the step.
                scelta = 1;
                u->avanti();
                EXPECT_EQ(u->passo(), 17);
                scelta = 0;
            }
        },
        [&] {
            ASSERT_EQ(u->passo(), 35);
            const QString domanda =
                QStringLiteral("L'utente ha inserito una data di decorrenza successiva al 31-12-2012,\r"
                               "ma ha scelto il tasso di mora di +7 punti percentuali che è\r");
            ASSERT_EQ(domande.size(), 2);
            EXPECT_TRUE(domande[0].startsWith(domanda)) << domande[0].toStdString();
            EXPECT_EQ(domande[1], domande[0]);
            EXPECT_EQ(w->guida().g.righe[17].valore,
                      QStringLiteral("Tasso mora crediti commerc. (BCE +7 punti) (7,050)"));

            // The end of the entry asks again; confirmed, the case runs at +7.
            domande.clear();
            pagamento(2, QStringLiteral("01032016"), QStringLiteral("1000"), true);
            EXPECT_NEAR(calcola(), InteressiSettePunti, 1e-9);
            ASSERT_EQ(domande.size(), 1);
            EXPECT_TRUE(domande[0].startsWith(domanda));
        }));
}

// The line under the late-payment list names the rule of the row chosen, as
// the row itself does.
TEST_F(TassiLegge, TheLineUnderTheLatePaymentListNamesTheRuleOfTheRowChosen)
{
    ASSERT_TRUE(apri(
        QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 2);
            if (p != 17)
                return;
            const QString attesi[] = {
                QStringLiteral("Tasso di mora ex art. 5 D.Lgs. 231/02 al 10-05-2015: 0,050% + 7 punti = 7,050%"),
                QStringLiteral("Tasso di mora ex art. 4 D.Lgs. 231/02 al 10-05-2015: 0,050% + 9 punti = 9,050%"),
                QStringLiteral("Tasso di mora ex art. 1 D.Lgs. 192/12 al 10-05-2015: 0,050% + 8 punti = 8,050%")};
            for (int riga : {1, 0, 2}) {
                u->lista(false)->setCurrentRow(riga);
                EXPECT_TRUE(u->lista(false)->item(riga)->text().contains(
                    attesi[riga].mid(QStringLiteral("Tasso di mora ex ").size(), 6)))
                    << u->lista(false)->item(riga)->text().toStdString();
                EXPECT_EQ(etichetta(QStringLiteral("Tasso di mora")), attesi[riga]);
            }
        },
        [&] { ASSERT_EQ(u->passo(), 35); }));
}

// A labour credit at the commercial late-payment rate is asked about, as the
// law of the start date is: "Riproponi la selezione" keeps the list, "Conferma
// e Prosegui" goes on. A commercial credit is not asked.
TEST_F(TassiLegge, TheCommercialRateChosenForALabourCreditIsAskedAbout)
{
    const QString domanda =
        QStringLiteral("L'utente ha scelto il tasso di mora commerciale per un credito di lavoro:\r"
                       "il tasso del D.Lgs. 231/2002 riguarda le transazioni commerciali; per i crediti di lavoro "
                       "(art. 429 c.p.c.) si applicano rivalutazione e interessi legali.\r"
                       "Controllare la correttezza giuridica della scelta compiuta.");
    struct Caso {
        int tipoCredito; // step 5
        bool chiesto;
    };
    for (const Caso c : {Caso{7, true}, Caso{0, false}}) {
        domande.clear();
        ASSERT_TRUE(apri(
            QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"),
            [&](int p) {
                if (p == 4)
                    u->clic(4, c.tipoCredito);
                if (p == 15)
                    u->clic(15, 2);
                if (p == 17 && c.chiesto) {
                    scelta = 1; // "Riproponi la selezione"
                    u->avanti();
                    EXPECT_EQ(u->passo(), 17) << c.tipoCredito;
                    scelta = 0;
                }
            },
            [&] {
                EXPECT_EQ(u->passo(), 35) << c.tipoCredito;
                EXPECT_EQ(domande.contains(domanda), c.chiesto)
                    << c.tipoCredito << domande.join(QStringLiteral("|")).toStdString();
                if (c.chiesto)
                    EXPECT_EQ(domande.count(domanda), 2) << c.tipoCredito;
            }));
    }
}

TEST_F(TassiLegge, EightPointsBefore2013AreAskedAboutWhenTheStartDateMovesBack)
{
    // A start in 2012: +7 is proposed and asks nothing.
    ASSERT_TRUE(apri(
        QStringLiteral("5000"), QStringLiteral("10052012"), QStringLiteral("15112017"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 2);
            if (p == 17) {
                EXPECT_EQ(u->lista(false)->currentRow(), 0);
            }
        },
        [&] {
            ASSERT_EQ(u->passo(), 35);
            EXPECT_TRUE(domande.isEmpty());
        }));

    // A start in 2015 at +8, then the start date moved back to 2012: the end
    // of the entry asks, and "Riproponi la selezione" goes back to the list.
    ASSERT_TRUE(apri(
        QStringLiteral("5000"), QStringLiteral("10052015"), QStringLiteral("15112017"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 2);
        },
        [&] {
            ASSERT_EQ(u->passo(), 35);
            EXPECT_TRUE(domande.isEmpty());
            u->riga(2);
            ASSERT_EQ(u->passo(), 2);
            u->scrivi(w->txtDataInizio, QStringLiteral("10052012"));
            scelta = 1;
            w->cmdTab[2]->click();
            ASSERT_EQ(domande.size(), 1);
            EXPECT_TRUE(domande[0].startsWith(
                QStringLiteral("L'utente ha inserito una data di decorrenza anteriore al 1-1-2013,\r"
                               "ma ha scelto il tasso di mora di +8 punti percentuali che è\r")))
                << domande[0].toStdString();
            EXPECT_EQ(w->schedaCorrente(), 0);
            EXPECT_EQ(u->passo(), 17);
        }));
}
// 10.000,00 from 31-12-2026 to 31-01-2027, the first day not counted. The
// reference rate of the first half of 2027 is the one in force on 01-01-2027,
// which the table does not hold yet: the case runs on the latest one, 2,40 %
// from 01-07-2026, + 8 points = 10,40 %: 10.000,00 x 10,40 % x 31 / 365 =
// 88,33, and the warnings say that the rate was carried. A case from
// 01-07-2026 to 31-12-2026 is all in a published half-year and says nothing:
// 10.000,00 x 10,40 % x 183 / 365 = 521,42.
TEST_F(TassiLegge, ALatePaymentIntoAHalfYearNotYetPublishedSaysWhichRateItUsed)
{
    const QString avviso = QStringLiteral("Il tasso di mora del 1° semestre 2027 non è ancora pubblicato: è stato "
                                          "usato quello del semestre precedente (10,400%)");
    const auto caso = [&](const QString &inizio, const QString &fine, double interessi, bool avvisa) {
        dialoghi.testi.clear();
        ASSERT_TRUE(apri(
            QStringLiteral("10000"), inizio, fine,
            [this](int p) {
                if (p == 5)
                    u->clic(5, 1);
                if (p == 15)
                    u->clic(15, 2);
            },
            [&] {
                ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
                EXPECT_NEAR(calcola(), interessi, 1e-9);
                const QString testi = dialoghi.testi.join(QStringLiteral("|"));
                EXPECT_EQ(testi.contains(avviso), avvisa) << testi.toStdString();
            }));
    };
    caso(QStringLiteral("31122026"), QStringLiteral("31012027"), 88.33, true);
    caso(QStringLiteral("01072026"), QStringLiteral("31122026"), 521.42, false);
}

// 10.000,00 from 01-03-2023 to 31-12-2023 at the legal rate (5 %), a new sum
// of 5.000,00 on 01-07-2023. Step 6 decides for both sums whether their due
// date earns:
//   productive:     01-03..01-07 123 d on 10.000,00 = 168,49
//                   01-07..31-12 183 d on 15.000,00 = 376,027397, and the new
//                   sum's own 01-07: 5.000,00 x 5 % / 365 = 0,684932: 376,71
//                   in all 545,20
//   not productive: 122 d on 10.000,00 = 167,12; 183 d on 15.000,00 = 376,03;
//                   in all 543,15
TEST_F(TassiLegge, TheFirstDayAnswerHoldsForEveryNewSumAsForTheFirst)
{
    struct Caso {
        int risposta; // step 6: 0 productive, 1 not
        double interessi;
    };
    for (const Caso c : {Caso{0, 545.20}, Caso{1, 543.15}}) {
        ASSERT_TRUE(apri(
            QStringLiteral("10000"), QStringLiteral("01032023"), QStringLiteral("31122023"),
            [&](int p) {
                if (p == 5)
                    u->clic(5, c.risposta);
            },
            [&] {
                ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
                w->cmdTab[1]->click();
                u->movimento(2, {QStringLiteral("01-07-2023"), QStringLiteral("Nuovo capitale"),
                                 QStringLiteral("Euro"), QStringLiteral("5.000,00"), QString(),
                                 QStringLiteral("5,000"), QStringLiteral("0,000"), QStringLiteral("Fattura")});
                EXPECT_NEAR(calcola(), c.interessi, 1e-9) << c.risposta;
            }));
    }
}

// 10.000,00 from 15-03-1996 to 31-12-1999, a credit of value revalued year by
// year with legal interest on the revalued capital. On 31-12-1996 the
// legal-rate change (5 % from 01-01-1997) and the year-end revaluation row
// meet: 1997 bears 5 %, not the 10 % of 1996. Cost-of-living indexes of the
// supplied table, each period's percentage to four decimals:
//   1996: 104,9 / 103,0 -> 1,8447 %  on 10.000,00          = 184,47
//         interest 10 % on 10.184,47 x 292 d / 365         = 814,76
//   1997: 106,5 / 104,9 -> 1,5253 %  on 10.184,47          = 155,34
//         interest  5 % on 10.339,81 x 365 / 365           = 516,99
//   1998: 108,1 / 106,5 -> 1,5023 %  on 10.339,81          = 155,33
//         interest  5 % on 10.495,14                       = 524,76
//   1999: 110,4 / 108,1 -> 2,1277 %  on 10.495,14          = 223,31
//         interest 2,5 % on 10.718,45                      = 267,96
TEST_F(TassiLegge, LegalInterestOf1997IsAtFivePercentInAValueCreditRevaluedYearByYear)
{
    CaricaDatiTabella(*db, QStringLiteral("IndiciCostoVita"));
    CaricaDatiTabella(*db, QStringLiteral("CoefficientiDiCorrezione"));
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("15031996"), QStringLiteral("31121999"),
        [this](int p) {
            if (p == 4)
                u->clic(4, 1); // "Credito di valore": revaluation via via, legal rate
        },
        [&] {
            ASSERT_EQ(u->passo(), 35);
            ASSERT_EQ(w->guida().g.righe[12].valore, QStringLiteral("Via-via"));
            calcola();
            struct Atteso {
                const char *dal, *al;
                double tasso, interessi;
            };
            const Atteso attesi[] = {{"15-03-1996", "31-12-1996", 10, 814.76},
                                     {"31-12-1996", "31-12-1997", 5, 516.99},
                                     {"31-12-1997", "31-12-1998", 5, 524.76},
                                     {"31-12-1998", "31-12-1999", 2.5, 267.96}};
            QList<Atteso> trovati;
            for (const RisultatoMovimento &m : MovimentiCalcolati) {
                if (m.GiorniPeriodo == 0)
                    continue; // the rows of one day
                for (const Atteso &a : attesi)
                    if (m.DataInizioPeriodo ==
                            QDate::fromString(QString::fromLatin1(a.dal), QStringLiteral("dd-MM-yyyy")) &&
                        m.DataMovimento ==
                            QDate::fromString(QString::fromLatin1(a.al), QStringLiteral("dd-MM-yyyy"))) {
                        EXPECT_DOUBLE_EQ(m.TassoApplicato, a.tasso) << a.dal;
                        EXPECT_NEAR(m.InteressiPeriodo, a.interessi, 1e-9) << a.dal;
                        trovati << a;
                    }
            }
            EXPECT_EQ(trovati.size(), 4);
            EXPECT_NEAR(w->dblTotInt, 814.76 + 516.99 + 524.76 + 267.96, 1e-9);
        }));
}

// --- Tax refunds (art. 44 D.P.R. 602/1973) -------------------------------------------

namespace
{

// Steps 15 to 17: "Altri tassi", variable, the tax-refund family.
std::function<void(int)> passiRimborsi(std::unique_ptr<Utente> &u)
{
    return [&u](int p) {
        if (p == 15)
            u->clic(15, 1);
        if (p == 16)
            u->clic(16, 0);
        if (p == 17)
            u->lista(false)->setCurrentRow(13);
    };
}

} // namespace

// 10.000,00 paid on 15-03-2004, refunded by 31-12-2005. The supplied rate is
// 1,375 % a half-year from 01-07-2003. The half-year of the payment and the
// first whole one (second half of 2004) earn nothing; every later whole
// half-year earns 1,375 % of what stayed due all through it:
//   first half of 2005:  10.000,00 x 1,375 % = 137,50
//   a payment of 137,50 on 30-06-2005, the last day of that half-year, pays
//   that interest (the user turns the proposed "al Capitale" into "ad
//   Interessi") and earns no second half-year of its own;
//   2.000,00 refunded to capital on 15-09-2005, as proposed: the second half of 2005 earns
//   on the 8.000,00 due all through it: 8.000,00 x 1,375 % = 110,00.
// Total 247,50.
TEST_F(TassiLegge, TaxRefundsEarnTheHalfYearlyRateForWholeHalfYearsOnly)
{
    CaricaDatiTabella(*db, QStringLiteral("Tas_Rimborsi"));
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("15032004"), QStringLiteral("31122005"), passiRimborsi(u), [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            // Item 16 says the rate is half-yearly fixed by law; item 18 says it too.
            EXPECT_EQ(w->guida().g.righe[15].valore,
                      QStringLiteral("Semestrale fissato per legge (art. 44 D.P.R. 602/1973)"));
            ASSERT_EQ(w->guida().g.righe[17].valore,
                      QStringLiteral("Rimborsi degli Uffici ai contribuenti (1,375% semestrale)"));
            EXPECT_EQ(
                w->guida().c.lblFamiglia[0],
                QStringLiteral(
                    "Tasso per i rimborsi degli Uffici ai contribuenti al 15-03-2004: 1,375% semestrale"));
            w->cmdTab[1]->click();
            clicCella(2, col::Data);
            scrivi(QStringLiteral("30062005"));
            tasto(Qt::Key_Tab);
            clicCella(2, col::Importo);
            scrivi(QStringLiteral("137,50"));
            tasto(Qt::Key_Tab);
            clicCella(2, col::Imputazione);
            {
                auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
                ASSERT_TRUE(combo);
                EXPECT_EQ(combo->currentText(), QStringLiteral("al Capitale")); // as proposed
                QTest::keyClick(combo, Qt::Key_Up);                          // "ad Interessi"
                QTest::keyClick(combo, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            clicCella(2, col::Causale);
            scrivi(QStringLiteral("Acconto"));
            tasto(Qt::Key_Return);
            clicCella(2, col::Causale);
            // The Down arrow after the complete row opens row 3 on its date cell.
            tasto(Qt::Key_Down);
            ASSERT_EQ(w->griglia()->activeRow(), 3);
            scrivi(QStringLiteral("15092005"));
            tasto(Qt::Key_Tab, 3); // type, currency, amount
            scrivi(QStringLiteral("2000"));
            tasto(Qt::Key_Tab);
            clicCella(3, col::Imputazione);
            auto *imputazione = qobject_cast<QComboBox *>(QApplication::focusWidget());
            ASSERT_TRUE(imputazione);
            EXPECT_EQ(imputazione->currentText(), QStringLiteral("al Capitale")); // as proposed
            QTest::keyClick(imputazione, Qt::Key_Return);
            clicCella(3, col::Causale);
            scrivi(QStringLiteral("Rimborso parziale"));
            tasto(Qt::Key_Return);
            EXPECT_NEAR(calcola(), 247.50, 1e-9);
            QStringList periodi;
            for (const RisultatoMovimento &m : MovimentiCalcolati)
                if (m.InteressiPeriodo != 0)
                    periodi << m.DataInizioPeriodo.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') +
                                   m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') +
                                   QString::number(m.InteressiPeriodo, 'f', 2);
            EXPECT_EQ(periodi, (QStringList{"31-12-2004 30-06-2005 137.50", "15-09-2005 31-12-2005 110.00"}));
        }));
}

// Where the case begins and ends decides which half-years are whole, and the
// rate of each is the one in force when it begins (1,375 % from 01-07-2003,
// 1,00 % from 01-01-2010):
//   15-03-2004 .. 29-06-2005: the first half of 2005 is one day short: 0,00
//   15-03-2004 .. 30-06-2005: it is whole: 10.000,00 x 1,375 % = 137,50
//   15-09-2003 .. 31-12-2004: the first whole half-year is the first half of
//   2004 (excluded), the second half earns 10.000,00 x 1,375 % = 137,50
//   15-09-2008 .. 30-06-2010: first half of 2009 excluded; second half of
//   2009 10.000,00 x 1,375 % = 137,50; first half of 2010 10.000,00 x 1 % =
//   100,00; total 237,50
//   01-01-2004 .. 31-12-2005: the half-year that begins on the payment day is
//   whole, and it is the one left out; the second half of 2004 and both of
//   2005 earn 3 x 137,50 = 412,50
//   01-07-2004 .. 31-12-2005: the second half of 2004 is whole and left out;
//   both halves of 2005 earn 2 x 137,50 = 275,00
//   15-03-2004 .. 31-12-2005 with 5.000,00 more paid on 15-09-2004 (a new
//   sum): each payment counts its half-years from its own date.
//     10.000,00 of 15-03-2004: second half of 2004 left out, both halves of
//       2005 earn 2 x 10.000,00 x 1,375 % = 275,00
//     5.000,00 of 15-09-2004: its own half-year is not whole, the first half
//       of 2005 is its first whole one, left out; the second half of 2005
//       earns 5.000,00 x 1,375 % = 68,75
//     in all 343,75: first half of 2005 137,50 (on 10.000,00), second half
//     206,25 (on 15.000,00); the rows of the first half of 2005 say why the
//     5.000,00 earn nothing in it (412,50 if they earned from the first
//     payment's half-years)
struct CasoSemestri {
    const char *inizio, *fine;
    double interessi;
    const char *nuovaSomma = nullptr, *importo = nullptr; // a later payment of tax
};
void PrintTo(const CasoSemestri &c, std::ostream *os)
{
    *os << c.inizio << ".." << c.fine << (c.nuovaSomma ? " and " : "") << (c.nuovaSomma ? c.nuovaSomma : "");
}
class SemestriInteri : public TassiLegge, public ::testing::WithParamInterface<CasoSemestri>
{
};
INSTANTIATE_TEST_SUITE_P(TassiLegge, SemestriInteri,
                         ::testing::Values(CasoSemestri{"15032004", "29062005", 0.0},
                                           CasoSemestri{"15032004", "30062005", 137.50},
                                           CasoSemestri{"15092003", "31122004", 137.50},
                                           CasoSemestri{"15092008", "30062010", 237.50},
                                           CasoSemestri{"01012004", "31122005", 412.50},
                                           CasoSemestri{"01072004", "31122005", 275.00},
                                           CasoSemestri{"15032004", "31122005", 343.75, "15092004", "5000"}));

TEST_P(SemestriInteri, TaxRefundsCountTheHalfYearsThatAreWholeBetweenTheDates)
{
    const CasoSemestri &c = GetParam();
    CaricaDatiTabella(*db, QStringLiteral("Tas_Rimborsi"));
    ASSERT_TRUE(apri(QStringLiteral("10000"), QString::fromLatin1(c.inizio), QString::fromLatin1(c.fine),
                     passiRimborsi(u), [&] {
                         ASSERT_EQ(u->passo(), 35);
                         if (c.nuovaSomma)
                             nuovaSomma(2, QString::fromLatin1(c.nuovaSomma), QString::fromLatin1(c.importo));
                         EXPECT_NEAR(calcola(), c.interessi, 1e-9);
                         if (!c.nuovaSomma)
                             return;
                         QStringList periodi, note;
                         for (const RisultatoMovimento &m : MovimentiCalcolati) {
                             if (m.InteressiPeriodo != 0)
                                 periodi << m.DataInizioPeriodo.toString(QStringLiteral("dd-MM-yyyy")) +
                                                QLatin1Char(' ') +
                                                m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")) +
                                                QLatin1Char(' ') + QString::number(m.InteressiPeriodo, 'f', 2);
                             if (m.NotaMovimento.startsWith(QStringLiteral("La somma di")))
                                 note << m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")) +
                                             QStringLiteral(": ") + m.NotaMovimento;
                         }
                         EXPECT_EQ(periodi,
                                   (QStringList{"31-12-2004 30-06-2005 137.50", "30-06-2005 31-12-2005 206.25"}));
                         EXPECT_EQ(note, QStringList{QStringLiteral(
                                             "30-06-2005: La somma di €. 5.000,00 versata il 15-09-2004 non matura "
                                             "interessi in questo semestre: è il primo dei semestri interi tra la "
                                             "data del suo versamento e quella del rimborso, escluso (art. 44 "
                                             "D.P.R. 602/1973)")});
                     }));
}

// --- Euribor: the maturities published, and the months after the latest fixing ---------

// A case from 01-06-2026 to 31-12-2026 chooses the Euribor family at step 17:
// the options window opens as the program opens it. The supplied fixings of
// the month before the start (04-05-2026) have 1 week, 1, 3, 6 and 12 months:
// "2 mesi" is listed, disabled, no longer published from 03-12-2018, and
// "4 mesi" from 01-11-2013. The user takes "1 mese" on the first day of
// each month. A payment of 1.000,00 to capital on 01-09-2026.
// The latest fixing (04-05-2026, 1 month 1,939 %) holds for every month after
// it, the start and the payment alike (the 1,902 % of 01-04-2026 no longer
// comes back after the first movement):
//   01-06..01-09-2026, 92 days + the first day: 10.000 x 1,939 % x 93 / 365 = 49,4047 -> 49,40
//   01-09..31-12-2026, 121 days: 9.000 x 1,939 % x 121 / 365 = 57,8509 -> 57,85
// Total 107,25; the warning names the fixing used, and so do the rate shown
// at step 17 and the summary beside the rate.
TEST_F(TassiLegge, EuriborOffersThePublishedMaturitiesAndRunsOnTheLatestFixingAfterIt)
{
    db->BeginTrans();
    CaricaDatiTabella(*db, QStringLiteral("Tas_Euribor360"));
    db->CommitTrans();
    CollegaOpzioniEuribor();
    QStringList voci;
    QList<bool> attive;
    dialoghi.altro = [&](QDialog &d) {
        if (rispondiDomanda(d))
            return int(QDialog::Accepted);
        d.show(); // the window fills its lists as it opens
        auto *scadenze = d.findChild<QComboBox *>(QStringLiteral("cboTipoTasso"));
        if (!scadenze)
            return int(QDialog::Rejected);
        auto *modello = qobject_cast<QStandardItemModel *>(scadenze->model());
        for (int i = 0; i < scadenze->count(); ++i) {
            voci << scadenze->itemText(i);
            attive << (modello && modello->item(i)->isEnabled());
        }
        d.findChild<QComboBox *>(QStringLiteral("cboFrequenzaMovimento"))->setCurrentIndex(0);
        return RispondiOpzioniEuribor(d, QStringLiteral("1 mese"));
    };
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01062026"), QStringLiteral("31122026"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 1);
            if (p == 16)
                u->clic(16, 0);
            if (p == 17)
                u->lista(false)->setCurrentRow(11); // Euribor
        },
        [&] {
            AgganciDatiPratica::opzioniEuribor = {};
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            ASSERT_EQ(voci.size(), 15);
            EXPECT_EQ(voci[4], QStringLiteral("2 mesi (non più pubblicato dopo il 30-11-2018)"));
            EXPECT_FALSE(attive[4]);
            EXPECT_EQ(voci[6], QStringLiteral("4 mesi (non più pubblicato dopo il 01-10-2013)"));
            EXPECT_FALSE(attive[6]);
            EXPECT_EQ(voci[3], QStringLiteral("1 mese"));
            EXPECT_TRUE(attive[3]);
            EXPECT_EQ(w->guida().m.cred.opzioniEuribor.Colonna, QStringLiteral("1 mese"));
            // June has no fixing of its own: wherever the rate is shown it
            // says which fixing it is, and that none is published after it
            // yet ("1 mese" is still published: no "ultima quotazione").
            const QString ultima = QStringLiteral(" (quotazione del 04-05-2026, la più recente disponibile)");
            EXPECT_EQ(w->guida().c.lblFamiglia[0],
                      QStringLiteral("Tasso Euribor al 01-06-2026: 1,939%") + ultima);
            EXPECT_TRUE(w->guida().g.righe[17].valore.endsWith(QStringLiteral("(1,939)") + ultima))
                << w->guida().g.righe[17].valore.toStdString();

            // The options window has closed: the case window is the active one again.
            w->activateWindow();
            QApplication::setActiveWindow(w);
            QCoreApplication::processEvents();
            pagamento(2, QStringLiteral("01092026"), QStringLiteral("1000"), true);
            EXPECT_EQ(w->griglia()->text(2, 6), QStringLiteral("1,939"));
            dialoghi.testi.clear();
            EXPECT_NEAR(calcola(), 49.40 + 57.85, 1e-9);
            const QStringList &avvisi = w->contestoCalcolo().avvisi;
            ASSERT_EQ(avvisi.size(), 1) << avvisi.join(QStringLiteral("|")).toStdString();
            EXPECT_TRUE(avvisi[0].contains(QStringLiteral("disponibile fino al 04-05-2026"))) << avvisi[0].toStdString();
        }));
}

// --- Usury thresholds quarter by quarter -----------------------------------------------

// 10.000,00 at a fixed 20 % from 01-07-2026 to 31-12-2026, usury check on
// "Conti correnti garantiti e non garantiti" with the threshold put in place
// of the rate above it. The supplied thresholds end with the third quarter of
// 2026 (over 5.000 euro: 15,1250 %):
//   01-07..30-09-2026, 91 days + the first day: 15,125 % in place of 20 %:
//       10.000 x 15,125 % x 92 / 365 = 381,2329 -> 381,23
//   01-10..31-12-2026, 92 days, no threshold published ("n.d."): 20 % stands:
//       10.000 x 20 % x 92 / 365 = 504,1096 -> 504,11
// Total 885,34; the warning names the fourth quarter of 2026 and nothing after
// the end of the case.
TEST_F(TassiLegge, AQuarterWithoutAPublishedThresholdIsNotCheckedAgainstTheQuarterBefore)
{
    CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
    CaricaDatiTabella(*db, QStringLiteral("Tas_Usura"));
    AgganciDatiPratica::messaggioCategorie = [](QWidget *, const QString &) { return 0; };
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01072026"), QStringLiteral("31122026"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 1);
            if (p == 16) {
                u->clic(16, 1);
                u->scrivi(u->casella(QStringLiteral("txtTasso1_0")), QStringLiteral("20"));
            }
            if (p == 32)
                u->clic(32, 0); // usury check
            if (p == 33)
                u->clic(33, 1); // the threshold in place of the rate
            if (p == 34)
                u->categoria(QStringLiteral("Conti correnti garantiti e non garantiti"));
        },
        [&] {
            AgganciDatiPratica::messaggioCategorie = {};
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            EXPECT_NEAR(calcola(), 381.23 + 504.11, 1e-9);
            QStringList righe;
            for (const RisultatoMovimento &m : MovimentiCalcolati)
                if (m.NumeroMovimento > 0)
                    righe << m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') +
                                 (m.SogliaNonDisponibile ? QStringLiteral("n.d.")
                                                         : QString::number(m.TassoSoglia, 'f', 4)) +
                                 QLatin1Char(' ') + QString::number(m.InteressiPeriodo, 'f', 2);
            // The contractual interest is recorded beside the threshold's.
            EXPECT_EQ(righe, (QStringList{"30-09-2026 15.1250 504.11", "31-12-2026 n.d. 504.11"}));
            // The usury check's outcome first: 20 % is above the 15,125 % of the
            // agreement day (usury at the agreement: what is due without the
            // 885,34 of interest is the capital), the quarter above, what the
            // substitution took off (504,11 - 381,23 = 122,88); then the
            // quarter not checked.
            const QStringList &avvisi = w->contestoCalcolo().avvisi;
            ASSERT_EQ(avvisi.size(), 3) << avvisi.join(QStringLiteral("|")).toStdString();
            EXPECT_EQ(avvisi[0], QStringLiteral("Tasso alla stipula (01-07-2026) 20,0000% — soglia 15,1250%: usura "
                                                "originaria: art. 1815 c. 2 c.c., non sono dovuti interessi. "
                                                "Senza gli interessi calcolati (€ 885,34) il dovuto alla data "
                                                "finale è € 10.000,00."));
            EXPECT_EQ(avvisi[1], QStringLiteral("Il tasso applicato supera il tasso-soglia anche nel 3° trimestre "
                                                "2026 (movimento 1). Il tasso convenzionale è stato sostituito con "
                                                "il tasso-soglia: gli interessi sono ridotti di € 122,88."));
            EXPECT_TRUE(avvisi[2].contains(QStringLiteral("4° trimestre 2026"))) << avvisi[2].toStdString();
            EXPECT_FALSE(avvisi[2].contains(QStringLiteral("2027"))) << avvisi[2].toStdString();
        }));
}

// --- The civil-sanctions cap ------------------------------------------------------------

// 1.000,00 of contributions due 20-10-1996 (before 2001: the older rule), to
// 31-12-2002, at the social-security rate, which the user's table row sets at
// 36,5 % (1,00 euro a day, the first day counted). A payment of 500,00 to
// capital on 30-06-2002. The sanctions reach 200 % of the capital (2.000,00)
// on the 2.000th day, 11-04-2002 (20-10-1996 + 1.999 days): there a cap row
// of its own; from it capital and sanctions are one capital of 3.000,00 at
// the legal rate (3 % in 2002), and the payment stays on its own date:
//   11-04-2002..30-06-2002,  80 days: 3.000 x 3 % x  80 / 365 = 19,7260 -> 19,73
//   payment of 500,00 to capital: 2.500,00
//   30-06-2002..31-12-2002, 184 days: 2.500 x 3 % x 184 / 365 = 37,8082 -> 37,81
// Interest 2.000,00 + 19,73 + 37,81 = 2.057,54; due at the end 2.557,54.
TEST_F(TassiLegge, TheCivilSanctionsCapIsARowOfItsOwnAndThePaymentKeepsItsDate)
{
    ASSERT_EQ(tabelle::InserisciTasso(*db, 5, QDate(1996, 1, 1), 36.5), tabelle::Esito::Ok);
    ASSERT_TRUE(apri(
        QStringLiteral("1000"), QStringLiteral("20101996"), QStringLiteral("31122002"),
        [this](int p) {
            if (p == 15)
                u->clic(15, 1);
            if (p == 16)
                u->clic(16, 0);
            if (p == 17)
                u->lista(false)->setCurrentRow(9); // "Tasso di differimento o mora previdenziale"
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
            pagamento(2, QStringLiteral("30062002"), QStringLiteral("500"), true);
            EXPECT_NEAR(calcola(), 2057.54, 1e-9);
            QStringList righe;
            for (const RisultatoMovimento &m : MovimentiCalcolati)
                if (m.NumeroMovimento > 0)
                    righe << m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') +
                                 m.CausaleMovimento + QLatin1Char(' ') +
                                 QString::number(m.ImportoMovimento, 'f', 2) + QLatin1Char(' ') +
                                 QString::number(m.InteressiPeriodo, 'f', 2) + QLatin1Char(' ') +
                                 QString::number(m.ResiduoComplessivo, 'f', 2);
            ASSERT_GE(righe.size(), 3);
            EXPECT_EQ(righe[0],
                      QStringLiteral("11-04-2002 raggiunto 200% sanzioni civili 0.00 2000.00 3000.00"));
            EXPECT_EQ(righe[1], QStringLiteral("30-06-2002 Acconto -500.00 19.73 2519.73"));
            EXPECT_TRUE(righe.last().endsWith(QStringLiteral(" 2557.54")))
                << righe.join(QStringLiteral("|")).toStdString();
        }));
}
