/*
 * Pins down how date text in dd-mm-yyyy form is checked, normalised, completed and turned into
 * messages for the user. The mask "  -  -    " stands for an empty date and is also what
 * NormalizzaData gives back for text it cannot use. The month helpers and CompletaAnno throw a
 * DaoError on bad text instead. LeggiDataCampo tells the reasons apart, and its result is what
 * MessaggioData and MessaggioDataRimessa turn into a sentence.
 */
#include "common/core/Date.h"

#include "platform/dao/DaoError.h"

#include <gtest/gtest.h>

struct TextCase
{
    const char *input;
    const char *expected;
};

TEST(DataValida, Table)
{
    // The check is strict on form as well as on the calendar: "1-2-2005" fails for want of leading
    // zeros, 29-02-2021 because 2021 is not a leap year. Empty text and the blank mask count as
    // not valid here.
    const std::pair<const char *, bool> cases[] = {
        {"29-02-2020", true}, {"29-02-2021", false}, {"31-04-2020", false}, {"", false},
        {"12-13-2020", false}, {"31-12-2023", true}, {"1-2-2005", false}, {"  -  -    ", false},
        {"01-01-1900", true}, {"00-01-2020", false},
    };
    for (auto [text, ok] : cases)
        EXPECT_EQ(DataValida(text), ok) << text;
}

// The fixture is empty because it serves only to give TEST_P its parameter type.
class Normalizza : public ::testing::TestWithParam<TextCase> {};
TEST_P(Normalizza, Table)
{
    EXPECT_EQ(NormalizzaData(GetParam().input), GetParam().expected) << GetParam().input;
}
// Two-digit years turn over between 56 and 57: 56 becomes 2056 and 57 becomes 1957. Trailing
// blanks left by the mask are dropped, but a one-digit day or month is refused and yields the
// blank mask.
INSTANTIATE_TEST_SUITE_P(Cases, Normalizza,
                         ::testing::Values(TextCase{"01-02-05  ", "01-02-2005"}, TextCase{"01-02-57", "01-02-1957"},
                                           TextCase{"01-02-56", "01-02-2056"}, TextCase{"1-2-2005", "  -  -    "},
                                           TextCase{"1-02-2005", "  -  -    "}, TextCase{"  -  -    ", "  -  -    "},
                                           TextCase{"15-03-2021", "15-03-2021"}, TextCase{"31-02-2021", "  -  -    "},
                                           TextCase{"abc", "  -  -    "}, TextCase{"01-02-99", "01-02-1999"},
                                           TextCase{"01-02-00", "01-02-2000"}));

TEST(CompletaAnno, InTheYear2026)
{
    // The result is the latest year not after 2026 that ends in the typed digits. So "7" skips
    // 2027 and gives 2017, "27" gives 1927 and "999" gives 1999, while "6" may be 2026 itself.
    // Empty text and four or more digits come back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"5", "2025"}, {"7", "2017"}, {"6", "2026"}, {"26", "2026"}, {"27", "1927"}, {"00", "2000"},
        {"999", "1999"}, {"026", "2026"}, {"", ""}, {"2024", "2024"}, {"12345", "12345"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(CompletaAnno(in, 2026), out) << in;
    EXPECT_THROW(CompletaAnno("a5", 2026), dao::DaoError);
}

TEST(GiorniNelMese, LeapYearsAndErrors)
{
    EXPECT_EQ(GiorniNelMese(QDate(2024, 2, 10)), 29);
    EXPECT_EQ(GiorniNelMese(QString("15-02-2023")), 28);
    // 1900 divides by 100 but not by 400, so its February has 28 days.
    EXPECT_EQ(GiorniNelMese(QDate(1900, 2, 1)), 28);
    EXPECT_EQ(GiorniNelMese(dao::Variant("01-04-2021")), 30);
    EXPECT_EQ(GiorniNelMese(dao::Variant(QDate(2021, 1, 1))), 31);
    // A plain try block is used because the error's number is checked too; FAIL covers the case
    // where nothing is thrown.
    try {
        GiorniNelMese(QString("no"));
        FAIL();
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    // The last day depends on the year: 28 February ends the month in 2023 but not in 2024, which
    // has a 29th.
    EXPECT_TRUE(UltimoGiornoDelMese("28-02-2023"));
    EXPECT_FALSE(UltimoGiornoDelMese("28-02-2024"));
    EXPECT_TRUE(UltimoGiornoDelMese("31-12-2023"));
    EXPECT_THROW(UltimoGiornoDelMese("x"), dao::DaoError);
}

TEST(AggiungiMesi, ClampsToTheMonthEnd)
{
    // One month after 31 January would be 31 February, so the day drops to 28. Going back from 31
    // March 2024 it stops at 29, the leap year's last day.
    EXPECT_EQ(AggiungiMesi(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(AggiungiMesi(QDate(2024, 3, 31), -1), QDate(2024, 2, 29));
}

TEST(LeggiDataCampo, EmptyValidMalformedNonexistentAndIncompleteAreToldApart)
{
    struct Caso {
        const char *testo;
        EsitoData esito;
        // Valid text comes back normalised and a nonexistent date keeps its digits, so the message
        // can quote it. For the other outcomes this is the blank mask.
        const char *letto; // the text as read
        const char *messaggio;
    };
    // A day up to 31 with a month up to 12 is Inesistente when that month is too short, as with
    // 31-11-1999; day 32 or month 13 is a format error. Incompleta needs a beginning that can
    // still grow into a date: "3 -1 -" may become 30-10, but no day starts with 4 and no month
    // with 2. Slashes are accepted as separators, though not mixed with dashes.
    const Caso casi[] = {
        {"  -  -    ", EsitoData::Vuota, "  -  -    ", ""},
        {"", EsitoData::Vuota, "  -  -    ", ""},
        {"29-02-2020", EsitoData::Valida, "29-02-2020", ""},
        {"01-02-05  ", EsitoData::Valida, "01-02-2005", ""},
        {"01-02-57", EsitoData::Valida, "01-02-1957", ""},
        {"15/03/2021", EsitoData::Valida, "15-03-2021", ""},
        {"31-02-2020", EsitoData::Inesistente, "31-02-2020", "La data 31-02-2020 è inesistente: febbraio 2020 ha 29 giorni"},
        {"29-02-2021", EsitoData::Inesistente, "29-02-2021", "La data 29-02-2021 è inesistente: febbraio 2021 ha 28 giorni"},
        {"31-11-1999", EsitoData::Inesistente, "31-11-1999", "La data 31-11-1999 è inesistente: novembre 1999 ha 30 giorni"},
        {"32-01-2020", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"00-01-2020", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"12-13-2020", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"80-22-015 ", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        // Still being typed, what is there fitting a date so far.
        {"01-01-    ", EsitoData::Incompleta, "  -  -    ",
         "La data \"01-01-\" è incompleta: vanno scritti il giorno, il mese e l'anno, come in 31-12-2015."},
        {"01-01-201 ", EsitoData::Incompleta, "  -  -    ",
         "La data \"01-01-201\" è incompleta: vanno scritti il giorno, il mese e l'anno, come in 31-12-2015."},
        {"3 -1 -    ", EsitoData::Incompleta, "  -  -    ",
         "La data \"3 -1 -\" è incompleta: vanno scritti il giorno, il mese e l'anno, come in 31-12-2015."},
        {"32-13-    ", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"4 -  -    ", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"01-2 -    ", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"1-2-2005", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"15-03/2021", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
        {"abc", EsitoData::FormatoNonValido, "  -  -    ", "La data è in un formato non valido"},
    };
    for (const Caso &c : casi) {
        const DataLetta d = LeggiDataCampo(QString::fromUtf8(c.testo));
        EXPECT_EQ(d.esito, c.esito) << c.testo;
        EXPECT_EQ(d.testo, QString::fromUtf8(c.letto)) << c.testo;
        // The QDate is usable for Valida alone, so callers must look at the outcome before using
        // it.
        EXPECT_EQ(d.data.isValid(), c.esito == EsitoData::Valida) << c.testo;
        EXPECT_EQ(MessaggioData(d), QString::fromUtf8(c.messaggio)) << c.testo;
    }
    EXPECT_EQ(LeggiDataCampo(QStringLiteral("29-02-2020")).data, QDate(2020, 2, 29));
    EXPECT_TRUE(DataVuota(QStringLiteral("  -  -    ")));
    EXPECT_TRUE(DataVuota(QString()));
    // A single typed digit is enough for the field to stop counting as empty.
    EXPECT_FALSE(DataVuota(QStringLiteral("1 -  -    ")));
    // A date still being typed that a box gives back: what it goes back to.
    const DataLetta inCorso = LeggiDataCampo(QStringLiteral("01-01-    "));
    EXPECT_EQ(MessaggioDataRimessa(inCorso, QStringLiteral("15-03-2010")),
              QStringLiteral("La data \"01-01-\" è incompleta: vanno scritti il giorno, il mese e l'anno, come in "
                             "31-12-2015. La casella torna a 15-03-2010."));
    // When the earlier value is the blank mask, the sentence says the box goes back to empty
    // instead of showing the mask.
    EXPECT_EQ(MessaggioDataRimessa(inCorso, QStringLiteral("  -  -    ")),
              QStringLiteral("La data \"01-01-\" è incompleta: vanno scritti il giorno, il mese e l'anno, come in "
                             "31-12-2015. La casella torna vuota."));
}
