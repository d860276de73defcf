// The rate a movement row is offered, walked through the real case window
// on an archive made as a new installation makes it: a rate the user typed
// on a side left open runs on, as the computation applies it, until the
// case's next rate row; a new row, typed, copied or periodic, is offered the
// rate in force at its date, the typed rows included; a deleted typed rate
// gives way to the rate in force at once; the rate of a case whose answers
// did not change is never said to have changed.
//
// Every case: 10.000,00, the first day counted, a year of 365 days (as the
// answer of step 29 proposes), payments of 1.000,00 "ad Interessi" (as the
// grid proposes them; "al Capitale" for a tax refund). Each period's
// interest is kept to the cent; a payment pays the interest accrued first.
// The rates of the families, as a new installation ships them
// (data/reference): "Tasso per ritardata iscrizione a ruolo" 2,75 % from
// 01-07-2003, "Tasso per dilazione di pagamento" 4 % from 01-07-2003, "Tasso
// di mora su cartelle esattoriali" 3,01 % from 15-05-2018 and 2,68 % from
// 01-07-2019, the tax refunds 1 % a half-year from 01-01-2010, the legal
// rate 1,25 % in 2022 and 5 % in 2023.

#include "CasoGuidato.h"

#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/core/TestoTasso.h"

namespace
{

namespace cg = colonna_movimenti;

// Step 17: the families by their place in the list.
constexpr int FamigliaRitardo = 14, FamigliaDilazioni = 15, FamigliaMoraCartelle = 16, FamigliaLibera = 17;

// The answers of the creditor rate steps (15 to 21), step by step.
using Risposte = std::function<void(Utente &, DatiPratica &, int passo)>;

// A family whose rate comes from its table, "Standard", no floor.
Risposte Famiglia(int famiglia)
{
    return [=](Utente &u, DatiPratica &w, int p) {
        ScegliFamiglia(u, w, p, famiglia);
        if (p == 19)
            u.clic(19, 0); // "Standard"
        if (p == 21)
            u.scrivi(u.casella(QStringLiteral("txtTassoMin0")), QStringLiteral("0"));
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

Risposte Legale()
{
    return [](Utente &u, DatiPratica &, int p) {
        if (p == 15)
            u.clic(15, 0);
    };
}

// How a row of the movements grid is made.
enum class Come {
    Tab,        // typed, Tab past the creditor rate, which is offered
    Clic,       // typed, the creditor rate cell clicked
    MaiuscTab,  // typed, the rate cells skipped by a click on the description, Shift+Tab back to the rate
    Digitato,   // typed, a rate typed in its creditor cell
    CopiaInvio, // the facilitated entry's copy of the last row, Enter on its last cell
    CopiaGiu,   // the same by the Down arrow
};

struct Riga {
    Come come;
    const char *data;  // typed, or expected of a copy
    const char *tasso; // typed, or expected in the creditor cell
};

class TassoInVigore : public CasoSuNuovaInstallazione
{
  protected:
    bool apriCaso(const char *inizio, const char *fine, const Risposte &risposte,
                  const std::function<void()> &uso)
    {
        return apri(
            QStringLiteral("10000"), QString::fromLatin1(inizio), QString::fromLatin1(fine),
            [&](int p) { risposte(*u, *w, p); },
            [&] {
                ASSERT_EQ(u->passo(), 35) << errori().toStdString();
                uso();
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
    SpreadGrid &g() { return *w->griglia(); }
    void attiva()
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // What the activation does (the focus to the tab's input) is done
        // before the user types.
        QCoreApplication::processEvents();
    }
    void maiuscTab()
    {
        QTest::keyClick(fuoco(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
    }
    // Row `r` made as `x` says, by keys and clicks.
    void movimento(int r, const Riga &x)
    {
        if (x.come == Come::CopiaInvio || x.come == Come::CopiaGiu) {
            copia(r, x);
            return;
        }
        attiva();
        if (::testing::Test::HasFatalFailure())
            return;
        const QString tasso = QString::fromLatin1(x.tasso);
        dataDellaRiga(r, QString::fromLatin1(x.data)); // on to the type, "Pagamento"
        if (::testing::Test::HasFatalFailure())
            return;
        tasto(Qt::Key_Tab, 2); // currency, amount
        scrivi(QStringLiteral("1000"));
        tasto(Qt::Key_Tab); // imputation, as the grid proposes it
        switch (x.come) {
        case Come::Tab:
            tasto(Qt::Key_Tab);
            ASSERT_EQ(g().activeCol(), cg::TassoCred);
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", Tab";
            tasto(Qt::Key_Tab, 2); // debtor rate, description
            break;
        case Come::Clic:
            clicCella(r, cg::TassoCred);
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", click";
            clicCella(r, cg::Causale);
            break;
        case Come::MaiuscTab:
            clicCella(r, cg::Causale);
            EXPECT_TRUE(g().text(r, cg::TassoCred).isEmpty());
            maiuscTab(); // debtor rate
            maiuscTab(); // creditor rate
            ASSERT_EQ(g().activeCol(), cg::TassoCred);
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso) << "row " << r << ", Shift+Tab";
            clicCella(r, cg::Causale);
            break;
        case Come::Digitato:
            tasto(Qt::Key_Tab);
            ASSERT_EQ(g().activeCol(), cg::TassoCred);
            ASSERT_FALSE(g().isCellLocked(r, cg::TassoCred));
            scrivi(tasso);
            tasto(Qt::Key_Tab, 2); // debtor rate, description
            EXPECT_EQ(g().text(r, cg::TassoCred), tasso);
            break;
        default:
            break;
        }
        scrivi(QStringLiteral("Acconto"));
        tasto(Qt::Key_Return); // on to the row's last cell
        EXPECT_EQ(g().text(r, cg::Importo), QStringLiteral("-1.000,00")) << errori().toStdString();
    }
    // The facilitated entry's copy of row `r` - 1 as row `r`.
    void copia(int r, const Riga &x)
    {
        attiva();
        if (::testing::Test::HasFatalFailure())
            return;
        auto *facilitato = w->findChild<QRadioButton *>(QStringLiteral("optTipoInserimento1"));
        if (!facilitato->isChecked()) {
            facilitato->click();
            for (QRadioButton *b : w->findChildren<QRadioButton *>())
                if (b->text() == periodo)
                    b->click();
        }
        // No empty row after the row copied: it is the grid's last.
        while (g().maxRows() > r - 1)
            g().setMaxRows(g().maxRows() - 1);
        g().setFocus();
        if (x.come == Come::CopiaGiu) {
            g().setActiveCell(r - 1, cg::Causale);
            clicCella(r - 1, cg::Causale);
            tasto(Qt::Key_Down);
        } else {
            g().setActiveCell(r - 1, g().columnCount());
            tasto(Qt::Key_Return);
        }
        ASSERT_EQ(g().maxRows(), r) << errori().toStdString();
        EXPECT_EQ(g().text(r, cg::Data), QString::fromLatin1(x.data));
        EXPECT_EQ(g().text(r, cg::TassoCred), QString::fromLatin1(x.tasso))
            << "row " << r << (x.come == Come::CopiaGiu ? ", Down" : ", Enter");
    }
    QStringList tassiGriglia()
    {
        if (w->schedaCorrente() != 1)
            w->cmdTab[1]->click();
        QStringList t;
        for (int r = 2; r <= g().maxRows(); ++r)
            if (!g().text(r, cg::Data).trimmed().isEmpty())
                t << g().text(r, cg::TassoCred);
        return t;
    }
    QStringList tassiSalvati()
    {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT Tasso FROM ScalTot WHERE TassoAuto = False ORDER BY Data;"),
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
        return w && w->lblAvvisiCalcolo->text().contains(parte);
    }

    // The creditor rate of row `r` typed again over the one it bears.
    void ridigita(int r, const QString &tasso)
    {
        attiva();
        const QRect cella = g().visualItemRect(g().item(r - 1, cg::TassoCred - 1));
        QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, cella.center());
        QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
        scrivi(tasso);
        tasto(Qt::Key_Return);
    }
    // The date of row `r` typed over the one it bears.
    void sposta(int r, const QString &data)
    {
        attiva();
        g().setActiveCell(r, cg::Data);
        clicCella(r, cg::Data);
        scrivi(data);
        tasto(Qt::Key_Tab);
    }
    // The "Canc" button of row `r`, confirmed.
    void elimina(int r)
    {
        attiva();
        dialoghi.risposta = QMessageBox::Yes;
        clicCella(r, cg::Canc);
        QCoreApplication::processEvents();
    }
    // The answers of the rate steps `primo` to `ultimo` given again from the
    // summary's row, then "Avanti" to the end.
    void correggi(int primo, int ultimo, const Risposte &risposte)
    {
        w->cmdTab[0]->click();
        u->riga(primo);
        ASSERT_EQ(u->passo(), primo);
        for (int i = 0; i < 20 && u->passo() <= ultimo; ++i) {
            const int p = u->passo();
            risposte(*u, *w, p);
            u->avanti();
            ASSERT_NE(u->passo(), p) << errori().toStdString();
        }
        u->finoA(35);
        ASSERT_EQ(u->passo(), 35) << errori().toStdString();
    }

    QString periodo; // the facilitated entry's period, as its option reads
};

// A family with open rate cells and the rows made on it, each by one road.
struct Caso {
    const char *nome;
    Risposte risposte;
    const char *inizio, *fine;
    const char *periodo; // of the facilitated entry
    std::vector<Riga> righe;
    double interessi; // by hand below
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

// 2020: a payment on 15-02 before the typed rate, 7 % typed on 31-03, one on
// 30-06 after it, then the monthly copies of 31-07 and 31-08. The rate R of
// the family runs to 31-03, the typed 7 % after it:
//   01-01..15-02  46 d 10.000,00 at R, paid
//   15-02..31-03  45 d at R, paid
//   31-03..30-06  91 d at 7 %, 30-06..31-07 31 d, 31-07..31-08 31 d,
//   31-08..31-12 122 d, each at 7 %, each paid but the last
// free 6 %:    75,62 (9.075,62 left)  67,13 (8.142,75)  142,11 (7.284,86)
//              43,31 (6.328,17)  37,62 (5.365,79)  125,54       = 491,33
// late entry:  34,66 (9.034,66)  30,63 (8.065,29)  140,76 (7.206,05)
//              42,84 (6.248,89)  37,15 (5.286,04)  123,68       = 409,72
// deferrals:   50,41 (9.050,41)  44,63 (8.095,04)  141,28 (7.236,32)
//              43,02 (6.279,34)  37,33 (5.316,67)  124,40       = 441,07
// late payment of taxes (2,68 %):
//              33,78 (9.033,78)  29,85 (8.063,63)  140,73 (7.204,36)
//              42,83 (6.247,19)  37,14 (5.284,33)  123,64       = 407,97
// With the offered rate R after the typed row in place of 7 % (as before)
// the free rate would give 75,62 + 67,13 + 142,11 + 37,13 + 32,26 + 107,64.
//
// Late payment of taxes over 2019, its change from 3,01 % to 2,68 % on
// 01-07-2019 (the row of 30-06-2019) between the typed rate and a later row:
// a payment on 15-01, 7 % typed on 31-01, one on 31-03 (7 % runs on), one on
// 30-09 (the family's 2,68 % since 01-07), the monthly copies of 31-10 and
// 30-11:
//   01-01..15-01  15 d 10.000,00 at 3,01 %  12,37  9.012,37 left
//   15-01..31-01  16 d  9.012,37 at 3,01 %  11,89  8.024,26 left
//   31-01..31-03  59 d  8.024,26 at 7 %     90,80  7.115,06 left
//   31-03..30-06  91 d  7.115,06 at 7 %    124,17
//   30-06..30-09  92 d  7.115,06 at 2,68 %  48,06  6.287,29 left
//   30-09..31-10  31 d  6.287,29 at 2,68 %  14,31  5.301,60 left
//   31-10..30-11  30 d  5.301,60 at 2,68 %  11,68  4.313,28 left
//   30-11..31-12  31 d  4.313,28 at 2,68 %   9,82  interest 323,10
//
// Tax refunds (the cell is the case's: the half-year's rate, never typed),
// 01-01-2020 to 31-12-2021, refunds "al Capitale" on 31-03-2020 and its
// quarterly copies of 30-06 and 30-09, each offered the law's 1 % a
// half-year: the first whole half-year (the first of 2020) earns nothing;
// each half-year after earns 1 % of what stayed due all through it,
// 7.000,00 (10.000,00 less the refunds up to the half-year's first day and
// the one inside it):
//   H2 2020 70,00, H1 2021 70,00, H2 2021 70,00 = 210,00
const Caso casi[] = {
    {"Free",
     Libero(QStringLiteral("6")),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::Tab, "15022020", "6,000"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::Tab, "30062020", "7,000"},
      {Come::CopiaInvio, "31-07-2020", "7,000"},
      {Come::CopiaGiu, "31-08-2020", "7,000"}},
     491.33},
    {"LateEntry",
     Famiglia(FamigliaRitardo),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::Clic, "15022020", "2,750"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::Clic, "30062020", "7,000"},
      {Come::CopiaInvio, "31-07-2020", "7,000"},
      {Come::CopiaGiu, "31-08-2020", "7,000"}},
     409.72},
    {"Deferrals",
     Famiglia(FamigliaDilazioni),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::MaiuscTab, "15022020", "4,000"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::MaiuscTab, "30062020", "7,000"},
      {Come::CopiaGiu, "31-07-2020", "7,000"},
      {Come::CopiaInvio, "31-08-2020", "7,000"}},
     441.07},
    {"LatePaymentOfTaxes",
     Famiglia(FamigliaMoraCartelle),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::Tab, "15022020", "2,680"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::Tab, "30062020", "7,000"},
      {Come::CopiaInvio, "31-07-2020", "7,000"},
      {Come::CopiaGiu, "31-08-2020", "7,000"}},
     407.97},
    {"LatePaymentOfTaxesChangedInBetween",
     Famiglia(FamigliaMoraCartelle),
     "01012019",
     "31122019",
     "Un mese",
     {{Come::Tab, "15012019", "3,010"},
      {Come::Digitato, "31012019", "7,000"},
      {Come::Tab, "31032019", "7,000"},
      {Come::Clic, "30092019", "2,680"},
      {Come::CopiaInvio, "31-10-2019", "2,680"},
      {Come::CopiaGiu, "30-11-2019", "2,680"}},
     323.10},
    {"TaxRefunds",
     Famiglia(FamigliaRimborsi),
     "01012020",
     "31122021",
     "Tre mesi",
     {{Come::Tab, "31032020", "1,000"},
      {Come::CopiaInvio, "30-06-2020", "1,000"},
      {Come::CopiaGiu, "30-09-2020", "1,000"}},
     210.00},
};

class TassoInVigorePerFamiglia : public TassoInVigore, public ::testing::WithParamInterface<Caso>
{
};

INSTANTIATE_TEST_SUITE_P(TassoInVigore, TassoInVigorePerFamiglia, ::testing::ValuesIn(casi),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

// Each row offered, by its road, the rate in force at its date as the
// computation applies it, and the case computes the figure by hand, saved
// and opened again alike; a rate that ran on is never said to be kept.
TEST_P(TassoInVigorePerFamiglia, EveryNewRowIsOfferedTheRateInForceAtItsDate)
{
    const Caso &c = GetParam();
    periodo = QString::fromUtf8(c.periodo);
    QStringList attesi;
    for (const Riga &r : c.righe)
        attesi << QString::fromLatin1(r.tasso);
    ASSERT_TRUE(apriCaso(c.inizio, c.fine, c.risposte, [&] {
        for (size_t i = 0; i < c.righe.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << i + 2);
            movimento(int(i) + 2, c.righe[i]);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), attesi);
        EXPECT_FALSE(detto(QStringLiteral("conserva"))) << errori().toStdString();
        registra();
    }));
    EXPECT_EQ(tassiSalvati(), attesi);
    ASSERT_TRUE(riapri([&] {
        EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), attesi);
    }));
    EXPECT_FALSE(detto(QStringLiteral("Il tasso della pratica è cambiato"))) << errori().toStdString();
}

// A free rate of 6 %, payments on 31-03 with 7 typed, then on 30-06 and
// 30-09 by Tab past the rate: both are offered 7,000, as the computation
// applies it.
//   01-01..31-03  91 d 10.000,00 at 6 % 149,59  9.149,59 left
//   31-03..30-06  91 d  9.149,59 at 7 % 159,68  8.309,27 left
//   30-06..30-09  92 d  8.309,27 at 7 % 146,61  7.455,88 left
//   30-09..31-12  92 d  7.455,88 at 7 % 131,55  interest 587,43
// (with 6,000 offered after the typed row: 547,37)
TEST_F(TassoInVigore, AHigherRateTypedOnAFreeRateRunsOnToTheRowsAfterIt)
{
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "31032020", "7,000"});
        movimento(3, {Come::Tab, "30062020", "7,000"});
        movimento(4, {Come::Tab, "30092020", "7,000"});
        EXPECT_NEAR(calcola(), 587.43, 1e-9) << errori().toStdString();
    }));
}

// A free rate of 6 % with 4 typed on 30-06, then a payment on 30-09:
//   01-01..30-06 182 d 10.000,00 at 6 % 299,18  9.299,18 left
//   30-06..30-09  92 d  9.299,18 at 4 %  93,76  8.392,94 left
//   30-09..31-12  92 d  8.392,94 at 4 %  84,62  interest 477,56
// (with 6,000 offered on 30-09: 519,87)
TEST_F(TassoInVigore, ALowerRateTypedOnAFreeRateRunsOnToTheRowsAfterIt)
{
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "30062020", "4,000"});
        movimento(3, {Come::Tab, "30092020", "4,000"});
        EXPECT_NEAR(calcola(), 477.56, 1e-9) << errori().toStdString();
    }));
}

// "Tasso per ritardata iscrizione a ruolo", a payment on 30-06-2020 with
// 3,5 typed:
//   01-01..30-06 182 d 10.000,00 at 2,75 % 137,12  9.137,12 left
//   30-06..31-12 184 d  9.137,12 at 3,5 %  161,21  interest 298,33
// Nothing of the case's rate changed: no computation, no visit of the
// movements tab, no save and no opening again says it did, nor do the
// warnings of the results that both print routes print.
TEST_F(TassoInVigore, ATypedRateIsNeverSaidToBeKeptWhenTheCasesRateDidNotChange)
{
    const QString cambiato = QStringLiteral("Il tasso della pratica è cambiato");
    ASSERT_TRUE(apriCaso("01012020", "31122020", Famiglia(FamigliaRitardo), [&] {
        movimento(2, {Come::Digitato, "30062020", "3,500"});
        for (int volta = 0; volta < 3; ++volta) {
            SCOPED_TRACE(volta);
            EXPECT_NEAR(calcola(), 298.33, 1e-9) << errori().toStdString();
            EXPECT_FALSE(w->lblAvvisiCalcolo->isVisible()) << w->lblAvvisiCalcolo->text().toStdString();
            EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("3,500")})); // the movements tab again
            EXPECT_FALSE(detto(cambiato)) << errori().toStdString();
        }
        registra();
        EXPECT_FALSE(detto(cambiato)) << errori().toStdString();
    }));
    EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("3,500")}));
    ASSERT_TRUE(riapri([&] {
        EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("3,500")}));
        EXPECT_NEAR(calcola(), 298.33, 1e-9) << errori().toStdString();
        EXPECT_FALSE(w->lblAvvisiCalcolo->isVisible()) << w->lblAvvisiCalcolo->text().toStdString();
    }));
    EXPECT_FALSE(detto(cambiato)) << errori().toStdString();
}

// A typed rate deleted, by the "Canc" key the kept-rate message names or by
// emptying the cell as it is typed, takes the rate in force at once: the
// row stays complete, the computation and "Registra" take it. Free 6 %, 7
// typed on 31-03, 4 typed on 30-06 and deleted: 7 % runs on from 31-03.
//   01-01..31-03  91 d 10.000,00 at 6 % 149,59  9.149,59 left
//   31-03..30-06  91 d  9.149,59 at 7 % 159,68  8.309,27 left
//   30-06..31-12 184 d  8.309,27 at 7 % 293,21  interest 602,48
TEST_F(TassoInVigore, ADeletedTypedRateTakesTheRateInForceAtOnce)
{
    for (const bool canc : {true, false}) {
        SCOPED_TRACE(canc ? "Canc" : "the cell emptied as it is typed");
        ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
            movimento(2, {Come::Digitato, "31032020", "7,000"});
            movimento(3, {Come::Digitato, "30062020", "4,000"});
            attiva();
            clicCella(3, cg::TassoCred);
            if (canc) {
                tasto(Qt::Key_Delete);
            } else {
                const QRect cella = g().visualItemRect(g().item(2, cg::TassoCred - 1));
                QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, cella.center());
                QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(fuoco(), Qt::Key_Backspace);
                tasto(Qt::Key_Return);
            }
            EXPECT_EQ(g().text(3, cg::TassoCred), QStringLiteral("7,000"));
            dialoghi.testi.clear();
            registra();
            EXPECT_FALSE(detto(QStringLiteral("manca la colonna"))) << errori().toStdString();
            EXPECT_NEAR(calcola(), 602.48, 1e-9) << errori().toStdString();
        }));
        EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("7,000"), QStringLiteral("7,000")}));
        nuovaPraticaVuota();
    }
}

// A payment on the case's end date that is the eve of a rate change: no
// period of the case follows it, so it bears the rate of the case's last
// period and no note says it runs from the day after the case. The legal
// rate of 2022, 1,25 %, on 10.000,00 to 31-12-2022: 365 d, 125,00.
TEST_F(TassoInVigore, APaymentOnTheEndDateBearsTheRateOfTheCasesLastPeriod)
{
    ASSERT_TRUE(apriCaso("01012022", "31122022", Legale(), [&] {
        movimento(2, {Come::Tab, "31122022", "1,250"});
        EXPECT_TRUE(g().cellToolTip(2, cg::TassoCred).isEmpty())
            << g().cellToolTip(2, cg::TassoCred).toStdString();
        EXPECT_TRUE(etichetta(QStringLiteral("Il tasso di un movimento")).isEmpty());
        EXPECT_NEAR(calcola(), 125.00, 1e-9) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("1,250")}));
        registra();
    }));
    EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("1,250")}));
}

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
// (Rows that kept 7,000 would give 563,80, 611,05, 601,47 and 572,15.)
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
TEST_F(TassoInVigore, AfterAFamilyChangeTheAdviceFollowedLeavesNoRateOfTheTypedOne)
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
TEST_F(TassoInVigore, ARateTypedOnTheDayOfARowOfTheCaseRunsOn)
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
TEST_F(TassoInVigore, WhetherARateWasTypedIsKeptWithTheSavedCase)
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
