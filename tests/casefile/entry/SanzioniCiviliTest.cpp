// The civil sanctions on social-security contributions paid late, as a labour
// accountant meets them in the case window: for contributions due from 2001
// a sanction at the reference rate + 5,5 points (30 % for an evasion) up to
// 40 % (60 %) of the contributions, then the interest of art. 30 D.P.R.
// 602/1973 on the contributions still unpaid; contributions due earlier keep
// the older rule. And the imputation the grid proposes for a tax refund.

#include "CasoGuidato.h"

#include <QRadioButton>

namespace
{

class SanzioniCivili : public CasoGuidato
{
  protected:
    void SetUp() override
    {
        CasoGuidato::SetUp();
        CaricaDatiTabella(*db, QStringLiteral("Tas_INPS"));
        CaricaDatiTabella(*db, QStringLiteral("Tas_MoraPagamento"));
    }
    using CasoGuidato::apri;
    // A new case walked to step 35 on the family `famiglia` of step 17 (the
    // social-security one unless said), `evasione` chosen there when asked.
    bool apri(const QString &capitale, const QString &inizio, const QString &fine, bool evasione,
              const std::function<void()> &uso, int famiglia = FamigliaPrevidenziale)
    {
        return apri(
            capitale, inizio, fine,
            [&](int p) {
                ScegliFamiglia(*u, *w, p, famiglia, evasione);
                if (p == 17) {
                    sceltaMostrata = bottone(0)->isVisibleTo(w);
                    etichettaFamiglia = etichetta(QStringLiteral("Sanzione civile"));
                }
            },
            uso);
    }
    QRadioButton *bottone(int i) { return w->findChild<QRadioButton *>(QStringLiteral("optSanzioni_%1").arg(i)); }
    // A payment of contributions typed on row `riga` of the movements tab.
    void pagamento(int riga, const QString &data, const QString &importo, bool alCapitale)
    {
        CasoGuidato::pagamento(riga, data, importo, alCapitale, QStringLiteral("Versamento"));
    }
    // The recorded movement whose description begins with `causale`.
    const RisultatoMovimento *movimento(const QString &causale)
    {
        for (const RisultatoMovimento &m : std::as_const(MovimentiCalcolati))
            if (m.NumeroMovimento > 0 && m.CausaleMovimento.startsWith(causale))
                return &m;
        return nullptr;
    }
    const RisultatoMovimento &ultimo()
    {
        const RisultatoMovimento *u = nullptr;
        for (const RisultatoMovimento &m : std::as_const(MovimentiCalcolati))
            if (m.NumeroMovimento > 0)
                u = &m;
        return *u;
    }
    bool avvisato(const QString &parte)
    {
        for (const QString &t : dialoghi.testi + domande)
            if (t.contains(parte))
                return true;
        return false;
    }

    bool sceltaMostrata = false;
    QString etichettaFamiglia;
};

// The row of the ceiling says what its percentage is measured on: beside it
// the totals are shares of the contributions first due.
const QString Massimo40 =
    QStringLiteral("raggiunto il massimo delle sanzioni civili (40% dei contributi ancora dovuti a questa data)");
const QString AvvisoArt30 = QStringLiteral(
    "Il tasso di mora nei pagamenti (art. 30 D.P.R. 602/1973) del periodo dal 21-05-2022 al 30-11-2026 non è "
    "ancora pubblicato: è stato usato quello del provvedimento in vigore dal 01-07-2019 (2,680%)");

} // namespace

// 6.500,00 of contributions due 16-02-2015, to 30-11-2026, omission. The
// deferral rate of Tas_INPS is 6,05 % from 10-09-2014 and 6,00 % from
// 16-03-2016 (then 6,50 % from 27-07-2022): the sanction is half a point
// less, each new rate from its official day (its row stands the day before).
// 365-day year, the first day counted, each period to the cent.
//   16-02-2015..15-03-2016  394 d  6.500 x 5,55 % = 389,41   (5,9910 % accrued)
//   15-03-2016..20-05-2022 2257 d  at 5,50 %: the 40 % is reached after
//       (40 - 5,9910) / 5,5 x 365 = 2.256,96 days: 6.500 x 34,0090 % = 2.210,59
//   sanctions 389,41 + 2.210,59 = 2.600,00 = 40 % of 6.500,00
//   20-05-2022..30-11-2026 1655 d  art. 30 at 2,68 % (the last rate, from
//       01-07-2019) on 6.500,00 = 789,87
// Due in all 6.500,00 + 2.600,00 + 789,87 = 9.889,87 (the deferral rate up
// to 200 % gave 11.954,12).
TEST_F(SanzioniCivili, OmissionStopsAtFortyPerCentAndArt30InterestFollows)
{
    ASSERT_TRUE(apri(QStringLiteral("6500"), QStringLiteral("16022015"), QStringLiteral("30112026"), false, [&] {
        ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
        EXPECT_TRUE(sceltaMostrata);
        EXPECT_EQ(etichettaFamiglia,
                  QStringLiteral("Sanzione civile al 16-02-2015: tasso di riferimento + 5,5 punti = 5,550%"));
        EXPECT_TRUE(w->guida().g.righe[17].valore.endsWith(QStringLiteral("sanzioni civili per omissione contributiva")))
            << w->guida().g.righe[17].valore.toStdString();
        // The kind of rate the summary and the reports print.
        EXPECT_EQ(w->guida().g.righe[15].valore, QStringLiteral("Sanzioni civili (art. 116 c. 8 L. 388/2000)"));
        EXPECT_NEAR(calcola(), 2600.00 + 789.87, 1e-9);
        const RisultatoMovimento *m = movimento(Massimo40);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->DataMovimento, QDate(2022, 5, 20));
        EXPECT_NEAR(m->InteressiPeriodo, 2210.59, 1e-9);
        EXPECT_DOUBLE_EQ(m->TassoApplicato, 5.5);
        EXPECT_NEAR(m->InteressiResidui, 2600.00, 1e-9);
        EXPECT_DOUBLE_EQ(ultimo().TassoApplicato, 2.68);
        EXPECT_NEAR(ultimo().InteressiPeriodo, 789.87, 1e-9);
        EXPECT_NEAR(ultimo().ResiduoComplessivo, 9889.87, 1e-9);
        EXPECT_TRUE(avvisato(AvvisoArt30)) << dialoghi.testi.join('|').toStdString();
        w->cmdMenu_Nuovo[7]->click(); // "Registra"
    }));
    // The choice is kept with the case.
    EXPECT_FALSE(campo(QStringLiteral("SanzioniEvasione")).toBool());
}

// The same contributions with 1.000,00 paid on 16-02-2016 as the grid
// proposes ("ad Interessi": the sanctions first, then the contributions) and
// 2.000,00 paid to the contributions on 16-02-2017. The ceiling falls on the
// same day: each euro of contributions reaches its 40 % then.
//   16-02-2015..16-02-2016  366 d  6.500,00 x 5,55 % = 361,74 (5,5652 %);
//       the 1.000,00 pays 361,74 of sanctions and 638,26 of contributions
//   16-02-2016..15-03-2016   28 d  5.861,74 x 5,55 % = 24,96 (5,9910 %)
//   15-03-2016..16-02-2017  338 d  5.861,74 x 5,50 % = 298,55 (11,0841 %);
//       the 2.000,00 leaves 3.861,74 of contributions
//   16-02-2017..20-05-2022 1919 d  3.861,74 x (40 - 11,0841) % = 1.116,66
//   20-05-2022..30-11-2026 1655 d  art. 30 at 2,68 % on 3.861,74 = 469,27
// Still due 3.861,74 + 24,96 + 298,55 + 1.116,66 + 469,27 = 5.771,18.
TEST_F(SanzioniCivili, PaymentsGoToTheSanctionsOrToTheContributionsAsImputed)
{
    ASSERT_TRUE(apri(QStringLiteral("6500"), QStringLiteral("16022015"), QStringLiteral("30112026"), false, [&] {
        ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
        pagamento(2, QStringLiteral("16022016"), QStringLiteral("1000"), false);
        pagamento(3, QStringLiteral("16022017"), QStringLiteral("2000"), true);
        EXPECT_NEAR(calcola(), 361.74 + 24.96 + 298.55 + 1116.66 + 469.27, 1e-9);
        const RisultatoMovimento *m = movimento(Massimo40);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->DataMovimento, QDate(2022, 5, 20));
        EXPECT_NEAR(m->InteressiPeriodo, 1116.66, 1e-9);
        EXPECT_NEAR(m->CapitaleResiduo, 3861.74, 1e-9);
        EXPECT_NEAR(ultimo().InteressiPeriodo, 469.27, 1e-9);
        EXPECT_NEAR(ultimo().ResiduoComplessivo, 5771.18, 1e-9);
    }));
}

// An evasion: 30 % a year up to 60 %, reached after 730 days counted from the
// due date (its first day included), on 14-02-2017: 6.500 x 60 % = 3.900,00.
// Then art. 30 on 6.500,00, each rate from the day before its date:
//   14-02-2017..14-05-2017   89 d at 4,13 % =    65,46
//   14-05-2017..14-05-2018  365 d at 3,50 % =   227,50
//   14-05-2018..30-06-2019  412 d at 3,01 % =   220,84
//   30-06-2019..30-11-2026 2710 d at 2,68 % = 1.293,38
// Due in all 6.500,00 + 3.900,00 + 1.807,18 = 12.207,18.
TEST_F(SanzioniCivili, EvasionStopsAtSixtyPerCent)
{
    ASSERT_TRUE(apri(QStringLiteral("6500"), QStringLiteral("16022015"), QStringLiteral("30112026"), true, [&] {
        ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(etichettaFamiglia, QStringLiteral("Sanzione civile al 16-02-2015: 30% annuo (evasione)"));
        EXPECT_NEAR(calcola(), 3900.00 + 1807.18, 1e-9);
        const RisultatoMovimento *m = movimento(QStringLiteral(
            "raggiunto il massimo delle sanzioni civili (60% dei contributi ancora dovuti a questa data)"));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->DataMovimento, QDate(2017, 2, 14));
        EXPECT_NEAR(m->InteressiPeriodo, 3900.00, 1e-9);
        EXPECT_DOUBLE_EQ(m->TassoApplicato, 30);
        EXPECT_NEAR(ultimo().ResiduoComplessivo, 12207.18, 1e-9);
        w->cmdMenu_Nuovo[7]->click(); // "Registra"
    }));
    EXPECT_TRUE(campo(QStringLiteral("SanzioniEvasione")).toBool());
}

// The row that reaches the ceiling brings the sanctions to it to the cent,
// whichever way the rows before it rounded. Omission: contributions due
// 16-07-2019, to 30-11-2026; the sanction is the deferral rate of Tas_INPS
// less half a point, each new rate from the day before its date; 365-day
// year, the first day counted, each row to the cent.
//                                              % accrued  on 5.000  on 4.000
//   16-07-2019..26-07-2022 1107 d  5,50 %        16,6808    834,04    667,23
//   26-07-2022..13-09-2022   49 d  6,00 %        17,4863     40,27     32,22
//   13-09-2022..01-11-2022   49 d  6,75 %        18,3925     45,31     36,25
//   01-11-2022..20-12-2022   49 d  7,50 %        19,3993     50,34     40,27
//   20-12-2022..07-02-2023   49 d  8,00 %        20,4733     53,70     42,96
//   07-02-2023..21-03-2023   42 d  8,50 %        21,4514     48,90     39,12
//   21-03-2023..09-05-2023   49 d  9,00 %        22,6596     60,41     48,33
//   09-05-2023..20-06-2023   42 d  9,25 %        23,7240     53,22     42,58
//   20-06-2023..01-08-2023   42 d  9,50 %        24,8171     54,66     43,73
//   01-08-2023..19-09-2023   49 d  9,75 %        26,1260     65,45     52,36
//   19-09-2023..11-06-2024  266 d 10,00 %        33,4137    364,38    291,51
//   11-06-2024..17-09-2024   98 d  9,75 %        36,0315    130,89    104,71
//   17-09-2024..22-10-2024   35 d  9,15 %        36,9089     43,87     35,10
//   22-10-2024..17-12-2024   56 d  8,90 %        38,2744     68,27     54,62
//   17-12-2024..04-02-2025   49 d  8,65 %        39,4356     58,06     46,45
//   rows so far                                           1.971,77  1.577,44
// (each row rounded: 1.971,77 is 0,0108 short of 5.000 x 39,4356 %, 1.577,44
// is 0,0153 over 4.000 x 39,4356 %). The 40 % falls (40 - 39,4356) / 8,40 x
// 365 = 24,52 days on, to the nearest day 25, on 01-03-2025:
//   04-02-2025..01-03-2025   25 d  8,40 %   to 40 %:  2.000,00 - 1.971,77 = 28,23
//                                                     1.600,00 - 1.577,44 = 22,56
// Then art. 30 at 2,68 % (the last rate, from 01-07-2019), 01-03-2025 to
// 30-11-2026, 639 d: 5.000 x 2,68 % x 639 / 365 = 234,59, on 4.000 187,67.
// Due 5.000 + 2.000 + 234,59 = 7.234,59 and 4.000 + 1.600 + 187,67 = 5.787,67.
//
// Evasion: due 16-01-2024, 30 % a year, the 60 % after 730 days with the
// first, on 14-01-2026. Its rate never changes: the rows are two payments of
// 300,00 of sanctions, on 16-07-2024 and 17-02-2025, typed as the grid
// proposes them ("ad Interessi"), which leave the contributions whole.
//                                              % accrued  on 3.000  on 2.500
//   16-01-2024..16-07-2024  183 d                15,0411    451,23    376,03
//   16-07-2024..17-02-2025  216 d                32,7945    532,60    443,84
//   rows so far                                             983,83    819,87
// (3.000 x 32,7945 % = 983,8356, 2.500 x 32,7945 % = 819,8630)
//   17-02-2025..14-01-2026  331 d   to 60 %:  1.800,00 - 983,83 = 816,17
//                                             1.500,00 - 819,87 = 680,13
// Then art. 30 at 2,68 %, 14-01-2026 to 30-11-2026, 320 d: 70,49 on 3.000,
// 58,74 on 2.500. Due 3.000 + 1.800 - 600 + 70,49 = 4.270,49 and 2.500 +
// 1.500 - 600 + 58,74 = 3.458,74.
TEST_F(SanzioniCivili, TheCeilingRowBringsTheSanctionsToTheCeilingToTheCent)
{
    struct Caso {
        const char *capitale;
        const char *inizio;
        bool evasione;
        double massimo;     // the ceiling, 40 % or 60 % of the contributions
        QDate giorno;       // the day it is reached
        double rigaMassimo; // what the row of that day states
        double art30;       // the interest after it
        double dovuto;      // the balance at the end date
        bool pagamenti;     // 300,00 of sanctions paid on 16-07-2024 and 17-02-2025
    } casi[] = {
        {"5000", "16072019", false, 2000.00, QDate(2025, 3, 1), 28.23, 234.59, 7234.59, false}, // rows round down
        {"4000", "16072019", false, 1600.00, QDate(2025, 3, 1), 22.56, 187.67, 5787.67, false}, // rows round up
        {"3000", "16012024", true, 1800.00, QDate(2026, 1, 14), 816.17, 70.49, 4270.49, true},  // rows round down
        {"2500", "16012024", true, 1500.00, QDate(2026, 1, 14), 680.13, 58.74, 3458.74, true},  // rows round up
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.capitale) + (c.evasione ? " evasion" : " omission"));
        ASSERT_TRUE(apri(QString::fromLatin1(c.capitale), QString::fromLatin1(c.inizio),
                         QStringLiteral("30112026"), c.evasione, [&] {
                             ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
                             const double pagato = c.pagamenti ? 600.00 : 0.0;
                             if (c.pagamenti) {
                                 pagamento(2, QStringLiteral("16072024"), QStringLiteral("300"), false);
                                 pagamento(3, QStringLiteral("17022025"), QStringLiteral("300"), false);
                             }
                             EXPECT_NEAR(calcola(), c.massimo + c.art30, 1e-9);
                             double sanzioni = 0;
                             for (const RisultatoMovimento &m : std::as_const(MovimentiCalcolati))
                                 if (m.NumeroMovimento > 0 &&
                                     (m.Natura == tabelle::NaturaPeriodo::SanzioneOmissione ||
                                      m.Natura == tabelle::NaturaPeriodo::SanzioneEvasione))
                                     sanzioni += m.InteressiPeriodo;
                             EXPECT_NEAR(sanzioni, c.massimo, 1e-9);
                             const RisultatoMovimento *m =
                                 movimento(QStringLiteral("raggiunto il massimo delle sanzioni civili"));
                             ASSERT_TRUE(m);
                             EXPECT_EQ(m->DataMovimento, c.giorno);
                             EXPECT_NEAR(m->InteressiPeriodo, c.rigaMassimo, 1e-9);
                             EXPECT_NEAR(m->InteressiResidui, c.massimo - pagato, 1e-9);
                             EXPECT_NEAR(m->CapitaleResiduo, std::stod(c.capitale), 1e-9);
                             EXPECT_NEAR(ultimo().InteressiPeriodo, c.art30, 1e-9);
                             EXPECT_NEAR(ultimo().ResiduoComplessivo, c.dovuto, 1e-9);
                         }));
        nuovaPraticaVuota();
    }
}

// Contributions due before 2001 keep the older rule: no choice at step 17,
// the deferral rate itself (9,25 % from 04-02-2000), no 40 % ceiling.
TEST_F(SanzioniCivili, ContributionsDueBefore2001KeepTheOlderRule)
{
    ASSERT_TRUE(apri(QStringLiteral("6500"), QStringLiteral("16022000"), QStringLiteral("31122002"), false, [&] {
        ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
        EXPECT_FALSE(sceltaMostrata);
        EXPECT_TRUE(etichettaFamiglia.isEmpty()) << etichettaFamiglia.toStdString();
        calcola();
        ASSERT_FALSE(MovimentiCalcolati.isEmpty());
        EXPECT_DOUBLE_EQ(MovimentiCalcolati.first().TassoApplicato, 9.25);
        EXPECT_FALSE(movimento(QStringLiteral("raggiunto il massimo")));
    }));
}

// A ceiling reached before the first art. 30 rate the table holds (October
// 2009) stops the computation and names every month without its rate and
// where the rates are entered.
TEST_F(SanzioniCivili, Art30RatesMissingAreNamed)
{
    ASSERT_TRUE(apri(QStringLiteral("6500"), QStringLiteral("16022002"), QStringLiteral("31122010"), true, [&] {
        ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
        w->cmdTab[2]->click();
        // 30 % a year: the 60 % on 15-02-2004 (730 days with the first).
        EXPECT_TRUE(avvisato(QStringLiteral(
            "Le sanzioni civili raggiungono il massimo il 15-02-2004: da quel giorno sui contributi sono dovuti "
            "gli interessi di mora nei pagamenti (art. 30 D.P.R. 602/1973), ma la tabella non ha il tasso dei "
            "mesi da febbraio 2004 a settembre 2009. I tassi si inseriscono dal menu \"Aggiornamento Indici e "
            "Tassi\", voce \"Aggiornamento manuale tassi legali e speciali\" → \"Tasso di mora nei pagamenti "
            "(art. 30 D.P.R. 602/73)\".")))
            << dialoghi.testi.join('|').toStdString();
        EXPECT_FALSE(avvisato(QStringLiteral("Errore #")));
    }));
}

// A refund of the tax-refund family repays the tax: the grid proposes it "al
// Capitale", so that the interest of art. 44 keeps running on what is still
// to be refunded; any other family keeps "ad Interessi" (art. 1194 c.c.).
using ImputazioneProposta = SanzioniCivili;

TEST_F(ImputazioneProposta, ARefundIsProposedToCapital)
{
    CaricaDatiTabella(*db, QStringLiteral("Tas_Rimborsi"));
    struct Caso {
        int famiglia;
        const char *proposta;
    } casi[] = {{FamigliaRimborsi, "al Capitale"}, {FamigliaPrevidenziale, "ad Interessi"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.famiglia);
        ASSERT_TRUE(apri(
            QStringLiteral("3000"), QStringLiteral("01022016"), QStringLiteral("31122019"), false,
            [&] {
                ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
                pagamento(2, QStringLiteral("15032017"), QStringLiteral("1000"), false);
                EXPECT_EQ(w->griglia()->text(2, col::Imputazione), QString::fromLatin1(c.proposta));
                if (c.famiglia == FamigliaRimborsi)
                    EXPECT_EQ(w->guida().g.righe[15].valore,
                              QStringLiteral("Semestrale fissato per legge (art. 44 D.P.R. 602/1973)"));
            },
            c.famiglia));
        nuovaPraticaVuota();
    }
}

// Greater damage on the government-bond yields, whose table comes empty: the
// choice is told at once that the table does not cover the case and where it
// is filled, and the computation names every month missing, without an error
// number.
using MaggiorDannoRendimenti = SanzioniCivili;

TEST_F(MaggiorDannoRendimenti, AnEmptyYieldTableIsSaidAtTheChoiceAndAtTheComputation)
{
    CaricaDatiTabella(*db, QStringLiteral("IndiciCostoVita"));
    const QString dove = QStringLiteral(
        "I rendimenti si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce \"Aggiornamento manuale "
        "tassi legali e speciali\" → \"Tasso di rendimento dei titoli di Stato\".");
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01032005"), QStringLiteral("31122010"),
        [&](int p) {
            if (p == 6) {
                u->clic(6, 2); // "Maggior danno" on Rendistato
                u->avanti();
                EXPECT_GT(u->passo(), 6) << "the answer stands";
                EXPECT_TRUE(avvisato(
                    QStringLiteral("La tabella dei rendimenti dei titoli di Stato (Rendistato) non copre il periodo "
                                   "della pratica: manca il rendimento dei mesi da marzo 2005 a dicembre 2010, e il "
                                   "maggior danno sui rendimenti non si potrà calcolare. ") +
                    dove))
                    << (dialoghi.testi + domande).join('|').toStdString();
            }
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << domande.join(QStringLiteral("|")).toStdString();
            w->cmdTab[2]->click();
            EXPECT_TRUE(avvisato(QStringLiteral("non ha il rendimento dei mesi da marzo 2005 a dicembre 2010: il "
                                                "maggior danno sui rendimenti non si può calcolare. ") +
                                 dove))
                << (dialoghi.testi + domande).join('|').toStdString();
            EXPECT_FALSE(avvisato(QStringLiteral("Errore #")));
        }));
}
