// Widening of the single-precision money columns of the case tables.

#include "ArchivioDiProva.h"
#include "support/TempDir.h"

#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AllargaImporti.h"

#include <gtest/gtest.h>

using dao::Variant;
using prova::Forma;

namespace
{

// The results are compared with exact equality, so the function must return the double nearest to
// the decimal shown, not the widened single. 774.69f widened is 774.690002..., which would fail
// against 774.69.
TEST(ImportoComeMostrato, PrecisioneMostrata)
{
    const struct {
        float memorizzato;
        // The cases use the two precisions that the upgraded columns have further down: 0 for
        // Capitale and Precetto, 2 for CapitaleE and PrecettoE.
        int decimali;
        double atteso;
    } casi[] = {
        {1936270.f, 0, 1936270.0},
        {1234.4f, 0, 1234.0}, // 1234.40002... -> 1.234
        {1234.5f, 0, 1235.0}, // half away from zero
        {-1234.5f, 0, -1235.0},
        {0.5f, 0, 1.0},
        {123456792.f, 0, 123456792.0}, // beyond 2^24 a single is whole: kept as stored
        {774.69f, 2, 774.69},          // 774.690002...
        {903.8f, 2, 903.8},            // 903.799987...
        {1.005f, 2, 1.01},             // 1.00499999... typed as 1,005: shows 1,01
        {2.675f, 2, 2.68},
        {0.125f, 2, 0.13},
        {-0.125f, 2, -0.13},
        {0.001f, 2, 0.0},
        {1e-7f, 2, 0.0},
        {0.f, 2, 0.0},
        {99999.99f, 2, 99999.99},
        {1291.14f, 2, 1291.14},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ImportoComeMostrato(c.memorizzato, c.decimali), c.atteso)
            << c.memorizzato << " " << c.decimali;
}

// Gives each test its own archive in a temporary folder, with the amount columns still single, and
// makes it the archive that the upgrade routines work on. Tests that need the current layout
// create a second archive in the same folder and point dbArchivio at that one.
class Allarga : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = prova::creaArchivio(dir.file(QStringLiteral("VestroRiv.mdb")), Forma::ParzialeImporti);
        // AllargaImportiDati and AllargaImportiPraticheEsaurite take no argument: they reach the
        // archive through this global, so it must be set before either is called.
        dbArchivio = db;
    }
    // The global outlives the fixture. Without the reset it would still hold the archive while the
    // temporary folder is being destroyed, and would carry it into the next test.
    void TearDown() override { dbArchivio.reset(); }

    // Anno and ProgressivoPratica are fixed, so numero alone tells the rows of a table apart. The
    // amounts are Variants so that a test can pass either singles or Null.
    void riga(const QString &tabella, int numero, const Variant &c, const Variant &p, const Variant &ce,
              const Variant &pe)
    {
        db->Execute(
            QStringLiteral("INSERT INTO %1 (Anno, Numero, ProgressivoPratica, Capitale, Precetto, CapitaleE, "
                           "PrecettoE) VALUES (2020, ?, 1, ?, ?, ?, ?);")
                .arg(tabella),
            {Variant(numero), c, p, ce, pe});
    }

    // Joins the four amounts with spaces, in the order in which riga takes them, so one string
    // comparison covers the whole row; an empty amount reads as "Null". It queries the fixture's
    // db, not dbArchivio, and the row must exist because the first record is read unchecked.
    QString valori(const QString &tabella, int numero)
    {
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT Capitale, Precetto, CapitaleE, PrecettoE FROM %1 WHERE Numero = %2;")
                .arg(tabella)
                .arg(numero),
            dao::RecordsetType::Snapshot);
        QStringList v;
        for (int i = 0; i < 4; ++i)
            v << prova::testoValore(rs->Fields(i));
        return v.join(QLatin1Char(' '));
    }

    // Declared before db on purpose: members are destroyed in reverse order, so the fixture lets
    // go of the database before the folder that holds its file goes away.
    TempDir dir;
    dao::DatabasePtr db;
};

TEST_F(Allarga, QuattroColonneSingoleDiventanoDoppieAlPostoDiPrima)
{
    // Positions are recorded by name before the upgrade, because a column that is dropped and
    // added again could otherwise end up last in the table.
    QMap<QString, int> posizioni;
    for (const auto &f : db->tableDef(QStringLiteral("Dati")).fields)
        posizioni.insert(f.name, f.ordinalPosition);

    // The whole amounts fit a single exactly, but 774.69 and 903.8 do not. A plain widening would
    // leave 903.799987... in the column, so these two show that the rounding is applied.
    riga(QStringLiteral("Dati"), 1, Variant::single(1500000.f), Variant::single(1750000.f),
         Variant::single(774.69f), Variant::single(903.8f));
    AllargaImportiDati();

    EXPECT_EQ(valori(QStringLiteral("Dati"), 1), QStringLiteral("1500000 1750000 774.69 903.8"));
    // Read again after the upgrade, so that the checks see the new layout.
    const dao::TableDef t = db->tableDef(QStringLiteral("Dati"));
    for (const auto &[campo, decimali] : {std::pair{"Capitale", 0}, std::pair{"Precetto", 0},
                                          std::pair{"CapitaleE", 2}, std::pair{"PrecettoE", 2}}) {
        SCOPED_TRACE(campo);
        const QString nome = QString::fromLatin1(campo);
        const dao::FieldDef &f = t.field(nome);
        EXPECT_EQ(f.type, dao::JetType::Double);
        EXPECT_EQ(f.ordinalPosition, posizioni.value(nome));
        EXPECT_EQ(f.defaultValue.toDouble(), 0.0);
        EXPECT_EQ(db->fieldProperty(QStringLiteral("Dati"), nome, QStringLiteral("DecimalPlaces")).toInt(),
                  decimali);
        EXPECT_EQ(db->fieldProperty(QStringLiteral("Dati"), nome, QStringLiteral("Format")).toString(),
                  QStringLiteral("Standard"));
        EXPECT_FALSE(t.hasField(QStringLiteral("tmp_") + nome));
    }
    // Every other column keeps its place.
    for (const auto &f : t.fields)
        EXPECT_EQ(f.ordinalPosition, posizioni.value(f.name)) << f.name.toStdString();

    // PraticheEsaurite is its own routine.
    EXPECT_EQ(db->tableDef(QStringLiteral("PraticheEsaurite")).field(QStringLiteral("Capitale")).type,
              dao::JetType::Single);
    AllargaImportiPraticheEsaurite();
    EXPECT_EQ(db->tableDef(QStringLiteral("PraticheEsaurite")).field(QStringLiteral("Capitale")).type,
              dao::JetType::Double);
}

TEST_F(Allarga, ImportiVuoti)
{
    // A default-constructed Variant is Null, so both rows start with four empty amounts.
    const Variant N;
    riga(QStringLiteral("Dati"), 1, N, N, N, N);
    riga(QStringLiteral("PraticheEsaurite"), 1, N, N, N, N);
    AllargaImportiDati();
    AllargaImportiPraticheEsaurite();
    // The euro amounts of Dati are read as numbers (empty = 0); every other
    // empty amount stays empty.
    EXPECT_EQ(valori(QStringLiteral("Dati"), 1), QStringLiteral("Null Null 0 0"));
    EXPECT_EQ(valori(QStringLiteral("PraticheEsaurite"), 1), QStringLiteral("Null Null Null Null"));
}

TEST_F(Allarga, SoloLaColonnaAncoraSingola)
{
    auto corrente = prova::creaArchivio(dir.file(QStringLiteral("corrente.mdb")), Forma::Corrente);
    dbArchivio = corrente;
    // Puts a single column back into the current layout, so that exactly one of the four needs
    // widening.
    corrente->Execute(QStringLiteral("ALTER TABLE Dati ALTER COLUMN CapitaleE SINGLE;"));
    corrente->Execute(
        QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Capitale, Precetto, CapitaleE, "
                       "PrecettoE) VALUES (2020, 1, 1, 0, 0, 100.25, 110.333);"));
    // Taken while CapitaleE is still single. The last check compares against it to prove that the
    // run did change the layout.
    const QString prima = prova::strutturaCompleta(*corrente);

    AllargaImportiDati();

    EXPECT_EQ(corrente->tableDef(QStringLiteral("Dati")).field(QStringLiteral("CapitaleE")).type,
              dao::JetType::Double);
    // The untouched PrecettoE keeps even its extra decimal.
    auto rs = corrente->OpenRecordset(QStringLiteral("SELECT CapitaleE, PrecettoE FROM Dati;"),
                                      dao::RecordsetType::Snapshot);
    // 100.25 is exact in a single and has two decimals, so it must come back unchanged.
    EXPECT_EQ(rs->Fields(0).toDouble(), 100.25);
    EXPECT_EQ(rs->Fields(1).toDouble(), 110.333);
    rs.reset();
    // Only CapitaleE changed in the layout, and back to the current layout.
    auto riferimento = prova::creaArchivio(dir.file(QStringLiteral("rif.mdb")), Forma::Corrente);
    EXPECT_TRUE(prova::stessaImmagine(prova::struttura(*riferimento), prova::struttura(*corrente)));
    EXPECT_NE(prima, prova::strutturaCompleta(*corrente));
}

TEST_F(Allarga, ColonnaTemporaneaAvanzataSuArchivioAggiornato)
{
    auto corrente = prova::creaArchivio(dir.file(QStringLiteral("corrente.mdb")), Forma::Corrente);
    dbArchivio = corrente;
    corrente->Execute(
        QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Capitale, Precetto, CapitaleE, "
                       "PrecettoE) VALUES (2020, 1, 1, 1000, 2000, 0.52, 1.03);"));
    // Taken before the scratch column is added. Matching it afterwards requires both that
    // tmp_Precetto is gone and that its 5 has not replaced the 2000 in Precetto.
    const QString prima = prova::istantanea(*corrente);
    corrente->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN tmp_Precetto DOUBLE;"));
    corrente->Execute(QStringLiteral("UPDATE Dati SET tmp_Precetto = 5;"));

    AllargaImportiDati();

    EXPECT_TRUE(prova::stessaImmagine(prima, prova::istantanea(*corrente)));
}

// A run of an older release that stopped half-way left the amounts in the
// scratch column only: they come back instead of being dropped with it.
TEST_F(Allarga, RebuildInterrottoDaUnaVersionePrecedente)
{
    riga(QStringLiteral("Dati"), 1, Variant::single(1000.f), Variant::single(2000.f), Variant::single(0.52f),
         Variant::single(1.03f));
    // Capitale: dropped after its scratch copy, not yet added again.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN tmp_Capitale DOUBLE;"));
    // Once Capitale is dropped below, this copy is the only place where the 1000 survives.
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_Capitale = 1000;"));
    db->Execute(QStringLiteral("ALTER TABLE Dati DROP COLUMN Capitale;"));
    // CapitaleE: added again as double, copy not yet done.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN tmp_CapitaleE DOUBLE;"));
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_CapitaleE = 0.52;"));
    db->Execute(QStringLiteral("ALTER TABLE Dati DROP COLUMN CapitaleE;"));
    // The new column is already double but empty, so its type alone would suggest finished work
    // while the 0.52 is still only in tmp_CapitaleE.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN CapitaleE DOUBLE;"));
    // Precetto: scratch column half filled, old column intact.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN tmp_Precetto DOUBLE;"));

    // One call meets four different states. For Precetto the scratch column is empty and the old
    // single column still holds 2000, so here the old column must win; PrecettoE has no scratch
    // column and takes the ordinary path.
    AllargaImportiDati();

    EXPECT_EQ(valori(QStringLiteral("Dati"), 1), QStringLiteral("1000 2000 0.52 1.03"));
    const dao::TableDef t = db->tableDef(QStringLiteral("Dati"));
    for (const char *c : {"Capitale", "Precetto", "CapitaleE", "PrecettoE"}) {
        EXPECT_EQ(t.field(QString::fromLatin1(c)).type, dao::JetType::Double) << c;
        EXPECT_FALSE(t.hasField(QStringLiteral("tmp_") + QString::fromLatin1(c))) << c;
    }
}

TEST_F(Allarga, SecondaVoltaNienteCambia)
{
    riga(QStringLiteral("Dati"), 1, Variant::single(1000.f), Variant::single(2000.f), Variant::single(0.52f),
         Variant::single(1.03f));
    AllargaImportiDati();
    // The reference is the archive after the first run, so the comparison covers only what the
    // second run does to columns that are already double.
    const QString dopo = prova::istantanea(*db);
    AllargaImportiDati();
    EXPECT_TRUE(prova::stessaImmagine(dopo, prova::istantanea(*db)));
}

} // namespace
