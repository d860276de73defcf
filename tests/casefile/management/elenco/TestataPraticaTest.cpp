// The header of a case: proposals, a new case, a changed header, and the
// duplicate with every child row, done whole or not at all.

#include "Archivio.h"

#include "casefile/management/elenco/GuastiSimulati.h"
#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "casefile/record/RecordPratica.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"

using namespace gestione;
using dao::Variant;

namespace
{

// The write functions take the time as an argument, so a fixed value lets the tests compare
// UltimaModifica exactly.
const QDateTime ora(QDate(2025, 6, 10), QTime(11, 22, 33));

// Adds two things to the archive fixture: the simulated fault is removed after every test, and a
// single field of a case can be read straight from its row, without going through LeggiTestata.
class TestataTest : public ArchivioProva
{
  protected:
    void TearDown() override
    {
        // The fault is set through a free function and does not belong to the fixture. Without
        // this reset, a test that stops early could leave it active for the next one.
        ImpostaGuastoSimulato({});
        ArchivioProva::TearDown();
    }
    // Reads one column of the row with this key. A missing row gives an empty Variant and no
    // error, so a check that expects an empty value does not by itself prove that the row exists.
    Variant campo(const QString &chiave, const QString &nome)
    {
        auto rs = db->OpenRecordset("SELECT * FROM Dati WHERE Chiave = ?;", dao::RecordsetType::Snapshot,
                                    {Variant(chiave)});
        return rs->eof() ? Variant::empty() : rs->Fields(nome);
    }
};

TEST(Chiave, NumberPaddedToSevenYearProgressivePaddedToFour)
{
    struct Caso {
        qint32 n;
        qint16 a;
        qint16 p;
        const char *chiave;
    };
    // The widths are fixed at 7, 4 and 4 digits. 12, 2024 and 3 give 0000012, 2024 and 0003; the
    // last row fills the number and the progressive completely, with no padding left.
    for (const Caso &c : {Caso{1, 2025, 1,
                               "00000012025"
                               "0001"},
                          Caso{12, 2024, 3,
                               "00000122024"
                               "0003"},
                          Caso{9999999, 1999, 9999,
                               "99999991999"
                               "9999"}}) {
        DatiTestata t;
        t.Numero = c.n;
        t.Anno = c.a;
        t.ProgressivoPratica = c.p;
        EXPECT_EQ(t.Chiave(), c.chiave);
        EXPECT_EQ(t.Chiave().size(), 15);
    }
}

TEST_F(TestataTest, ProposedNumberFollowsTheHighestNumberOfTheLatestYear)
{
    // With no case in the archive there is no latest year, so the proposal is number 1 of the year
    // passed in.
    EXPECT_EQ(ProponiNumeroPratica(*db, 2025).Numero, 1);
    EXPECT_EQ(ProponiNumeroPratica(*db, 2025).Anno, 2025);
    pratica(15, 2023);
    pratica(3, 2024);
    pratica(2, 2024, 4);
    // The latest year present is 2024, so the 2025 passed in is not used and the higher number 15
    // of 2023 does not count. The highest number of 2024 is 3, which gives 4/2024; the progressive
    // 4 of case 2/2024 plays no part.
    const PropostaNumero p = ProponiNumeroPratica(*db, 2025);
    EXPECT_EQ(p.Numero, 4);
    EXPECT_EQ(p.Anno, 2024);
}

// The number the program proposes is one whose key nothing holds: not the
// key of a closed case, nor the key whose rows a case left when a disk lost
// its own row (the recovery named it and kept them). The new case written
// under it starts empty, and those rows stay where they are.
TEST_F(TestataTest, ProposedNumberSkipsAKeyAClosedCaseOrALostCaseHolds)
{
    for (const bool chiusa : {true, false}) {
        SCOPED_TRACE(chiusa ? "closed case" : "rows of a lost case");
        // Both passes use the same archive, so the tables the first pass wrote to are emptied
        // before the second.
        for (const char *t : {"Dati", "PraticheEsaurite", "ScalTot"})
            db->Execute(QStringLiteral("DELETE * FROM %1;").arg(QLatin1String(t)));
        for (int n = 1; n <= 4; ++n)
            pratica(n, 2024);
        const QString k5 = QStringLiteral("000000520240001");
        // Only the first pass has a row for the closed case. In the second, the movements below
        // are the sole trace that the key is in use, so looking in PraticheEsaurite alone would
        // not be enough.
        if (chiusa)
            db->Execute(QStringLiteral("INSERT INTO PraticheEsaurite (Anno, Numero, ProgressivoPratica, Chiave) "
                                       "VALUES (2024, 5, 1, ?);"),
                        {Variant(k5)});
        movimento(k5, QDate(2024, 3, 1), 100);
        movimento(k5, QDate(2024, 4, 1), -10);
        const QStringList prima = fotografia();

        // The highest number in Dati is 4, so 5 would come next; its key is held in both passes,
        // and the proposal moves on to 6.
        const PropostaNumero p = ProponiNumeroPratica(*db, 2025);
        EXPECT_EQ(p.Numero, 6);
        EXPECT_EQ(p.Anno, 2024);
        DatiTestata t;
        t.Numero = p.Numero;
        t.Anno = p.Anno;
        ASSERT_EQ(InserisciNuovaPratica(*db, t, ora), EsitoScrittura::Scritta);
        // The new case has no movements, and the two under the key of number 5 are neither moved
        // nor deleted.
        EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(QStringLiteral("000000620240001"))}), 0);
        EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(k5)}), 2);
        EXPECT_EQ(conta("Dati"), 5);
        // The snapshot of the archive grows by a single entry, the new row in Dati, so the writing
        // left nothing else behind.
        EXPECT_EQ(fotografia().size(), prima.size() + 1);
    }
}

TEST_F(TestataTest, NewCaseOnEmptyArchive)
{
    DatiTestata t;
    t.Numero = 1;
    t.Anno = 2025;
    ASSERT_EQ(InserisciNuovaPratica(*db, t, ora), EsitoScrittura::Scritta);
    const QString k = "00000012025"
                      "0001";
    // The test sets neither the progressive nor the currency flag: a header left at its defaults
    // is stored with progressive 1 and in euro.
    EXPECT_EQ(campo(k, "ProgressivoPratica").toInt(), 1);
    EXPECT_TRUE(campo(k, "Euro").toBool());
    EXPECT_EQ(campo(k, "Creditore").toString(), "");
    // A party left blank is stored as an empty text and not as Null; the check above could not
    // tell the two apart.
    EXPECT_FALSE(campo(k, "Creditore").isNull());
    EXPECT_EQ(campo(k, "UltimaModifica").toDateTime(), ora);
    // The check for an existing case takes number and year and no progressive, so 1/2025 is found
    // and 1/2024 is not.
    EXPECT_TRUE(PraticaEsistente(*db, 1, 2025));
    EXPECT_FALSE(PraticaEsistente(*db, 1, 2024));
}

TEST_F(TestataTest, TypedQuotesAndSqlStayPlainText)
{
    DatiTestata t;
    t.Numero = 5;
    t.Anno = 2025;
    t.Creditore = "L'Aquila \"Srl\"";
    // Pasted into a statement, this text would close the quoted value and start a DELETE. It must
    // come back unchanged as the name of the debtor.
    t.Debitore = "x\"); DELETE FROM Dati; --";
    t.Causale = "Fattura n. 5 [*]";
    ASSERT_EQ(InserisciNuovaPratica(*db, t, ora), EsitoScrittura::Scritta);
    const auto letta = LeggiTestata(*db, t.Chiave());
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->Creditore, t.Creditore);
    EXPECT_EQ(letta->Debitore, t.Debitore);
    EXPECT_EQ(letta->Causale, t.Causale);
    // The update is a separate statement from the insert, so it gets its own check with an
    // apostrophe.
    t.Creditore = "O'Brien";
    ASSERT_EQ(AggiornaTestata(*db, t.Chiave(), t, ora), EsitoScrittura::Scritta);
    EXPECT_EQ(LeggiTestata(*db, t.Chiave())->Creditore, "O'Brien");
    // One row remains: the typed DELETE did not run, and the update did not add a second row.
    EXPECT_EQ(conta("Dati"), 1);
}

TEST_F(TestataTest, NewCaseOnATakenKeyWritesNothing)
{
    pratica(7, 2025, 1, "Primo");
    const QStringList prima = fotografia();
    DatiTestata t;
    t.Numero = 7;
    t.Anno = 2025;
    t.Creditore = "Secondo";
    // A taken key is reported through the return value and not by an exception. The snapshot then
    // shows that the existing case, with creditor "Primo", was not overwritten.
    EXPECT_EQ(InserisciNuovaPratica(*db, t, ora), EsitoScrittura::GiaInserita);
    EXPECT_EQ(fotografia(), prima);
}

TEST_F(TestataTest, HeaderChangeTouchesOnlyHeaderFields)
{
    const QString k = pratica(4, 2024, 1, "A", "B", "C");
    const QStringList prima = righe("SELECT CapitaleE, DataInizio, Annotazioni, Movimenti FROM Dati;");
    // Number and year stay unset on purpose: the row is found by the key passed separately, and
    // the number read back further down is still 4.
    DatiTestata t;
    t.Creditore = "Nuovo creditore";
    t.Debitore = "Nuovo debitore";
    t.Causale = "Nuova causale";
    t.Euro = false;
    ASSERT_EQ(AggiornaTestata(*db, k, t, ora), EsitoScrittura::Scritta);
    const auto letta = LeggiTestata(*db, k);
    EXPECT_EQ(letta->Creditore, "Nuovo creditore");
    EXPECT_EQ(letta->Debitore, "Nuovo debitore");
    EXPECT_EQ(letta->Causale, "Nuova causale");
    EXPECT_FALSE(letta->Euro);
    EXPECT_EQ(letta->Numero, 4);
    EXPECT_EQ(campo(k, "UltimaModifica").toDateTime(), ora);
    EXPECT_EQ(righe("SELECT CapitaleE, DataInizio, Annotazioni, Movimenti FROM Dati;"), prima);
    // A key that no case has returns NonTrovata; the update does not create the case.
    EXPECT_EQ(AggiornaTestata(*db,
                              "00000992024"
                              "0001",
                              t, ora),
              EsitoScrittura::NonTrovata);
}

TEST_F(TestataTest, DuplicateProposals)
{
    // These rows fix the expected proposals: the highest progressive of 12/2024 is 2, so the next
    // is 3, and the highest number of 2024 is 30, so the next is 31. Case 2/2023 belongs to an
    // earlier year and has no influence.
    pratica(12, 2024, 1, "Cred", "Deb", "Causa");
    pratica(12, 2024, 2, "Cred2", "Deb2", "Causa2");
    pratica(30, 2024, 1);
    pratica(2, 2023, 1);
    // Same number: next progressive, debtor emptied, creditor and cause kept.
    auto stesso = PropostaDuplicazione(*db,
                                       "00000122024"
                                       "0001",
                                       false, 2025);
    ASSERT_TRUE(stesso);
    EXPECT_EQ(stesso->Numero, 12);
    EXPECT_EQ(stesso->Anno, 2024);
    EXPECT_EQ(stesso->ProgressivoPratica, 3);
    EXPECT_EQ(stesso->Chiave().right(4), "0003");
    EXPECT_EQ(stesso->Creditore, "Cred");
    EXPECT_EQ(stesso->Debitore, "");
    EXPECT_EQ(stesso->Causale, "Causa");
    // New number: next of the latest year, progressive 1, no parties, the cause.
    auto nuovo = PropostaDuplicazione(*db,
                                      "00000122024"
                                      "0002",
                                      true, 2025);
    ASSERT_TRUE(nuovo);
    EXPECT_EQ(nuovo->Numero, 31);
    EXPECT_EQ(nuovo->Anno, 2024);
    EXPECT_EQ(nuovo->ProgressivoPratica, 1);
    EXPECT_EQ(nuovo->Creditore, "");
    EXPECT_EQ(nuovo->Debitore, "");
    // The source here is progressive 2, so the cause is "Causa2" and not the one of progressive 1.
    EXPECT_EQ(nuovo->Causale, "Causa2");
    // A source that does not exist gives an empty optional, which a caller has to test before
    // reading the proposal.
    EXPECT_FALSE(PropostaDuplicazione(*db,
                                      "00000992024"
                                      "0001",
                                      true, 2025));
}

TEST_F(TestataTest, DuplicateAfterAProgressiveWasDeletedDoesNotMeetTheSurvivor)
{
    // Progressives 1 and 3 remain: a count + 1 would propose 3 again.
    pratica(8, 2024, 1);
    // The proposal is the highest progressive plus one, 3 + 1 = 4. Two rows remain, so counting
    // them would give 2 + 1 = 3, a key already taken.
    pratica(8, 2024, 3);
    EXPECT_EQ(PropostaDuplicazione(*db,
                                   "00000082024"
                                   "0001",
                                   false, 2025)
                  ->ProgressivoPratica,
              4);
}

// Prepares a source case with rows in the three child tables and a neighbour, `altra`, that has
// rows in the same tables. Copying without a condition on the key would bring the neighbour's rows
// along and change the counts.
class DuplicaTest : public TestataTest
{
  protected:
    void SetUp() override
    {
        TestataTest::SetUp();
        origine = pratica(12, 2024, 1, "Cred", "Deb", "Causa", QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
        altra = pratica(13, 2024, 1);
        movimento(origine, QDate(2024, 2, 1), 500);
        movimento(origine, QDate(2024, 3, 1), -100);
        movimento(origine, QDate(2024, 3, 1), 7, true);
        movimento(altra, QDate(2024, 2, 1), 1);
        // The source's bands are 4, 5 and 6, while the highest identifier, 9, belongs to the
        // neighbour. New identifiers must therefore start after the highest of the whole table:
        // starting after the source's own 6 would give 7, 8 and 9 and meet the neighbour's.
        scaglione(4, origine, 2.5);
        scaglione(9, altra, 3);
        scaglione(5, origine, 3.5);
        scaglione(6, origine, 4.5);
        for (int i = 0; i < 35; ++i)
            informazione(origine, i, QStringLiteral("Voce %1").arg(i));
        informazione(altra, 0, "Altra");
    }
    // Builds the header of a copy under the same number: progressive 2, with a new debtor. The
    // source must exist, because the optional is read without a test. The proposal is worked out
    // again at each call, so it stays at 2 only as long as no copy has been written.
    DatiTestata copia()
    {
        DatiTestata t = *PropostaDuplicazione(*db, origine, false, 2025);
        t.Debitore = "Nuovo debitore";
        return t;
    }
    QString origine, altra;
};

TEST_F(DuplicaTest, CopiesEveryColumnAndEveryChildRow)
{
    const QStringList origineDati = righe("SELECT * FROM Dati WHERE Chiave = ?;", {Variant(origine)});
    // The sort columns make the row texts comparable. Two movements share the date 1 March 2024,
    // so the date alone would leave their order open and AnticipoE settles it.
    const QStringList origineFigli =
        righe("SELECT * FROM ScalTot WHERE Chiave = ? ORDER BY Data, AnticipoE;", {Variant(origine)}) +
        righe("SELECT * FROM Scaglioni WHERE Chiave = ? ORDER BY IDScaglione;", {Variant(origine)}) +
        righe("SELECT * FROM RaccoltaInformazioni WHERE Chiave = ? ORDER BY Pannello;", {Variant(origine)});
    const DatiTestata t = copia();
    ASSERT_EQ(DuplicaPratica(*db, origine, t, ora), EsitoScrittura::Scritta);
    const QString nuova = "00000122024"
                          "0002";
    ASSERT_EQ(t.Chiave(), nuova);

    // The source is unchanged.
    EXPECT_EQ(righe("SELECT * FROM Dati WHERE Chiave = ?;", {Variant(origine)}), origineDati);
    // The copy: header from the window, every other column from the source.
    const auto letta = LeggiTestata(*db, nuova);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->Debitore, "Nuovo debitore");
    EXPECT_EQ(letta->Creditore, "Cred");
    EXPECT_EQ(campo(nuova, "UltimaModifica").toDateTime(), ora);
    // These columns are not part of the header window, so their values can reach the copy only
    // from the source row.
    for (const char *c : {"CapitaleE", "DataInizio", "DataFine", "MaggiorDanno", "Movimenti", "Annotazioni",
                          "PrimoGiornoProduttivo", "TassoUsura", "GiorniInAnno"})
        EXPECT_EQ(campo(nuova, c), campo(origine, c)) << c;

    // Child rows: the same count and values, under the new key.
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(nuova)}), 3);
    EXPECT_EQ(conta("RaccoltaInformazioni", "Chiave = ?", {Variant(nuova)}), 35);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(origine)}), 3);
    QStringList copieFigli =
        righe("SELECT * FROM ScalTot WHERE Chiave = ? ORDER BY Data, AnticipoE;", {Variant(nuova)}) +
        righe("SELECT * FROM Scaglioni WHERE Chiave = ? ORDER BY IDScaglione;", {Variant(nuova)}) +
        righe("SELECT * FROM RaccoltaInformazioni WHERE Chiave = ? ORDER BY Pannello;", {Variant(nuova)});
    // The copied rows should differ from the source only in the key and the band identifiers.
    // Putting the old key back into the texts, and the old identifiers further down, lets whole
    // rows be compared, including columns not named here.
    copieFigli.replaceInStrings(nuova, origine);
    // Bands get consecutive identifiers after the highest one (9): 10, 11, 12.
    EXPECT_EQ(
        righe("SELECT IDScaglione FROM Scaglioni WHERE Chiave = ? ORDER BY IDScaglione;", {Variant(nuova)}),
        QStringList({"IDScaglione=10", "IDScaglione=11", "IDScaglione=12"}));
    // The replacement pairs 10 with 4, 11 with 5 and 12 with 6, so the comparison also requires
    // the bands to be copied in the order of their old identifiers.
    copieFigli.replaceInStrings("IDScaglione=10", "IDScaglione=4");
    copieFigli.replaceInStrings("IDScaglione=11", "IDScaglione=5");
    copieFigli.replaceInStrings("IDScaglione=12", "IDScaglione=6");
    EXPECT_EQ(copieFigli, origineFigli);
}

TEST_F(DuplicaTest, CopyWithNewNumber)
{
    DatiTestata t = *PropostaDuplicazione(*db, origine, true, 2025);
    // The neighbour has number 13, the highest of 2024, so the copy is proposed as 14.
    EXPECT_EQ(t.Numero, 14);
    ASSERT_EQ(DuplicaPratica(*db, origine, t, ora), EsitoScrittura::Scritta);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?",
                    {Variant("00000142024"
                             "0001")}),
              3);
    EXPECT_EQ(conta("Scaglioni", "Chiave = ?",
                    {Variant("00000142024"
                             "0001")}),
              3);
    EXPECT_EQ(LeggiTestata(*db, "00000142024"
                                "0001")
                  ->Causale,
              "Causa");
}

TEST_F(DuplicaTest, CopyOntoATakenKeyOrFromAMissingCaseWritesNothing)
{
    const QStringList prima = fotografia();
    DatiTestata t = copia();
    t.Numero = 13; // the key of `altra`
    t.ProgressivoPratica = 1;
    EXPECT_EQ(DuplicaPratica(*db, origine, t, ora), EsitoScrittura::GiaInserita);
    // The target from copia() is a free key, so the refusal can only come from the missing source.
    EXPECT_EQ(DuplicaPratica(*db,
                             "00000772024"
                             "0001",
                             copia(), ora),
              EsitoScrittura::NonTrovata);
    EXPECT_EQ(fotografia(), prima);
}

TEST_F(DuplicaTest, AFailureAtAnyStepLeavesTheArchiveUnchanged)
{
    const QStringList prima = fotografia();
    // The fault function receives the name of a step and throws when it is the chosen one, so
    // every round breaks the copy at a different table. The snapshot must match after each round,
    // which means that rows written before the fault are undone too.
    for (const QString passo : {"Dati", "RaccoltaInformazioni", "ScalTot", "Scaglioni"}) {
        ImpostaGuastoSimulato([passo](const QString &p) {
            if (p == passo)
                throw dao::DaoError(dao::err::EngineError, "guasto simulato");
        });
        EXPECT_THROW(DuplicaPratica(*db, origine, copia(), ora), dao::DaoError) << passo.toStdString();
        EXPECT_EQ(fotografia(), prima) << passo.toStdString();
    }
    // The simulated fault is removed first, so the next failure can come only from the dropped
    // table.
    ImpostaGuastoSimulato({});
    // A real engine failure: the bands table is gone.
    db->Execute("DROP TABLE Scaglioni;");
    // With one table gone, the comparison is made on tables that still exist, read after the drop
    // and before the attempt.
    const QStringList datiPrima = righe("SELECT * FROM Dati ORDER BY Chiave;");
    const QStringList scalPrima = righe("SELECT * FROM ScalTot ORDER BY Chiave, Data, AnticipoE;");
    // The kind of exception is left open here; what counts is that the copy fails and leaves no
    // rows behind.
    EXPECT_ANY_THROW(DuplicaPratica(*db, origine, copia(), ora));
    EXPECT_EQ(righe("SELECT * FROM Dati ORDER BY Chiave;"), datiPrima);
    EXPECT_EQ(righe("SELECT * FROM ScalTot ORDER BY Chiave, Data, AnticipoE;"), scalPrima);
}

TEST_F(TestataTest, ANewCaseOnTheKeyOfRowsNoCaseOwnsStartsWithoutThem)
{
    // Rows under a key that neither a case nor a closed case holds (an
    // interrupted write of long ago): the new case with that key must not inherit them.
    const QString chiusa = "00000052025"
                           "0001";
    // One row goes into each of the three child tables under the key of 5/2025, with no row in
    // Dati or PraticheEsaurite. A proposed number would skip such a key, but a number entered
    // directly can still land on it.
    movimento(chiusa, QDate(2025, 1, 1), 100);
    scaglione(1, chiusa, 2);
    informazione(chiusa, 3, "vecchia");
    const QString altra = pratica(4, 2025);
    // This movement belongs to an existing case and must survive: the clearing is limited to the
    // key being taken.
    movimento(altra, QDate(2025, 1, 1), 100);
    DatiTestata t;
    t.Numero = 5;
    t.Anno = 2025;
    ASSERT_EQ(InserisciNuovaPratica(*db, t, ora), EsitoScrittura::Scritta);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(chiusa)}), 0);
    EXPECT_EQ(conta("Scaglioni", "Chiave = ?", {Variant(chiusa)}), 0);
    EXPECT_EQ(conta("RaccoltaInformazioni", "Chiave = ?", {Variant(chiusa)}), 0);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(altra)}), 1);
}

// Closing keeps a case's rows under its key; a new case that takes the key
// moves the closed case and its rows aside instead of deleting them.
TEST_F(TestataTest, ANewCaseOnTheKeyOfAClosedCaseKeepsTheClosedCasesRows)
{
    const QString chiave = pratica(5, 2025, 1, "Chiusa");
    movimento(chiave, QDate(2025, 1, 1), 100);
    movimento(chiave, QDate(2025, 2, 1), 50);
    scaglione(1, chiave, 2);
    informazione(chiave, 3, "vecchia");
    // After closing, the case has left Dati while its rows still carry the old key, so the insert
    // below meets a key that is free in Dati but in use elsewhere.
    ChiudiPratiche(*db, {{5, 2025, 1}});
    ASSERT_EQ(conta("Dati"), 0);

    DatiTestata t;
    t.Numero = 5;
    t.Anno = 2025;
    t.Creditore = "Nuova";
    ASSERT_EQ(InserisciNuovaPratica(*db, t, ora), EsitoScrittura::Scritta);
    // The new case starts empty...
    for (const char *tabella : {"ScalTot", "Scaglioni", "RaccoltaInformazioni"})
        EXPECT_EQ(conta(tabella, "Chiave = ?", {Variant(chiave)}), 0) << tabella;
    // ...and the closed case keeps every row, under the key it now has.
    const QString archiviata = "E00000000000001";
    EXPECT_EQ(righe("SELECT Chiave, Creditore FROM PraticheEsaurite;"),
              QStringList{"Chiave=" + archiviata + "|Creditore=Chiusa"});
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(archiviata)}), 2);
    EXPECT_EQ(conta("Scaglioni", "Chiave = ?", {Variant(archiviata)}), 1);
    EXPECT_EQ(conta("RaccoltaInformazioni", "Chiave = ?", {Variant(archiviata)}), 1);

    // The new case closed in its turn and the key taken a third time: a key of its own again.
    movimento(chiave, QDate(2025, 3, 1), 70);
    ChiudiPratiche(*db, {{5, 2025, 1}});
    t.Creditore = "Terza";
    ASSERT_EQ(InserisciNuovaPratica(*db, t, ora), EsitoScrittura::Scritta);
    // Replacement keys are numbered in sequence: the first displaced case keeps 1 and the second
    // gets 2, so a later displacement does not touch an earlier one.
    EXPECT_EQ(righe("SELECT Chiave, Creditore FROM PraticheEsaurite ORDER BY Chiave;"),
              (QStringList{"Chiave=" + archiviata + "|Creditore=Chiusa", "Chiave=E00000000000002|Creditore=Nuova"}));
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant("E00000000000002")}), 1);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(archiviata)}), 2);

    // A copy onto the key of a closed case does the same.
    const QString origine = pratica(9, 2025, 1);
    // Source and closed case have one movement each, on different days. After the copy, one row
    // under each key shows that the closed case's row was moved aside and the source's row was
    // copied, with no mixing.
    movimento(origine, QDate(2025, 4, 1), 10);
    const QString seconda = pratica(9, 2025, 2, "Seconda");
    movimento(seconda, QDate(2025, 4, 2), 20);
    ChiudiPratiche(*db, {{9, 2025, 2}});
    DatiTestata c;
    c.Numero = 9;
    c.Anno = 2025;
    // Progressive 2 is the key "Seconda" had before it was closed, so the duplicate has to move it
    // aside just as a new case does.
    c.ProgressivoPratica = 2;
    ASSERT_EQ(DuplicaPratica(*db, origine, c, ora), EsitoScrittura::Scritta);
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant(seconda)}), 1); // the copy of the origin's one
    EXPECT_EQ(conta("ScalTot", "Chiave = ?", {Variant("E00000000000003")}), 1);
    EXPECT_EQ(righe("SELECT Creditore FROM PraticheEsaurite WHERE Chiave = ?;", {Variant("E00000000000003")}),
              QStringList{"Creditore=Seconda"});
}

TEST_F(TestataTest, FailedNewCaseKeepsTheOldRows)
{
    const QString chiusa = "00000052025"
                           "0001";
    movimento(chiusa, QDate(2025, 1, 1), 100);
    const QStringList prima = fotografia();
    // The fault strikes at the step named "Nuova". A successful insert removes the ownerless rows
    // under its key, so a failed one has to leave them in place: the snapshot must still contain
    // the movement written above.
    ImpostaGuastoSimulato([](const QString &p) {
        if (p == "Nuova")
            throw dao::DaoError(dao::err::EngineError, "guasto simulato");
    });
    DatiTestata t;
    t.Numero = 5;
    t.Anno = 2025;
    EXPECT_THROW(InserisciNuovaPratica(*db, t, ora), dao::DaoError);
    EXPECT_EQ(fotografia(), prima);
}

TEST_F(TestataTest, HeaderIntoTheCurrentRecordOnly)
{
    AzzeraDatiPratica(false);
    // The current record is global. These two fields are given values first, so that the test can
    // tell whether copying the header overwrites them.
    PraticaCorrente.Annotazioni = "restano";
    PraticaCorrente.Euro = false;
    DatiTestata t;
    t.Numero = 3;
    t.Anno = 2024;
    t.ProgressivoPratica = 2;
    t.Creditore = "C";
    t.Debitore = "D";
    t.Causale = "K";
    t.Euro = true;
    t.CalcoloTassoUsura = false;
    RiportaInPraticaCorrente(t);
    // The key is formed from the header's own numbers: 3, 2024 and 2 give 0000003, 2024 and 0002.
    EXPECT_EQ(PraticaCorrente.Chiave, "00000032024"
                                      "0002");
    EXPECT_EQ(PraticaCorrente.Creditore, "C");
    EXPECT_EQ(PraticaCorrente.ProgressivoPratica, 2);
    EXPECT_EQ(PraticaCorrente.Annotazioni, "restano");
    // The header says true, yet the record keeps its false: the currency flag is not carried over
    // with the names and the numbers.
    EXPECT_FALSE(PraticaCorrente.Euro);
}

} // namespace
