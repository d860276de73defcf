// The amount cells of the calculators' printouts, one rule for the print
// preview and the word-processor report: both format the number the result
// window's text reads as. The same inputs through both routes show where they
// agree and where they do not (a text that is no number), so that neither
// changes unnoticed.

#include "printouts/calcolatori/StampeCalcolatori.h"
#include "printouts/calcolatori/word/ImportiWord.h"

#include <gtest/gtest.h>

TEST(ImportiStampati, PreviewAndWordProcessorOnTheSameTexts)
{
    struct Caso {
        const char *testo;
        const char *anteprimaEuro, *wordEuro; // with the symbol "€"
        const char *anteprimaLire, *wordLire;
    };
    const Caso casi[] = {
        // Amounts as the calculators write them: both agree.
        {"1.234,50", "€. 1.234,50", "€. 1.234,50", "L. 1.235", "L. 1.235"},
        {"1.234.567", "€. 1.234.567,00", "€. 1.234.567,00", "L. 1.234.567", "L. 1.234.567"},
        {"1234567", "€. 1.234.567,00", "€. 1.234.567,00", "L. 1.234.567", "L. 1.234.567"},
        {"0", "€. 0,00", "€. 0,00", "L. 0", "L. 0"},
        {"0,00", "€. 0,00", "€. 0,00", "L. 0", "L. 0"},
        {"-717,88", "€. -717,88", "€. -717,88", "L. -718", "L. -718"},
        {"-1.390.000", "€. -1.390.000,00", "€. -1.390.000,00", "L. -1.390.000", "L. -1.390.000"},
        {"  12,3  ", "€. 12,30", "€. 12,30", "L. 12", "L. 12"},
        // Half a cent: both round away from zero.
        {"0,125", "€. 0,13", "€. 0,13", "L. 0", "L. 0"},
        // A point typed on the keypad reads as the decimal point in both.
        {"3.5", "€. 3,50", "€. 3,50", "L. 4", "L. 4"},
        // An empty cell (the equo canone line of a series other than FOI):
        // the preview leaves the prefix alone, the word processor prints zero.
        {"", "€. ", "€. 0,00", "L. ", "L. 0"},
        {"   ", "€. ", "€. 0,00", "L. ", "L. 0"},
        // A text that is no number: the preview prints it, the word processor zero.
        {"n.d.", "€. n.d.", "€. 0,00", "L. n.d.", "L. 0"},
        {"1,2,3", "€. 1,2,3", "€. 0,00", "L. 1,2,3", "L. 0"},
    };
    const QString euro = QStringLiteral("€");
    for (const Caso &c : casi) {
        const QString t = QString::fromUtf8(c.testo);
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(stampe::CellaEuro(euro, t), QString::fromUtf8(c.anteprimaEuro));
        EXPECT_EQ(stampe::CellaEuro(euro, t, calcolatori::NonNumericoWord), QString::fromUtf8(c.wordEuro));
        EXPECT_EQ(stampe::CellaLire(t), QString::fromUtf8(c.anteprimaLire));
        EXPECT_EQ(stampe::CellaLire(t, calcolatori::NonNumericoWord), QString::fromUtf8(c.wordLire));
    }
}
