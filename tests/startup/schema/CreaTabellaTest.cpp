// Creation of the tables that older archives lack, the schema probes and the
// field addition, on small fixture databases.

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using dao::JetType;
using dao::Variant;

namespace
{

class Vecchio : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        // An archive of an older release: bands without the euro limits.
        db->Execute(QStringLiteral(
            "CREATE TABLE Scaglioni (IDScaglione LONG, Chiave TEXT(15), DataInizio DATETIME, "
            "DataFine DATETIME, ImportoMinimo CURRENCY, ImportoMassimo CURRENCY, Tasso CURRENCY, "
            "Valuta TEXT(1), TassoDebitore LOGICAL);"));
        db->Execute(QStringLiteral(
            "INSERT INTO Scaglioni (IDScaglione, ImportoMinimo, Valuta) VALUES (1, 1936270, \"L\")"));
        db->Execute(
            QStringLiteral("CREATE TABLE Preferenze (SimboloEuro TEXT(10), MemorizzaFinestre LOGICAL);"));
    }
    long conta(const QString &tabella)
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM [%1]").arg(tabella),
                                    dao::RecordsetType::Snapshot);
        return long(rs->Fields(0).toLong());
    }
    Variant proprieta(const char *t, const char *f, const char *p)
    {
        return db->fieldProperty(QString::fromUtf8(t), QString::fromUtf8(f), QString::fromUtf8(p));
    }
    TempDir dir;
    dao::DatabasePtr db;
};

// Netto of a supplied BOT row: Lordo x 0.875 rounded half up to four
// decimals, done on whole numbers so that no binary fraction decides a tie.
// Lordo in thousandths l: Netto in ten-thousandths = (l * 875 + 50) / 100.
qint64 nettoAtteso(double lordo)
{
    // Half up on the size of the figure: the BOT yields of 2015-2016 were
    // negative (-0,030 x 0,875 = -0,02625 gives -0,0263).
    const qint64 millesimi = qRound64(lordo * 1000);
    return millesimi >= 0 ? (millesimi * 875 + 50) / 100 : (millesimi * 875 - 50) / 100;
}

} // namespace

TEST_F(Vecchio, ProbesFindTablesAndFieldsWhateverTheirCase)
{
    EXPECT_TRUE(EsisteTabella(*db, QStringLiteral("Scaglioni")));
    EXPECT_TRUE(EsisteTabella(*db, QStringLiteral("scaglioni")));
    EXPECT_FALSE(EsisteTabella(*db, QStringLiteral("Rendistato")));
    EXPECT_TRUE(EsisteCampo(*db, QStringLiteral("Scaglioni"), QStringLiteral("importominimo")));
    EXPECT_FALSE(EsisteCampo(*db, QStringLiteral("Scaglioni"), QStringLiteral("ImportoMinimoE")));
    EXPECT_FALSE(EsisteCampo(*db, QStringLiteral("Rendistato"), QStringLiteral("Data")));
    EXPECT_FALSE(EsisteTabella(dao::DatabasePtr(), QStringLiteral("Scaglioni")));
    // Names that would break a statement are just not found.
    EXPECT_FALSE(EsisteTabella(*db, QStringLiteral("Scaglioni]; DROP TABLE Scaglioni; --")));
    EXPECT_TRUE(EsisteTabella(*db, QStringLiteral("Scaglioni")));
}

TEST_F(Vecchio, CurrencyFieldWithDecimalsFormatDefaultAndPosition)
{
    AggiungiCampi(
        *db, QStringLiteral("Scaglioni"),
        {Variant("ImportoMinimoE"), Variant(5), Variant(2), Variant("Standard"), Variant(0), Variant(7)});
    ASSERT_TRUE(EsisteCampo(*db, QStringLiteral("Scaglioni"), QStringLiteral("ImportoMinimoE")));
    const dao::TableDef def = db->tableDef(QStringLiteral("Scaglioni"));
    EXPECT_EQ(def.field(QStringLiteral("ImportoMinimoE")).type, JetType::Currency);
    EXPECT_EQ(proprieta("Scaglioni", "ImportoMinimoE", "Format").toString(), QStringLiteral("Standard"));
    EXPECT_EQ(proprieta("Scaglioni", "ImportoMinimoE", "DecimalPlaces").toInt(), 2);
    // The upgrade then fills it: lire limit / 1936.27.
    db->Execute(QStringLiteral(
        "UPDATE Scaglioni SET ImportoMinimoE = ImportoMinimo / 1936.27 WHERE Valuta = \"L\";"));
    db->Execute(QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Valuta) VALUES (2, \"E\")"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni ORDER BY IDScaglione"),
                                dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("ImportoMinimoE")).toDouble(), 1000.0);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("ImportoMinimoE")), Variant::currency(0)); // the default
}

// Positional INSERT statements and SELECT * of older releases read the
// fields in their old order: each type keeps its position in its own element
// of the definition. The element a Text or a Memo leaves unread holds a
// different number here, so reading the position from the wrong element
// shows.
TEST_F(Vecchio, FieldGoesWhereItsTypeSaysThePositionIs)
{
    const struct {
        const char *nome;
        QList<Variant> resto; // type and settings after the name
    } casi[] = {
        {"SiNo", {Variant(1), Variant("Vero/Falso"), Variant(false), Variant(1)}},
        {"Importo", {Variant(5), Variant(2), Variant("Standard"), Variant(3), Variant(1)}},
        {"Giorno", {Variant(8), Variant("dd/mm/yyyy"), Variant(), Variant(1)}},
        {"Testo", {Variant(10), Variant(20), Variant(), Variant(3), Variant(1)}},
        {"Nota", {Variant(12), Variant(), Variant(3), Variant(1)}},
    };
    for (const auto &c : casi) {
        const QString nome = QString::fromLatin1(c.nome);
        AggiungiCampi(*db, QStringLiteral("Scaglioni"), QList<Variant>{Variant(nome)} + c.resto);
        EXPECT_EQ(db->tableDef(QStringLiteral("Scaglioni")).field(nome).ordinalPosition, 1) << c.nome;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni"), dao::RecordsetType::Snapshot);
        EXPECT_EQ(rs->fieldName(0), QStringLiteral("IDScaglione")) << c.nome;
        EXPECT_EQ(rs->fieldName(1), nome) << c.nome;
    }
    // The fields that stood after the place moved on, in their order.
    const dao::TableDef def = db->tableDef(QStringLiteral("Scaglioni"));
    EXPECT_EQ(def.fields.last().name, QStringLiteral("TassoDebitore"));
    EXPECT_EQ(def.fields.size(), 14);
}

TEST_F(Vecchio, FieldAdditionByTypeOfDefinition)
{
    const QString t = QStringLiteral("Preferenze");
    // Byte with 0 decimals: the property is there, with 0.
    AggiungiCampi(
        *db, t,
        {Variant("ArrotondamentoISTAT"), Variant(2), Variant(0), Variant("Standard"), Variant(1), Variant()});
    EXPECT_EQ(db->tableDef(t).field(QStringLiteral("ArrotondamentoISTAT")).type, JetType::Byte);
    EXPECT_EQ(proprieta("Preferenze", "ArrotondamentoISTAT", "DecimalPlaces").toInt(), 0);
    EXPECT_EQ(db->tableDef(t).field(QStringLiteral("ArrotondamentoISTAT")).defaultValue.toInt(), 1);

    // Yes/No: always a check box, whatever the format.
    AggiungiCampi(
        *db, t, {Variant("InfoInsPagamentiUsura"), Variant(1), Variant("Vero/Falso"), Variant(), Variant()});
    AggiungiCampi(*db, t,
                  {Variant("AvvisoAggiornamentoOnLine"), Variant(1), Variant("True/False"), Variant::empty(),
                   Variant()});
    EXPECT_EQ(proprieta("Preferenze", "InfoInsPagamentiUsura", "DisplayControl").toInt(), 106);
    EXPECT_EQ(proprieta("Preferenze", "AvvisoAggiornamentoOnLine", "DisplayControl").toInt(), 106);
    EXPECT_EQ(proprieta("Preferenze", "AvvisoAggiornamentoOnLine", "Format").toString(),
              QStringLiteral("True/False"));
    // A Null default sets none.
    EXPECT_TRUE(db->tableDef(t).field(QStringLiteral("InfoInsPagamentiUsura")).defaultValue.isNull());

    // Date with a format only; Integer without a format has no "Format".
    AggiungiCampi(*db, t,
                  {Variant("CategoriaEsisteDal"), Variant(8), Variant("dd/mm/yyyy"), Variant(), Variant()});
    AggiungiCampi(*db, t, {Variant("Ordine"), Variant(3), Variant(0), Variant(), Variant(0), Variant()});
    EXPECT_EQ(db->tableDef(t).field(QStringLiteral("CategoriaEsisteDal")).type, JetType::Date);
    EXPECT_EQ(proprieta("Preferenze", "CategoriaEsisteDal", "Format").toString(),
              QStringLiteral("dd/mm/yyyy"));
    try {
        proprieta("Preferenze", "Ordine", "Format");
        FAIL() << "an Integer added without a format got one";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::PropertyNotFound);
    }

    // With a Null position the field is appended at the end.
    const dao::TableDef def = db->tableDef(t);
    EXPECT_EQ(def.fields.last().name, QStringLiteral("Ordine"));
}

TEST_F(Vecchio, ExistingFieldIsLeftAlone)
{
    AggiungiCampi(
        *db, QStringLiteral("Preferenze"),
        {Variant("SimboloEuro"), Variant(5), Variant(4), Variant("Percent"), Variant(7), Variant(0)});
    const dao::FieldDef f = db->tableDef(QStringLiteral("Preferenze")).field(QStringLiteral("SimboloEuro"));
    EXPECT_EQ(f.type, JetType::Text);
    EXPECT_TRUE(f.defaultValue.isNull());
    EXPECT_EQ(db->tableDef(QStringLiteral("Preferenze")).fields.first().name, QStringLiteral("SimboloEuro"));
}

TEST_F(Vecchio, FieldAdditionOnMissingTableAndBadDefinitions)
{
    EXPECT_NO_THROW(AggiungiCampi(
        *db, QStringLiteral("NonEsiste"),
        {Variant("TassoSoglia"), Variant(5), Variant(4), Variant("Standard"), Variant(0), Variant(6)}));
    EXPECT_FALSE(EsisteTabella(*db, QStringLiteral("NonEsiste")));

    try {
        AggiungiCampi(*db, QStringLiteral("Preferenze"), {Variant("Solo nome")});
        FAIL() << "a definition without a type was accepted";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), 9);
    }
    try {
        AggiungiCampi(*db, QStringLiteral("Preferenze"), {Variant("Strano"), Variant(9), Variant()});
        FAIL() << "type 9 was accepted";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_FALSE(EsisteCampo(*db, QStringLiteral("Preferenze"), QStringLiteral("Strano")));
}

TEST_F(Vecchio, YieldTablesAreCreatedWithTheirSuppliedRows)
{
    CreaTabella(*db, QStringLiteral("Rendimento_BOT"));
    ASSERT_TRUE(EsisteTabella(*db, QStringLiteral("Rendimento_BOT")));
    // The supplied rows: every month from 01-02-2002 to 01-10-2026, once.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Rendimento_BOT ORDER BY Data"),
                                dao::RecordsetType::Snapshot);
    QDate mese(2002, 2, 1);
    int righe = 0;
    for (; !rs->eof(); rs->MoveNext(), mese = mese.addMonths(1), ++righe) {
        SCOPED_TRACE(mese.toString(Qt::ISODate).toStdString());
        ASSERT_EQ(rs->Fields(QStringLiteral("Data")).toDate(), mese);
        const double lordo = rs->Fields(QStringLiteral("Lordo")).toDouble();
        EXPECT_EQ(qRound64(rs->Fields(QStringLiteral("Netto")).toDouble() * 10000), nettoAtteso(lordo));
        EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("Imposta")).toDouble(), 12.5);
        EXPECT_EQ(rs->Fields(QStringLiteral("Chiave")).toString(), QStringLiteral("VESTRO"));
    }
    EXPECT_EQ(righe, 297);
    EXPECT_EQ(mese, QDate(2026, 11, 1));

    // Check values: 2.160 x 0.875 = 1.89; 4.306 x 0.875 = 3.76775, half up 3.7678.
    auto uno = db->OpenRecordset(
        QStringLiteral("SELECT Lordo, Netto FROM Rendimento_BOT WHERE Data = CDate(\"01-01-2005\")"),
        dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(uno->Fields(0).toDouble(), 2.16);
    EXPECT_DOUBLE_EQ(uno->Fields(1).toDouble(), 1.89);
    auto due = db->OpenRecordset(
        QStringLiteral("SELECT Lordo, Netto FROM Rendimento_BOT WHERE Data = CDate(\"01/10/2008\")"),
        dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(due->Fields(0).toDouble(), 4.306);
    EXPECT_DOUBLE_EQ(due->Fields(1).toDouble(), 3.7678);

    // No government-bond yields could be sourced: the table is made, empty,
    // for the user to fill.
    CreaTabella(*db, QStringLiteral("Rendistato"));
    ASSERT_TRUE(EsisteTabella(*db, QStringLiteral("Rendistato")));
    EXPECT_EQ(conta(QStringLiteral("Rendistato")), 0);
}

TEST_F(Vecchio, YieldRowsByPositionKeyAndDefault)
{
    CreaTabella(*db, QStringLiteral("Rendistato"));
    // A row as the seeding writes it, by position. Netto 11.069 x 0.875 =
    // 9.685375 keeps four decimals in a currency column: 9.6854.
    db->Execute(QStringLiteral(
        "INSERT INTO Rendistato VALUES (CDate(\"01/03/1988\"), 11.069, 12.50, 9.685375, \"VESTRO\")"));
    // A row without Chiave gets "VESTRO".
    db->Execute(
        QStringLiteral("INSERT INTO Rendistato (Data, Lordo, Imposta, Netto) VALUES (CDate(\"01/01/1990\"), "
                       "13.883, 12.50, 12.147625)"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Rendistato ORDER BY Data"),
                                dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("Netto")).toDouble(), 9.6854);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("Chiave")).toString(), QStringLiteral("VESTRO"));
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("Netto")).toDouble(), 12.1476);
    try {
        db->Execute(QStringLiteral("INSERT INTO Rendistato (Data, Lordo) VALUES (CDate(\"01/03/1988\"), 1)"));
        FAIL() << "a second row for the same month was accepted";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::DuplicateKey);
    }
}

TEST_F(Vecchio, OnlyTheThreeNamesInTheirExactCase)
{
    db->dropTable(QStringLiteral("Scaglioni"));
    for (const char *n : {"scaglioni", "RENDISTATO", "rendimento_bot", "Dati", ""})
        CreaTabella(*db, QString::fromUtf8(n));
    EXPECT_FALSE(EsisteTabella(*db, QStringLiteral("Scaglioni")));
    EXPECT_FALSE(EsisteTabella(*db, QStringLiteral("Rendistato")));
    EXPECT_FALSE(EsisteTabella(*db, QStringLiteral("Rendimento_BOT")));
    EXPECT_FALSE(EsisteTabella(*db, QStringLiteral("Dati")));

    CreaTabella(*db, QStringLiteral("Scaglioni"));
    EXPECT_TRUE(EsisteCampo(*db, QStringLiteral("Scaglioni"), QStringLiteral("ImportoMassimoE")));
    EXPECT_TRUE(db->tableDef(QStringLiteral("Scaglioni")).index(QStringLiteral("PrimaryKey")).primary);
}

TEST_F(Vecchio, ExistingTableIsAnErrorAndStaysAsItWas)
{
    EXPECT_THROW(CreaTabella(*db, QStringLiteral("Scaglioni")), dao::DaoError);
    EXPECT_EQ(conta(QStringLiteral("Scaglioni")), 1);
    EXPECT_FALSE(EsisteCampo(*db, QStringLiteral("Scaglioni"), QStringLiteral("ImportoMinimoE")));

    CreaTabella(*db, QStringLiteral("Rendimento_BOT"));
    EXPECT_THROW(CreaTabella(*db, QStringLiteral("Rendimento_BOT")), dao::DaoError);
    EXPECT_EQ(conta(QStringLiteral("Rendimento_BOT")), 297);
}
