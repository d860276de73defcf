// The rows of the case summary window.

#include "casefile/management/elenco/RiepilogoPratica.h"

#include <gtest/gtest.h>

using namespace gestione;

TEST(Riepilogo, LinesSplitAtTheFirstColon)
{
    // The first three lines are kept whole, label included; the numbered lines after them become
    // pairs of label and value.
    const QString d = "Numero: 12/2024-2\r\nPratica: Rossi contro Bianchi\r\nCausale: --\r\n"
                      "1. Primo capitale puro originario: € 1.000,00\r\n"
                      "10. Indici per la rivalutazione: FOI (ultimo indice disponibile: GEN 2024 = 120,1)";
    const RiepilogoPratica r = DividiDescrizione(d);
    EXPECT_EQ(r.numero, "Numero: 12/2024-2");
    EXPECT_EQ(r.pratica, "Pratica: Rossi contro Bianchi");
    EXPECT_EQ(r.causale, "Causale: --");
    ASSERT_EQ(r.righe.size(), 2);
    EXPECT_EQ(r.righe[0].first, "1. Primo capitale puro originario");
    EXPECT_EQ(r.righe[0].second, " € 1.000,00");
    // This line has a second colon after "disponibile". Only the first one splits, so the other
    // stays in the value, and the space after the first colon stays there too.
    EXPECT_EQ(r.righe[1].first, "10. Indici per la rivalutazione");
    EXPECT_EQ(r.righe[1].second, " FOI (ultimo indice disponibile: GEN 2024 = 120,1)");
    // Before the first answer: the three labels only.
    EXPECT_TRUE(DividiDescrizione("Numero: 1/2024\r\nPratica: --\r\nCausale: --").righe.isEmpty());
}

TEST(Riepilogo, CategoryValidity)
{
    // An end date of 31 December 2050 stands for a category still in force: it is shown as words,
    // and the opening word changes as well. Two invalid dates give an empty text.
    EXPECT_EQ(TestoVigenzaCategoria(QDate(2018, 1, 1), QDate(2050, 12, 31)),
              "(vigenza dal 01-01-2018 al IN VIGORE)");
    EXPECT_EQ(TestoVigenzaCategoria(QDate(1997, 4, 1), QDate(2009, 12, 31)),
              "(in vigore dal 01-04-1997 al 31-12-2009)");
    EXPECT_EQ(TestoVigenzaCategoria(QDate(), QDate()), "");
}
