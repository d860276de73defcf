// The limits of what a user may type, as logic reads them (a restored copy
// is held to the same figures): a value out of the range a box takes typed
// is no value of its kind; decimals the program itself keeps are.

#include "common/core/LimitiCampi.h"
#include "common/core/LimiteDate.h"

#include <gtest/gtest.h>

TEST(LimitiCampi, AValueIsAdmittedExactlyWhenItsBoxTakesItTyped)
{
    struct Caso {
        const char *nome;
        double valore;
        bool importo, tasso, indice, tabelle;
    };
    const Caso casi[] = {
        {"zero", 0, true, true, true, true},
        {"a rate's fourth decimal", 6.8358, true, true, true, true},
        {"a euro twin's fifth decimal", 5164.56899, true, false, false, false},
        {"the largest rate", 100, true, true, true, true},
        {"past it", 100.0001, true, false, true, true},
        {"an index of a rebased year", 218.8, true, false, true, true},
        {"the largest index", 999.99, true, false, true, false},
        {"past it", 1000, true, false, false, false},
        {"cents", 1234.56, true, false, false, false},
        {"a rate kept single", double(6.8358f), true, true, true, true},
        {"the largest amount", 999999999999.0, true, false, false, false},
        {"past it", 1000000000000.0, false, false, false, false},
        {"a table's largest rate", 999, true, false, true, true},
        {"past it", 999.0001, true, false, true, false},
        {"below zero", -0.01, false, false, false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(limiti::ImportoAmmesso(c.valore), c.importo) << c.valore;
        EXPECT_EQ(limiti::TassoAmmesso(c.valore), c.tasso) << c.valore;
        EXPECT_EQ(limiti::IndiceAmmesso(c.valore), c.indice) << c.valore;
        EXPECT_EQ(limiti::TassoTabelleAmmesso(c.valore), c.tabelle) << c.valore;
    }
    // A rate of a case, where no range is set: what "##0.000" holds, with
    // the decimals its box or cell takes.
    for (const auto &[valore, ammesso] :
         {std::pair{150.0, true}, std::pair{122.5, true}, std::pair{999.9999, true}, std::pair{1000.0, false},
          std::pair{-0.0001, false}})
        EXPECT_EQ(limiti::TassoPraticaAmmesso(valore), ammesso) << valore;
    EXPECT_DOUBLE_EQ(limiti::TassoPratica().maximum, 999.9999);
    EXPECT_DOUBLE_EQ(limiti::TassoPratica(3).maximum, 999.999);
    EXPECT_DOUBLE_EQ(limiti::Tasso().maximum, 100);
    EXPECT_TRUE(limiti::Ammesso(999, limiti::Intero(limiti::NumeroRateMassimo)));
    EXPECT_FALSE(limiti::Ammesso(1000, limiti::Intero(limiti::NumeroRateMassimo)));
    // The last usable year and its last day.
    EXPECT_EQ(UltimaDataDeiCalcoli(), QDate(limiti::UltimoAnnoUtilizzabile, 12, 31));
    EXPECT_EQ(UltimaDataDeiCalcoli(), QDate(2099, 12, 31));
}
