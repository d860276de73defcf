/*
 * Checks the Euribor logic behind the windows: loading a year of fixings, turning the option texts
 * stored in a case into selected items and back, and mapping a chooser's option number to what it
 * shows. Only the loading test fills tables, and it takes its expected counts from the same CSV
 * data. The other tests work on values in memory.
 */
#include "tables/logica/TabelleEuribor.h"
#include "tables/logica/TabelleIndici.h"
#include "FixtureTabelle.h"
#include "casefile/record/RecordPratica.h"

using namespace tabelle;

namespace
{

class TabelleEuriborTest : public FixtureTabelle
{
};

TEST_F(TabelleEuriborTest, ViewerLoadsEachYearOfBothTables)
{
    carica({"Tas_Euribor360", "Tas_Euribor365"});
    for (const char *t : {"Tas_Euribor360", "Tas_Euribor365"}) {
        const auto csv = LeggiCsv(DatiRiferimentoCsv(QString::fromLatin1(t)));
        for (int anno : {1999, 2008, 2023}) {
            int attese = 0;
            // Row 0 is the header. The CSV dates begin with the year, so a match on "1999-" adds 1
            // to the count.
            for (int i = 1; i < csv.size(); ++i)
                attese += csv[i][0].startsWith(QString::number(anno) + QLatin1Char('-'));
            // The day basis is read from the table name: the last three characters of
            // "Tas_Euribor360" give 360.
            const auto righe = CaricaEuribor(*db, QString::fromLatin1(t).right(3).toInt(), anno);
            EXPECT_EQ(righe.size(), attese) << t << " " << anno;
            // Two empty results would also compare equal above, and first() needs at least one
            // row.
            ASSERT_FALSE(righe.isEmpty());
            EXPECT_EQ(righe.first().size(), 16);
        }
    }
    // The first fixing of 1999 as supplied: 1 settimana 3,245, 2 settimane not published.
    const auto r = CaricaEuribor(*db, 360, 1999);
    EXPECT_EQ(r[0][0], QStringLiteral("01-01-1999"));
    EXPECT_EQ(r[0][1], QStringLiteral("3,245"));
    // A rate that was not published comes back as empty text, not as a zero.
    EXPECT_EQ(r[0][2], QString());
    // A year without fixings is an ordinary empty result, while an unknown day basis is an error
    // and throws.
    EXPECT_TRUE(CaricaEuribor(*db, 360, 1990).isEmpty());
    EXPECT_THROW(CaricaEuribor(*db, 300, 2000), std::invalid_argument);
    EXPECT_EQ(AnniEuribor(QDate(2001, 5, 1)), (QStringList{"1998", "1999", "2000", "2001"}));
}

TEST_F(TabelleEuriborTest, OptionsOfANewCaseAreTheDefaults)
{
    const RecordOpzioniEuribor nuovo;
    EXPECT_EQ(nuovo.Colonna, QStringLiteral("6 mesi"));
    EXPECT_EQ(nuovo.Frequenza, QStringLiteral("1° giorno di ogni mese"));
    EXPECT_EQ(nuovo.Giorni, QStringLiteral("360"));
    const SelezioneEuribor s = SelezioneDaOpzioni(nuovo);
    // The items are numbered from 0 and "1 mese" is item 3, so "6 mesi" is 3 + 5 = 8.
    EXPECT_EQ(s.scadenza, 8);
    EXPECT_EQ(s.regola, 0);
    EXPECT_TRUE(s.giorni360);
    RecordOpzioniEuribor r;
    // Without this the record would already hold the default maturity, and the comparison could
    // not show that it gets written.
    r.Colonna.clear();
    ApplicaSelezione(s, r); // confirming unchanged writes the same three texts
    EXPECT_EQ(r, nuovo);
}

TEST_F(TabelleEuriborTest, StoredTextsSelectTheItems)
{
    // Texts are matched by how an item begins: "Trim." is enough to find the quarterly rule, item
    // 3. Empty texts fall on the first maturity, the first rule and the 360 basis, whereas a text
    // with no matching maturity gives -1.
    struct Caso {
        const char *colonna, *frequenza, *giorni;
        int scadenza, regola;
        bool g360;
    } casi[] = {
        {"", "", "", 0, 0, true},
        {"10 mesi", "Media mensile mese per mese", "365", 12, 2, false},
        {"1 mese", "ultimo giorno di ogni mese", "abc", 3, 1, false}, // case ignored; any other basis is 365
        {"6mesi", "Trim.", "360", -1, 3, true},                       // no item begins with "6mesi"
    };
    for (const Caso &c : casi) {
        RecordOpzioniEuribor r;
        r.Colonna = QString::fromUtf8(c.colonna);
        r.Frequenza = QString::fromUtf8(c.frequenza);
        r.Giorni = QString::fromUtf8(c.giorni);
        const SelezioneEuribor s = SelezioneDaOpzioni(r);
        EXPECT_EQ(s.scadenza, c.scadenza) << c.colonna;
        EXPECT_EQ(s.regola, c.regola) << c.frequenza;
        EXPECT_EQ(s.giorni360, c.g360) << c.giorni;
    }
    RecordOpzioniEuribor r;
    // The record starts with "6 mesi", so the empty text expected below shows that -1 overwrites
    // it. The way back differs: an empty maturity is read as item 0, not as -1.
    ApplicaSelezione({-1, 3, false}, r);
    EXPECT_EQ(r.Colonna, QString()); // no maturity: the case window stays on its question
    EXPECT_EQ(r.Frequenza, QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott"));
    EXPECT_EQ(r.Giorni, QStringLiteral("365"));
}

TEST_F(TabelleEuriborTest, ChooserOptions)
{
    // What each option shows: the rate of that code, the Euribor on the tab
    // of its day basis, the bands of either side.
    using C = CodiceTasso;
    using G = GiorniEuribor;
    struct Caso {
        int opzione;
        Destinazione dest;
        C codice;
        G giorni;
        bool debitore;
    } casi[] = {{0, Destinazione::Tasso, C::Legale, G::Giorni360, false},
                {7, Destinazione::Tasso, C::Mora, G::Giorni360, false},
                {8, Destinazione::Euribor, C::Euribor, G::Giorni360, false},
                {9, Destinazione::Euribor, C::Euribor, G::Giorni365, false},
                {10, Destinazione::Tasso, C::Fondiario, G::Giorni360, false},
                {14, Destinazione::Tasso, C::MoraPagamento, G::Giorni360, false},
                {15, Destinazione::Scaglioni, C::Legale, G::Giorni360, false},
                {16, Destinazione::Scaglioni, C::Legale, G::Giorni360, true}};
    for (const Caso &c : casi) {
        const SceltaTasso s = SceltaDaOpzioneTasso(c.opzione);
        EXPECT_EQ(s.destinazione, c.dest) << c.opzione;
        // The bands have no rate code to check; the C::Legale in their rows only fills the field.
        // The day basis is likewise compared for the Euribor alone.
        if (c.dest != Destinazione::Scaglioni)
            EXPECT_EQ(s.codice, c.codice) << c.opzione;
        if (c.dest == Destinazione::Euribor)
            EXPECT_EQ(s.giorni, c.giorni) << c.opzione;
        // Checked for every row: options 15 and 16 both lead to the bands and only this flag tells
        // them apart.
        EXPECT_EQ(s.debitore, c.debitore) << c.opzione;
    }
    EXPECT_EQ(OpzioniTassoDaVisualizzare()[9].didascalia, QStringLiteral("Tasso Euribor a 365 giorni"));
    EXPECT_EQ(OpzioniTassoDaVisualizzare()[16].didascalia,
              QStringLiteral("Tasso debitore variabile a scaglioni indicati dall'utente"));
    // The valid options are 0 to 16, so these two are the nearest numbers outside the range.
    EXPECT_THROW(SceltaDaOpzioneTasso(17), std::invalid_argument);
    EXPECT_THROW(SceltaDaOpzioneTasso(-1), std::invalid_argument);
    EXPECT_EQ(OpzioniTassoDaVisualizzare().size(), 17);
    // The index chooser lists the series in the order of the viewer's tabs.
    ASSERT_EQ(SchedeIndici().size(), NumeroSerieIndici);
    // An option is a position among the tabs, not a series code, so reordering the tabs must
    // reorder the chooser too. The size check above keeps the indexing within the list.
    for (int opzione = 0; opzione < NumeroSerieIndici; ++opzione)
        EXPECT_EQ(CodiceDaOpzioneIndice(opzione), SchedeIndici()[opzione].codice) << opzione;
    EXPECT_EQ(CodiceDaOpzioneIndice(3), CodiceSerie::PrezziConsumoBolzano);
    // One past the last option gives an empty result here, where the rate chooser throws.
    EXPECT_FALSE(CodiceDaOpzioneIndice(NumeroSerieIndici));
}

} // namespace
