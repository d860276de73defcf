// A rate corrected after the movements were typed, walked through the real
// case window on an archive made as a new installation makes it: every
// movement, typed since the last computation or stored with the case, bears
// the corrected rate, whichever answer changed it (the fixed rate, the
// family's points, its floor, the Euribor floor) and whichever road the user
// took to it (a row of the summary and "Avanti" to the end, a row of the
// summary and "Prosegui Fine inserimento", "Indietro" and "Avanti" to the
// end). The computation gives what the case gives once saved and reopened.
//
// 10.000,00 from 01-01-2020 to 31-12-2020, the first day counted, a year of
// 365 days (2020 has 366: the program divides by 365 as the answer of step
// 29 proposes). 1.000,00 paid on 30-06-2020 to interest, computed at 8 %:
//   01-01..30-06  182 d  10.000,00 x 8 %  398,90   paid 1.000,00: 9.398,90 left
//   30-06..31-12  184 d   9.398,90 x 8 %  379,05   interest 777,95
// A second 1.000,00 on 30-09-2020 typed, then the rate corrected to 6 %:
//   01-01..30-06  182 d  10.000,00 x 6 %  299,18   9.299,18 left
//   30-06..30-09   92 d   9.299,18 x 6 %  140,63   8.439,81 left
//   30-09..31-12   92 d   8.439,81 x 6 %  127,64   interest 567,45
// The reference rate of the family "Tasso ufficiale di riferimento" is 0,00
// all through 2020 (data/reference/Tas_Uffi.csv, from 16-03-2016): with 8
// points it is 8 %, with 6 points 6 %; with 3 points below a floor of 8 it
// runs at 8 %, at 6 % once the floor is 6. The Euribor 3 months is below
// zero all through 2020 (data/reference/Tas_Euribor360.csv): with a point
// it stays below either floor, and a row of the statement starts each month,
// so the interest is that of monthly periods, each kept to the cent:
//   at 8 %, one payment:  67,95 63,56 67,95 65,75 67,95 65,75 (30-06: pays
//     398,91 of interest, 9.398,91 left) 63,86 63,86 61,80 63,86 61,80 63,86
//     = 777,95
//   at 6 %, two payments: 50,96 47,67 50,96 49,32 50,96 49,32 (30-06:
//     9.299,19 left) 47,39 47,39 45,86 (30-09: 8.439,83 left) 43,01 41,62
//     43,01 = 567,47

#include "CasoGuidato.h"

#include "common/dbhelpers/DbHelpers.h"

namespace
{

// Step 17: the families by their place in the list.
constexpr int FamigliaRiferimento = 3, FamigliaEuribor = 11;

// How the user goes back to the step `passo` and on to the end once `scrivi`
// has typed the new answer there.
struct Strada {
    const char *nome;
    std::function<void(DatiPratica &, Utente &, int passo, const std::function<void()> &scrivi)> percorri;
};

void ARigaDelRiepilogo(DatiPratica &w, Utente &u, int passo, const std::function<void()> &scrivi, bool fine)
{
    w.cmdTab[0]->click();
    u.riga(passo);
    ASSERT_EQ(u.passo(), passo);
    scrivi();
    if (fine) {
        u.avanti(); // the answer recorded, the entry is ended from the next step
        ASSERT_TRUE(w.cmdMenu_Nuovo[2]->isEnabled()) << u.passo();
        w.cmdMenu_Nuovo[2]->click(); // "Prosegui Fine inserimento"
    } else
        u.finoA(35);
}

const Strada strade[] = {
    {"summary row, Avanti to the end",
     [](DatiPratica &w, Utente &u, int passo, const std::function<void()> &scrivi) {
         ARigaDelRiepilogo(w, u, passo, scrivi, false);
         ASSERT_EQ(u.passo(), 35);
     }},
    {"summary row, Prosegui Fine inserimento",
     [](DatiPratica &w, Utente &u, int passo, const std::function<void()> &scrivi) {
         ARigaDelRiepilogo(w, u, passo, scrivi, true);
         ASSERT_EQ(w.schedaCorrente(), 1) << u.passo();
     }},
    {"Indietro, Avanti to the end",
     [](DatiPratica &w, Utente &u, int passo, const std::function<void()> &scrivi) {
         w.cmdTab[0]->click();
         u.finoA(35); // a case opened again starts from its first step
         for (int i = 0; i < 40 && u.passo() > passo; ++i)
             w.cmdMenu_Nuovo[0]->click(); // "Indietro"
         ASSERT_EQ(u.passo(), passo);
         scrivi();
         u.finoA(35);
         ASSERT_EQ(u.passo(), 35);
     }},
};

// A creditor rate as the case first has it and as it is corrected: the
// answers of the steps (`passi`), the step and box of the correction and
// the text typed there, and the interest by hand before and after.
struct Correzione {
    const char *nome;
    std::function<void(Utente &, DatiPratica &, int)> passi;
    int passo;
    const char *casella;
    const char *nuovo;
    double interessiPrima; // one payment at 8 %
    double interessiDopo;  // two payments at 6 %
};

void PrintTo(const Correzione &c, std::ostream *os)
{
    *os << c.nome;
}

void TassoFisso(Utente &u, DatiPratica &, int p)
{
    if (p == 15)
        u.clic(15, 1); // "Altri tassi"
    if (p == 16) {
        u.clic(16, 1); // fixed
        u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), QStringLiteral("8"));
    }
}

// A family with `punti` added and the floor `minimo`.
std::function<void(Utente &, DatiPratica &, int)> Famiglia(int famiglia, const QString &punti,
                                                           const QString &minimo)
{
    return [=](Utente &u, DatiPratica &w, int p) {
        ScegliFamiglia(u, w, p, famiglia);
        if (p == 19)
            u.clic(19, 1); // "Aumentato"
        if (p == 20)
            u.scrivi(u.casella(QStringLiteral("txtPunti0")), punti);
        if (p == 21)
            u.scrivi(u.casella(QStringLiteral("txtTassoMin0")), minimo);
    };
}

const Correzione correzioni[] = {
    {"FixedRate", TassoFisso, 16, "txtTasso1_0", "6", 777.95, 567.45},
    {"FamilyPoints", Famiglia(FamigliaRiferimento, QStringLiteral("8"), QStringLiteral("0")), 20, "txtPunti0",
     "6", 777.95, 567.45},
    {"FamilyFloor", Famiglia(FamigliaRiferimento, QStringLiteral("3"), QStringLiteral("8")), 21,
     "txtTassoMin0", "6", 777.95, 567.45},
    {"EuriborFloor", Famiglia(FamigliaEuribor, QStringLiteral("1"), QStringLiteral("8")), 21, "txtTassoMin0",
     "6", 777.95, 567.47},
};

class TassoCorretto : public CasoSuNuovaInstallazione
{
  protected:
    void SetUp() override
    {
        CasoSuNuovaInstallazione::SetUp();
        rispondiOpzioniEuribor([] {
            return SceltaEuribor{QStringLiteral("3 mesi"), QStringLiteral("1° giorno di ogni mese"), {}};
        });
    }
    // The stored case opened again from the case list, `uso` run in it.
    bool riapri(const std::function<void()> &uso)
    {
        dallElenco();
        return apriPratica(modifica(), [&](DatiPratica &f) {
            w = &f;
            u = std::make_unique<Utente>(f);
            uso();
            u.reset();
            w = nullptr;
        });
    }
    // A payment to interest typed on row `riga` by keys alone, from its
    // date cell to its description, the rate cell left as the grid fills it.
    void versamento(int riga, const QString &data, const QString &importo, const QString &testoImporto)
    {
        // The window the user types in is the active one, also after the
        // Euribor options window closed.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        dataDellaRiga(riga, data); // on to the type, "Pagamento"
        if (::testing::Test::HasFatalFailure())
            return;
        tasto(Qt::Key_Tab, 2); // currency, amount
        scrivi(importo);
        tasto(Qt::Key_Tab, 4); // imputation, both rates, description
        scrivi(QStringLiteral("Acconto"));
        tasto(Qt::Key_Return);
        SpreadGrid &g = *w->griglia();
        EXPECT_EQ(g.text(riga, col::Importo), testoImporto);
        EXPECT_EQ(g.text(riga, col::Causale), QStringLiteral("Acconto"));
    }
    void registra()
    {
        w->cmdMenu_Nuovo[7]->click(); // "Registra"
    }
    // Every period of the last computation ran at `tasso`, every movement of
    // the grid and every movement stored with the case bears it.
    void tuttoAl(double tasso, const QString &testo, int movimenti)
    {
        int periodi = 0;
        for (const RisultatoMovimento &m : std::as_const(MovimentiCalcolati))
            if (m.GiorniPeriodo > 0) {
                ++periodi;
                EXPECT_NEAR(m.TassoApplicato, tasso, 1e-9)
                    << m.DataMovimento.toString(QStringLiteral("dd-MM-yyyy")).toStdString();
            }
        EXPECT_GE(periodi, movimenti + 1);
        SpreadGrid &g = *w->griglia();
        int righe = 0;
        for (int r = 2; r <= g.maxRows(); ++r)
            if (!g.text(r, col::Data).trimmed().isEmpty()) {
                ++righe;
                EXPECT_EQ(g.text(r, 6), testo) << "grid row " << r;
            }
        EXPECT_EQ(righe, movimenti);
    }
    // Every movement of the grid bears the debtor rate `testo`.
    void debitoreAl(const QString &testo, int movimenti)
    {
        SpreadGrid &g = *w->griglia();
        int righe = 0;
        for (int r = 2; r <= g.maxRows(); ++r)
            if (!g.text(r, col::Data).trimmed().isEmpty()) {
                ++righe;
                EXPECT_EQ(g.text(r, 7), testo) << "grid row " << r;
            }
        EXPECT_EQ(righe, movimenti);
    }
    void salvatiAl(double tasso, int movimenti, const QString &colonna = QStringLiteral("Tasso"))
    {
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT %1 FROM ScalTot WHERE TassoAuto = False;").arg(colonna),
                              dao::RecordsetType::Snapshot);
        int n = 0;
        for (; !rs->eof(); rs->MoveNext(), ++n)
            EXPECT_NEAR(rs->Fields(0).toDouble(), tasso, 1e-9) << "stored movement " << n;
        EXPECT_EQ(n, movimenti);
    }
    QString errori() const { return dialoghi.testi.join(QStringLiteral("|")); }
};

class TassoCorrettoPerStrada : public TassoCorretto,
                               public ::testing::WithParamInterface<std::tuple<Correzione, bool>>
{
};

INSTANTIATE_TEST_SUITE_P(TassoCorretto, TassoCorrettoPerStrada,
                         ::testing::Combine(::testing::ValuesIn(correzioni), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Correzione, bool>> &i) {
                             return std::string(std::get<0>(i.param).nome) +
                                    (std::get<1>(i.param) ? "_Stored" : "_Typed");
                         });

TEST_P(TassoCorrettoPerStrada, EveryMovementBearsTheCorrectedRateByEveryRoad)
{
    const Correzione &c = std::get<0>(GetParam());
    const bool salvata = std::get<1>(GetParam());
    const auto scrivi = [&] {
        u->scrivi(u->casella(QString::fromLatin1(c.casella)), QString::fromLatin1(c.nuovo));
    };
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        // The first payment computed at 8 %, the second typed.
        ASSERT_TRUE(apri(
            QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
            [&](int p) { c.passi(*u, *w, p); },
            [&] {
                ASSERT_EQ(u->passo(), 35) << errori().toStdString();
                versamento(2, QStringLiteral("30062020"), QStringLiteral("1000"),
                           QStringLiteral("-1.000,00"));
                EXPECT_NEAR(calcola(), c.interessiPrima, 1e-9) << errori().toStdString();
                tuttoAl(8, QStringLiteral("8,000"), 1);
                versamento(3, QStringLiteral("30092020"), QStringLiteral("1000"),
                           QStringLiteral("-1.000,00"));
                if (salvata) {
                    registra();
                    return;
                }
                s.percorri(*w, *u, c.passo, scrivi);
                EXPECT_NEAR(calcola(), c.interessiDopo, 1e-9) << errori().toStdString();
                tuttoAl(6, QStringLiteral("6,000"), 2);
                registra();
            }));
        if (salvata) {
            salvatiAl(8, 2);
            ASSERT_TRUE(riapri([&] {
                s.percorri(*w, *u, c.passo, scrivi);
                EXPECT_NEAR(calcola(), c.interessiDopo, 1e-9) << errori().toStdString();
                tuttoAl(6, QStringLiteral("6,000"), 2);
                registra();
            }));
        }
        salvatiAl(6, 2);
        ASSERT_TRUE(riapri([&] {
            w->cmdTab[0]->click();
            EXPECT_NEAR(calcola(), c.interessiDopo, 1e-9) << errori().toStdString();
            tuttoAl(6, QStringLiteral("6,000"), 2);
        }));
        nuovaPraticaVuota();
    }
}

// A fixed rate typed by mistake as 122,5 and corrected to 12 before the
// first computation, eight payments of 500,00 typed at the ends of January
// to August 2020 on 10.000,00 from 01-01-2020 to 31-12-2020, each paying the
// month's interest first:
//   31-01  31 d  10.000,00 x 12 %  101,92    9.601,92 left
//   29-02  29 d   9.601,92         91,55     9.193,47
//   31-03  31 d   9.193,47         93,70     8.787,17
//   30-04  30 d   8.787,17         86,67     8.373,84
//   31-05  31 d   8.373,84         85,34     7.959,18
//   30-06  30 d   7.959,18         78,50     7.537,68
//   31-07  31 d   7.537,68         76,82     7.114,50
//   31-08  31 d   7.114,50         72,51     6.687,01
//   31-12 122 d   6.687,01        268,21
// Interest 955,22, due 6.955,22.
TEST_F(TassoCorretto, ARateTypedByMistakeAndCorrectedBeforeTheFirstComputationRulesEveryPayment)
{
    const char *date[] = {"31012020", "29022020", "31032020", "30042020",
                          "31052020", "30062020", "31072020", "31082020"};
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        ASSERT_TRUE(apri(
            QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
            [&](int p) {
                if (p == 15)
                    u->clic(15, 1);
                if (p == 16) {
                    u->clic(16, 1);
                    u->scrivi(u->casella(QStringLiteral("txtTasso1_0")), QStringLiteral("122,5"));
                }
            },
            [&] {
                ASSERT_EQ(u->passo(), 35) << errori().toStdString();
                for (int i = 0; i < 8; ++i)
                    versamento(i + 2, QString::fromLatin1(date[i]), QStringLiteral("500"),
                               QStringLiteral("-500,00"));
                s.percorri(*w, *u, 16, [&] {
                    u->scrivi(u->casella(QStringLiteral("txtTasso1_0")), QStringLiteral("12"));
                });
                EXPECT_NEAR(calcola(), 955.22, 1e-9) << errori().toStdString();
                ASSERT_GE(MovimentiCalcolati.size(), 2);
                EXPECT_NEAR(MovimentiCalcolati.at(MovimentiCalcolati.size() - 2).ResiduoComplessivo, 6955.22,
                            1e-9);
                tuttoAl(12, QStringLiteral("12,000"), 8);
                registra();
            }));
        salvatiAl(12, 8);
        nuovaPraticaVuota();
    }
}

// A fixed debtor rate of 8 % corrected to 6 % after both payments were
// typed, the creditor's fixed 8 % kept: every movement bears the debtor's
// 6 % in the grid and stored with the case. The balance never turns
// negative, so the interest is the creditor's at 8 %:
//   01-01..30-06  182 d  10.000,00  398,90   9.398,90 left
//   30-06..30-09   92 d   9.398,90  189,52   8.588,42 left
//   30-09..31-12   92 d   8.588,42  173,18   interest 761,60
TEST_F(TassoCorretto, ACorrectedDebtorRateIsTheRateOfEveryMovement)
{
    for (const Strada &s : strade) {
        SCOPED_TRACE(s.nome);
        ASSERT_TRUE(apri(
            QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
            [&](int p) {
                TassoFisso(*u, *w, p);
                if (p == 22)
                    u->clic(22, 0); // a debtor rate
                if (p == 23)
                    u->clic(23, 1); // "Altri tassi"
                if (p == 24) {
                    u->clic(24, 1); // fixed
                    u->scrivi(u->casella(QStringLiteral("txtTasso1_1")), QStringLiteral("8"));
                }
            },
            [&] {
                ASSERT_EQ(u->passo(), 35) << errori().toStdString();
                versamento(2, QStringLiteral("30062020"), QStringLiteral("1000"),
                           QStringLiteral("-1.000,00"));
                versamento(3, QStringLiteral("30092020"), QStringLiteral("1000"),
                           QStringLiteral("-1.000,00"));
                debitoreAl(QStringLiteral("8,000"), 2);
                s.percorri(*w, *u, 24, [&] {
                    u->scrivi(u->casella(QStringLiteral("txtTasso1_1")), QStringLiteral("6"));
                });
                EXPECT_NEAR(calcola(), 761.60, 1e-9) << errori().toStdString();
                tuttoAl(8, QStringLiteral("8,000"), 2);
                debitoreAl(QStringLiteral("6,000"), 2);
                registra();
            }));
        salvatiAl(6, 2, QStringLiteral("Tasso_Deb"));
        ASSERT_TRUE(riapri([&] {
            w->cmdTab[1]->click();
            debitoreAl(QStringLiteral("6,000"), 2);
            EXPECT_NEAR(calcola(), 761.60, 1e-9) << errori().toStdString();
        }));
        nuovaPraticaVuota();
    }
}

} // namespace
