// The rate cells of the movements grid as the user fills them: an empty cell
// is no rate (the rate of the row before applies), a typed 0 is 0 %, and a
// rate keeps its four decimals from the cell to the statement, the stored
// case and back, so that computing again without an edit gives the same
// figures.

#include "FinestraGriglia.h"
#include "casefile/computation/RisultatoMovimento.h"

namespace
{

class TassiGriglia : public GrigliaInserimenti
{
  protected:
    // A movement typed by keys from its date: type (the grid's default
    // "Pagamento"), currency, amount, then the imputation when given; the
    // cursor is left on the creditor rate cell, which the grid has filled.
    void pagamento(int r, const QString &data, const QString &importo, const QString &imputazione = {})
    {
        g().setActiveCell(r, col::Data);
        scrivi(data);
        tasto(Qt::Key_Tab, 3); // type, currency, amount
        scrivi(importo);
        tasto(Qt::Key_Tab);
        if (!imputazione.isEmpty())
            scrivi(imputazione);
        tasto(Qt::Key_Tab);
        ASSERT_EQ(g().activeCol(), col::TassoCred);
    }
    // The results of the last computation: rate and interest of movement k.
    static const RisultatoMovimento &mov(int k) { return MovimentiCalcolati.at(k - 1); }
    void calcola()
    {
        dialoghi.testi.clear();
        clicPulsante("cmdMenu_Nuovo11");
        ASSERT_TRUE(w->ultimoCalcoloRiuscito()) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }
    // End of the entry and computation from the first tab, as after reopening.
    void calcolaDaCapo()
    {
        w->cmdTab[2]->click();
        ASSERT_EQ(w->schedaCorrente(), 2) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
    }
};

// Steps 15 and 16: another rate, fixed at `tasso`, typed into its box and left with Tab.
SceltaPasso tassoFisso(const QString &tasso)
{
    return [tasso](DatiPratica &w, int passo) {
        if (passo == 15)
            w.opzioni[15][1]->click();
        if (passo == 16) {
            w.opzioni[16][1]->click();
            Utente(w).scrivi(w.findChild<QLineEdit *>(QStringLiteral("txtTasso1_0")), tasso);
        }
    };
}

} // namespace

TEST_F(TassiGriglia, AnEmptyDebtorCellIsNoRateAndComputingAgainGivesTheSameFigures)
{
    // Free rates of 5 % and 12 %; 10.000,00 from 01-01-2021; a payment of
    // 20.000,00 to capital on 01-07-2021 typed by keys, its debtor cell never
    // entered (the causale is clicked straight after the creditor rate).
    // 01-01 to 01-07, first day counted: 10.000 x 5 % x 182 / 365 = 249,315 -> 249,32.
    // 01-07 to 31-12 owed by the creditor: 10.000 x 12 % x 183 / 365 = 601,644 -> 601,64.
    auto controlla = [&](const char *quando) {
        SCOPED_TRACE(quando);
        ASSERT_GE(MovimentiCalcolati.size(), 3);
        EXPECT_DOUBLE_EQ(mov(1).TassoApplicato, 5.0);
        EXPECT_NEAR(mov(1).InteressiPeriodo, 249.32, 1e-9);
        EXPECT_DOUBLE_EQ(mov(2).TassoApplicato, 12.0);
        EXPECT_NEAR(mov(2).InteressiPeriodo, -601.64, 1e-9);
        EXPECT_NEAR(w->dblTotInt, 249.32 - 601.64, 1e-9);
    };
    ASSERT_TRUE(apri(QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"), tassiLiberi, [&] {
        pagamento(2, QStringLiteral("01072021"), QStringLiteral("20000"), QStringLiteral("al"));
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("5,000"));
        clic(2, col::Causale);
        scrivi(QStringLiteral("Rimborso"));
        tasto(Qt::Key_Tab);
        ASSERT_EQ(riga(2), (QStringList{"01-07-2021", "Pagamento", "Euro", "-20.000,00", "al Capitale",
                                        "5,000", "", "Rimborso"}));

        calcola();
        controlla("first computation");
        // Back on the movements and computed again, nothing edited.
        w->CambiaScheda(1);
        EXPECT_EQ(g().text(2, col::TassoDeb), QString());
        calcola();
        controlla("second computation");

        // Stored and reopened: the cell is still empty and the figures the same.
        registraEChiudi();
    }));
    ASSERT_TRUE(riapri([&] {
        calcolaDaCapo();
        controlla("reopened");
        w->CambiaScheda(1);
        EXPECT_EQ(g().text(2, col::TassoDeb), QString());
    }));
}

TEST_F(TassiGriglia, ATypedZeroIsARateOfZero)
{
    ASSERT_TRUE(apri(QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"), tassiLiberi, [&] {
        pagamento(2, QStringLiteral("01072021"), QStringLiteral("20000"), QStringLiteral("al"));
        tasto(Qt::Key_Tab); // the debtor cell: offered 12 %, replaced by 0
        EXPECT_EQ(g().text(2, col::TassoDeb), QStringLiteral("12,000"));
        scrivi(QStringLiteral("0"));
        tasto(Qt::Key_Return);
        calcola();
        // The debtor half-year at 0 %: no interest; the first half-year as above.
        EXPECT_DOUBLE_EQ(mov(2).TassoApplicato, 0.0);
        EXPECT_NEAR(mov(2).InteressiPeriodo, 0.0, 1e-9);
        EXPECT_NEAR(w->dblTotInt, 249.32, 1e-9);
    }));
}

TEST_F(TassiGriglia, AFixedRateKeepsItsFourthDecimalInTheRowsOfItsMovements)
{
    // 100.000,00 at a fixed 6,1875 % through 2021; a payment of 0 on
    // 01-07-2021 takes the fixed rate in its locked cell.
    ASSERT_TRUE(apri(QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"),
                     tassoFisso(QStringLiteral("6,1875")), QStringLiteral("100.000,00"), [&] {
                         EXPECT_EQ(w->guida().g.righe[16].valore, QStringLiteral("Fisso (6,1875)"));
                         pagamento(2, QStringLiteral("01072021"), QStringLiteral("0"));
                         EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("6,1875"));
                         EXPECT_TRUE(g().isCellLocked(2, col::TassoCred));
                         tasto(Qt::Key_Return);
                         calcola();
                         // 100.000 x 6,1875 % x 182 / 365 = 3.085,274 -> 3.085,27;
                         // 100.000 x 6,1875 % x 183 / 365 = 3.102,226 -> 3.102,23 (at 6,188 % it
                         // would be 3.102,48); the year 6.187,50.
                         EXPECT_NEAR(mov(1).InteressiPeriodo, 3085.27, 1e-9);
                         EXPECT_DOUBLE_EQ(mov(2).TassoApplicato, 6.1875);
                         EXPECT_NEAR(mov(2).InteressiPeriodo, 3102.23, 1e-9);
                         EXPECT_NEAR(w->dblTotInt, 6187.50, 1e-9);

                         registraEChiudi();
                     }));
    ASSERT_TRUE(riapri([&] {
        calcolaDaCapo();
        EXPECT_NEAR(mov(2).InteressiPeriodo, 3102.23, 1e-9);
        w->CambiaScheda(1);
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("6,1875"));
    }));
}

TEST_F(TassiGriglia, ATypedRateKeepsItsFourthDecimalWhenTheCaseIsReopened)
{
    // 100.000 x 5 % x 182 / 365 = 2.493,15; 100.000 x 6,8358 % x 183 / 365 =
    // 1.250.951,4 / 365 = 3.427,264 -> 3.427,26 (at 6,836 % it would be 3.427,36).
    auto controlla = [&] {
        EXPECT_DOUBLE_EQ(mov(2).TassoApplicato, 6.8358);
        EXPECT_NEAR(mov(2).InteressiPeriodo, 3427.26, 1e-9);
        EXPECT_NEAR(w->dblTotInt, 2493.15 + 3427.26, 1e-9);
    };
    ASSERT_TRUE(apri(QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"), tassiLiberi,
                     QStringLiteral("100.000,00"), [&] {
                         pagamento(2, QStringLiteral("01072021"), QStringLiteral("0"));
                         scrivi(QStringLiteral("6,8358"));
                         tasto(Qt::Key_Return);
                         EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("6,8358"));
                         calcola();
                         controlla();
                         registraEChiudi();
                     }));
    ASSERT_TRUE(riapri([&] {
        calcolaDaCapo();
        controlla();
        w->CambiaScheda(1);
        EXPECT_EQ(g().text(2, col::TassoCred), QStringLiteral("6,8358"));
    }));
}
