// A database file that went wrong on disk: each fault is made on a real
// encrypted file and must come out under its own name, in Italian.

#include "DaoTestSupport.h"

#include "platform/dao/FileCheck.h"
#include "support/DiscoPieno.h"
#include "support/PagineTabella.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <limits>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

using namespace dao;

namespace {

const QString kKey = QStringLiteral("segreta");

// An encrypted file of a few hundred pages: one table of `righe` text rows of
// `lunghezza` characters each, N numbering them from 0.
QString makeFile(const TempDir &dir, const QString &name = QStringLiteral("archivio.db"), int righe = 2000,
                 int lunghezza = 100)
{
    const QString path = dir.file(name);
    auto db = Database::create(path, kKey);
    db->Execute(QStringLiteral("CREATE TABLE Righe (N LONG, Testo MEMO)"));
    TransactionGuard tx;
    for (int i = 0; i < righe; ++i)
        db->Execute(QStringLiteral("INSERT INTO Righe (N, Testo) VALUES (?, ?)"),
                    Params{Variant(i), Variant(QString(lunghezza, QChar(u'a' + i % 26)))});
    tx.commit();
    db->close();
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// 64 bytes zeroed at `offset`, as a disk that lost part of a sector.
void zero64(const QString &path, qint64 offset)
{
    QByteArray b = readAll(path);
    b.replace(int(offset), 64, QByteArray(64, '\0'));
    writeAll(path, b);
}

DaoError errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DaoError &e) {
        return e;
    }
    return DaoError(0, QString());
}

} // namespace

TEST(FileFaults, EachFaultIsToldApart)
{
    TempDir dir;
    const QString sound = makeFile(dir);
    const FileCheck ok = checkFile(sound, kKey);
    EXPECT_EQ(ok.state, FileState::Sound);
    ASSERT_GT(ok.pages, 100);
    EXPECT_EQ(ok.size, ok.pages * ok.pageSize);
    EXPECT_TRUE(ok.firstPageSound);
    EXPECT_EQ(checkFile(sound, QStringLiteral("un'altra")).state, FileState::WrongKey);

    // A damaged page far from the first: the engine opens the file and fails
    // only where it reads that page; the check finds it at once.
    const QString damaged = dir.file(QStringLiteral("danneggiato.db"));
    QFile::copy(sound, damaged);
    zero64(damaged, 57 * ok.pageSize + 300);
    const FileCheck d = checkFile(damaged, kKey);
    EXPECT_EQ(d.state, FileState::Damaged);
    EXPECT_EQ(d.badPages, 1);
    EXPECT_EQ(d.firstBadPage, 58);
    EXPECT_TRUE(d.firstPageSound);
    EXPECT_EQ(describeFileCheck(d, damaged),
              QStringLiteral("Il file \"%1\" è danneggiato: la pagina 58 su %2 non supera il controllo.")
                  .arg(damaged)
                  .arg(d.pages));
    {
        auto db = Database::open(damaged, kKey);
        EXPECT_EQ(db->checkPages().state, FileState::Damaged);
        const DaoError e = errorOf([&] { column(*db, QStringLiteral("SELECT Testo FROM Righe")); });
        EXPECT_EQ(e.number(), err::Damaged);
        EXPECT_EQ(e.description(), QStringLiteral("Il file \"%1\" è danneggiato.").arg(QFileInfo(damaged).absoluteFilePath()));
    }

    // The first page damaged: the engine cannot open the file, and it is
    // damage, not a wrong password.
    const QString first = dir.file(QStringLiteral("primapagina.db"));
    QFile::copy(sound, first);
    zero64(first, 200);
    const DaoError e1 = errorOf([&] { Database::open(first, kKey); });
    EXPECT_EQ(e1.number(), err::Damaged);
    EXPECT_TRUE(e1.description().contains(QStringLiteral("danneggiato: la pagina 1 su"))) << e1.description().toStdString();
    EXPECT_FALSE(checkFile(first, kKey).firstPageSound);

    // Cut inside a page, and cut at a page boundary.
    const QString cut = dir.file(QStringLiteral("troncato.db"));
    writeAll(cut, readAll(sound).left(int(ok.size / 2 + 100)));
    const DaoError e2 = errorOf([&] { column(*Database::open(cut, kKey), QStringLiteral("SELECT Count(*) FROM Righe")); });
    EXPECT_EQ(e2.number(), err::Damaged);
    EXPECT_EQ(checkFile(cut, kKey).state, FileState::Truncated);
    EXPECT_EQ(describeFileCheck(checkFile(cut, kKey), cut),
              QStringLiteral("Il file \"%1\" è incompleto: la sua lunghezza di %2 byte non è un multiplo della "
                             "pagina di %3 byte, la parte finale manca.")
                  .arg(cut, QLocale(QLocale::Italian).toString(ok.size / 2 + 100),
                       QLocale(QLocale::Italian).toString(ok.pageSize)));
    const QString whole = dir.file(QStringLiteral("senzacoda.db"));
    writeAll(whole, readAll(sound).left(int((ok.pages - 20) * ok.pageSize)));
    // Cut at a page boundary, its length is whole: the first page's count
    // of pages tells what is missing, and the file is never called cut short.
    const DaoError e3 = errorOf([&] { Database::open(whole, kKey); });
    EXPECT_EQ(e3.number(), err::Damaged);
    EXPECT_TRUE(e3.description().contains(QStringLiteral("la prima ne conta più di quante il file ne abbia")))
        << e3.description().toStdString();
    EXPECT_FALSE(e3.description().contains(QStringLiteral("incompleto"))) << e3.description().toStdString();

    // Another key: the password, named as such.
    const DaoError e4 = errorOf([&] { Database::open(sound, QStringLiteral("un'altra")); });
    EXPECT_EQ(e4.number(), err::NotValidPassword);
    EXPECT_TRUE(e4.description().contains(QStringLiteral("chiave diversa"))) << e4.description().toStdString();
}

TEST(FileFaults, OpeningAFileOfAnotherProgramWritesNothingIntoIt)
{
    TempDir dir;
    const QString foreign = dir.file(QStringLiteral("altro.sqlite"));
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "CREATE TABLE clienti (nome TEXT); INSERT INTO clienti VALUES ('Rossi');", nullptr, nullptr,
                     nullptr);
        sqlite3_close(raw);
    }
    const QByteArray before = readAll(foreign);
    {
        auto db = Database::open(foreign, kKey);
        EXPECT_TRUE(db->hasTable(QStringLiteral("clienti")));
        EXPECT_EQ(column(*db, QStringLiteral("SELECT nome FROM clienti")), QStringList{QStringLiteral("Rossi")});
        EXPECT_EQ(db->checkPages().state, FileState::Plain);
    }
    EXPECT_EQ(readAll(foreign), before) << "no catalogue of the layer written at opening";

    // The layer's own files get their catalogue with the first definition.
    auto db = Database::open(foreign, QString());
    db->Execute(QStringLiteral("CREATE TABLE Nuova (A LONG)"));
    EXPECT_EQ(db->tableDef(QStringLiteral("Nuova")).field(QStringLiteral("A")).type, JetType::Long);
    EXPECT_EQ(db->TableNames(), (QStringList{QStringLiteral("clienti"), QStringLiteral("Nuova")}));
}

TEST(FileFaults, EngineFailuresReadInItalian)
{
    TempDir dir;
    const QString path = makeFile(dir);

    // A full disk, injected under the engine.
    {
        DiscoPieno disco(0, QStringLiteral("archivio.db"));
        auto db = Database::open(path, kKey);
        const DaoError e = errorOf([&] {
            db->Execute(QStringLiteral("UPDATE Righe SET Testo = Testo & Testo"));
        });
        EXPECT_GT(disco.rifiutate(), 0);
        EXPECT_EQ(e.number(), err::DiskFull);
        EXPECT_EQ(e.description(),
                  QStringLiteral("Spazio su disco insufficiente: il disco che contiene il file \"%1\" è pieno.")
                      .arg(QFileInfo(path).absoluteFilePath()));
    }
    EXPECT_EQ(checkFile(path, kKey).state, FileState::Sound) << "the failed write left the file whole";
    EXPECT_EQ(column(*Database::open(path, kKey), QStringLiteral("SELECT Count(*) FROM Righe")), QStringList{"2000"});

    // A file opened read-only, and another connection that holds the file.
    {
        auto db = Database::open(path, kKey, true);
        const DaoError e = errorOf([&] { db->Execute(QStringLiteral("DELETE FROM Righe")); });
        EXPECT_EQ(e.number(), err::NotUpdatable);
        EXPECT_TRUE(e.description().contains(QStringLiteral("sola lettura"))) << e.description().toStdString();
        db->setReadOnlyNotice(QStringLiteral("L'archivio è aperto in sola lettura."));
        EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("DELETE FROM Righe")); }).description(),
                  QStringLiteral("L'archivio è aperto in sola lettura."));
    }
    {
        auto db = Database::open(path, kKey);
        sqlite3_busy_timeout(db->handle(), 10);
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &other);
        sqlite3_key(other, "segreta", 7);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const DaoError e = errorOf([&] { db->Execute(QStringLiteral("DELETE FROM Righe")); });
        // In a network installation what holds the archive is a
        // colleague's work on another workstation, and the message says so.
        EXPECT_EQ(e.number(), err::Locked);
        EXPECT_TRUE(e.description().contains(QStringLiteral("è in corso il lavoro di un collega")))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("altro programma"))) << e.description().toStdString();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
}

TEST(FileFaults, FilesTheLayerWritesAreTheUsersAlone)
{
    TempDir dir;
    const QString path = makeFile(dir);
    const auto altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                       | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & altri, QFileDevice::Permissions());
    CompactDatabase(path, dir.file(QStringLiteral("compattato.db")), kKey, kKey);
    EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("compattato.db"))).permissions() & altri, QFileDevice::Permissions());
}

TEST(FileFaults, SalvageReadsAroundADamagedPage)
{
    TempDir dir;
    const QString sound = makeFile(dir);
    const FileCheck ok = checkFile(sound, kKey);
    const QString damaged = dir.file(QStringLiteral("danneggiato.db"));
    QFile::copy(sound, damaged);
    zero64(damaged, 57 * ok.pageSize + 300);

    const QString copy = dir.file(QStringLiteral("recuperato.db"));
    const SalvageReport r = salvage(damaged, copy, kKey);
    EXPECT_EQ(r.tablesWithLosses, QStringList{QStringLiteral("Righe")});
    EXPECT_EQ(checkFile(copy, kKey).state, FileState::Sound);
    auto db = Database::open(copy, kKey);
    const int n = column(*db, QStringLiteral("SELECT Count(*) FROM Righe")).value(0).toInt();
    // One page of about 1 KB holds a handful of these 100-character rows:
    // that many are lost, every other row is there.
    EXPECT_LT(n, 2000);
    EXPECT_GT(n, 1980);
    EXPECT_GE(r.rows, n) << "and the rows of the other tables";
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Min(N) FROM Righe")), QStringList{"0"});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Max(N) FROM Righe")), QStringList{"1999"});
    // The layer's catalogue came along: the types are the declared ones.
    EXPECT_EQ(db->tableDef(QStringLiteral("Righe")).field(QStringLiteral("Testo")).type, JetType::Memo);
    db->close();

    // Nothing to read around when the list of tables is lost.
    const QString first = dir.file(QStringLiteral("primapagina.db"));
    QFile::copy(sound, first);
    zero64(first, 200);
    EXPECT_DAO_ERROR(salvage(first, dir.file(QStringLiteral("niente.db")), kKey), err::Damaged);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("niente.db"))));
}

// What the salvage lost is told exactly: every row missing from the copy lies
// in a stretch between the row ids copied on either side of it, whether its
// page was one of the table's (the stretch is stepped over) or held the
// long text of a row that is still listed (the row alone is lost); and the
// rows the file held are counted from an index of the table, whose pages
// are apart. Rows of 3.000 characters, each over several pages.
TEST(FileFaults, SalvageToldWhereAndHowManyRowsWereLost)
{
    TempDir dir;
    const QString sound = makeFile(dir, QStringLiteral("lunghe.db"), 300, 3000);
    Database::open(sound, kKey)->Execute(QStringLiteral("CREATE INDEX PerNumero ON Righe (N)"));
    const FileCheck ok = checkFile(sound, kKey);
    ASSERT_GT(ok.pages, 600);
    int righePerse = 0;
    for (const qint64 pagina : {ok.pages / 5, ok.pages / 3, ok.pages / 2, ok.pages * 3 / 5, ok.pages * 2 / 3}) {
        const QString damaged = dir.file(QStringLiteral("danneggiato%1.db").arg(pagina));
        QFile::copy(sound, damaged);
        zero64(damaged, pagina * ok.pageSize + 300);
        const QString copy = dir.file(QStringLiteral("recuperato%1.db").arg(pagina));
        const SalvageReport r = salvage(damaged, copy, kKey);
        // A page the table no longer uses loses nothing.
        if (r.tablesWithLosses.isEmpty()) {
            EXPECT_TRUE(r.lost.isEmpty()) << pagina;
            EXPECT_EQ(column(*Database::open(copy, kKey), QStringLiteral("SELECT Count(*) FROM Righe")), QStringList{"300"});
            continue;
        }
        ASSERT_EQ(r.tablesWithLosses, QStringList{QStringLiteral("Righe")}) << pagina;
        auto db = Database::open(copy, kKey);
        QSet<qint64> copiate;
        for (const QString &id : column(*db, QStringLiteral("SELECT N + 1 FROM Righe")))
            copiate.insert(id.toLongLong()); // row ids run 1..300 with N
        EXPECT_EQ(column(*db, QStringLiteral("SELECT Count(*) FROM Righe WHERE N + 1 <> rowid")), QStringList{"0"});
        db->close();
        EXPECT_EQ(r.copied.value(QStringLiteral("Righe")), copiate.size()) << pagina;
        EXPECT_EQ(r.counted.value(QStringLiteral("Righe"), -1), 300) << pagina;
        ASSERT_FALSE(r.lost.isEmpty()) << pagina;
        QSet<qint64> nelleLacune;
        for (const LostRows &l : r.lost) {
            EXPECT_EQ(l.table, QStringLiteral("Righe"));
            EXPECT_TRUE(l.after == 0 || copiate.contains(l.after)) << pagina << " " << l.after;
            EXPECT_TRUE(l.before == 0 || copiate.contains(l.before)) << pagina << " " << l.before;
            for (qint64 id = l.after + 1; id < (l.before ? l.before : 301); ++id)
                nelleLacune.insert(id);
        }
        QSet<qint64> mancanti;
        for (qint64 id = 1; id <= 300; ++id)
            if (!copiate.contains(id))
                mancanti.insert(id);
        EXPECT_FALSE(mancanti.isEmpty()) << pagina;
        EXPECT_EQ(nelleLacune, mancanti) << pagina;
        righePerse += int(mancanti.size());
    }
    EXPECT_GE(righePerse, 4);
}

// Row ids a program gave the rows itself, far apart: a block below zero, one
// from 1, one past 2^40 and one that ends at the highest row id there is.
// Leaves lost at once: the first, the last, one inside each block and the one
// that holds the end of a block with the start of the next. The salvage
// copies exactly the rows that a plain read of each row by its id reaches,
// and every row it could not copy lies in a stretch it tells as lost.
TEST(FileFaults, SalvageReachesEveryRowWhereverItsIdLies)
{
    TempDir dir;
    const QString sound = dir.file(QStringLiteral("sparse.db"));
    Database::create(sound, kKey)->Execute(QStringLiteral("CREATE TABLE Righe (N LONG, Testo MEMO)"));
    const qint64 lontano = qint64(1) << 40, ultimo = std::numeric_limits<qint64>::max();
    QList<qint64> ids;
    for (int i = 0; i < 500; ++i)
        ids << -5000 + i * 10;
    for (int i = 1; i <= 500; ++i)
        ids << i;
    for (int i = 0; i < 500; ++i)
        ids << lontano + i * 3;
    for (int i = 499; i >= 0; --i)
        ids << ultimo - i;
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(sound).constData(), &db);
        sqlite3_key(db, "segreta", 7);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Righe (rowid, N, Testo) VALUES (?, ?, ?)", -1, &st, nullptr);
        for (const qint64 id : std::as_const(ids)) {
            const QByteArray testo = QString(60, QChar(u'a' + int(id % 26 + 26) % 26)).toUtf8();
            sqlite3_bind_int64(st, 1, id);
            sqlite3_bind_int64(st, 2, id % 1000);
            sqlite3_bind_text(st, 3, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const QList<Foglio> fogli = MappaDeiFogli(sound, kKey, QStringLiteral("Righe"), QStringLiteral("Testo"));
    ASSERT_GT(fogli.size(), 20);
    const auto foglioDi = [&fogli](qint64 id) {
        for (const Foglio &f : fogli)
            if (f.prima <= id && id <= f.ultima)
                return f.pagina;
        return qint64(0);
    };
    // The leaf that holds the end of the block from 1 and the start of the
    // next, or the first of the next where none does.
    qint64 aCavallo = foglioDi(lontano);
    for (const Foglio &f : fogli)
        if (f.prima <= 500 && f.ultima >= lontano)
            aCavallo = f.pagina;
    const int lato = checkFile(sound, kKey).pageSize;
    struct Caso {
        const char *nome;
        QList<Guasto> guasti;
    };
    const QList<Caso> casi{
        {"the last leaf", {Guasto{fogli.last().pagina, false}}},
        {"the first leaf, the last, one inside each block, the one across two blocks",
         {Guasto{fogli.first().pagina, false}, Guasto{foglioDi(-4096), true}, Guasto{foglioDi(250), false},
          Guasto{aCavallo, true}, Guasto{foglioDi(lontano + 750), false}, Guasto{foglioDi(ultimo - 250), true},
          Guasto{fogli.last().pagina, true}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString damaged = dir.file(QStringLiteral("danneggiato.db"));
        const QString copy = dir.file(QStringLiteral("recuperato.db"));
        QFile::remove(damaged);
        QFile::remove(copy);
        QFile::copy(sound, damaged);
        RovinaPagine(damaged, c.guasti, lato);
        const QList<qint64> lette = LetturaDiretta(damaged, kKey, QStringLiteral("Righe"), QStringLiteral("Testo"), ids).keys();
        ASSERT_LT(lette.size(), ids.size());
        const SalvageReport r = salvage(damaged, copy, kKey);
        EXPECT_EQ(RigheDellaTabella(copy, kKey, QStringLiteral("Righe")), lette);
        EXPECT_EQ(r.copied.value(QStringLiteral("Righe")), lette.size());
        const QSet<qint64> copiate(lette.cbegin(), lette.cend());
        for (const qint64 id : std::as_const(ids)) {
            if (copiate.contains(id))
                continue;
            bool detto = false;
            for (const LostRows &l : r.lost)
                detto = detto || (l.table == QStringLiteral("Righe") && (l.after == 0 || l.after < id) &&
                                  (l.before == 0 || id < l.before));
            EXPECT_TRUE(detto) << id;
        }
    }
}

// What stands in a file's place and what a page of zeros is: each named for
// what it is, never "empty" or "incomplete".
TEST(FileFaults, FoldersDevicesAndPagesOfZerosHaveTheirOwnNames)
{
    TempDir dir;
    const QString cartella = dir.file(QStringLiteral("cartella.db"));
    QDir().mkpath(cartella);
    FileCheck c = checkFile(cartella, kKey);
    EXPECT_EQ(c.state, FileState::NotAFile);
    EXPECT_EQ(describeFileCheck(c, cartella), QStringLiteral("Al posto del file \"%1\" c'è una cartella.").arg(cartella));

    const QString dispositivo = dir.file(QStringLiteral("zero.db"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dispositivo));
    c = checkFile(dispositivo, kKey);
    EXPECT_EQ(c.state, FileState::NotAFile);
    EXPECT_TRUE(describeFileCheck(c, dispositivo).contains(QStringLiteral("dispositivo")));
    EXPECT_FALSE(describeFileCheck(c, dispositivo).contains(QStringLiteral("vuoto")));
    EXPECT_EQ(checkAccess(dir.file(QStringLiteral("manca.db"))).state, FileState::Missing);

    // Pages of zeros: damage, told as such, wherever they lie.
    const QString sound = makeFile(dir);
    const FileCheck ok = checkFile(sound, kKey);
    EXPECT_EQ(ok.zeroPages, 0);
    EXPECT_TRUE(canSalvage(sound, kKey));
    for (const qint64 p : {qint64(1), qint64(2), ok.pages / 2, ok.pages}) {
        const QString zeri = dir.file(QStringLiteral("zeri%1.db").arg(p));
        QByteArray b = readAll(sound);
        b.replace(int((p - 1) * ok.pageSize), ok.pageSize, QByteArray(ok.pageSize, '\0'));
        writeAll(zeri, b);
        c = checkFile(zeri, kKey);
        EXPECT_EQ(c.state, FileState::Damaged) << p;
        EXPECT_EQ(c.zeroPages, 1);
        EXPECT_EQ(c.firstBadPage, p);
        EXPECT_EQ(describeFileCheck(c, zeri),
                  QStringLiteral("Il file \"%1\" è danneggiato: la pagina %2 su %3 contiene solo zeri, come se il "
                                 "disco l'avesse persa.")
                      .arg(zeri, QLocale(QLocale::Italian).toString(p), QLocale(QLocale::Italian).toString(ok.pages)));
    }
    // The list of tables lost: nothing can be salvaged, and that is known before trying.
    EXPECT_FALSE(canSalvage(dir.file(QStringLiteral("zeri1.db")), kKey));
}

// Rows lost with their table's leaves, and what an index of the table still
// says of them: each stretch lost carries the indexed value of every row it
// lost whose entry the index still reads, and of no other row. With the
// index whole every lost row is told; with a page of the index lost too,
// every row of a group whose entries a seek of the index still reaches.
TEST(FileFaults, SalvageTellsFromAnIndexWhoseTheLostRowsWere)
{
    TempDir dir;
    constexpr int kRighe = 600, kPerGruppo = 7;
    const QString sound = dir.file(QStringLiteral("gruppi.db"));
    {
        auto db = Database::create(sound, kKey);
        db->Execute(QStringLiteral("CREATE TABLE Righe (Gruppo TEXT(10), N LONG, Testo MEMO)"));
        db->Execute(QStringLiteral("CREATE INDEX PerGruppo ON Righe (Gruppo)"));
        TransactionGuard tx;
        for (int i = 0; i < kRighe; ++i)
            db->Execute(QStringLiteral("INSERT INTO Righe (Gruppo, N, Testo) VALUES (?, ?, ?)"),
                        Params{Variant(QStringLiteral("G%1").arg(i / kPerGruppo, 3, 10, QLatin1Char('0'))), Variant(i),
                               Variant(QString(300, QChar(u'a' + i % 26)))});
        tx.commit();
        db->close();
    }
    const auto gruppo = [](qint64 id) { return QStringLiteral("G%1").arg((id - 1) / kPerGruppo, 3, 10, QLatin1Char('0')); };
    const QList<Foglio> fogli = MappaDeiFogli(sound, kKey, QStringLiteral("Righe"), QStringLiteral("Testo"));
    ASSERT_GT(fogli.size(), 30);
    const QString indice = QStringLiteral("Righe$PerGruppo");
    QList<qint64> pagineIndice = PagineDiUnIndice(sound, kKey, QStringLiteral("Righe"), indice);
    pagineIndice.removeAll(PrimaPagina(sound, kKey, indice));
    ASSERT_FALSE(pagineIndice.isEmpty());
    const int lato = checkFile(sound, kKey).pageSize;

    for (const bool ancheLIndice : {false, true}) {
        SCOPED_TRACE(ancheLIndice ? "a page of the index lost too" : "the index whole");
        const QString damaged = dir.file(QStringLiteral("gruppi-%1.db").arg(ancheLIndice));
        QFile::remove(damaged);
        QFile::copy(sound, damaged);
        QList<Guasto> guasti{{fogli[5].pagina, true}, {fogli[fogli.size() / 2].pagina, false}};
        if (ancheLIndice)
            guasti << Guasto{pagineIndice[pagineIndice.size() / 2], true};
        RovinaPagine(damaged, guasti, lato);
        const QString copy = dir.file(QStringLiteral("gruppi-recuperato-%1.db").arg(ancheLIndice));
        QFile::remove(copy);
        const SalvageReport r = salvage(damaged, copy, kKey);
        QSet<qint64> copiate;
        for (const QString &id : column(*Database::open(copy, kKey), QStringLiteral("SELECT N + 1 FROM Righe")))
            copiate.insert(id.toLongLong());
        // The groups of the rows lost, stretch by stretch, and what each stretch tells.
        QMap<QString, int> perse, dette;
        for (const LostRows &l : r.lost) {
            for (qint64 id = l.after + 1; id < (l.before ? l.before : kRighe + 1); ++id)
                if (!copiate.contains(id))
                    ++perse[gruppo(id)];
            for (const QString &g : l.held.value(QStringLiteral("Gruppo"))) {
                ++dette[g];
                bool nelTratto = false;
                for (qint64 id = l.after + 1; id < (l.before ? l.before : kRighe + 1); ++id)
                    nelTratto = nelTratto || (!copiate.contains(id) && gruppo(id) == g);
                EXPECT_TRUE(nelTratto) << g.toStdString() << " told of a stretch that lost none of it";
            }
        }
        ASSERT_GE(perse.size(), 2);
        for (auto it = perse.cbegin(); it != perse.cend(); ++it) {
            const auto letta = LetturaDirettaIndice(damaged, kKey, QStringLiteral("Righe"), indice,
                                                    QStringLiteral("Gruppo"), it.key());
            EXPECT_TRUE(letta || ancheLIndice) << it.key().toStdString();
            if (letta)
                EXPECT_EQ(dette.value(it.key()), it.value()) << it.key().toStdString();
            else
                EXPECT_LE(dette.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

// The head of the file holds the salt every page's check is made from: a
// disk that erased it (zeros, or a flash page's ones) leaves no page that
// passes, as another key does. Erased is damage and told so; the file
// opened says the same; bytes changed to others, which look like another
// engine's salt, cannot be told from another key. What stands in the file's
// place is named for what it is: a link to nothing is neither a read-only
// file nor a missing one.
TEST(FileFaults, AnErasedHeadIsDamageAnotherKeyIsAnotherKeyALinkToNothingIsALink)
{
    TempDir dir;
    const QString sound = makeFile(dir, QStringLiteral("sano.db"), 200);
    const QByteArray sano = readAll(sound);
    const struct {
        const char *caso;
        std::function<QByteArray()> bytes;
        FileState stato;
        int errore; // raised by the opening
        const char *parole;
    } casi[] = {
        {"first 64 bytes zeroed", [&] { return QByteArray(64, '\0') + sano.mid(64); }, FileState::Damaged,
         err::Damaged, "è danneggiato: i primi byte del file, dai quali si leggono tutte le sue pagine, sono stati "
                       "cancellati"},
        {"first 16 bytes zeroed", [&] { return QByteArray(16, '\0') + sano.mid(16); }, FileState::Damaged,
         err::Damaged, "è danneggiato: i primi byte del file"},
        {"first 16 bytes set to ones", [&] { return QByteArray(16, '\xff') + sano.mid(16); }, FileState::Damaged,
         err::Damaged, "è danneggiato: i primi byte del file"},
        {"another key", [&] { return QByteArray(); }, FileState::WrongKey, err::NotValidPassword,
         "è protetto da una chiave diversa"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        const QString file = dir.file(QStringLiteral("caso.db"));
        QFile::remove(file);
        if (c.stato == FileState::WrongKey)
            Database::create(file, QStringLiteral("un'altra"))->Execute(QStringLiteral("CREATE TABLE T (N LONG)"));
        else
            writeAll(file, c.bytes());
        const FileCheck k = checkFile(file, kKey);
        EXPECT_EQ(k.state, c.stato);
        const QString parole = describeFileCheck(k, file);
        EXPECT_TRUE(parole.contains(QString::fromUtf8(c.parole))) << parole.toStdString();
        if (c.stato == FileState::Damaged) {
            EXPECT_FALSE(parole.contains(QStringLiteral("chiave diversa"))) << parole.toStdString();
            EXPECT_FALSE(k.firstPageSound);
            EXPECT_FALSE(canSalvage(file, kKey));
        }
        const DaoError e = errorOf([&] { Database::open(file, kKey); });
        EXPECT_EQ(e.number(), c.errore) << e.description().toStdString();
    }

    const QString collegamento = dir.file(QStringLiteral("collegato.db"));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("sparito.db")), collegamento));
    const FileCheck l = checkAccess(collegamento);
    EXPECT_EQ(l.state, FileState::NotAFile);
    EXPECT_EQ(checkFile(collegamento, kKey).state, FileState::NotAFile);
    EXPECT_EQ(describeFileCheck(l, collegamento),
              QStringLiteral("Al posto del file \"%1\" c'è un collegamento a un file che non esiste (\"%2\").")
                  .arg(collegamento, dir.file(QStringLiteral("sparito.db"))));
    // The engine is never let make the file the link points to.
    EXPECT_THROW(Database::open(collegamento, kKey), DaoError);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("sparito.db"))));
}
