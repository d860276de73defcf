// The rates the program offered follow the typed rate they came from at
// every change of the rows, walked through the real case window on an
// archive made as a new installation makes it: a typed rate deleted,
// corrected, moved or its row deleted, a family changed and the message's
// advice followed, a rate typed on the day of a row of the case, the fact
// of a typed rate kept with the saved case, a rate typed over the very
// figure offered, an empty debtor cell among the rows of its day, and a
// rate's fourth decimal. The families' rates and the conventions of the
// figures are those of TassoInVigoreTest.cpp.

#include "CasoTassoInVigore.h"

using namespace tasso_in_vigore;

namespace
{

class TassoDigitato : public TassoInVigore
{
};

// A rate the program offered follows the typed rate it came from at every
// change, by whatever road its row was made, in the same session or after
// the case was saved and opened again. Free 6 % on 10.000,00 over 2020,
// payments of 1.000,00 on 31-03 (7 typed), 30-06 and 30-09 (offered 7,000):
// 587,43 (above). Then:
//   "Canc" on the 7: every row at 6 %
//     01-01..31-03  91 d 10.000,00 at 6 % 149,59  9.149,59 left
//     31-03..30-06  91 d  9.149,59 at 6 % 136,87  8.286,46 left
//     30-06..30-09  92 d  8.286,46 at 6 % 125,32  7.411,78 left
//     30-09..31-12  92 d  7.411,78 at 6 % 112,09  interest 523,87
//   the 7 typed again as 8: 149,59, then at 8 % 182,49 (8.332,08 left),
//     168,01 (7.500,09 left), 151,23                      = 651,32
//   the typed row's date moved to 31-10: 30-06 and 30-09 at 6 %, 7 % after 31-10
//     01-01..30-06 182 d 299,18 (9.299,18 left)  30-06..30-09 92 d 140,63
//     (8.439,81 left)  30-09..31-10 31 d 43,01 (7.482,82 left)
//     31-10..31-12 61 d at 7 % 87,54                      = 570,36
//   the typed row deleted: 299,18 + 140,63 + 127,64 at 6 % = 567,45
// (Rows that kept 7,000 would give 563,80, 611,05, 601,47 and 612,57.)
enum class Modifica { Canc, Ridigitato, DataSpostata, RigaEliminata };

struct Seguito {
    const char *nome;
    Come come3, come4; // the roads of the rows after the typed one
    Modifica modifica;
    bool riaperta;     // saved and opened again before the change
    QStringList tassi; // the creditor rates of the grid's rows after the change
    double interessi;
};

void PrintTo(const Seguito &c, std::ostream *os)
{
    *os << c.nome;
}

const Seguito seguiti[] = {
    {"CancTab", Come::Tab, Come::Tab, Modifica::Canc, false, {"6,000", "6,000", "6,000"}, 523.87},
    {"CancCopiesReopened",
     Come::CopiaInvio,
     Come::CopiaGiu,
     Modifica::Canc,
     true,
     {"6,000", "6,000", "6,000"},
     523.87},
    {"RetypedClick",
     Come::Clic,
     Come::MaiuscTab,
     Modifica::Ridigitato,
     false,
     {"8,000", "8,000", "8,000"},
     651.32},
    {"MovedTabReopened",
     Come::Tab,
     Come::Clic,
     Modifica::DataSpostata,
     true,
     {"7,000", "6,000", "6,000"},
     570.36},
    {"DeletedCopiesReopened",
     Come::CopiaInvio,
     Come::CopiaInvio,
     Modifica::RigaEliminata,
     true,
     {"6,000", "6,000"},
     567.45},
};

class TassoCheSegue : public TassoInVigore, public ::testing::WithParamInterface<Seguito>
{
};

INSTANTIATE_TEST_SUITE_P(TassoInVigore, TassoCheSegue, ::testing::ValuesIn(seguiti),
                         [](const ::testing::TestParamInfo<Seguito> &i) {
                             return std::string(i.param.nome);
                         });

TEST_P(TassoCheSegue, AnOfferedRateFollowsTheTypedRateItCameFrom)
{
    const Seguito &c = GetParam();
    periodo = QStringLiteral("Tre mesi");
    const auto modifica = [&] {
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click(); // a case opened again starts on its steps
        switch (c.modifica) {
        case Modifica::Canc:
            attiva();
            clicCella(2, cg::TassoCred);
            tasto(Qt::Key_Delete);
            break;
        case Modifica::Ridigitato:
            ridigita(2, QStringLiteral("8"));
            break;
        case Modifica::DataSpostata:
            sposta(2, QStringLiteral("31102020"));
            break;
        case Modifica::RigaEliminata:
            elimina(2);
            break;
        }
        EXPECT_EQ(tassiGriglia(), c.tassi) << errori().toStdString();
        EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString();
        // Nothing of the case's rate changed: nothing is said of a kept rate.
        EXPECT_FALSE(detto(QStringLiteral("conserva"))) << errori().toStdString();
        registra();
    };
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "31032020", "7,000"});
        movimento(3, {c.come3,
                      c.come3 == Come::CopiaInvio || c.come3 == Come::CopiaGiu ? "30-06-2020" : "30062020",
                      "7,000"});
        movimento(4, {c.come4,
                      c.come4 == Come::CopiaInvio || c.come4 == Come::CopiaGiu ? "30-09-2020" : "30092020",
                      "7,000"});
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_NEAR(calcola(), 587.43, 1e-9) << errori().toStdString();
        if (c.riaperta)
            registra();
        else
            modifica();
    }));
    if (c.riaperta) {
        ASSERT_TRUE(riapri(modifica));
    }
    QStringList salvati = c.tassi;
    if (c.modifica == Modifica::DataSpostata)
        salvati = {QStringLiteral("6,000"), QStringLiteral("6,000"), QStringLiteral("7,000")}; // by date
    EXPECT_EQ(tassiSalvati(), salvati);
    ASSERT_TRUE(riapri([&] { EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString(); }));
}

// A rate the user types over the very figure the cell offered is the
// user's: it stays when the typed rate it came from goes. Free 6 % on
// 10.000,00 over 2020, payments of 1.000,00 on 31-03 (7 typed), 30-06 (the
// offered 7,000 typed over by the user, on each road below) and 30-09 (by
// Tab, offered 7,000). "Canc" on the 7 of 31-03: the row of 30-06 keeps its
// 7 and the row of 30-09 follows it.
//   01-01..31-03  91 d 10.000,00 at 6 % 149,59  9.149,59 left
//   31-03..30-06  91 d  9.149,59 at 6 % 136,87  8.286,46 left
//   30-06..30-09  92 d  8.286,46 at 7 % 146,20  7.432,66 left
//   30-09..31-12  92 d  7.432,66 at 7 % 131,14  interest 563,80
// (the 7 of 30-06 taken for an offered rate: every row at 6 %, 523,87)
enum class Sopra { Tab7, Tab7000, DoppioClic7 };

struct RigaSopra {
    const char *nome;
    Sopra come;
    bool riaperta; // saved and opened again before "Canc"
};

void PrintTo(const RigaSopra &c, std::ostream *os)
{
    *os << c.nome;
}

const RigaSopra sopra[] = {
    {"TabTyped7", Sopra::Tab7, false},
    {"TabTypedTheTextItShowsReopened", Sopra::Tab7000, true},
    {"DoubleClickRetypedReopened", Sopra::DoppioClic7, true},
};

class TassoSopraOfferto : public TassoInVigore, public ::testing::WithParamInterface<RigaSopra>
{
};

INSTANTIATE_TEST_SUITE_P(TassoInVigore, TassoSopraOfferto, ::testing::ValuesIn(sopra),
                         [](const ::testing::TestParamInfo<RigaSopra> &i) {
                             return std::string(i.param.nome);
                         });

TEST_P(TassoSopraOfferto, ARateTypedOverTheSameOfferedFigureIsTheUsers)
{
    const RigaSopra &c = GetParam();
    const auto canc = [&] {
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click(); // a case opened again starts on its steps
        attiva();
        clicCella(2, cg::TassoCred);
        tasto(Qt::Key_Delete);
        EXPECT_EQ(tassiGriglia(), QStringList({"6,000", "7,000", "7,000"})) << errori().toStdString();
        EXPECT_NEAR(calcola(), 563.80, 1e-9) << errori().toStdString();
        registra();
    };
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "31032020", "7,000"});
        switch (c.come) {
        case Sopra::Tab7:
            movimento(3, {Come::SopraOfferto, "30062020", "7,000", "7"});
            break;
        case Sopra::Tab7000:
            movimento(3, {Come::SopraOfferto, "30062020", "7,000", "7,000"});
            break;
        case Sopra::DoppioClic7:
            movimento(3, {Come::Tab, "30062020", "7,000"});
            ridigita(3, QStringLiteral("7"));
            EXPECT_EQ(g().text(3, cg::TassoCred), QStringLiteral("7,000"));
            break;
        }
        movimento(4, {Come::Tab, "30092020", "7,000"});
        if (::testing::Test::HasFatalFailure())
            return;
        // 7 % from 31-03 on: 149,59 + 159,68 + 146,61 + 131,55
        EXPECT_NEAR(calcola(), 587.43, 1e-9) << errori().toStdString();
        if (c.riaperta)
            registra();
        else
            canc();
    }));
    if (c.riaperta) {
        ASSERT_TRUE(riapri(canc));
    }
    EXPECT_EQ(tassiSalvati(), QStringList({"6,000", "7,000", "7,000"}));
    ASSERT_TRUE(riapri([&] { EXPECT_NEAR(calcola(), 563.80, 1e-9) << errori().toStdString(); }));
}

// Two payments of one day, one with its debtor rate cell left empty (its
// row made with the mouse, the cursor never in that cell) and one with 9
// typed there: whichever the grid holds first, the empty cell runs at the 9
// the computation's walk takes on that day, and a row after them is
// offered 9,000. Late payment of taxes on both sides over 2019 (3,01 %,
// 2,68 % from 01-07), 10.000,00; a payment of 12.000,00 on 31-03 turns the
// balance negative; payments of 1.000,00 and 100,00 on 30-09; a payment of
// 1.000,00 on 31-10 by Tab.
//   01-01..31-03  90 d 10.000,00 at 3,01 %  74,22 interest; the payment
//                 pays them and 11.925,78 of capital: -1.925,78
//   31-03..30-09 the debtor side; 30-09: the two payments, -3.025,78
//   30-09..31-10  31 d -3.025,78 at 9 %: -3.025,78 x 9 / 100 x 31 / 365 = -23,13
// (at 2,68 %, the rate of the case before the 9: -6,89)
enum class Ordine { VuotoPrima, NovePrima };

void PrintTo(Ordine o, std::ostream *os)
{
    *os << (o == Ordine::VuotoPrima ? "the empty cell first" : "the typed rate first");
}

class DebitoreVuoto : public TassoInVigore, public ::testing::WithParamInterface<Ordine>
{
  protected:
    // A payment on row `r` made by keys from its date to its description,
    // `debitore` typed in its debtor rate cell where given, the rates offered
    // left as they are otherwise.
    void pagamentoATab(int r, const char *data, const char *importo, const char *debitore = nullptr)
    {
        attiva();
        dataDellaRiga(r, QString::fromLatin1(data)); // on to the type, "Pagamento"
        if (::testing::Test::HasFatalFailure())
            return;
        tasto(Qt::Key_Tab, 2); // currency, amount
        scrivi(QString::fromLatin1(importo));
        tasto(Qt::Key_Tab, 3); // imputation, creditor rate, debtor rate
        ASSERT_EQ(g().activeCol(), cg::TassoDeb);
        ASSERT_FALSE(g().isCellLocked(r, cg::TassoDeb));
        if (debitore)
            scrivi(QString::fromLatin1(debitore));
        tasto(Qt::Key_Tab);
        scrivi(QStringLiteral("Acconto"));
        tasto(Qt::Key_Return);
    }
};

INSTANTIATE_TEST_SUITE_P(TassoInVigore, DebitoreVuoto,
                         ::testing::Values(Ordine::VuotoPrima, Ordine::NovePrima),
                         [](const ::testing::TestParamInfo<Ordine> &i) {
                             return std::string(i.param == Ordine::VuotoPrima ? "EmptyCellFirst"
                                                                              : "TypedRateFirst");
                         });

TEST_P(DebitoreVuoto, AnEmptyDebtorCellRunsAtTheRateTheWalkTakesBeforeIt)
{
    const auto famiglie = [](Utente &u, DatiPratica &w, int p) {
        Famiglia(FamigliaMoraCartelle)(u, w, p);
        if (p == 22)
            u.clic(22, 0); // a debtor rate
        if (p == 23)
            u.clic(23, 1); // "Altri tassi"
        if (p == 24)
            u.clic(24, 0); // variable
        if (p == 25)
            u.lista(true)->setCurrentRow(FamigliaMoraCartelle);
        if (p == 26)
            u.clic(26, 0); // "Standard"
        if (p == 28)
            u.scrivi(u.casella(QStringLiteral("txtTassoMin1")), QStringLiteral("0"));
    };
    ASSERT_TRUE(apriCaso("01012019", "31122019", famiglie, [&] {
        ASSERT_TRUE(w->guida().m.bTassoDebitore);
        pagamentoATab(2, "31032019", "12000");
        if (GetParam() == Ordine::VuotoPrima) {
            pagamento(3, QStringLiteral("30092019"), QStringLiteral("1000"), false);
            pagamentoATab(4, "30092019", "100", "9");
        } else {
            pagamentoATab(3, "30092019", "100", "9");
            pagamento(4, QStringLiteral("30092019"), QStringLiteral("1000"), false);
        }
        const int vuota = GetParam() == Ordine::VuotoPrima ? 3 : 4;
        EXPECT_EQ(g().text(vuota, cg::Importo), QStringLiteral("-1.000,00")) << errori().toStdString();
        EXPECT_TRUE(g().text(vuota, cg::TassoDeb).isEmpty()) << g().text(vuota, cg::TassoDeb).toStdString();
        EXPECT_EQ(g().text(7 - vuota, cg::TassoDeb), QStringLiteral("9,000"));
        pagamentoATab(5, "31102019", "1000");
        EXPECT_EQ(g().text(5, cg::TassoDeb), QStringLiteral("9,000"));
        if (::testing::Test::HasFatalFailure())
            return;
        calcola();
        const RisultatoMovimento *p = periodoAl("31-10-2019");
        ASSERT_NE(p, nullptr) << errori().toStdString();
        EXPECT_EQ(p->GiorniPeriodo, 31);
        EXPECT_NEAR(p->CapitaleResiduo, -3025.78, 1e-9);
        EXPECT_NEAR(p->TassoApplicato, 9.0, 1e-9);
        EXPECT_NEAR(p->InteressiPeriodo, -23.13, 1e-9) << errori().toStdString();
    }));
}

// A rate is applied as the figure its cell shows, to its fourth decimal:
// 999,9999 typed on a payment of 31-03-2020 and offered to the payment of
// 30-06, free 6 % on 10.000,00 over 2020 (years of 365 days, as the steps
// propose):
//   01-01..31-03  91 d 10.000,00 at 6 %  149,59; the payment pays them and
//                 850,41 of capital: 9.149,59
//   31-03..30-06 the interest at 999,9999 % outruns the payment, which pays
//                interest only: 9.149,59 still
//   30-06..31-12 184 d: 9.149,59 x 999,9999 / 100 x 184 / 365
//                = 91.495,8908504 x 0,5041096 = 46.123,9559 -> 46.123,96
// (the rate's single, 999,99988 %, gives 46.123,9549 -> 46.123,95)
TEST_F(TassoDigitato, ARateIsAppliedToItsFourthDecimal)
{
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "31032020", "999,9999"});
        movimento(3, {Come::Tab, "30062020", "999,9999"});
        if (::testing::Test::HasFatalFailure())
            return;
        calcola();
        const RisultatoMovimento *p = periodoAl("31-12-2020");
        ASSERT_NE(p, nullptr) << errori().toStdString();
        EXPECT_EQ(p->GiorniPeriodo, 184);
        EXPECT_NEAR(p->CapitaleResiduo, 9149.59, 1e-9);
        EXPECT_DOUBLE_EQ(p->TassoApplicato, 999.9999);
        EXPECT_NEAR(p->InteressiPeriodo, 46123.96, 1e-9) << errori().toStdString();
        registra();
    }));
    // Stored and opened again: the cell shows the figure, the period is the same.
    ASSERT_TRUE(riapri([&] {
        EXPECT_EQ(tassiGriglia(), QStringList({"999,9999", "999,9999"}));
        calcola();
        const RisultatoMovimento *p = periodoAl("31-12-2020");
        ASSERT_NE(p, nullptr) << errori().toStdString();
        EXPECT_NEAR(p->InteressiPeriodo, 46123.96, 1e-9) << errori().toStdString();
    }));
}

// The family changed under a typed rate and the message's advice followed.
// "Tasso per ritardata iscrizione a ruolo" (2,75 %), payments of 1.000,00 on
// 31-03 (7 typed), 30-06 and 30-09 (offered 7,000); the family changed to
// "Tasso per dilazione di pagamento" (4 %): the message names row 2 alone,
// which keeps its 7, and rows 3 and 4 follow it. "Canc" on the 7, as the
// message says: every row at 4 %
//   01-01..31-03  91 d 10.000,00 at 4 %  99,73  9.099,73 left
//   31-03..30-06  91 d  9.099,73 at 4 %  90,75  8.190,48 left
//   30-06..30-09  92 d  8.190,48 at 4 %  82,58  7.273,06 left
//   30-09..31-12  92 d  7.273,06 at 4 %  73,33  interest 346,39
// (rows 3 and 4 left at 7 % would give 464,41). The family changed back to
// late entry: no row is named, none was typed any more: 2,75 % all through.
//   68,56 (9.068,56 left) 62,18 (8.130,74 left) 56,36 (7.187,10 left) 49,82 = 236,92
TEST_F(TassoDigitato, AfterAFamilyChangeTheAdviceFollowedLeavesNoRateOfTheTypedOne)
{
    ASSERT_TRUE(apriCaso("01012020", "31122020", Famiglia(FamigliaRitardo), [&] {
        movimento(2, {Come::Digitato, "31032020", "7,000"});
        movimento(3, {Come::Tab, "30062020", "7,000"});
        movimento(4, {Come::Clic, "30092020", "7,000"});
        if (::testing::Test::HasFatalFailure())
            return;
        dialoghi.testi.clear();
        correggi(17, 21, Famiglia(FamigliaDilazioni));
        EXPECT_EQ(tassiGriglia(), QStringList({"7,000", "7,000", "7,000"}));
        EXPECT_TRUE(detto(QStringLiteral("riga 2 (31-03-2020)"))) << errori().toStdString();
        EXPECT_FALSE(detto(QStringLiteral("riga 3"))) << errori().toStdString();
        EXPECT_FALSE(detto(QStringLiteral("riga 4"))) << errori().toStdString();
        attiva();
        clicCella(2, cg::TassoCred);
        tasto(Qt::Key_Delete);
        EXPECT_EQ(tassiGriglia(), QStringList({"4,000", "4,000", "4,000"}));
        EXPECT_NEAR(calcola(), 346.39, 1e-9) << errori().toStdString();
        registra();
    }));
    EXPECT_EQ(tassiSalvati(), QStringList({"4,000", "4,000", "4,000"}));
    ASSERT_TRUE(riapri([&] {
        dialoghi.testi.clear();
        correggi(17, 21, Famiglia(FamigliaRitardo));
        EXPECT_FALSE(detto(QStringLiteral("digitato"))) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), QStringList({"2,750", "2,750", "2,750"}));
        EXPECT_NEAR(calcola(), 236.92, 1e-9) << errori().toStdString();
    }));
}

// A rate typed on a movement dated on the day of a row of the case runs on
// to the rows after it: the computation walks a day's rows of the case
// before its movements. The rate offered to a later row is that rate.
//   Late payment of taxes over 2019 (3,01 %, 2,68 % from 01-07, its row on
//   30-06), 7 typed on 30-06, a payment on 30-09 by Tab:
//     01-01..30-06 181 d 10.000,00 at 3,01 % 149,26  9.149,26 left
//     30-06..30-09  92 d  9.149,26 at 7 %    161,43  8.310,69 left
//     30-09..31-12  92 d  8.310,69 at 7 %    146,63  interest 457,32
//   (2,680 offered: 366,83)
//   Late entry (2,75 %) with quarterly capitalisation, 7 typed on
//   31-03-2020, a payment on 15-05 by Tab:
//     01-01..31-03  91 d 10.000,00 at 2,75 %  68,56  capitalised: 10.068,56,
//                   the payment to capital: 9.068,56
//     31-03..15-05  45 d  9.068,56 at 7 %     78,26  8.146,82 left
//     15-05..30-06  46 d  8.146,82 at 7 %     71,87  capitalised: 8.218,69
//     30-06..30-09  92 d  8.218,69 at 2,75 %  56,97  capitalised: 8.275,66
//     30-09..31-12  92 d  8.275,66 at 2,75 %  57,36  interest 333,02
//   (2,750 offered: 288,78)
//   Free 6 %, on 31-03 a payment with 7 typed and a new sum of 500,00 with
//   8 typed, in that order of the grid; the computation walks the new sum
//   before the payment, so 7 % runs on; a payment on 30-06 by Tab:
//     01-01..31-03  91 d 10.000,00 at 6 % 149,59; the sum in, the payment
//                   pays it and 850,41 of capital: 9.649,59
//     31-03..30-06  91 d  9.649,59 at 7 %, and the new sum's first day
//                   at 7 %: 168,40 + 0,10 = 168,50    8.818,09 left
//     30-06..31-12 184 d  8.818,09 at 7 %    311,17   interest 629,26
TEST_F(TassoDigitato, ARateTypedOnTheDayOfARowOfTheCaseRunsOn)
{
    ASSERT_TRUE(apriCaso("01012019", "31122019", Famiglia(FamigliaMoraCartelle), [&] {
        movimento(2, {Come::Digitato, "30062019", "7,000"});
        movimento(3, {Come::Tab, "30092019", "7,000"});
        EXPECT_NEAR(calcola(), 457.32, 1e-9) << errori().toStdString();
    }));
    nuovaPraticaVuota();
    ASSERT_TRUE(apriCaso(
        "01012020", "31122020",
        [](Utente &u, DatiPratica &w, int p) {
            Famiglia(FamigliaRitardo)(u, w, p);
            if (p == 31)
                u.clic(31, 1); // quarterly
        },
        [&] {
            movimento(2, {Come::Digitato, "31032020", "7,000"});
            movimento(3, {Come::Tab, "15052020", "7,000"});
            EXPECT_NEAR(calcola(), 333.02, 1e-9) << errori().toStdString();
        }));
    nuovaPraticaVuota();
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "31032020", "7,000"});
        nuovaSomma(3, QStringLiteral("31032020"), QStringLiteral("500"));
        ridigita(3, QStringLiteral("8"));
        EXPECT_EQ(g().text(3, cg::TassoCred), QStringLiteral("8,000"));
        movimento(4, {Come::Tab, "30062020", "7,000"});
        EXPECT_NEAR(calcola(), 629.26, 1e-9) << errori().toStdString();
    }));
}

// Whether a rate was typed is kept with the case through "Registra" and its
// opening again, also where the figure alone could not tell it: free 6 %,
// 7 typed on 31-03, 6 typed on 30-06, a payment on 30-09 by Tab (6,000);
// "Canc" on the 7 leaves every row at 6 %, the 6 of 30-06 still the user's.
// Saved and opened again, the 31-03 rate typed as 8: the 6 of 30-06 stays
// and the row of 30-09 follows it.
//   01-01..31-03  91 d 10.000,00 at 6 % 149,59  9.149,59 left
//   31-03..30-06  91 d  9.149,59 at 8 % 182,49  8.332,08 left
//   30-06..30-09  92 d  8.332,08 at 6 % 126,01  7.458,09 left
//   30-09..31-12  92 d  7.458,09 at 6 % 112,79  interest 570,88
// (the 6 taken for an offered rate would follow the 8: 651,32)
TEST_F(TassoDigitato, WhetherARateWasTypedIsKeptWithTheSavedCase)
{
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "31032020", "7,000"});
        movimento(3, {Come::Digitato, "30062020", "6,000"});
        movimento(4, {Come::Tab, "30092020", "6,000"});
        attiva();
        clicCella(2, cg::TassoCred);
        tasto(Qt::Key_Delete);
        EXPECT_EQ(tassiGriglia(), QStringList({"6,000", "6,000", "6,000"}));
        registra();
    }));
    ASSERT_TRUE(riapri([&] {
        EXPECT_EQ(tassiGriglia(), QStringList({"6,000", "6,000", "6,000"}));
        ridigita(2, QStringLiteral("8"));
        EXPECT_EQ(tassiGriglia(), QStringList({"8,000", "6,000", "6,000"}));
        EXPECT_NEAR(calcola(), 570.88, 1e-9) << errori().toStdString();
        registra();
    }));
    EXPECT_EQ(tassiSalvati(), QStringList({"8,000", "6,000", "6,000"}));
}

} // namespace
