// Deleting cases with all their rows, and closing cases into the table of
// closed cases: the rows that go, the rows that stay, and a failure half-way
// that leaves every table as it was.

#include "Archivio.h"

#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/GuastiSimulati.h"
#include "platform/dao/DaoError.h"

using namespace gestione;
using dao::Variant;

namespace
{

// Starts each test with four cases: chiavi[0] and chiavi[1] are 12/2008 with progressives 1 and 2,
// chiavi[2] is 15/2009 and chiavi[3] is 16/2009. Each has five child rows: two movements, one
// bracket and two summary items.
class CancellazioneTest : public ArchivioProva
{
  protected:
    void SetUp() override
    {
        ArchivioProva::SetUp();
        for (const auto &[n, a, p] : {std::tuple{12, 2008, 1}, std::tuple{12, 2008, 2},
                                      std::tuple{15, 2009, 1}, std::tuple{16, 2009, 1}}) {
            const QString k = pratica(n, a, p, QStringLiteral("Cred %1").arg(n));
            chiavi << k;
            movimento(k, QDate(a, 3, 1), 100);
            movimento(k, QDate(a, 4, 1), -10);
            // The key has just been appended, so the size runs from 1 to 4 and gives each bracket
            // its own id.
            scaglione(chiavi.size(), k, 2);
            informazione(k, 0, "uno");
            informazione(k, 1, "due");
        }
    }
    void TearDown() override
    {
        // The simulated fault is set through a free function and not held by this object, so it
        // must be cleared here or it could strike in the next test.
        ImpostaGuastoSimulato({});
        ArchivioProva::TearDown();
    }
    long righeDi(const QString &k)
    {
        return conta("ScalTot", "Chiave = ?", {Variant(k)}) + conta("Scaglioni", "Chiave = ?", {Variant(k)}) +
               conta("RaccoltaInformazioni", "Chiave = ?", {Variant(k)});
    }
    QStringList chiavi;
};

TEST(Domanda, SingularAndPlural)
{
    EXPECT_EQ(DomandaCancellazione(1), "Si conferma la cancellazione della pratica selezionata?");
    EXPECT_EQ(DomandaCancellazione(3), "Si conferma la cancellazione delle 3 pratiche selezionate?");
}

TEST_F(CancellazioneTest, DeleteRemovesTheCasesWithAllTheirRows)
{
    CancellaPratiche(*db, {{12, 2008, 2}, {15, 2009, 1}, {16, 2009, 1}});
    EXPECT_EQ(conta("Dati"), 1);
    // The two cases share number and year, so this fails if the deletion matches on those alone
    // and ignores the progressive.
    EXPECT_EQ(conta("Dati", "Chiave = ?", {Variant(chiavi[0])}), 1); // 12/2008 stays beside its duplicate
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(righeDi(chiavi[i]), 0) << i;
    EXPECT_EQ(righeDi(chiavi[0]), 5);
    EXPECT_EQ(conta("PraticheEsaurite"), 0);
}

TEST_F(CancellazioneTest, DeleteFailingHalfWayLeavesEverything)
{
    const QStringList prima = fotografia();
    // The first step stops the work at a child table, the second at the middle one of the three
    // cases. If a step were never reported under this name, nothing would throw and EXPECT_THROW
    // would fail.
    for (const QString &passo : {QString("ScalTot"), QString("Cancellata ") + chiavi[2]}) {
        ImpostaGuastoSimulato([passo](const QString &p) {
            if (p == passo)
                throw dao::DaoError(dao::err::EngineError, "guasto simulato");
        });
        EXPECT_THROW(CancellaPratiche(*db, {{12, 2008, 2}, {15, 2009, 1}, {16, 2009, 1}}), dao::DaoError);
        EXPECT_EQ(fotografia(), prima) << passo.toStdString();
    }
    ImpostaGuastoSimulato({});
    // Now a real failure in place of the simulated one. fotografia reads the dropped table and can
    // no longer be used, so Dati and the movements are compared on their own.
    db->Execute("DROP TABLE RaccoltaInformazioni;");
    const QStringList dati = righe("SELECT * FROM Dati ORDER BY Chiave;");
    EXPECT_ANY_THROW(CancellaPratiche(*db, {{15, 2009, 1}}));
    EXPECT_EQ(righe("SELECT * FROM Dati ORDER BY Chiave;"), dati);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(chiavi[2])}), 2);
}

// The row is read before the closing and compared as text afterwards, column names included. The
// five child rows stay under the same key, unlike in a deletion.
TEST_F(CancellazioneTest, ClosingMovesTheRowWholeAndKeepsTheChildRows)
{
    const QStringList riga = righe("SELECT * FROM Dati WHERE Chiave = ?;", {Variant(chiavi[1])});
    ChiudiPratiche(*db, {{12, 2008, 2}});
    EXPECT_EQ(conta("Dati", "Chiave = ?", {Variant(chiavi[1])}), 0);
    EXPECT_EQ(conta("Dati", "Chiave = ?", {Variant(chiavi[0])}), 1);
    EXPECT_EQ(righe("SELECT * FROM PraticheEsaurite;"), riga); // every field value, Null and memo included
    EXPECT_EQ(righeDi(chiavi[1]), 5);
}

TEST_F(CancellazioneTest, ClosingSeveralCases)
{
    // Given in descending order on purpose; the result is read sorted by key, so the order of
    // closing does not matter to the check.
    ChiudiPratiche(*db, {{16, 2009, 1}, {12, 2008, 1}});
    EXPECT_EQ(conta("Dati"), 2);
    EXPECT_EQ(righe("SELECT Chiave FROM PraticheEsaurite ORDER BY Chiave;"),
              QStringList({"Chiave=" + chiavi[0], "Chiave=" + chiavi[3]}));
}

TEST_F(CancellazioneTest, ClosingFailingHalfWayLeavesEverything)
{
    const QStringList prima = fotografia();
    // The fault strikes at the second case, once after its copy and once at its closing. The first
    // case has to be undone with it.
    for (const QString &passo : {QString("Copiata ") + chiavi[3], QString("Chiusa ") + chiavi[3]}) {
        ImpostaGuastoSimulato([passo](const QString &p) {
            if (p == passo)
                throw dao::DaoError(dao::err::EngineError, "guasto simulato");
        });
        EXPECT_THROW(ChiudiPratiche(*db, {{12, 2008, 1}, {16, 2009, 1}}), dao::DaoError);
        EXPECT_EQ(fotografia(), prima) << passo.toStdString();
    }
}

TEST_F(CancellazioneTest, ClosingRefusesWhenTheClosedTableLacksAColumn)
{
    db->Execute("DROP TABLE PraticheEsaurite;");
    // The table is rebuilt from the definition of Dati, so that Annotazioni is its sole difference
    // in columns.
    dao::TableDef t = db->tableDef("Dati");
    t.name = "PraticheEsaurite";
    t.indexes.clear();
    t.fields.removeIf([](const dao::FieldDef &f) { return f.name == "Annotazioni"; });
    db->createTable(t);
    // Taken after the table is replaced, since the picture includes PraticheEsaurite.
    const QStringList prima = fotografia();
    try {
        ChiudiPratiche(*db, {{12, 2008, 1}});
        FAIL() << "no error";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::ItemNotFound);
        EXPECT_TRUE(e.description().contains("Annotazioni"));
    }
    EXPECT_EQ(fotografia(), prima);
}

// Reversed columns would put values under the wrong names if the copy went by position. Reading
// Numero, Anno and the notes back by name shows that each value reached its own column.
TEST_F(CancellazioneTest, ClosingCopiesByNameWhateverTheColumnOrder)
{
    // An archive whose closed-cases table has its columns in another order.
    db->Execute("DROP TABLE PraticheEsaurite;");
    dao::TableDef t = db->tableDef("Dati");
    t.name = "PraticheEsaurite";
    t.indexes.clear();
    std::reverse(t.fields.begin(), t.fields.end());
    // Renumbers the positions to follow the reversed list; otherwise the fields would still carry
    // their places in Dati.
    for (int i = 0; i < t.fields.size(); ++i)
        t.fields[i].ordinalPosition = i;
    db->createTable(t);
    ChiudiPratiche(*db, {{15, 2009, 1}});
    EXPECT_EQ(
        righe("SELECT Creditore, Numero, Anno, Annotazioni FROM PraticheEsaurite;"),
        QStringList({"Creditore=Cred 15|Numero=15|Anno=2009|Annotazioni=Note di 15/2009\r\nseconda riga"}));
}

} // namespace
