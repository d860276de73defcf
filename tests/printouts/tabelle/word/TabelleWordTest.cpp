// The reference tables filled into our templates from the grids' texts.

#include "printouts/tabelle/word/TabelleWord.h"
#include "casefile/results/word/SessioneWord.h"

#include <gtest/gtest.h>

using namespace tabelle;
using reportword::EsitoReportWord;

namespace
{

// Joins a Google Test fixture with SessioneWord, so every test starts with a new session and a new
// heading record. A test passes cell texts and the inherited ambiente to a print function, checks
// the returned state, then reads the produced document back through testo().
class TabelleWordTest : public ::testing::Test, public SessioneWord
{
  protected:
    void SetUp() override { intestazioni.rigaProdotto = QStringLiteral("Vestro Zuzovirez v14.0.5"); }

    IntestazioniWord intestazioni;
};

} // namespace

TEST_F(TabelleWordTest, RatesWithThreeDecimalsAndNoKey)
{
    // The fourth cell must not reach the document. The three trailing spaces of the third are
    // kept: with the column separator they make four before the closing bar.
    const RigheTabella righe = {{"01-01-2020", "0,05", "D.M. 12-12-2019   ", "VESTRO"},
                                {"01-01-2021", "0,01", "D.M. 11-12-2020   ", "VESTRO"}};
    ASSERT_EQ(
        StampaTassiWord(0, QStringLiteral("Tasso legale"), QString(), righe, intestazioni, ambiente).stato,
        EsitoReportWord::Stato::Completato);
    const QString t = testo();
    // No user data: the footer stays empty, without a lone " - ".
    EXPECT_TRUE(t.contains(QStringLiteral("Vestro Zuzovirez v14.0.5\n== piè di pagina\n\n== corpo\n")))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("TASSO LEGALE\n")));
    // 0,05 is padded to 0,050. The end marker straight after the second row shows that no spare
    // row is left in the table.
    EXPECT_TRUE(t.contains(QStringLiteral("| 01-01-2020 | 0,050 | D.M. 12-12-2019    |\n"
                                          "| 01-01-2021 | 0,010 | D.M. 11-12-2020    |\n[fine tabella]")));
    EXPECT_FALSE(t.contains(QStringLiteral("VESTRO")));
}

TEST_F(TabelleWordTest, YieldsAndTheLegalNote)
{
    // The columns have their own formats: 1,5 gains zeros to 1,500, 0,19 stays as it is and 1,3125
    // is widened to six decimals. The fifth cell, K, is not printed.
    const RigheTabella righe = {{"15-01-2021", "1,5", "0,19", "1,3125", "K"}};
    ASSERT_EQ(StampaTassiWord(2, QStringLiteral("Rendistato"), QStringLiteral("Nota di legge"), righe,
                              intestazioni, ambiente)
                  .stato,
              EsitoReportWord::Stato::Completato);
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("RENDISTATO\n\nNota di legge\n"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("| 15-01-2021 | 1,500 | 0,19 | 1,312500 |\n[fine tabella]")));
}

TEST_F(TabelleWordTest, IndexAndCoefficients)
{
    // The row has thirteen cells, the year and twelve months from 102,1 to 102,12; the month
    // number itself forms the decimals.
    QStringList anno{"2020"};
    for (int m = 1; m <= 12; ++m)
        anno << QStringLiteral("102,%1").arg(m);
    const RigheTabella coeff = {{"01-01-2020", "31-12-2020", "01-01-2021", "31-12-2021", "1,012"}};
    ASSERT_EQ(StampaIndiciWord(QStringLiteral("FOI"), {anno}, coeff, intestazioni, ambiente).stato,
              EsitoReportWord::Stato::Completato);
    const QString t = testo();
    // January's 102,1 is padded to 102,10, the text October has from the start, so the year is
    // part of the match to pin the first column.
    EXPECT_TRUE(t.contains(QStringLiteral("| 2020 | 102,10 | 102,20 |"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("| 102,12 |\n[fine tabella]")));
    EXPECT_TRUE(t.contains(QStringLiteral("Coefficienti di raccordo - FOI")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("| 01-01-2020 | 31-12-2020 | 01-01-2021 | 31-12-2021 | 1,012 |\n[fine tabella]")));
}

TEST_F(TabelleWordTest, EuriborYear)
{
    // A date and fifteen rates make one row. The same row is passed twice, so a count of two shows
    // that neither was dropped.
    QStringList r{"04-01-2021"};
    for (int k = 0; k < 15; ++k)
        r << QStringLiteral("-0,5");
    ASSERT_EQ(StampaEuriborWord(QStringLiteral("2021"), {r, r}, intestazioni, ambiente).stato,
              EsitoReportWord::Stato::Completato);
    const QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("TASSI EURIBOR - ANNO 2021")));
    EXPECT_EQ(t.count(QStringLiteral("| 04-01-2021 | -0,500 |")), 2) << qPrintable(t);
}

TEST_F(TabelleWordTest, UsuryOneTablePerQuarter)
{
    // Rows of the same quarter stand together: three for January to March, one for April to June.
    // The empty first cell and the running number in the last are not printed.
    const RigheTabella righe = {
        {"", "01-01-2021", "31-03-2021", "Mutui", "qualsiasi importo", "2,5", "7,125", "1"},
        {"", "01-01-2021", "31-03-2021", "Leasing", "fino a €. 25.000,00", "7,32", "13,15", "2"},
        {"", "01-01-2021", "31-03-2021", "Leasing", "oltre €. 25.000,00", "5", "10,25", "3"},
        {"", "01-04-2021", "30-06-2021", "Mutui", "qualsiasi importo", "2,4", "7", "4"},
    };
    // The viewer: one document, one page a quarter.
    ASSERT_EQ(StampaUsuraWord(righe, QString(), QString(), true, intestazioni, ambiente).stato,
              EsitoReportWord::Stato::Completato);
    QString t = testo();
    EXPECT_TRUE(t.contains(QStringLiteral("Periodo di rilevazione dal 01/01/2021 al 31/03/2021")))
        << qPrintable(t);
    // A category repeated from the row above is left blank, and the rates keep the decimals of the
    // grid, without padding.
    EXPECT_TRUE(t.contains(QStringLiteral("| Mutui | qualsiasi importo | 2,5 | 7,125 |\n"
                                          "| Leasing | fino a €. 25.000,00 | 7,32 | 13,15 |\n"
                                          "|  | oltre €. 25.000,00 | 5 | 10,25 |\n[fine tabella]")));
    EXPECT_TRUE(t.contains(QStringLiteral("Periodo di rilevazione dal 01/04/2021 al 30/06/2021")));
    EXPECT_TRUE(t.contains(QStringLiteral("| Mutui | qualsiasi importo | 2,4 | 7 |\n[fine tabella]")));
    EXPECT_EQ(t.count(QStringLiteral("----- interruzione di pagina -----")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("_")));
    EXPECT_EQ(aperti.size(), 1);

    // The list: one document a quarter; a chosen quarter prints only its rows.
    aperti.clear();
    ASSERT_EQ(StampaUsuraWord(righe, QString(), QString(), false, intestazioni, ambiente).stato,
              EsitoReportWord::Stato::Completato);
    EXPECT_EQ(aperti.size(), 2);
    // aperti is emptied before the next print so that its size counts that print's documents
    // alone.
    aperti.clear();
    ASSERT_EQ(StampaUsuraWord(righe, QStringLiteral("01-04-2021"), QStringLiteral("30-06-2021"), false,
                              intestazioni, ambiente)
                  .stato,
              EsitoReportWord::Stato::Completato);
    EXPECT_EQ(aperti.size(), 1);
    t = testo();
    // Leasing occurs just in the first quarter, so its absence shows the filter at work; Mutui is
    // in both and would prove nothing.
    EXPECT_FALSE(t.contains(QStringLiteral("Leasing")));
    EXPECT_TRUE(t.contains(QStringLiteral("dal 01/04/2021 al 30/06/2021")));
}
