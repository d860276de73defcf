// The reader of the earlier Windows program's database files: what the test
// writer puts in a Jet 4 file reads back the same through mdb-export and
// through our copy into a database of our own format, field by field.

#include "platform/dao/Recordset.h"
#include "platform/jet/LettoreJet.h"
#include "support/JetWriter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using dao::JetType;
using dao::Variant;
using jetwriter::Colonna;
using jetwriter::Riga;
using jetwriter::Tabella;
using jetwriter::Tipo;

namespace
{

const QString kMemoLungo = QString(QStringLiteral("ab")).repeated(900); // on a long-value page of its own

// One column of every type the archive tables use, and three rows: extremes,
// a long memo with a zero-length text, and every value Null.
Tabella tabellaTipi()
{
    Tabella t;
    t.nome = QStringLiteral("Tipi");
    t.colonne = {{QStringLiteral("Chiave"), Tipo::Testo, 15}, {QStringLiteral("Nota"), Tipo::Memo},
                 {QStringLiteral("Piccolo"), Tipo::Byte},     {QStringLiteral("Anno"), Tipo::Intero},
                 {QStringLiteral("Numero"), Tipo::Lungo},     {QStringLiteral("Tasso"), Tipo::Singolo},
                 {QStringLiteral("Importo"), Tipo::Doppio},   {QStringLiteral("Capitale"), Tipo::Valuta},
                 {QStringLiteral("Data"), Tipo::DataOra},     {QStringLiteral("Euro"), Tipo::SiNo}};
    t.righe << Riga{QStringLiteral("K/2008/1"),
                    QStringLiteral("Società àèéìòù €"),
                    255,
                    -32768,
                    qint64(-2147483647) - 1,
                    2.75,
                    1234567.891,
                    -1234.5678,
                    QDateTime(QDate(2008, 2, 29), QTime(23, 59, 59)),
                    true};
    t.righe << Riga{QStringLiteral(""), kMemoLungo, 0, 2020, qint64(2147483647), -0.5, 1.0 / 3.0,
                    123456789.0001, QDateTime(QDate(1900, 1, 1), QTime(12, 0)), false};
    t.righe << Riga{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    return t;
}

Tabella tabellaPiccola(const QString &nome, int righe)
{
    Tabella t;
    t.nome = nome;
    t.colonne = {{QStringLiteral("Chiave"), Tipo::Testo, 15}};
    for (int i = 0; i < righe; ++i)
        t.righe << Riga{QStringLiteral("K%1").arg(i)};
    return t;
}

QString esporta(const QString &file, const QString &tabella)
{
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                                           QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                                           file, tabella});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("mdb-export failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

class LettoreJet : public ::testing::Test
{
  protected:
    // Copies the file's tables into a new database of our own format.
    dao::DatabasePtr copia(const QString &file, const QStringList &tabelle)
    {
        auto db = dao::Database::create(dir.file(QStringLiteral("copia%1.db").arg(++m_copie)));
        jet::CopiaTabelle(file, *db, tabelle);
        return db;
    }
    TempDir dir;
    int m_copie = 0;
};

} // namespace

// The writer's output as libmdb's own export tool prints it (dates asked in
// ISO form): every figure is the one written above.
TEST_F(LettoreJet, IlFileScrittoSiLeggeConMdbExport)
{
    const QString file = dir.file(QStringLiteral("tipi.mdb"));
    ASSERT_TRUE(jetwriter::ScriviJet4(file, {tabellaTipi()}));
    const QStringList righe = esporta(file, QStringLiteral("Tipi")).split(QLatin1Char('\n'));
    ASSERT_GE(righe.size(), 4) << righe.join(QLatin1Char('\n')).toStdString();
    // The tool prints a zero-length text as it prints Null.
    EXPECT_EQ(righe[0].toStdString(), "Chiave,Nota,Piccolo,Anno,Numero,Tasso,Importo,Capitale,Data,Euro");
    EXPECT_EQ(righe[1].toStdString(), "\"K/2008/1\",\"Società àèéìòù €\",255,-32768,-2147483648,2.75,"
                                      "1234567.891,-1234.5678,\"2008-02-29 23:59:59\",1");
    EXPECT_EQ(righe[2].toStdString(), ",\"" + kMemoLungo.toStdString() +
                                          "\",0,2020,2147483647,-0.5,0.3333333333333333,123456789.0001,"
                                          "\"1900-01-01 12:00:00\",0");
    EXPECT_EQ(righe[3].toStdString(), ",,,,,,,,,0");
}

// The copy keeps every field's type and every value; a zero-length text stays
// apart from Null, and a Null Yes/No reads False as the engine stores it.
TEST_F(LettoreJet, CopiaOgniCampoConIlSuoTipo)
{
    const QString file = dir.file(QStringLiteral("tipi.mdb"));
    ASSERT_TRUE(jetwriter::ScriviJet4(file, {tabellaTipi()}));
    auto db = copia(file, {QStringLiteral("tipi")}); // letter case aside

    const dao::TableDef def = db->tableDef(QStringLiteral("Tipi"));
    ASSERT_EQ(def.fields.size(), 10);
    const JetType tipi[] = {JetType::Text,   JetType::Memo,     JetType::Byte, JetType::Integer, JetType::Long,
                            JetType::Single, JetType::Double, JetType::Currency, JetType::Date,  JetType::Boolean};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(def.fields[i].name, tabellaTipi().colonne[i].nome);
        EXPECT_EQ(def.fields[i].type, tipi[i]) << i;
    }
    EXPECT_EQ(def.field(QStringLiteral("Chiave")).size, 15);

    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Tipi ORDER BY Anno DESC"), dao::RecordsetType::Snapshot);
    // 2020 first, then -32768, then the Null row.
    ASSERT_FALSE(rs->eof());
    EXPECT_TRUE(rs->Fields("Chiave").isText());
    EXPECT_EQ(rs->Fields("Chiave").toString(), QString());
    EXPECT_EQ(rs->Fields("Nota").toString(), kMemoLungo);
    EXPECT_EQ(rs->Fields("Piccolo").toInt(), 0);
    EXPECT_EQ(rs->Fields("Numero").toLong(), 2147483647);
    EXPECT_EQ(rs->Fields("Tasso").toDouble(), -0.5);
    EXPECT_EQ(rs->Fields("Importo").toDouble(), 1.0 / 3.0);
    EXPECT_EQ(rs->Fields("Capitale").toDouble(), 123456789.0001);
    EXPECT_EQ(rs->Fields("Data").toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    EXPECT_FALSE(rs->Fields("Euro").toBool());
    rs->MoveNext();
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields("Chiave").toString(), QStringLiteral("K/2008/1"));
    EXPECT_EQ(rs->Fields("Nota").toString(), QStringLiteral("Società àèéìòù €"));
    EXPECT_EQ(rs->Fields("Piccolo").toInt(), 255);
    EXPECT_EQ(rs->Fields("Anno").toInt(), -32768);
    EXPECT_EQ(rs->Fields("Numero").toLong(), -2147483648LL);
    EXPECT_EQ(rs->Fields("Tasso").toDouble(), 2.75);
    EXPECT_EQ(rs->Fields("Importo").toDouble(), 1234567.891);
    EXPECT_EQ(rs->Fields("Capitale").toDouble(), -1234.5678);
    EXPECT_EQ(rs->Fields("Data").toDateTime(), QDateTime(QDate(2008, 2, 29), QTime(23, 59, 59)));
    EXPECT_TRUE(rs->Fields("Euro").toBool());
    rs->MoveNext();
    ASSERT_FALSE(rs->eof());
    for (const char *c : {"Chiave", "Nota", "Piccolo", "Anno", "Numero", "Tasso", "Importo", "Capitale", "Data"})
        EXPECT_TRUE(rs->Fields(QString::fromLatin1(c)).isNull()) << c;
    EXPECT_FALSE(rs->Fields("Euro").toBool());
}

// Only the tables asked for are copied (those the file lacks are passed
// over), over as many pages as they need; the count reads the rows.
TEST_F(LettoreJet, TabelleRichiesteEConteggio)
{
    const QString file = dir.file(QStringLiteral("molte.mdb"));
    ASSERT_TRUE(jetwriter::ScriviJet4(
        file, {tabellaPiccola(QStringLiteral("Dati"), 700), tabellaPiccola(QStringLiteral("Altro"), 2)}));
    auto db = copia(file, {QStringLiteral("Dati"), QStringLiteral("Scaglioni")});
    EXPECT_EQ(db->TableNames(), QStringList{QStringLiteral("Dati")});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS N, Max(Chiave) AS M FROM Dati"));
    EXPECT_EQ(rs->Fields("N").toLong(), 700);
    EXPECT_EQ(rs->Fields("M").toString(), QStringLiteral("K99"));
    EXPECT_EQ(jet::ContaRighe(file, QStringLiteral("DATI")), 700);
    EXPECT_EQ(jet::ContaRighe(file, QStringLiteral("Scaglioni")), -1);
}

// A database whose pages the engine encoded with its key reads as a plain one.
TEST_F(LettoreJet, PagineCodificate)
{
    const QString file = dir.file(QStringLiteral("codificato.mdb"));
    ASSERT_TRUE(jetwriter::ScriviJet4(file, {tabellaTipi()}, 0x5A17C3E9u));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(QByteArray("T\0i\0p\0i\0", 8))) << "the names must not lie in the clear";
    auto db = copia(file, {QStringLiteral("Tipi")});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Tipi WHERE Anno = 2020"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields("Nota").toString(), kMemoLungo);
    EXPECT_EQ(rs->Fields("Capitale").toDouble(), 123456789.0001);
}

// The format comes from the file's first page, whatever its name.
TEST_F(LettoreJet, FormatoDallIntestazione)
{
    const QString jet4 = dir.file(QStringLiteral("copia.bak"));
    ASSERT_TRUE(jetwriter::ScriviJet4(jet4, {tabellaPiccola(QStringLiteral("Dati"), 1)}));
    auto testa = [&](const QString &nome, const QByteArray &contenuto) {
        QFile f(dir.file(nome));
        f.open(QIODevice::WriteOnly);
        f.write(contenuto);
        return f.fileName();
    };
    QByteArray jet3(2048, '\0');
    jet3.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    QByteArray ace = jet3;
    ace.replace(4, 16, QByteArray("Standard ACE DB\0", 16));
    ace[0x14] = 2;
    const QString nostro = dir.file(QStringLiteral("nostro.mdb"));
    dao::Database::create(nostro, QStringLiteral("chiave"))->close();

    struct Caso {
        QString file;
        jet::Versione attesa;
    };
    const Caso casi[] = {
        {jet4, jet::Versione::Jet4},
        {testa(QStringLiteral("vecchio.mdb"), jet3), jet::Versione::Jet3},
        {testa(QStringLiteral("nuovo.accdb"), ace), jet::Versione::Successiva},
        {nostro, jet::Versione::Nessuna},
        {testa(QStringLiteral("testo.mdb"), "Standard Jet DB, ma in chiaro"), jet::Versione::Nessuna},
        {testa(QStringLiteral("corto.mdb"), QByteArray(10, '\0')), jet::Versione::Nessuna},
        {dir.file(QStringLiteral("manca.mdb")), jet::Versione::Nessuna},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(jet::VersioneFile(c.file), c.attesa) << c.file.toStdString();
}

// A file with the engine's header that libmdb cannot read: 3343, naming the file.
TEST_F(LettoreJet, FileDanneggiato)
{
    QFile f(dir.file(QStringLiteral("rotto.mdb")));
    ASSERT_TRUE(jetwriter::ScriviJet4(f.fileName(), {tabellaPiccola(QStringLiteral("Dati"), 3)}));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(2 * 4096); // the catalogue's definition
    f.write(QByteArray(4096, '\x5A'));
    f.close();
    for (int prova = 0; prova < 2; ++prova) {
        try {
            if (prova == 0)
                copia(f.fileName(), {QStringLiteral("Dati")});
            else
                jet::ContaRighe(f.fileName(), QStringLiteral("Dati"));
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError &e) {
            EXPECT_EQ(e.number(), dao::err::NotADatabase);
            EXPECT_TRUE(e.description().contains(QStringLiteral("rotto.mdb"))) << e.description().toStdString();
        }
    }
}
