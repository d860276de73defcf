// The case list: which rows a loading brings, in which order, with which
// texts; the sort orders of the column headings; the caption; the search by
// number and year; the user's search words and dates as bound parameters.

#include "Archivio.h"

#include "casefile/management/elenco/ElencoPratiche.h"

using namespace gestione;

namespace
{

// Turns loaded rows into their displayed numbers in the order they came, so one list comparison
// checks both which rows were found and how they were sorted. Progressive 1 shows no suffix: 12,
// 2009, 1 gives "12/2009", while 12, 2009, 2 gives "12/2009-2".
QStringList numeri(const QList<RigaElenco> &r)
{
    QStringList out;
    for (const auto &x : r)
        out << NumeroPraticaVisualizzato(x.Numero, x.Anno, x.ProgressivoPratica);
    return out;
}

// The tests share five cases, four of which pass the criterion senzaUsura; 7/2008 does not. The
// expected lists below depend on these names, dates and movements, so changing a case here changes
// the orders and filter results of several tests.
class ElencoTest : public ArchivioProva
{
  protected:
    void SetUp() override
    {
        ArchivioProva::SetUp();
        k12 = pratica(12, 2009, 1, "Rossi Mario", "Bianchi SpA", "Fattura 15",
                      QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        k12b = pratica(12, 2009, 2, "Verdi Luca", "Bianchi Srl", "Fattura 16",
                       QDateTime(QDate(2024, 3, 7), QTime(18, 5)));
        // This case has progressive 3 and was last changed one minute before midnight, which shows
        // that a closing date takes in its whole day.
        pratica(15, 2009, 3, "Alfa Srl", "Neri", "Canoni", QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
        // The percent sign, asterisk and brackets are here so that the word searches can look for
        // them as ordinary characters.
        pratica(3, 2010, 1, "Zeta 50% * sconto", "Beta", "Prestito [rata]",
                QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
        pratica(7, 2008, 1, "Gamma", "Delta", "Usura", QDateTime(QDate(2022, 1, 1), QTime(8, 0)), true);
        movimento(k12, QDate(2009, 2, 1), 100);
        movimento(k12, QDate(2009, 3, 1), -50);
        movimento(k12, QDate(2009, 4, 1), -20, true); // debtor side: not counted
        movimento(k12b, QDate(2009, 2, 1), 100);
    }
    // The two keys differ only in the progressive, so movements counted by number and year alone
    // would give 3 for both cases instead of 2 and 1.
    QString k12, k12b;
    const QString senzaUsura = QStringLiteral("CalcoloTassoUsura = False");
};

TEST_F(ElencoTest, InitialOrderShowsLatestYearFirstAndProgressivesAscending)
{
    const auto r = LeggiElencoPratiche(*db, senzaUsura);
    EXPECT_EQ(numeri(r), QStringList({"3/2010", "15/2009-3", "12/2009", "12/2009-2"}));
    // Movements: creditor rows only, per key.
    EXPECT_EQ(r[2].MovimentiCreditore, 2);
    EXPECT_EQ(r[3].MovimentiCreditore, 1);
    // A case with no movements must still be listed, with a count of 0.
    EXPECT_EQ(r[0].MovimentiCreditore, 0);
    EXPECT_EQ(r[2].UltimaModifica, QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    EXPECT_EQ(r[2].Creditore, "Rossi Mario");
    // The key is the number in seven digits, the year in four and the progressive in four: 12,
    // 2009 and 1 give 0000012, 2009 and 0001.
    EXPECT_EQ(r[2].Chiave, "00000122009"
                           "0001");
    // Without a criterion every case is listed.
    EXPECT_EQ(LeggiElencoPratiche(*db, QString()).size(), 5);
}

TEST_F(ElencoTest, CaptionCountsEveryCaseAndUsesTheSingular)
{
    // Both counts are arguments and are not read from the archive, so 40 is accepted although the
    // fixture holds five cases. The singular follows the first count: 1 takes it, 0 does not.
    EXPECT_EQ(DidascaliaElenco(12, 40), "Selezione tra le pratiche esistenti - [12 pratiche trovate su 40]");
    EXPECT_EQ(DidascaliaElenco(1, 5), "Selezione tra le pratiche esistenti - [1 pratica trovata su 5]");
    EXPECT_EQ(DidascaliaElenco(0, 5), "Selezione tra le pratiche esistenti - [0 pratiche trovate su 5]");
}

TEST_F(ElencoTest, HeadingClicksChooseTheOrder)
{
    // A row pairs a clicked heading and direction with the sort text they must give, and with the
    // list that this text must produce.
    struct Caso {
        const char *intestazione;
        const char *verso;
        const char *atteso;
        QStringList elenco;
    };
    // Under the number heading the progressive stays ascending in both directions, so 12/2009
    // precedes 12/2009-2 even when years and numbers descend. "Mov." has no order of its own and
    // returns the third argument, "Creditore ASC", whatever the direction.
    const QList<Caso> casi = {
        {"Numero pratica",
         "ASC",
         "Anno ASC, Numero ASC, ProgressivoPratica ASC",
         {"12/2009", "12/2009-2", "15/2009-3", "3/2010"}},
        {"Numero pratica",
         "DESC",
         "Anno DESC, Numero DESC, ProgressivoPratica ASC",
         {"3/2010", "15/2009-3", "12/2009", "12/2009-2"}},
        {"Ultimo aggiornamento",
         "ASC",
         "UltimaModifica ASC",
         {"15/2009-3", "12/2009", "12/2009-2", "3/2010"}},
        {"Creditore", "DESC", "Creditore DESC", {"3/2010", "12/2009-2", "12/2009", "15/2009-3"}},
        {"Debitore", "ASC", "Debitore ASC", {"3/2010", "12/2009", "12/2009-2", "15/2009-3"}},
        {"Causale del credito", "ASC", "Causale ASC", {"15/2009-3", "12/2009", "12/2009-2", "3/2010"}},
        {"Mov.", "DESC", "Creditore ASC", {"15/2009-3", "12/2009", "12/2009-2", "3/2010"}},
    };
    for (const Caso &c : casi) {
        const QString o =
            OrdinamentoPerIntestazione(c.intestazione, c.verso, QStringLiteral("Creditore ASC"));
        EXPECT_EQ(o, c.atteso) << c.intestazione;
        // The sort text is also run against the archive, since a text that matches could still
        // name a column the query cannot sort by.
        EXPECT_EQ(numeri(LeggiElencoPratiche(*db, senzaUsura, o)), c.elenco) << c.intestazione;
    }
    // One direction shared by every column: the first click sorts ascending.
    EXPECT_EQ(InvertiVerso(QString()), "ASC");
    EXPECT_EQ(InvertiVerso("ASC"), "DESC");
    EXPECT_EQ(InvertiVerso("DESC"), "ASC");
}

TEST_F(ElencoTest, SearchByNumberAndYearAmongListedRows)
{
    // The year 2011 puts this case at row 0 and moves the others down by one: 3/2010 is row 1,
    // 15/2009-3 is row 2 and 12/2009 is row 3.
    pratica(20, 2011, 2, "Solo progressivo 2");
    const auto r = LeggiElencoPratiche(*db, senzaUsura);
    struct Caso {
        const char *numero;
        const char *anno;
        int riga;
    };
    const QList<Caso> casi = {
        {"20", "2011", 0},   // only progressive 2 exists: found
        {"12", "2009", 3},   // the first in list order wins
        {"012", "2009", -1}, // texts compared exactly
        {"7", "2008", -1},   // in Dati, but excluded by the criterion
        {"99", "2009", -1},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(CercaPraticaInElenco(r, c.numero, c.anno), c.riga) << c.numero << "/" << c.anno;
    EXPECT_EQ(CercaPraticaInElenco({}, "1", "2020"), -1);
}

TEST_F(ElencoTest, FilterByNumberYearWordsAndDates)
{
    struct Caso {
        FiltroRicerca filtro;
        QStringList atteso;
    };
    // The filter fields are number, year, word, first day and last day; an empty one sets no
    // condition. A number that cannot be read, such as "1x", finds nothing instead of being
    // ignored. The filter narrows the criterion and does not replace it: 7/2008 was changed before
    // 31 December 2023, yet that search brings only 15/2009-3.
    const QList<Caso> casi = {
        {{"12", "2009", {}, {}, {}}, {"12/2009", "12/2009-2"}},
        {{{}, "2009", {}, {}, {}}, {"15/2009-3", "12/2009", "12/2009-2"}},
        {{"12", "", {}, {}, {}}, {"12/2009", "12/2009-2"}},
        {{"1x", "", {}, {}, {}}, {}},
        {{{}, {}, "bianchi", {}, {}}, {"12/2009", "12/2009-2"}},   // debtor, any letter case
        {{{}, {}, "fattura 1", {}, {}}, {"12/2009", "12/2009-2"}}, // cause
        {{{}, {}, "50% *", {}, {}}, {"3/2010"}},                   // user's wildcards are plain characters
        {{{}, {}, "*", {}, {}}, {"3/2010"}},
        {{{}, {}, "[rata]", {}, {}}, {"3/2010"}},
        {{{}, {}, "Ro?si", {}, {}}, {}},
        {{{}, {}, "\" Or 1=1 Or \"", {}, {}}, {}},
        {{{}, {}, "' Or ''='", {}, {}}, {}},
        {{{}, {}, {}, QDate(2024, 3, 5), QDate(2024, 3, 7)}, {"12/2009", "12/2009-2"}}, // both days whole
        {{{}, {}, {}, QDate(2024, 3, 6), {}}, {"3/2010", "12/2009-2"}},
        {{{}, {}, {}, {}, QDate(2023, 12, 31)}, {"15/2009-3"}},
        {{{}, {}, "Bianchi", QDate(2024, 3, 6), {}}, {"12/2009-2"}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(numeri(LeggiElencoPratiche(*db, senzaUsura, OrdinamentoIniziale, c.filtro)), c.atteso)
            << c.filtro.numero.toStdString() << " " << c.filtro.parola.toStdString();
    // The words never change the archive.
    EXPECT_EQ(conta("Dati"), 5);
}

TEST(ElencoTesti, NumberShownWithProgressive)
{
    EXPECT_EQ(NumeroPraticaVisualizzato(15, 2009, 1), "15/2009");
    EXPECT_EQ(NumeroPraticaVisualizzato(15, 2009, 3), "15/2009-3");
    // An asterisk, a question mark and an opening bracket are each enclosed in brackets, which
    // makes them literal in a Like pattern. A closing bracket needs nothing, so "[d]" becomes
    // "[[]d]".
    EXPECT_EQ(LetteraleLike("a*b?c[d]"), "a[*]b[?]c[[]d]");
}

} // namespace
