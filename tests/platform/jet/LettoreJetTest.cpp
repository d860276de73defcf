// The reader of the earlier Windows program's database files: what the test
// writer puts in a Jet 3 or Jet 4 file reads back the same through mdb-export
// and through the reader process into a database of our own format, field by
// field, long notes whole; a damaged file, whatever libmdb does with it, ends
// in a reason, within the reader's limits.

#include "platform/dao/Recordset.h"
#include "platform/jet/LettoreJet.h"
#include "support/JetWriter.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <csignal>

using dao::JetType;
using dao::Variant;
using jetwriter::Colonna;
using jetwriter::Riga;
using jetwriter::Tabella;
using jetwriter::Tipo;
using jetwriter::Versione;

namespace
{

const QString kMemoLungo = QString(QStringLiteral("ab")).repeated(900); // on a long-value page of its own

// A note of 20.004 characters (5.001 times "Sì€ "), over several long-value
// pages in both versions (20.004 bytes in the Windows code page, 40.008 in
// UCS-2); in UTF-8 each "Sì€ " takes 1 + 2 + 3 + 1 = 7 bytes, 35.007 in all,
// twice libmdb's default buffer of 16.384.
QString notaLunga()
{
    return QString(QStringLiteral("Sì€ ")).repeated(5001);
}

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

QString nomeVersione(Versione v)
{
    return v == Versione::Jet3 ? QStringLiteral("jet3") : QStringLiteral("jet4");
}

class LettoreJet : public ::testing::TestWithParam<Versione>
{
  protected:
    void TearDown() override
    {
        jet::ImpostaLettore({});
        jet::ImpostaLimiti({});
        qunsetenv("VESTRO_LETTORE_FINTO");
        qunsetenv("VESTRO_LETTORE_FINTO_PID");
    }
    QString scrivi(const QString &nome, const QList<Tabella> &tabelle, quint32 chiave = 0)
    {
        const QString file = dir.file(nome + QLatin1Char('-') + nomeVersione(GetParam()) + QStringLiteral(".mdb"));
        EXPECT_TRUE(jetwriter::ScriviJet(file, tabelle, GetParam(), chiave));
        return file;
    }
    // Copies the file's tables through the reader into a new database of our own format.
    dao::DatabasePtr copia(const QString &file, const QStringList &tabelle)
    {
        const QString percorso = dir.file(QStringLiteral("copia%1.db").arg(++m_copie));
        jet::CopiaTabelle(file, percorso, QStringLiteral("chiave"), tabelle);
        return dao::Database::open(percorso, QStringLiteral("chiave"));
    }
    // The reason the reader gives for a file it cannot read; empty when it reads it.
    QString motivo(const QString &file)
    {
        try {
            jet::ContaRighe(file, QStringLiteral("Dati"));
        } catch (const jet::ErroreLettura &e) {
            EXPECT_EQ(e.number(), dao::err::NotADatabase);
            EXPECT_TRUE(e.description().contains(QFileInfo(file).fileName())) << e.description().toStdString();
            return e.motivo();
        }
        return QString();
    }
    TempDir dir;
    int m_copie = 0;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Versioni, LettoreJet, ::testing::Values(Versione::Jet3, Versione::Jet4),
                         [](const auto &info) { return nomeVersione(info.param).toStdString(); });

// The writer's output as libmdb's own export tool prints it (dates asked in
// ISO form): every figure is the one written above, the long note whole.
TEST_P(LettoreJet, IlFileScrittoSiLeggeConMdbExport)
{
    Tabella t = tabellaTipi();
    t.righe[2][1] = notaLunga();
    const QString file = scrivi(QStringLiteral("tipi"), {t});
    const QStringList righe = esporta(file, QStringLiteral("Tipi")).split(QLatin1Char('\n'));
    ASSERT_GE(righe.size(), 4) << righe.join(QLatin1Char('\n')).toStdString();
    // The tool prints a zero-length text as it prints Null.
    EXPECT_EQ(righe[0].toStdString(), "Chiave,Nota,Piccolo,Anno,Numero,Tasso,Importo,Capitale,Data,Euro");
    EXPECT_EQ(righe[1].toStdString(), "\"K/2008/1\",\"Società àèéìòù €\",255,-32768,-2147483648,2.75,"
                                      "1234567.891,-1234.5678,\"2008-02-29 23:59:59\",1");
    EXPECT_EQ(righe[2].toStdString(), ",\"" + kMemoLungo.toStdString() +
                                          "\",0,2020,2147483647,-0.5,0.3333333333333333,123456789.0001,"
                                          "\"1900-01-01 12:00:00\",0");
    EXPECT_EQ(righe[3].toStdString(), ",\"" + notaLunga().toStdString() + "\",,,,,,,,0");
}

// The copy keeps every field's type and every value; a zero-length text stays
// apart from Null, and a Null Yes/No reads False as the engine stores it.
TEST_P(LettoreJet, CopiaOgniCampoConIlSuoTipo)
{
    const QString file = scrivi(QStringLiteral("tipi"), {tabellaTipi()});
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

// Notes arrive whole, however long: one that spans several long-value pages
// (past libmdb's 16 KB default buffer once in UTF-8), one that fills a
// single page, one that stays in its row.
TEST_P(LettoreJet, NoteLungheArrivanoIntere)
{
    const int pagina = jetwriter::DimensionePagina(GetParam());
    const QStringList note = {notaLunga(), QString(QLatin1Char('x')).repeated(pagina / 4),
                              QStringLiteral("breve")};
    Tabella t{QStringLiteral("Dati"), {{QStringLiteral("Numero"), Tipo::Lungo}, {QStringLiteral("Annotazioni"), Tipo::Memo}}, {}};
    for (int i = 0; i < note.size(); ++i)
        t.righe << Riga{i, note[i]};
    const QString file = scrivi(QStringLiteral("note"), {t});
    ASSERT_GT(QFileInfo(file).size(), 5 * pagina) << "the long note spans several pages";
    auto db = copia(file, {QStringLiteral("Dati")});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Dati ORDER BY Numero"));
    for (int i = 0; i < note.size(); ++i, rs->MoveNext()) {
        ASSERT_FALSE(rs->eof());
        const QString letta = rs->Fields("Annotazioni").toString();
        EXPECT_EQ(letta.size(), note[i].size()) << i;
        EXPECT_TRUE(letta == note[i]) << i;
    }
    EXPECT_EQ(notaLunga().size(), 20004);
}

// Only the tables asked for are copied (those the file lacks are passed
// over), over as many pages as they need; the count reads the rows.
TEST_P(LettoreJet, TabelleRichiesteEConteggio)
{
    const QString file =
        scrivi(QStringLiteral("molte"), {tabellaPiccola(QStringLiteral("Dati"), 700), tabellaPiccola(QStringLiteral("Altro"), 2)});
    auto db = copia(file, {QStringLiteral("Dati"), QStringLiteral("Scaglioni")});
    EXPECT_EQ(db->TableNames(), QStringList{QStringLiteral("Dati")});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS N, Max(Chiave) AS M FROM Dati"));
    EXPECT_EQ(rs->Fields("N").toLong(), 700);
    EXPECT_EQ(rs->Fields("M").toString(), QStringLiteral("K99"));
    EXPECT_EQ(jet::ContaRighe(file, QStringLiteral("DATI")), 700);
    EXPECT_EQ(jet::ContaRighe(file, QStringLiteral("Scaglioni")), -1);
}

// A database whose pages the engine encoded with its key reads as a plain one.
TEST_P(LettoreJet, PagineCodificate)
{
    const QString file = scrivi(QStringLiteral("codificato"), {tabellaTipi()}, 0x5A17C3E9u);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray byte = f.readAll();
    EXPECT_FALSE(byte.contains(QByteArray("Tipi"))) << "the names must not lie in the clear";
    EXPECT_FALSE(byte.contains(QByteArray("T\0i\0p\0i\0", 8)));
    auto db = copia(file, {QStringLiteral("Tipi")});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Tipi WHERE Anno = 2020"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields("Nota").toString(), kMemoLungo);
    EXPECT_EQ(rs->Fields("Capitale").toDouble(), 123456789.0001);
}

// Copies cut short, at a page boundary and off it, and pages overwritten:
// every one is refused with a reason that names the damage, never read as a
// file with fewer rows or without its tables. Only a length that is no whole
// number of pages tells a file cut short ("incompleto"): cut at a page
// boundary, its length is whole, and what names pages it has not (the map
// of its list of tables) is named as damaged. The file holds a table of
// 3.000 rows and notes on long-value pages, as a backup does.
TEST_P(LettoreJet, FileDanneggiati)
{
    const int pagina = jetwriter::DimensionePagina(GetParam());
    Tabella dati{QStringLiteral("Dati"), {{QStringLiteral("Chiave"), Tipo::Testo, 15}, {QStringLiteral("Annotazioni"), Tipo::Memo}}, {}};
    for (int i = 0; i < 3000; ++i)
        dati.righe << Riga{QStringLiteral("K%1").arg(i), i % 500 == 0 ? notaLunga() : QStringLiteral("nota %1").arg(i)};
    const QString intero = scrivi(QStringLiteral("intero"), {dati, tabellaPiccola(QStringLiteral("ScalTot"), 40)});
    ASSERT_EQ(jet::ContaRighe(intero, QStringLiteral("Dati")), 3000);
    QFile f(intero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenuto = f.readAll();
    const qint64 pagine = contenuto.size() / pagina;

    auto scriviFile = [&](const QString &nome, const QByteArray &byte) {
        QFile out(dir.file(nome));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(byte);
        return out.fileName();
    };
    // Cut at every tenth page boundary and in the middle of pages.
    int tagli = 0;
    for (qint64 p = 1; p < pagine; p += std::max<qint64>(1, pagine / 40)) {
        const QString file = scriviFile(QStringLiteral("tagliato%1.mdb").arg(p), contenuto.left(p * pagina));
        const QString m = motivo(file);
        EXPECT_TRUE(m.contains(QStringLiteral("danneggiat")) || m.startsWith(QStringLiteral("il file ha solo ")))
            << p << " of " << pagine << ": " << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("incompleto")) || m.contains(QStringLiteral("oltre la fine del file")))
            << p << " of " << pagine << ": " << m.toStdString();
        ++tagli;
    }
    EXPECT_GE(tagli, 20);
    for (const qint64 lunghezza : {qint64(pagina * 3 + 1), contenuto.size() - 1, contenuto.size() / 2 + 100}) {
        const QString file = scriviFile(QStringLiteral("storto.mdb"), contenuto.left(lunghezza));
        EXPECT_TRUE(motivo(file).contains(QStringLiteral("non è un multiplo della pagina di %1 byte")
                                              .arg(QLocale(QLocale::Italian).toString(pagina))))
            << lunghezza << ": " << motivo(file).toStdString();
    }
    // The catalogue's definition overwritten.
    QByteArray rovinato = contenuto;
    rovinato.replace(2 * pagina, pagina, QByteArray(pagina, '\x5A'));
    EXPECT_EQ(motivo(scriviFile(QStringLiteral("rotto.mdb"), rovinato)), QStringLiteral("l'elenco delle tabelle è danneggiato"));
}

// A page of a table lost in the middle of the file (zeroed by a bad sector,
// or overwritten) is no short table: the rows the table says it holds and
// cannot give are named, by table and number, whether the pages were zeroed
// or garbled; a copy of what can be read is still possible when asked for.
TEST_P(LettoreJet, PaginePerseDiUnaTabella)
{
    const int pagina = jetwriter::DimensionePagina(GetParam());
    const bool jet3 = GetParam() == Versione::Jet3;
    Tabella dati{QStringLiteral("Dati"), {{QStringLiteral("Chiave"), Tipo::Testo, 15}, {QStringLiteral("Causale"), Tipo::Testo, 255}}, {}};
    // Enough rows for several pages in both versions (Jet 4 keeps this text
    // compressed, a byte a character).
    const int righe = 80;
    for (int i = 0; i < righe; ++i)
        dati.righe << Riga{QStringLiteral("K%1").arg(i), QString(QLatin1Char('a' + i % 26)).repeated(200)};
    const QString intero = scrivi(QStringLiteral("intero"), {dati, tabellaPiccola(QStringLiteral("ScalTot"), 30)});
    ASSERT_EQ(jet::ContaRighe(intero, QStringLiteral("Dati")), righe);
    QFile f(intero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenuto = f.readAll();
    // Dati's definition is the first after the catalogue's page of maps; its
    // data pages carry its page number, and each page counts its rows.
    const auto intero32 = [&](qint64 at) {
        return quint32(quint8(contenuto[at])) | quint32(quint8(contenuto[at + 1])) << 8 |
               quint32(quint8(contenuto[at + 2])) << 16 | quint32(quint8(contenuto[at + 3])) << 24;
    };
    ASSERT_EQ(contenuto[4 * pagina], '\x02');
    QList<qint64> pagineDati;
    for (qint64 p = 5; p < contenuto.size() / pagina; ++p)
        if (contenuto[p * pagina] == '\x01' && intero32(p * pagina + 4) == 4)
            pagineDati << p;
    ASSERT_GE(pagineDati.size(), 4) << "the table spans several pages";
    const auto righeSulla = [&](qint64 p) {
        const qint64 at = p * pagina + (jet3 ? 8 : 12);
        return int(quint8(contenuto[at])) | int(quint8(contenuto[at + 1])) << 8;
    };
    const int perse = righeSulla(pagineDati[1]) + righeSulla(pagineDati[2]);
    ASSERT_GT(perse, 0);
    QByteArray rovinato = contenuto;
    rovinato.replace(pagineDati[1] * pagina, pagina, QByteArray(pagina, '\0'));
    rovinato.replace(pagineDati[2] * pagina, pagina, QByteArray(pagina, '\x5A'));
    const QString file = dir.file(QStringLiteral("settore.mdb"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(rovinato);
    }
    const QString atteso =
        QStringLiteral("la tabella Dati è danneggiata: %1 righe su %2 non si possono leggere").arg(perse).arg(righe);
    try {
        jet::ContaRighe(file, QStringLiteral("Dati"));
        ADD_FAILURE() << "counted as a shorter table";
    } catch (const jet::ErroreLettura &e) {
        EXPECT_EQ(e.motivo(), atteso);
        ASSERT_TRUE(e.perdita().has_value());
        EXPECT_EQ(e.perdita()->tabella, QStringLiteral("Dati"));
        EXPECT_EQ(e.perdita()->illeggibili, perse);
        EXPECT_EQ(e.perdita()->totali, righe);
        EXPECT_EQ(e.perdita()->pagine, 2);
    }
    EXPECT_EQ(jet::ContaRighe(file, QStringLiteral("ScalTot")), 30) << "the other table is whole";
    const QString destinazione = dir.file(QStringLiteral("parziale.db"));
    EXPECT_THROW(jet::CopiaTabelle(file, destinazione, QStringLiteral("chiave"), {QStringLiteral("Dati")}),
                 jet::ErroreLettura);
    EXPECT_FALSE(QFile::exists(destinazione));

    // Asked for what can be read: the other rows, whole, and the loss.
    QList<jet::RigheIlleggibili> perdite;
    jet::CopiaTabelle(file, destinazione, QStringLiteral("chiave"), {QStringLiteral("Dati"), QStringLiteral("ScalTot")},
                      {}, &perdite);
    ASSERT_EQ(perdite.size(), 1);
    EXPECT_EQ(perdite[0].motivo(), atteso);
    auto db = dao::Database::open(destinazione, QStringLiteral("chiave"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Chiave, Causale FROM Dati"));
    int lette = 0;
    for (; !rs->eof(); rs->MoveNext(), ++lette) {
        const int i = rs->Fields("Chiave").toString().mid(1).toInt();
        EXPECT_EQ(rs->Fields("Causale").toString(), QString(QLatin1Char('a' + i % 26)).repeated(200));
    }
    EXPECT_EQ(lette, righe - perse);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM ScalTot"))->Fields(0).toLong(), 30);
}

// The reader runs apart, under limits: a reader that loops for ever is
// stopped at the time limit, one that ends without a word is heard as such
// (the memory limit is the real reader's to tell: FermatoDalLimiteDiMemoria); the caller can stop it at any
// moment, and the process is gone afterwards. (A stand-in does here what
// libmdb does on some damaged files.)
TEST_P(LettoreJet, IlLettoreHaDeiLimiti)
{
    const QString file = scrivi(QStringLiteral("buono"), {tabellaPiccola(QStringLiteral("Dati"), 3)});
    jet::ImpostaLettore(QStringLiteral(LETTORE_JET_FINTO));
    struct Caso {
        const char *modo;
        jet::Limiti limiti; // the one meant to stop it is the tighter, the other far off
        QString motivo;
    };
    for (const Caso &c : {Caso{"gira", {3, 0}, QStringLiteral("la lettura non è terminata entro 3 secondi")},
                          Caso{"muto", {120, 0}, QStringLiteral("la lettura si è interrotta prima della fine")}}) {
        qputenv("VESTRO_LETTORE_FINTO", c.modo);
        jet::ImpostaLimiti(c.limiti);
        EXPECT_EQ(motivo(file), c.motivo) << c.modo;
    }

    // Stopped by the caller: the process is killed and nothing is left behind.
    qputenv("VESTRO_LETTORE_FINTO", "gira");
    qputenv("VESTRO_LETTORE_FINTO_PID", dir.file(QStringLiteral("pid")).toUtf8());
    jet::ImpostaLimiti({600, 0});
    int chiamate = 0;
    const QString destinazione = dir.file(QStringLiteral("interrotta.db"));
    // Counted once the reader runs (it names itself first): on a busy
    // machine it may take longer than five calls to start.
    EXPECT_THROW(jet::CopiaTabelle(file, destinazione, QString(), {QStringLiteral("Dati")},
                                   [&] { return !QFile::exists(dir.file(QStringLiteral("pid"))) || ++chiamate < 5; }),
                 jet::LetturaInterrotta);
    EXPECT_EQ(chiamate, 5);
    EXPECT_FALSE(QFile::exists(destinazione));
    QFile pid(dir.file(QStringLiteral("pid")));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const int numero = pid.readAll().trimmed().toInt();
    ASSERT_GT(numero, 0);
    EXPECT_NE(::kill(numero, 0), 0) << "the reader still runs";

    // A reader that is missing is an error of the installation, not of the
    // file, and says so.
    jet::ImpostaLettore(dir.file(QStringLiteral("manca")));
    try {
        jet::ContaRighe(file, QStringLiteral("Dati"));
        ADD_FAILURE() << "no error";
    } catch (const jet::ErroreLettura &) {
        ADD_FAILURE() << "the file is not damaged";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Manca il lettore dei file del programma per Windows: il file '%1' "
                                                  "non c'è accanto al programma o non si può eseguire. Reinstallare "
                                                  "il programma.")
                                       .arg(QDir::toNativeSeparators(dir.file(QStringLiteral("manca")))));
    }
}

// The program runs the reader installed beside it and no other: without a
// reader named for the tests, the one beside the executable, whether it is
// there or not (the build folder's reader is never taken in its place).
TEST(LettoreInstallato, SoloQuelloAccantoAlProgramma)
{
    jet::ImpostaLettore({});
    const QString dellaCostruzione = jet::EseguibileLettore();
    jet::ImpostaLettorePredefinito({});
    EXPECT_EQ(jet::EseguibileLettore(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vestro-lettore-jet")));
    jet::ImpostaLettorePredefinito(dellaCostruzione);
}

// The reader's memory has a ceiling: the larger of 1 GB and four times the
// file, never more than a quarter of the machine's memory.
TEST(LettoreInstallato, LimiteDiMemoria)
{
    constexpr qint64 MB = qint64(1) << 20, GB = qint64(1) << 30;
    struct Caso {
        qint64 file, macchina, atteso;
    };
    const Caso casi[] = {
        {40 * MB, 16 * GB, 1 * GB},      // small copies: 1 GB
        {100 * MB, 16 * GB, 1 * GB},     // 400 MB < 1 GB
        {512 * MB, 16 * GB, 2 * GB},     // four times the file
        {2 * GB, 16 * GB, 4 * GB},       // a quarter of 16 GB
        {40 * MB, 2 * GB, 512 * MB},     // a small machine: its quarter, below 1 GB
        {40 * MB, 0, 1 * GB},            // memory unknown
    };
    for (const Caso &c : casi)
        EXPECT_EQ(jet::LimiteMemoria(c.file, c.macchina), c.atteso) << c.file << " " << c.macchina;
    EXPECT_GT(jet::MemoriaMacchina(), 0);
}

// A copy whose last part is zeros (a copy never finished, a disk that lost
// its tail), with the reader's own limits: it ends with a reason within them,
// never read as a file with fewer rows.
TEST_P(LettoreJet, CodaAzzerata)
{
    const int pagina = jetwriter::DimensionePagina(GetParam());
    Tabella dati{QStringLiteral("Dati"), {{QStringLiteral("Chiave"), Tipo::Testo, 15}, {QStringLiteral("Annotazioni"), Tipo::Memo}}, {}};
    for (int i = 0; i < 3000; ++i)
        dati.righe << Riga{QStringLiteral("K%1").arg(i), i % 300 == 0 ? notaLunga() : QStringLiteral("nota %1").arg(i)};
    const QString intero = scrivi(QStringLiteral("intero"), {dati, tabellaPiccola(QStringLiteral("ScalTot"), 40)});
    QFile f(intero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenuto = f.readAll();
    const qint64 pagine = contenuto.size() / pagina;
    for (const qint64 dalla : {pagine / 2, pagine * 3 / 4, pagine - 2}) {
        QByteArray azzerato = contenuto;
        azzerato.replace(dalla * pagina, (pagine - dalla) * pagina, QByteArray((pagine - dalla) * pagina, '\0'));
        const QString file = dir.file(QStringLiteral("coda%1.mdb").arg(dalla));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(azzerato);
        out.close();
        QElapsedTimer tempo;
        tempo.start();
        // Read as a restore reads it: every table, notes whole.
        QString m;
        try {
            jet::CopiaTabelle(file, dir.file(QStringLiteral("coda%1.db").arg(dalla)), QStringLiteral("chiave"),
                              {QStringLiteral("Dati"), QStringLiteral("ScalTot")});
        } catch (const jet::ErroreLettura &e) {
            m = e.motivo();
        }
        EXPECT_FALSE(m.isEmpty()) << dalla << " of " << pagine << ": read as a whole file";
        EXPECT_NE(m, QStringLiteral("la lettura si è interrotta prima della fine")) << dalla;
        EXPECT_LT(tempo.elapsed(), 30000) << dalla;
    }
}

// A table whose definition page was zeroed: read whole, the file is refused
// for it; read for what can be read, the other tables come in whole and that
// one is left out of the copy, named with its reason.
TEST_P(LettoreJet, UnaTabellaIlleggibileNonFermaLeAltre)
{
    const int pagina = jetwriter::DimensionePagina(GetParam());
    const Tabella preferenze{QStringLiteral("Preferenze"),
                             {{QStringLiteral("SimboloEuro"), Tipo::Testo, 10}},
                             {Riga{QStringLiteral("€")}}};
    const QString file = scrivi(QStringLiteral("tre"), {tabellaPiccola(QStringLiteral("Dati"), 5), preferenze,
                                                        tabellaPiccola(QStringLiteral("ScalTot"), 300)});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray contenuto = f.readAll();
    const QByteArray nome = GetParam() == Versione::Jet3
                                ? QByteArray("SimboloEuro")
                                : QByteArray("S\0i\0m\0b\0o\0l\0o\0E\0u\0r\0o\0", 22);
    qint64 definizione = -1;
    for (qint64 p = 3; p < contenuto.size() / pagina && definizione < 0; ++p)
        if (contenuto[p * pagina] == '\x02' && contenuto.mid(p * pagina, pagina).contains(nome))
            definizione = p;
    ASSERT_GT(definizione, 0);
    f.seek(definizione * pagina);
    f.write(QByteArray(pagina, '\0'));
    f.close();
    const QStringList tabelle{QStringLiteral("Dati"), QStringLiteral("Preferenze"),
                              QStringLiteral("ScalTot")};

    QString motivo;
    try {
        jet::CopiaTabelle(file, dir.file(QStringLiteral("intera.db")), QStringLiteral("chiave"), tabelle);
    } catch (const jet::ErroreLettura &e) {
        motivo = e.motivo();
    }
    EXPECT_EQ(motivo, QStringLiteral("la tabella Preferenze è danneggiata"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("intera.db"))));

    QList<jet::RigheIlleggibili> perdite;
    jet::CopiaTabelle(file, dir.file(QStringLiteral("leggibile.db")), QStringLiteral("chiave"), tabelle, {},
                      &perdite);
    ASSERT_EQ(perdite.size(), 1);
    EXPECT_EQ(perdite[0].tabella, QStringLiteral("Preferenze"));
    EXPECT_EQ(perdite[0].illeggibile, QStringLiteral("la tabella Preferenze è danneggiata"));
    EXPECT_EQ(perdite[0].motivo(),
              QStringLiteral("la tabella Preferenze è danneggiata: nessuna sua riga si può leggere"));
    auto db = dao::Database::open(dir.file(QStringLiteral("leggibile.db")), QStringLiteral("chiave"));
    EXPECT_FALSE(db->hasTable(QStringLiteral("Preferenze")));
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Dati"))->Fields(0).toLong(), 5);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM ScalTot"))->Fields(0).toLong(), 300);
}

// The format comes from the file's first page, whatever its name.
TEST(FormatoJet, DallIntestazione)
{
    TempDir dir;
    const QString jet4 = dir.file(QStringLiteral("copia.bak"));
    ASSERT_TRUE(jetwriter::ScriviJet4(jet4, {tabellaPiccola(QStringLiteral("Dati"), 1)}));
    const QString jet3 = dir.file(QStringLiteral("copia3.bak"));
    ASSERT_TRUE(jetwriter::ScriviJet3(jet3, {tabellaPiccola(QStringLiteral("Dati"), 1)}));
    auto testa = [&](const QString &nome, const QByteArray &contenuto) {
        QFile f(dir.file(nome));
        f.open(QIODevice::WriteOnly);
        f.write(contenuto);
        return f.fileName();
    };
    QByteArray vecchio(2048, '\0');
    vecchio.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    QByteArray ace = vecchio;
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
        {jet3, jet::Versione::Jet3},
        {testa(QStringLiteral("vecchio.mdb"), vecchio), jet::Versione::Jet3},
        {testa(QStringLiteral("nuovo.accdb"), ace), jet::Versione::Successiva},
        {nostro, jet::Versione::Nessuna},
        {testa(QStringLiteral("testo.mdb"), "Standard Jet DB, ma in chiaro"), jet::Versione::Nessuna},
        {testa(QStringLiteral("corto.mdb"), QByteArray(10, '\0')), jet::Versione::Nessuna},
        {testa(QStringLiteral("vuoto.mdb"), QByteArray()), jet::Versione::Nessuna},
        {dir.file(QStringLiteral("manca.mdb")), jet::Versione::Nessuna},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(jet::VersioneFile(c.file), c.attesa) << c.file.toStdString();
    EXPECT_EQ(jet::ContaPagine(jet3, jet::Versione::Jet3) * 2048, QFileInfo(jet3).size());
    EXPECT_THROW(jet::ContaPagine(testa(QStringLiteral("una.mdb"), vecchio), jet::Versione::Jet3), jet::ErroreLettura)
        << "a header alone has no catalogue";
}

// The reader that reaches its memory ceiling says so, wherever the memory
// runs out: in libmdb's buffers, in the engine writing the work copy, in the
// conversion of a long note. A note of 12 million characters needs more than
// any of these ceilings above what the reader takes to start; none of them is
// reported as a damaged table, a bare allocation error or a reader that
// stopped without a word.
TEST(LettoreInstallato, FermatoDalLimiteDiMemoria)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("nota.mdb"));
    Tabella t{QStringLiteral("Dati"), {{QStringLiteral("Numero"), Tipo::Lungo}, {QStringLiteral("Annotazioni"), Tipo::Memo}}, {}};
    t.righe << Riga{1, QString(QLatin1Char('x')).repeated(12 << 20)};
    ASSERT_TRUE(jetwriter::ScriviJet3(file, {t}));
    for (int mb = 72; mb <= 144; mb += 12) {
        jet::ImpostaLimiti({120, qint64(mb) << 20});
        QString m;
        try {
            jet::CopiaTabelle(file, dir.file(QStringLiteral("copia%1.db").arg(mb)), QStringLiteral("chiave"),
                              {QStringLiteral("Dati")});
        } catch (const jet::ErroreLettura &e) {
            m = e.motivo();
        } catch (const dao::DaoError &e) {
            m = e.description();
        }
        EXPECT_EQ(m.toStdString(), QStringLiteral("la lettura ha raggiunto il limite di memoria di %1 MB").arg(mb).toStdString());
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("copia%1.db").arg(mb))));
    }
    jet::ImpostaLimiti({});
    jet::CopiaTabelle(file, dir.file(QStringLiteral("intera.db")), QStringLiteral("chiave"), {QStringLiteral("Dati")});
    auto db = dao::Database::open(dir.file(QStringLiteral("intera.db")), QStringLiteral("chiave"));
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Len(Annotazioni) FROM Dati"))->Fields(0).toLong(), 12 << 20)
        << "under the default ceiling the note reads whole";
}

// Bits flipped where the tables are described (their definitions, the map
// of the list of tables), from a fixed seed: whenever mdb-export still
// reads every table as in the sound file, the reader copies every table
// too, with all its rows, and refuses none of them; a damage it finds is
// named, never a table given up.
TEST_P(LettoreJet, CiocheMdbExportLeggeSiLegge)
{
    Tabella dati{QStringLiteral("Dati"),
                 {{QStringLiteral("Chiave"), Tipo::Testo, 15},
                  {QStringLiteral("Creditore"), Tipo::Testo, 50},
                  {QStringLiteral("Numero"), Tipo::Lungo},
                  {QStringLiteral("CapitaleE"), Tipo::Doppio},
                  {QStringLiteral("Causale"), Tipo::Testo, 100},
                  {QStringLiteral("Euro"), Tipo::SiNo},
                  {QStringLiteral("Annotazioni"), Tipo::Memo}},
                 {}};
    for (int i = 0; i < 20; ++i)
        dati.righe << Riga{QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Creditore %1").arg(i),
                           qint64(i + 1), 1000.0 + i, QStringLiteral("Fattura numero %1").arg(i), i % 2 == 0,
                           QStringLiteral("nota %1").arg(i)};
    Tabella movimenti{QStringLiteral("ScalTot"),
                      {{QStringLiteral("Chiave"), Tipo::Testo, 15},
                       {QStringLiteral("Data"), Tipo::DataOra},
                       {QStringLiteral("AnticipoE"), Tipo::Doppio},
                       {QStringLiteral("Causale"), Tipo::Testo, 50}},
                      {}};
    for (int i = 0; i < 240; ++i)
        movimenti.righe << Riga{QStringLiteral("K%1").arg(i / 12, 4, 10, QLatin1Char('0')),
                                QDateTime(QDate(2019, 1, 1).addDays(i), QTime(0, 0)), 100.0 * (i % 12 + 1),
                                QStringLiteral("Acconto")};
    const QString sano = scrivi(QStringLiteral("sano"), {dati, movimenti});
    const QStringList tabelle{QStringLiteral("Dati"), QStringLiteral("ScalTot")};
    QMap<QString, QString> attese;
    for (const QString &t : tabelle)
        attese[t] = esporta(sano, t);
    QFile f(sano);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenuto = f.readAll();
    const int dimensione = jetwriter::DimensionePagina(GetParam());
    // The pages that describe the tables: the definitions, and the page
    // that holds the maps of the list of tables.
    QList<qint64> descrizioni;
    for (qint64 p = 2; p < contenuto.size() / dimensione; ++p)
        if (contenuto[p * dimensione] == '\x02')
            descrizioni << p;
    const bool jet3 = GetParam() == Versione::Jet3;
    quint32 mappa = 0;
    for (int i = 3; i >= 0; --i)
        mappa = mappa << 8 | quint8(contenuto[2 * dimensione + (jet3 ? 35 : 55) + i]);
    descrizioni << qint64(mappa >> 8);

    QRandomGenerator generatore(69);
    int lette = 0;
    for (int prova = 0; prova < 40; ++prova) {
        QByteArray byte = contenuto;
        for (int k = 0; k < 8; ++k) {
            const qint64 pagina = descrizioni[generatore.bounded(int(descrizioni.size()))];
            const qint64 dove = pagina * dimensione + generatore.bounded(dimensione);
            byte[dove] = char(byte[dove] ^ (1 << generatore.bounded(8)));
        }
        const QString file = dir.file(QStringLiteral("prova%1-%2.mdb").arg(prova).arg(nomeVersione(GetParam())));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(byte);
        out.close();
        bool comeSano = true;
        for (const QString &t : tabelle)
            comeSano = comeSano && esporta(file, t) == attese[t];
        if (!comeSano)
            continue;
        ++lette;
        SCOPED_TRACE(prova);
        QList<jet::RigheIlleggibili> perdite;
        const QString percorso = dir.file(QStringLiteral("copia-prova%1.db").arg(prova));
        try {
            jet::CopiaTabelle(file, percorso, QStringLiteral("chiave"), tabelle, {}, &perdite);
        } catch (const jet::ErroreLettura &e) {
            ADD_FAILURE() << e.motivo().toStdString();
            continue;
        }
        for (const jet::RigheIlleggibili &p : std::as_const(perdite))
            EXPECT_TRUE(p.illeggibile.isEmpty()) << p.tabella.toStdString() << ": " << p.illeggibile.toStdString();
        auto db = dao::Database::open(percorso, QStringLiteral("chiave"));
        if (!db->hasTable(QStringLiteral("Dati")) || !db->hasTable(QStringLiteral("ScalTot"))) {
            ADD_FAILURE() << "a table was left out";
            db->close();
            continue;
        }
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Dati"))->Fields(0).toLong(), 20);
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM ScalTot"))->Fields(0).toLong(), 240);
        EXPECT_DOUBLE_EQ(db->OpenRecordset(QStringLiteral("SELECT Sum(AnticipoE) FROM ScalTot"))->Fields(0).toDouble(),
                         20 * 7800.0);
        db->close();
    }
    // Enough of the copies read as the sound file does for the test to mean something.
    EXPECT_GE(lette, 8);
}
