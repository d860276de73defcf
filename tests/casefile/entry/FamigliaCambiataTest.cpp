// The rate family of a case changed after payments were typed, walked
// through the real case window on an archive made as a new installation
// makes it: a rate the case decided was never typed by the user, so every
// row that bore one takes the new family's rate at its date, a new row is
// offered the new family's rate, and only a rate the user typed on a side
// left open stays, the user told which rows kept it. The same on every road
// back to the rate steps, and after saving and reopening.
//
// 10.000,00 from 01-01-2020 to 31-12-2020, the first day counted, a year of
// 365 days (as the answer of step 29 proposes), payments of 1.000,00 to
// interest. Each period's interest is kept to the cent.
//
// Payments of 30-06-2020 and 30-09-2020:
//   at 8 %    01-01..30-06 182 d 10.000,00 398,90  9.398,90 left
//             30-06..30-09  92 d  9.398,90 189,52  8.588,42 left
//             30-09..31-12  92 d  8.588,42 173,18  interest 761,60
//   at 6 %    299,18 (9.299,18 left), 140,63 (8.439,81 left), 127,64 = 567,45
//   at 2,75 % 01-01..30-06 182 d 10.000,00 137,12  9.137,12 left
//             30-06..30-09  92 d  9.137,12  63,33  8.200,45 left
//             30-09..31-12  92 d  8.200,45  56,84  interest 257,29
// Payments of 30-06-2020 and 30-10-2020 (the second typed on 30-09 and
// moved):
//   01-01..30-06 182 d, 30-06..30-10 122 d, 30-10..31-12 62 d
//   at 2,75 %  137,12 (9.137,12 left)  83,99 (8.221,11 left)  38,40 = 259,51
//   at 4 %     199,45 (9.199,45 left) 123,00 (8.322,45 left)  56,55 = 379,00
//   at 2,68 %  133,63 (9.133,63 left)  81,82 (8.215,45 left)  37,40 = 252,85
//   at 6 %     299,18 (9.299,18 left) 186,49 (8.485,67 left)  86,48 = 572,15
// ("Tasso per ritardata iscrizione a ruolo" is 2,75 % from 01-07-2003 to
// 31-12-2021, "Tasso per dilazione di pagamento" 4 % from 01-07-2003,
// "Tasso di mora su cartelle esattoriali" 2,68 % from 01-07-2019 to
// 31-03-2022: data/reference, as a new installation ships them.)

#include "CasoGuidato.h"

#include "casefile/entry/ui/Scaglioni.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/core/TestoTasso.h"
#include "common/dbhelpers/DbHelpers.h"

namespace
{

namespace cg = colonna_movimenti;

// Step 17: the families by their place in the list.
constexpr int FamigliaRiferimento = 3, FamigliaOperePubbliche = 10, FamigliaEuribor = 11,
              FamigliaRitardo = 14, FamigliaDilazioni = 15, FamigliaMoraCartelle = 16, FamigliaLibera = 17;

// How the user goes back to the rate steps and on to the end: by a row of
// the summary then "Avanti" to the end, by a row of the summary then
// "Prosegui Fine inserimento" from the step after the last answer changed,
// by "Indietro" from the end then "Avanti".
enum class Strada { RigaAvanti, RigaProsegui, IndietroAvanti };
const char *nomeStrada(Strada s)
{
    switch (s) {
    case Strada::RigaAvanti:
        return "summary row, Avanti to the end";
    case Strada::RigaProsegui:
        return "summary row, Prosegui Fine inserimento";
    case Strada::IndietroAvanti:
        return "Indietro, Avanti to the end";
    }
    return "";
}

// The answers of the creditor rate steps (15 to 21) of a case, step by step.
using Risposte = std::function<void(Utente &, DatiPratica &, int passo)>;

Risposte Fisso(const QString &tasso)
{
    return [=](Utente &u, DatiPratica &, int p) {
        if (p == 15)
            u.clic(15, 1); // "Altri tassi"
        if (p == 16) {
            u.clic(16, 1); // fixed
            u.scrivi(u.casella(QStringLiteral("txtTasso1_0")), tasso);
        }
    };
}

Risposte Legale()
{
    return [](Utente &u, DatiPratica &, int p) {
        if (p == 15)
            u.clic(15, 0);
    };
}

// One band of `tasso` on any amount over the whole case: the band editor
// opens when step 16 is left (the test's dialog runner fills it).
Risposte Scaglioni()
{
    return [](Utente &u, DatiPratica &, int p) {
        if (p == 15)
            u.clic(15, 1);
        if (p == 16)
            u.clic(16, 2);
    };
}

// A family with `punti` added ("Standard" without) and the floor `minimo`
// (none without).
Risposte Famiglia(int famiglia, const QString &punti = {}, const QString &minimo = {})
{
    return [=](Utente &u, DatiPratica &w, int p) {
        ScegliFamiglia(u, w, p, famiglia);
        if (p == 19)
            u.clic(19, punti.isEmpty() ? 0 : 1); // "Standard", "Aumentato"
        if (p == 20 && !punti.isEmpty())
            u.scrivi(u.casella(QStringLiteral("txtPunti0")), punti);
        if (p == 21)
            u.scrivi(u.casella(QStringLiteral("txtTassoMin0")), minimo.isEmpty() ? QStringLiteral("0") : minimo);
    };
}

// The late-payment rate, with the row the list proposes for the start date
// (+8 points from 2013: 8 % all through 2020, the reference rate being 0).
Risposte Mora()
{
    return [](Utente &u, DatiPratica &, int p) {
        if (p == 15)
            u.clic(15, 2);
    };
}

Risposte Libero(const QString &tasso)
{
    return [=](Utente &u, DatiPratica &w, int p) {
        ScegliFamiglia(u, w, p, FamigliaLibera);
        if (p == 17)
            u.scrivi(u.casella(QStringLiteral("txtTassoConvenzionale0")), tasso);
    };
}

class FamigliaCambiata : public CasoSuNuovaInstallazione
{
  protected:
    void SetUp() override
    {
        CasoSuNuovaInstallazione::SetUp();
        // The band editor as the user fills it, the Euribor options as the
        // window proposes them with the 3 months maturity, every question
        // of the program's own answered "Conferma e Prosegui".
        dialoghi.altro = [this](QDialog &d) {
            if (rispondiDomanda(d))
                return int(QDialog::Accepted);
            if (qobject_cast<tabelle::OpzioniTassoEuribor *>(&d))
                return RispondiOpzioniEuribor(d, QStringLiteral("3 mesi"), QStringLiteral("1° giorno di ogni mese"));
            if (auto *s = qobject_cast<::Scaglioni *>(&d))
                return unaFascia(*s);
            return int(QDialog::Rejected);
        };
    }
    int unaFascia(::Scaglioni &s)
    {
        s.show();
        QApplication::setActiveWindow(&s);
        (void)QTest::qWaitForWindowActive(&s);
        auto scriviIn = [](QLineEdit *box, const QString &testo) {
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            for (QChar ch : testo)
                QTest::keyClick(box, ch.toLatin1());
        };
        scriviIn(s.txtAl, QStringLiteral("31122020"));
        QTest::mouseClick(s.cmdSenzaMassimo[0], Qt::LeftButton);
        scriviIn(s.txtTasso[0], QStringLiteral("6"));
        QTest::mouseClick(s.cmdTermina, Qt::LeftButton);
        s.hide();
        return s.result();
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
    // A payment to interest typed on row `riga` by keys alone, from its date
    // cell to its description, the rate cell left as the grid fills it.
    void versamento(int riga, const QString &data)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // What the activation does (the focus to the tab's input) is done
        // before the user types.
        QCoreApplication::processEvents();
        dataDellaRiga(riga, data); // on to the type, "Pagamento"
        if (::testing::Test::HasFatalFailure())
            return;
        tasto(Qt::Key_Tab, 2); // currency, amount
        scrivi(QStringLiteral("1000"));
        tasto(Qt::Key_Tab, 4); // imputation, both rates, description
        scrivi(QStringLiteral("Acconto"));
        tasto(Qt::Key_Return);
        EXPECT_EQ(w->griglia()->text(riga, cg::Importo), QStringLiteral("-1.000,00")) << errori().toStdString();
    }
    // The date of row `riga` typed again over the old one.
    void sposta(int riga, const QString &data)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click();
        SpreadGrid &g = *w->griglia();
        g.setActiveCell(riga, cg::Data);
        clicCella(riga, cg::Data);
        scrivi(data);
        tasto(Qt::Key_Tab);
    }
    // A rate typed in the creditor cell of row `riga` (an open side).
    void tassoDigitato(int riga, const QString &tasso)
    {
        SpreadGrid &g = *w->griglia();
        ASSERT_FALSE(g.isCellLocked(riga, cg::TassoCred)) << "row " << riga;
        g.setActiveCell(riga, cg::TassoCred);
        clicCella(riga, cg::TassoCred);
        scrivi(tasso);
        tasto(Qt::Key_Return);
        ASSERT_EQ(g.text(riga, cg::TassoCred), tasso) << "row " << riga;
    }
    // Back to step `primo`, `risposte` answering every step up to `ultimo`,
    // then on to the end by the road `s`.
    void correggi(Strada s, int primo, int ultimo, const Risposte &risposte)
    {
        w->cmdTab[0]->click();
        if (s == Strada::IndietroAvanti) {
            u->finoA(35); // a case opened again starts from its first step
            for (int i = 0; i < 40 && u->passo() > primo; ++i)
                w->cmdMenu_Nuovo[0]->click(); // "Indietro"
        } else {
            u->riga(primo);
        }
        ASSERT_EQ(u->passo(), primo);
        for (int i = 0; i < 20 && u->passo() <= ultimo; ++i) {
            const int p = u->passo();
            risposte(*u, *w, p);
            u->avanti();
            ASSERT_NE(u->passo(), p) << errori().toStdString();
        }
        if (s == Strada::RigaProsegui) {
            ASSERT_TRUE(w->cmdMenu_Nuovo[2]->isEnabled()) << u->passo();
            w->cmdMenu_Nuovo[2]->click(); // "Prosegui Fine inserimento"
            ASSERT_EQ(w->schedaCorrente(), 1) << errori().toStdString();
        } else {
            u->finoA(35);
            ASSERT_EQ(u->passo(), 35) << errori().toStdString();
        }
    }
    // The creditor rates of the movements of the grid, in their order.
    QStringList tassiGriglia()
    {
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click();
        QStringList t;
        SpreadGrid &g = *w->griglia();
        for (int r = 2; r <= g.maxRows(); ++r)
            if (!g.text(r, cg::Data).trimmed().isEmpty())
                t << g.text(r, cg::TassoCred);
        return t;
    }
    QStringList tassiSalvati()
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Tasso FROM ScalTot WHERE TassoAuto = False ORDER BY Data;"),
                                    dao::RecordsetType::Snapshot);
        QStringList t;
        for (; !rs->eof(); rs->MoveNext())
            t << TestoTassoPratica(rs->Fields(0).toDouble());
        return t;
    }
    void registra() { w->cmdMenu_Nuovo[7]->click(); }
    QString errori() const { return dialoghi.testi.join(QStringLiteral("|")); }
    bool detto(const QString &parte) const
    {
        for (const QString &t : dialoghi.testi)
            if (t.contains(parte))
                return true;
        return false;
    }
};

// A change from a family whose rate the case decides to one whose cells are open.
struct Cambio {
    const char *nome;
    Risposte prima;
    Risposte dopo;
    int primo, ultimo;   // the steps the change answers
    QString tassoPrima;  // what every row bears before
    QString tassoDopo;   // what every row bears after
    double interessi;    // payments of 30-06 and 30-10, by hand above
    Strada strada;
    bool salvata;        // saved and reopened before the change
};

void PrintTo(const Cambio &c, std::ostream *os)
{
    *os << c.nome;
}

const Cambio cambi[] = {
    {"FixedToLateRegistration", Fisso(QStringLiteral("8")), Famiglia(FamigliaRitardo), 16, 21,
     QStringLiteral("8,000"), QStringLiteral("2,750"), 259.51, Strada::RigaAvanti, false},
    {"LegalToInstalments", Legale(), Famiglia(FamigliaDilazioni), 15, 21, QStringLiteral("0,050"),
     QStringLiteral("4,000"), 379.00, Strada::RigaProsegui, true},
    {"BandsToLateRegistration", Scaglioni(), Famiglia(FamigliaRitardo), 16, 21, QStringLiteral("0,000"),
     QStringLiteral("2,750"), 259.51, Strada::IndietroAvanti, false},
    {"ReferenceToTaxBills", Famiglia(FamigliaRiferimento, QStringLiteral("8")), Famiglia(FamigliaMoraCartelle), 17,
     21, QStringLiteral("8,000"), QStringLiteral("2,680"), 252.85, Strada::RigaAvanti, true},
    {"LatePaymentToFree", Mora(), Libero(QStringLiteral("6")), 15, 17, QStringLiteral("8,000"),
     QStringLiteral("6,000"), 572.15, Strada::RigaProsegui, false},
    {"EuriborFloorToInstalments", Famiglia(FamigliaEuribor, QStringLiteral("1"), QStringLiteral("8")),
     Famiglia(FamigliaDilazioni), 17, 21, QStringLiteral("8,000"), QStringLiteral("4,000"), 379.00,
     Strada::IndietroAvanti, true},
    {"PublicWorksToFree", Famiglia(FamigliaOperePubbliche), Libero(QStringLiteral("6")), 17, 17, QString(),
     QStringLiteral("6,000"), 572.15, Strada::RigaAvanti, false},
    {"FixedToFree", Fisso(QStringLiteral("8")), Libero(QStringLiteral("6")), 16, 17, QStringLiteral("8,000"),
     QStringLiteral("6,000"), 572.15, Strada::IndietroAvanti, true},
    {"LegalToTaxBills", Legale(), Famiglia(FamigliaMoraCartelle), 15, 21, QStringLiteral("0,050"),
     QStringLiteral("2,680"), 252.85, Strada::RigaProsegui, false},
    {"SocialSecurityToLateRegistration", Famiglia(FamigliaPrevidenziale), Famiglia(FamigliaRitardo), 17, 21,
     QString(), QStringLiteral("2,750"), 259.51, Strada::IndietroAvanti, false},
};

class FamigliaCambiataPerCaso : public FamigliaCambiata, public ::testing::WithParamInterface<Cambio>
{
};

INSTANTIATE_TEST_SUITE_P(FamigliaCambiata, FamigliaCambiataPerCaso, ::testing::ValuesIn(cambi),
                         [](const ::testing::TestParamInfo<Cambio> &i) { return std::string(i.param.nome); });

// Two payments typed, the second moved to another date, then the family
// changed to one with open cells: every row bears the new family's rate,
// in the grid, the computation and the saved case, and a new row typed
// after the change is offered it too.
TEST_P(FamigliaCambiataPerCaso, EveryRowTheCaseRatedTakesTheNewFamilysRate)
{
    const Cambio &c = GetParam();
    SCOPED_TRACE(nomeStrada(c.strada));
    const auto cambia = [&] {
        correggi(c.strada, c.primo, c.ultimo, c.dopo);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(tassiGriglia(), QStringList({c.tassoDopo, c.tassoDopo})) << errori().toStdString();
        EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString();
        // A rate the case gave is no typed rate: nothing is said of one kept.
        EXPECT_FALSE(detto(QStringLiteral("conserva"))) << errori().toStdString();
        registra();
    };
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
        [&](int p) { c.prima(*u, *w, p); },
        [&] {
            ASSERT_EQ(u->passo(), 35) << errori().toStdString();
            versamento(2, QStringLiteral("30062020"));
            versamento(3, QStringLiteral("30092020"));
            sposta(3, QStringLiteral("30102020"));
            if (!c.tassoPrima.isEmpty()) {
                EXPECT_EQ(tassiGriglia(), QStringList({c.tassoPrima, c.tassoPrima}));
            }
            if (c.salvata) {
                registra();
                return;
            }
            cambia();
        }));
    if (c.salvata) {
        ASSERT_TRUE(riapri(cambia));
    }
    EXPECT_EQ(tassiSalvati(), QStringList({c.tassoDopo, c.tassoDopo}));
    ASSERT_TRUE(riapri([&] {
        EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), QStringList({c.tassoDopo, c.tassoDopo}));
        // A third payment typed now is offered the family's rate, not the row's before.
        versamento(4, QStringLiteral("30112020"));
        EXPECT_EQ(w->griglia()->text(4, cg::TassoCred), c.tassoDopo);
    }));
}

// A fixed 8 % with two payments typed, corrected to "Tasso per ritardata
// iscrizione a ruolo" (2,75 %): every row takes 2,750 and the case gives
// 257,29 (above); the rows left at 8 % would give 137,12 + 184,24 + 167,80
// = 489,16 (30-06..30-09 at 8 % on 9.137,12, then 8.321,36).
TEST_F(FamigliaCambiata, AFixedRateCorrectedToLateRegistrationLeavesNoRowAtTheOldRate)
{
    for (const Strada s : {Strada::RigaAvanti, Strada::RigaProsegui, Strada::IndietroAvanti}) {
        SCOPED_TRACE(nomeStrada(s));
        ASSERT_TRUE(apri(
            QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
            [&](int p) { Fisso(QStringLiteral("8"))(*u, *w, p); },
            [&] {
                versamento(2, QStringLiteral("30062020"));
                versamento(3, QStringLiteral("30092020"));
                EXPECT_NEAR(calcola(), 761.60, 1e-9);
                correggi(s, 16, 21, Famiglia(FamigliaRitardo));
                EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("2,750"), QStringLiteral("2,750")}));
                EXPECT_NEAR(calcola(), 257.29, 1e-9) << errori().toStdString();
                registra();
            }));
        EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("2,750"), QStringLiteral("2,750")}));
        nuovaPraticaVuota();
    }
}

// A fixed 8 % with one payment typed, corrected to a free conventional rate
// of 6 %, then a second payment typed: it is offered 6,000, not the 8,000 of
// the row before, and the first row takes 6,000 too: 567,45 (above). With
// every row at 8 % the case would give 299,18 + 187,51 + 171,13 = 657,82.
TEST_F(FamigliaCambiata, AFixedRateCorrectedToAFreeRateOffersItToTheNextRow)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
        [&](int p) { Fisso(QStringLiteral("8"))(*u, *w, p); },
        [&] {
            versamento(2, QStringLiteral("30062020"));
            EXPECT_NEAR(calcola(), 777.95, 1e-9); // 398,90 + 379,05 (one payment at 8 %)
            correggi(Strada::RigaAvanti, 16, 17, Libero(QStringLiteral("6")));
            versamento(3, QStringLiteral("30092020"));
            EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("6,000"), QStringLiteral("6,000")}));
            EXPECT_NEAR(calcola(), 567.45, 1e-9) << errori().toStdString();
            registra();
        }));
    EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("6,000"), QStringLiteral("6,000")}));
    ASSERT_TRUE(riapri([&] { EXPECT_NEAR(calcola(), 567.45, 1e-9) << errori().toStdString(); }));
}

// One band of 6 % corrected to "Tasso per ritardata iscrizione a ruolo":
// the rows that bore 0,000 (the bands' rate is no row's) take 2,750 and
// the case gives 257,29; left at 0,000 it would give 137,12.
TEST_F(FamigliaCambiata, BandsCorrectedToLateRegistrationLeaveNoRowAtZero)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
        [&](int p) { Scaglioni()(*u, *w, p); },
        [&] {
            ASSERT_EQ(u->passo(), 35) << errori().toStdString();
            versamento(2, QStringLiteral("30062020"));
            versamento(3, QStringLiteral("30092020"));
            EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("0,000"), QStringLiteral("0,000")}));
            EXPECT_TRUE(calcola() > 0) << errori().toStdString(); // at the band's 6 %
            correggi(Strada::RigaProsegui, 16, 21, Famiglia(FamigliaRitardo));
            EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("2,750"), QStringLiteral("2,750")}));
            EXPECT_NEAR(calcola(), 257.29, 1e-9) << errori().toStdString();
            registra();
        }));
    ASSERT_TRUE(riapri([&] { EXPECT_NEAR(calcola(), 257.29, 1e-9) << errori().toStdString(); }));
}

// On a free rate of 6 % the user types 7 on the second payment; the case is
// then changed to "Tasso per ritardata iscrizione a ruolo". The first row,
// whose 6,000 the case gave, takes 2,750; the typed 7,000 stays, and the
// user is told which row kept it:
//   01-01..30-06 182 d 10.000,00 at 2,75 % 137,12  9.137,12 left
//   30-06..30-09  92 d  9.137,12 at 2,75 %  63,33  8.200,45 left
//   30-09..31-12  92 d  8.200,45 at 7 %    144,69  interest 345,14
TEST_F(FamigliaCambiata, OnlyARateTheUserTypedStaysAndTheUserIsToldWhere)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
        [&](int p) { Libero(QStringLiteral("6"))(*u, *w, p); },
        [&] {
            versamento(2, QStringLiteral("30062020"));
            versamento(3, QStringLiteral("30092020"));
            tassoDigitato(3, QStringLiteral("7,000"));
            dialoghi.testi.clear();
            correggi(Strada::IndietroAvanti, 17, 21, Famiglia(FamigliaRitardo));
            EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("2,750"), QStringLiteral("7,000")}));
            EXPECT_TRUE(detto(QStringLiteral("conserva il tasso digitato"))) << errori().toStdString();
            EXPECT_TRUE(detto(QStringLiteral("riga 3 (30-09-2020), tasso creditore: 7,000"))) << errori().toStdString();
            EXPECT_NEAR(calcola(), 345.14, 1e-9) << errori().toStdString();
            registra();
        }));
    EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("2,750"), QStringLiteral("7,000")}));
}

// In the facilitated entry the copy of a payment that bears a typed 7 %
// on a free rate of 6 % is offered the 7 % in force at its date: the
// computation applies the typed rate until the next rate row.
TEST_F(FamigliaCambiata, APeriodicCopyIsOfferedTheTypedRateInForceAtItsDate)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
        [&](int p) { Libero(QStringLiteral("6"))(*u, *w, p); },
        [&] {
            versamento(2, QStringLiteral("30062020"));
            tassoDigitato(2, QStringLiteral("7,000"));
            w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"))->click();
            SpreadGrid &g = *w->griglia();
            while (g.maxRows() > 2)
                g.setMaxRows(g.maxRows() - 1); // no empty row after the payment
            g.setActiveCell(2, cg::Causale);
            clicCella(2, cg::Causale);
            tasto(Qt::Key_Down); // the next monthly payment
            ASSERT_GE(g.maxRows(), 3);
            EXPECT_EQ(g.text(3, cg::Data), QStringLiteral("31-07-2020"));
            EXPECT_EQ(g.text(3, cg::TassoCred), QStringLiteral("7,000"));
            EXPECT_EQ(g.text(2, cg::TassoCred), QStringLiteral("7,000"));
        }));
}

// A case saved at a fixed 6 % whose stored rows bear 8 %, as an earlier
// release kept them after a correction: opened again, the rows are brought
// to 6 % and the case computes 567,45 (above); the user is told which rows
// were brought and asked to save, and closing without saving asks.
TEST_F(FamigliaCambiata, StoredRatesThatAreNotTheCasesAreBroughtToItAndTheUserIsTold)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
        [&](int p) { Fisso(QStringLiteral("6"))(*u, *w, p); },
        [&] {
            versamento(2, QStringLiteral("30062020"));
            versamento(3, QStringLiteral("30092020"));
            registra();
        }));
    db->Execute(QStringLiteral("UPDATE ScalTot SET Tasso = 8 WHERE TassoAuto = False;"));
    ASSERT_EQ(tassiSalvati(), QStringList({QStringLiteral("8,000"), QStringLiteral("8,000")}));
    dialoghi.testi.clear();
    ASSERT_TRUE(riapri([&] {
        EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("6,000"), QStringLiteral("6,000")}));
        EXPECT_TRUE(detto(QStringLiteral("portati al tasso della pratica"))) << errori().toStdString();
        EXPECT_TRUE(detto(QStringLiteral("riga 2 (30-06-2020), tasso creditore: 8,000 portato a 6,000")))
            << errori().toStdString();
        EXPECT_TRUE(detto(QStringLiteral("Registrare la pratica"))) << errori().toStdString();
        EXPECT_NEAR(calcola(), 567.45, 1e-9) << errori().toStdString();
        dialoghi.testi.clear();
        dialoghi.risposta = QMessageBox::No;
        w->cmdMenu_Nuovo[9]->click(); // "Chiudi", not confirmed
        EXPECT_TRUE(detto(QStringLiteral("La pratica non è stata registrata"))) << errori().toStdString();
        registra();
    }));
    EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("6,000"), QStringLiteral("6,000")}));
}

// A payment of 31-12-2022 on the legal rate bears the rate of the period
// after it, 5 % from 01-01-2023: the cell and the note below the grid say
// from when it runs, and the figure is that of each year's rate:
//   01-01-2022..31-12-2022 365 d 10.000,00 at 1,25 % 125,00  9.125,00 left
//   31-12-2022..31-12-2023 365 d  9.125,00 at 5 %    456,25  interest 581,25
TEST_F(FamigliaCambiata, ARowTheDayBeforeARateChangeSaysFromWhenItsRateRuns)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012022"), QStringLiteral("31122023"),
        [&](int p) { Legale()(*u, *w, p); },
        [&] {
            versamento(2, QStringLiteral("31122022"));
            SpreadGrid &g = *w->griglia();
            EXPECT_EQ(g.text(2, cg::TassoCred), QStringLiteral("5,000"));
            EXPECT_EQ(g.cellToolTip(2, cg::TassoCred), QStringLiteral("Tasso in vigore dal 01-01-2023"));
            const QString nota =
                etichetta(QStringLiteral("Il tasso di un movimento del giorno prima di un cambio"));
            EXPECT_TRUE(nota.contains(QStringLiteral("riga 2 (31-12-2022): tasso creditore 5,000 dal 01-01-2023")))
                << nota.toStdString();
            EXPECT_NEAR(calcola(), 581.25, 1e-9) << errori().toStdString();
            // A row of the rate's own period says nothing.
            sposta(2, QStringLiteral("30122022"));
            EXPECT_EQ(g.text(2, cg::TassoCred), QStringLiteral("1,250"));
            EXPECT_TRUE(g.cellToolTip(2, cg::TassoCred).isEmpty());
            EXPECT_TRUE(etichetta(QStringLiteral("Il tasso di un movimento")).isEmpty());
        }));
}

// Without debtor interest the debtor cell of a movement holds no rate and
// takes no typing.
TEST_F(FamigliaCambiata, WithoutDebtorInterestTheDebtorCellTakesNoTyping)
{
    ASSERT_TRUE(apri(
        QStringLiteral("10000"), QStringLiteral("01012020"), QStringLiteral("31122020"),
        [&](int p) {
            Fisso(QStringLiteral("8"))(*u, *w, p);
            if (p == 22)
                u->clic(22, 1); // no debtor interest
        },
        [&] {
            ASSERT_EQ(u->passo(), 35) << errori().toStdString();
            ASSERT_FALSE(w->guida().m.bTassoDebitore);
            versamento(2, QStringLiteral("30062020"));
            SpreadGrid &g = *w->griglia();
            EXPECT_TRUE(g.isCellLocked(2, cg::TassoDeb));
            g.setActiveCell(2, cg::TassoDeb);
            clicCella(2, cg::TassoDeb);
            scrivi(QStringLiteral("5"));
            tasto(Qt::Key_Return);
            EXPECT_TRUE(g.text(2, cg::TassoDeb).isEmpty()) << g.text(2, cg::TassoDeb).toStdString();
            EXPECT_NEAR(calcola(), 777.95, 1e-9) << errori().toStdString();
        }));
}

} // namespace
