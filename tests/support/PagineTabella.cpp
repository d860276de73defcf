/*
 * Finds which pages of an SQLCipher database hold a table's rows or an index's entries, and
 * damages chosen ones, without parsing the b-tree. One method updates a row in a scratch copy and
 * compares the file's bytes before and after; the other blanks a page and sees what can no longer
 * be read. The leaves, upper pages and index pages found this way are combined into sets of
 * losses, which the damaging functions then write into the file they are given. Page numbers count
 * from 1, and 0 or an empty result means that the layout sought was not found. Functions share no
 * connection: probing works on copies of the main file alone, so the data must already be in it.
 */
#include "support/PagineTabella.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#ifndef SQLITE_HAS_CODEC
// SQLCipher's header declares sqlite3_key only when this is defined.
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

using Connessione = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Opens an existing file; without the create flag a missing one is not made. sqlite3_key does not
// check the key, so a wrong one shows only when the first read fails. Callers must finalize their
// statements before the connection goes out of scope, because sqlite3_close refuses to close while
// one is open.
Connessione apri(const QString &file, const QString &chiave)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray k = chiave.toUtf8();
    // The key has to be set before the first statement, which already needs to read page 1. An
    // empty key leaves the file to be opened as a plain database.
    if (!k.isEmpty())
        sqlite3_key(db, k.constData(), int(k.size()));
    return Connessione(db, &sqlite3_close);
}

// The bytes as they lie on disk, still encrypted; page comparisons are made on these, outside any
// connection.
QByteArray byte(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Quoting lets a name hold spaces or match a keyword. The identifier goes in as it is, so it must
// not contain a double quote.
QString nome(const QString &identificatore)
{
    return QLatin1Char('"') + identificatore + QLatin1Char('"');
}

} // namespace

// The row ids in ascending order, on which the searches by halving below depend. A statement that
// cannot be prepared gives an empty list, the same as an empty table, and a read that fails midway
// gives the ids up to there.
QList<qint64> RigheDellaTabella(const QString &file, const QString &chiave, const QString &tabella)
{
    const Connessione db = apri(file, chiave);
    QList<qint64> righe;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.get(), QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(nome(tabella)).toUtf8().constData(),
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        righe << sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return righe;
}

namespace
{

// A scratch copy of a file in which rows of a table are changed one at a
// time, each by `assegnazione` (the SET part of an UPDATE), to see which
// pages each change writes.
class Prova
{
  public:
    // Two objects alive at once on the same file need different values of `nomeProva`, or they
    // would work on one scratch copy.
    Prova(const QString &file, const QString &chiave, const QString &tabella, const QString &assegnazione,
          const QString &nomeProva = QStringLiteral(".fogli"))
        : m_file(file + nomeProva), m_db(nullptr, &sqlite3_close)
    {
        // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
        QFile::remove(m_file);
        QFile::copy(file, m_file);
        m_prima = byte(m_file);
        m_db = apri(m_file, chiave);
        // The page size is asked of the engine because the header field that holds it is encrypted
        // when the file has a key.
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db.get(), "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            m_lato = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        // The journal does not touch the file's pages: kept in memory, unsynced.
        sqlite3_exec(m_db.get(), "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db.get(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        // Prepared once and run for each row, with the row id bound as ?1. `assegnazione` goes in
        // as SQL text, so any value in it must come already quoted.
        sqlite3_prepare_v2(m_db.get(),
                           QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?1").arg(nome(tabella), assegnazione).toUtf8().constData(),
                           -1, &m_cambia, nullptr);
    }
    ~Prova()
    {
        // The order matters: the statement is finalized so that the connection can close, and the
        // connection is closed before its file is removed.
        sqlite3_finalize(m_cambia);
        m_db.reset();
        QFile::remove(m_file);
        QFile::remove(m_file + QStringLiteral("-journal"));
    }
    // The object owns a raw statement and a file on disk; a copy would finalize and remove them
    // twice.
    Prova(const Prova &) = delete;
    Prova &operator=(const Prova &) = delete;

    int lato() const { return m_lato; }
    // The pages (1-based) the change of row `riga` wrote, the file's first
    // page (which counts the changes) left out.
    QList<qint64> scritte(qint64 riga)
    {
        // A statement that has been stepped must be reset before it accepts a new binding.
        sqlite3_reset(m_cambia);
        sqlite3_bind_int64(m_cambia, 1, riga);
        sqlite3_step(m_cambia);
        sqlite3_reset(m_cambia);
        // No transaction is open, so each UPDATE commits by itself and its pages are already in
        // the main file when it is read back here.
        const QByteArray dopo = byte(m_file);
        QList<qint64> pagine;
        // Offset p * m_lato is the start of page p + 1, so starting at 1 skips the first page:
        // with pages of 4096 bytes, p = 1 compares bytes 4096 to 8191, page 2. Pages the update
        // appended past the old end of the file are not reported.
        for (qint64 p = 1; p * m_lato < std::min(m_prima.size(), dopo.size()); ++p)
            if (std::memcmp(m_prima.constData() + p * m_lato, dopo.constData() + p * m_lato, size_t(m_lato)) != 0)
                pagine << p + 1;
        // The next call compares with this state, so that it reports its own change and not the
        // earlier ones too.
        m_prima = dopo;
        return pagine;
    }
    // The one page the change of row `riga` wrote: its leaf; 0 when it wrote more.
    qint64 foglio(qint64 riga)
    {
        // An update that wrote no page, as for an id the table does not have, gives 0 as well.
        // Real results start at 2, so 0 cannot be mistaken for a page.
        const QList<qint64> p = scritte(riga);
        return p.size() == 1 ? p[0] : 0;
    }

  private:
    QString m_file;
    Connessione m_db;
    QByteArray m_prima;
    sqlite3_stmt *m_cambia = nullptr;
    int m_lato = 0;
};

// Sets a column to its own value, so the data stays as it was. The rewritten page can still be
// told apart, because SQLCipher encrypts each page it writes with a fresh random vector. For
// finding leaves the column must be in no index: otherwise index pages are written too and
// Prova::foglio gives 0.
QString uguale(const QString &colonna)
{
    return QStringLiteral("%1 = %1").arg(nome(colonna));
}

} // namespace

// Finds the first, second, middle and last leaf by probing single rows. The result is empty unless
// all four are different pages and each probe wrote exactly one page.
FogliTabella FogliDellaTabella(const QString &file, const QString &chiave, const QString &tabella,
                               const QString &colonna)
{
    const QList<qint64> righe = RigheDellaTabella(file, chiave, tabella);
    // Four different leaves need at least four rows.
    if (righe.size() < 4)
        return {};
    Prova prova(file, chiave, tabella, uguale(colonna));
    bool solo = true;
    // A failed probe is only remembered in `solo`; the searches run on, and the check at the end
    // throws the result away.
    const auto foglio = [&](qint64 riga) {
        const qint64 p = prova.foglio(riga);
        solo = solo && p != 0;
        return p;
    };
    FogliTabella f;
    f.lato = prova.lato();
    f.primo = foglio(righe.first());
    // Rows lie on the leaves in the order of their ids: the first row past
    // the first page, by halving.
    qint64 dentro = 0, fuori = righe.size() - 1;
    f.ultimo = foglio(righe.last());
    // Row `dentro` is on the first leaf and row `fuori` is past it. With 100 rows, 30 to a leaf,
    // the probes fall on 49, 24, 36, 30, 27, 28 and 29, and end with dentro = 29 and fuori = 30,
    // the first row of the second leaf.
    while (fuori - dentro > 1) {
        const qint64 mezzo = (dentro + fuori) / 2;
        (foglio(righe[mezzo]) == f.primo ? dentro : fuori) = mezzo;
    }
    f.secondo = foglio(righe[fuori]);
    f.mezzo = foglio(righe[righe.size() / 2]);
    // In a table of few leaves some of these coincide, and the set then has fewer than four
    // members.
    const QList<qint64> pagine{f.primo, f.secondo, f.mezzo, f.ultimo};
    if (!solo || QSet<qint64>(pagine.cbegin(), pagine.cend()).size() < 4)
        return {};
    return f;
}

// Lists the table's leaves in row order, each with its page, first id, last id and number of rows.
// It takes a few updates per leaf instead of one per row. One probe that does not give a single
// page empties the whole map, so a partial map is never returned.
QList<Foglio> MappaDeiFogli(const QString &file, const QString &chiave, const QString &tabella, const QString &colonna)
{
    const QList<qint64> righe = RigheDellaTabella(file, chiave, tabella);
    Prova prova(file, chiave, tabella, uguale(colonna));
    QList<Foglio> fogli;
    const qsizetype n = righe.size();
    for (qsizetype i = 0; i < n;) {
        const qint64 pagina = prova.foglio(righe[i]);
        if (pagina == 0)
            return {};
        // The last row on the page: further and further on, then halving
        // back (the rows of one page are consecutive).
        qsizetype dentro = i, fuori = n;
        // The steps add up, so the rows tried are i + 1, i + 3, i + 7, i + 15 and so on. For a
        // leaf of 10 rows from i = 0, rows 1, 3 and 7 are on it and 15 is not; halving between 7
        // and 15 tries 11, 9 and 10 and stops at dentro = 9. If the rows run out first, `fuori`
        // stays at n, one past the last row.
        for (qsizetype passo = 1; dentro + passo < n; passo *= 2) {
            const qint64 p = prova.foglio(righe[dentro + passo]);
            if (p == 0)
                return {};
            if (p != pagina) {
                fuori = dentro + passo;
                break;
            }
            dentro += passo;
        }
        while (fuori - dentro > 1) {
            const qsizetype mezzo = (dentro + fuori) / 2;
            const qint64 p = prova.foglio(righe[mezzo]);
            if (p == 0)
                return {};
            (p == pagina ? dentro : fuori) = mezzo;
        }
        // The count comes from positions in `righe`, not from the ids, so gaps between ids do not
        // disturb it.
        fogli << Foglio{pagina, righe[i], righe[dentro], int(dentro - i + 1)};
        i = dentro + 1;
    }
    return fogli;
}

// Finds a leaf whose end rows, and the rows with the ids just before and after it, belong to the
// group `valore`. Rows inside the leaf are not looked at, so the rows of a group must be
// consecutive. A neighbouring id that does not exist reads as an empty string and rules the leaf
// out for any non-empty `valore`.
Foglio FoglioDentroAlGruppo(const QString &file, const QString &chiave, const QString &tabella,
                            const QString &colonna, const QString &gruppo, const QString &valore)
{
    const QMap<qint64, QString> gruppi =
        LetturaDiretta(file, chiave, tabella, gruppo, RigheDellaTabella(file, chiave, tabella));
    for (const Foglio &f : MappaDeiFogli(file, chiave, tabella, colonna))
        if (gruppi.value(f.prima - 1) == valore && gruppi.value(f.prima) == valore &&
            gruppi.value(f.ultima) == valore && gruppi.value(f.ultima + 1) == valore)
            return f;
    return {};
}

// The root page of a table or of an index, as the catalogue records it; 0 when the name is not
// there.
qint64 PrimaPagina(const QString &file, const QString &chiave, const QString &nomeTabella)
{
    const Connessione db = apri(file, chiave);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &st, nullptr);
    const QByteArray n = nomeTabella.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    const qint64 pagina = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return pagina;
}

// Finds a page between the root and the leaf of `riga`. Growing the row makes the engine rewrite
// pages around the leaf; each of these is then blanked in a fresh copy of the original file, and
// the one whose loss makes the row unreadable lies on the path to it. Neighbouring leaves drop out
// because the row can be read without them. The result is 0 when the leaf hangs directly from the
// root.
qint64 PaginaSopraIlFoglio(const QString &file, const QString &chiave, const QString &tabella, const QString &colonna,
                           qint64 riga)
{
    qint64 foglio = 0;
    {
        // The inner scope removes this scratch copy before the second Prova makes its own under
        // the same name.
        Prova prova(file, chiave, tabella, uguale(colonna));
        foglio = prova.foglio(riga);
    }
    const qint64 radice = PrimaPagina(file, chiave, tabella);
    QList<qint64> scritte;
    int lato = 0;
    {
        // The row grown to 600 characters no longer fits its full leaf: the
        // engine shares the rows out anew, and writes the page above.
        Prova prova(file, chiave, tabella, QStringLiteral("%1 = '%2'").arg(nome(colonna), QString(600, QLatin1Char('x'))));
        scritte = prova.scritte(riga);
        lato = prova.lato();
    }
    // Counted on the original file: pages with higher numbers were added by the growth and do not
    // exist in the copies blanked below.
    const qint64 pagine = QFileInfo(file).size() / lato;
    const QString prova = file + QStringLiteral(".sopra");
    for (const qint64 p : std::as_const(scritte)) {
        // Losing the leaf or the root would also make the row unreadable, so both are ruled out
        // beforehand.
        if (p == foglio || p == radice || p > pagine)
            continue;
        QFile::remove(prova);
        QFile::copy(file, prova);
        AzzeraPagina(prova, p, lato);
        const bool persa = LetturaDiretta(prova, chiave, tabella, colonna, {riga}).isEmpty();
        QFile::remove(prova);
        if (persa)
            return p;
    }
    return 0;
}

// Collects the pages written when each row's indexed column is set to itself, less the row's own
// leaf. `colonna` must be in no index and `colonnaIndice` in the one sought; pages of any other
// index holding that column come in too. The root is added by name, since updates that do not
// rebalance the tree leave it unwritten when it is not a leaf.
QList<qint64> PagineDellIndice(const QString &file, const QString &chiave, const QString &tabella,
                               const QString &colonna, const QString &colonnaIndice, const QString &indice)
{
    QSet<qint64> pagine{PrimaPagina(file, chiave, indice)};
    Prova foglio(file, chiave, tabella, uguale(colonna));
    // The suffix keeps this copy apart from that of `foglio`, which is alive at the same time.
    Prova indicizzata(file, chiave, tabella, uguale(colonnaIndice), QStringLiteral(".indice"));
    for (const qint64 riga : RigheDellaTabella(file, chiave, tabella)) {
        const qint64 f = foglio.foglio(riga);
        for (const qint64 p : indicizzata.scritte(riga))
            if (p != f)
                pagine.insert(p);
    }
    QList<qint64> elenco(pagine.cbegin(), pagine.cend());
    std::sort(elenco.begin(), elenco.end());
    return elenco;
}

// Blanks one page in the given file itself, leaving the length as it was. `pagina` must lie within
// the file and `lato` be its page size: with 4096, page 3 covers bytes 8192 to 12287.
void AzzeraPagina(const QString &file, qint64 pagina, int lato)
{
    QByteArray b = byte(file);
    b.replace((pagina - 1) * lato, lato, QByteArray(lato, '\0'));
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(b);
}

// Seeks each id through the table's own tree. A row that cannot be read is left out of the result,
// and so is one that does not exist; a Null is present, as an empty string.
QMap<qint64, QString> LetturaDiretta(const QString &file, const QString &chiave, const QString &tabella,
                                     const QString &colonna, const QList<qint64> &righe)
{
    const Connessione db = apri(file, chiave);
    // The lock held from read to read: the engine need not look again at
    // the file's first page before each.
    sqlite3_exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    QMap<qint64, QString> lette;
    sqlite3_stmt *st = nullptr;
    // The whole row is read, the column first.
    sqlite3_prepare_v2(db.get(),
                       QStringLiteral("SELECT %2, * FROM %1 WHERE rowid = ?").arg(nome(tabella), nome(colonna)).toUtf8().constData(),
                       -1, &st, nullptr);
    for (const qint64 riga : righe) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, riga);
        if (sqlite3_step(st) == SQLITE_ROW)
            lette.insert(riga, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        // After a failed step the reset lets the next id be tried, so one damaged page loses only
        // the rows that need it.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return lette;
}

namespace
{

// The program's text columns order by a collation of its own, which a
// plain connection lacks; the keys the tests seek are digits and plain
// letters, which it orders as bytes.
void ordinaComeIlProgramma(sqlite3 *db)
{
    // It must be registered before a statement that uses an index with this collation is prepared,
    // otherwise the preparation fails.
    sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr,
                             [](void *, int na, const void *a, int nb, const void *b) {
                                 const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
                                 // When the common part is equal the shorter key comes first: "12"
                                 // before "123".
                                 return c != 0 ? c : na - nb;
                             });
}

// Whether `sql` reads to its end on `db`.
bool leggeTutto(sqlite3 *db, const QString &sql)
{
    // The rows themselves do not matter, only how the reading ends: SQLITE_DONE is success, while
    // an error on the way or in the preparation counts as unreadable.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

} // namespace

// Blanks the pages of a copy one at a time and keeps those without which the index cannot be read
// while the table still can. Unlike PagineDellIndice it changes no row, and it finds the index's
// inner pages as well as its leaves.
QList<qint64> PagineDiUnIndice(const QString &file, const QString &chiave, const QString &tabella,
                               const QString &indice)
{
    const QString tutto = QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(nome(tabella), nome(indice));
    const QString tabellaIntera = QStringLiteral("SELECT * FROM %1 NOT INDEXED").arg(nome(tabella));
    QList<qint64> pagine;
    const QString prova = file + QStringLiteral(".pagine-indice");
    QFile::remove(prova);
    QFile::copy(file, prova);
    {
        // One connection for every page tried (the key is derived once); its
        // cache let go before each read, so that the page is read from disk.
        const Connessione db = apri(prova, chiave);
        ordinaComeIlProgramma(db.get());
        int lato = 0;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db.get(), "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            lato = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        QFile f(prova);
        // If the index could not be read even in the intact copy, the test below would tell
        // nothing about the page blanked.
        if (lato > 0 && leggeTutto(db.get(), tutto) && f.open(QIODevice::ReadWrite)) {
            const QByteArray zeri(lato, '\0');
            // Page 1 is left out because without it the database cannot be read at all.
            for (qint64 p = 2; p * lato <= f.size(); ++p) {
                f.seek((p - 1) * lato);
                const QByteArray pagina = f.read(lato);
                f.seek((p - 1) * lato);
                f.write(zeri);
                f.flush();
                // The write went past the engine and did not touch the change counter on page 1,
                // so the engine would not drop its cached pages by itself.
                sqlite3_db_release_memory(db.get());
                // A page of the table makes the second read fail too; a free page, or one of
                // another index or table, leaves the first read working.
                if (!leggeTutto(db.get(), tutto) && leggeTutto(db.get(), tabellaIntera))
                    pagine << p;
                // The page is put back before the next is tried, so that no more than one is
                // missing at a time.
                f.seek((p - 1) * lato);
                f.write(pagina);
                f.flush();
                sqlite3_db_release_memory(db.get());
            }
        }
    }
    QFile::remove(prova);
    return pagine;
}

// An empty list means that the index was read and has no such value; nullopt means that it could
// not be used or read to the end, in which case the ids already found are thrown away.
std::optional<QList<qint64>> LetturaDirettaIndice(const QString &file, const QString &chiave, const QString &tabella,
                                                  const QString &indice, const QString &colonna,
                                                  const QString &valore)
{
    const Connessione db = apri(file, chiave);
    ordinaComeIlProgramma(db.get());
    sqlite3_stmt *st = nullptr;
    // Only the row id, which the index holds itself: no page of the table is read.
    if (sqlite3_prepare_v2(db.get(),
                           QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2 WHERE %3 = ?")
                               .arg(nome(tabella), nome(indice), nome(colonna))
                               .toUtf8()
                               .constData(),
                           -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return std::nullopt;
    }
    const QByteArray v = valore.toUtf8();
    sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    QList<qint64> righe;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        righe << sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return righe;
}

QList<PaginaPersa> PaginePerse(const FogliTabella &dati, const FogliTabella &movimenti)
{
    return {
        {"first page of cases", dati.primo, true},
        {"second page of cases", dati.secondo, true},
        {"middle page of cases", dati.mezzo, true},
        {"last page of cases", dati.ultimo, true},
        {"first page of movements", movimenti.primo, false},
        {"second page of movements", movimenti.secondo, false},
        {"middle page of movements", movimenti.mezzo, false},
        {"last page of movements", movimenti.ultimo, false},
    };
}

// Does the work of Prova::foglio for a given list of rows, in a copy of its own. A row whose
// update did not write exactly one page stays in the map with 0.
QMap<qint64, qint64> FogliDelleRighe(const QString &file, const QString &chiave, const QString &tabella,
                                     const QString &colonna, const QList<qint64> &righe)
{
    const QString prova = file + QStringLiteral(".righe");
    QFile::remove(prova);
    QFile::copy(file, prova);
    int lato = 0;
    QMap<qint64, qint64> fogli;
    {
        Connessione db = apri(prova, chiave);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db.get(), "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            lato = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_stmt *cambia = nullptr;
        const QByteArray sql =
            QStringLiteral("UPDATE %1 SET %2 = %2 WHERE rowid = ?").arg(nome(tabella), nome(colonna)).toUtf8();
        sqlite3_prepare_v2(db.get(), sql.constData(), -1, &cambia, nullptr);
        for (const qint64 riga : righe) {
            const QByteArray prima = byte(prova);
            sqlite3_reset(cambia);
            sqlite3_bind_int64(cambia, 1, riga);
            sqlite3_step(cambia);
            sqlite3_reset(cambia);
            const QByteArray dopo = byte(prova);
            QList<qint64> scritte;
            // With a page size of 0 the offset would never advance, hence the check inside the
            // condition.
            for (qint64 p = 1; lato > 0 && p * lato < std::min(prima.size(), dopo.size()); ++p)
                if (prima.mid(p * lato, lato) != dopo.mid(p * lato, lato))
                    scritte << p + 1;
            fogli.insert(riga, scritte.size() == 1 ? scritte[0] : 0);
        }
        sqlite3_finalize(cambia);
    }
    QFile::remove(prova);
    QFile::remove(prova + QStringLiteral("-journal"));
    return fogli;
}

// Looks for a leaf on which one group ends and the next begins, with at least two rows of each.
// Only the rows around each change of group are probed, which saves an update for all the others.
// The result holds the page, the group before and the group after.
FoglioACavallo FoglioTraDueGruppi(const QString &file, const QString &chiave, const QString &tabella,
                                  const QString &colonna, const QString &gruppo)
{
    const QList<qint64> righe = RigheDellaTabella(file, chiave, tabella);
    const QMap<qint64, QString> gruppi = LetturaDiretta(file, chiave, tabella, gruppo, righe);
    // The last two rows of a group and the first two of the next, at every
    // change of group.
    QList<qint64> prove;
    QList<int> cambi;
    const auto diGruppo = [&](int i) { return gruppi.value(righe[i]); };
    // `i` is the first row of the new group; the bounds keep i - 2 and i + 1 inside the list. For
    // groups A A A B B the match is at i = 3. A group of one row gives no match on either side.
    for (int i = 2; i + 1 < righe.size(); ++i)
        if (diGruppo(i - 2) == diGruppo(i - 1) && diGruppo(i - 1) != diGruppo(i) && diGruppo(i) == diGruppo(i + 1)) {
            cambi << i;
            prove << righe[i - 2] << righe[i - 1] << righe[i] << righe[i + 1];
        }
    const QMap<qint64, qint64> fogli = FogliDelleRighe(file, chiave, tabella, colonna, prove);
    for (const int i : cambi) {
        const qint64 pagina = fogli.value(righe[i]);
        if (pagina > 0 && fogli.value(righe[i - 2]) == pagina && fogli.value(righe[i - 1]) == pagina &&
            fogli.value(righe[i + 1]) == pagina)
            return {pagina, gruppi.value(righe[i - 1]), gruppi.value(righe[i])};
    }
    return {};
}

// Overwrites 64 bytes from a third of the way into the page and leaves the rest. With pages of
// 4096 bytes, page 2 is hit from byte 4096 + 1365 = 5461.
void GuastaPagina(const QString &file, qint64 pagina, int lato)
{
    QByteArray b = byte(file);
    b.replace((pagina - 1) * lato + lato / 3, 64, QByteArray(64, '\x5A'));
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(b);
}

// Makes all the losses in memory and writes the file once. The two kinds of damage must stay the
// same as in AzzeraPagina and GuastaPagina.
void RovinaPagine(const QString &file, const QList<Guasto> &guasti, int lato)
{
    QByteArray b = byte(file);
    for (const Guasto &g : guasti) {
        if (g.azzerata)
            b.replace((g.pagina - 1) * lato, lato, QByteArray(lato, '\0'));
        else
            b.replace((g.pagina - 1) * lato + lato / 3, 64, QByteArray(64, '\x5A'));
    }
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(b);
}

namespace
{

int latoPagina(const QString &file, const QString &chiave)
{
    const Connessione db = apri(file, chiave);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.get(), "PRAGMA page_size", -1, &st, nullptr);
    const int lato = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return lato;
}

// The names include the indexes SQLite makes by itself for keys and unique columns.
QStringList indiciDi(const QString &file, const QString &chiave, const QString &tabella)
{
    const Connessione db = apri(file, chiave);
    QStringList indici;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND rootpage > 0",
                       -1, &st, nullptr);
    const QByteArray t = tabella.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        indici << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return indici;
}

const QString kDati = QStringLiteral("Dati");
const QString kMovimenti = QStringLiteral("ScalTot");
// Columns no index holds, and one the cases' key holds.
const QString kLiberaDati = QStringLiteral("Creditore");
const QString kLiberaMovimenti = QStringLiteral("Causale");
const QString kNumero = QStringLiteral("Numero");

// Goes by the range of ids, so an id missing inside a leaf's range still finds that leaf; one
// outside every range gives an empty Foglio.
Foglio foglioDi(const QList<Foglio> &fogli, qint64 riga)
{
    for (const Foglio &f : fogli)
        if (f.prima <= riga && riga <= f.ultima)
            return f;
    return {};
}

QList<Guasto> azzerate(std::initializer_list<qint64> pagine)
{
    QList<Guasto> g;
    for (const qint64 p : pagine)
        g << Guasto{p, true};
    return g;
}

} // namespace

// Builds named sets of pages to be lost together, from maps of the intact file. It gives either
// all the sets or none: a layout lacking something one of them needs returns an empty list.
QList<PaginePerseInsieme> PiuPaginePerse(const QString &file, const QString &chiave)
{
    const QList<Foglio> movimenti = MappaDeiFogli(file, chiave, kMovimenti, kLiberaMovimenti);
    const QList<Foglio> dati = MappaDeiFogli(file, chiave, kDati, kLiberaDati);
    // The sets name movements up to row 1.023, so the table has to reach past it.
    if (movimenti.size() < 4 || dati.size() < 4 || movimenti.last().ultima < 1100)
        return {};
    const qint64 primo = movimenti.first().pagina, ultimo = movimenti.last().pagina;
    const auto di = [&](qint64 riga) { return foglioDi(movimenti, riga).pagina; };
    QList<PaginePerseInsieme> insiemi{
        {QStringLiteral("first leaf of movements and the leaf of row 63"), azzerate({primo, di(63)})},
        {QStringLiteral("first leaf of movements and the leaf of row 1.023"), azzerate({primo, di(1023)})},
        {QStringLiteral("first leaf of movements, the leaf of row 255 and the last"), azzerate({primo, di(255), ultimo})},
        {QStringLiteral("first leaf of movements, the leaf of row 1.023 and the last"),
         azzerate({primo, di(1023), ultimo})},
    };
    // The page above the first leaves, and the leaf of row 1.023 past the
    // rows that hang from it.
    const qint64 sopra = PaginaSopraIlFoglio(file, chiave, kMovimenti, kLiberaMovimenti, movimenti.first().prima);
    if (sopra == 0)
        return {};
    const QString prova = file + QStringLiteral(".sopra");
    QFile::remove(prova);
    QFile::copy(file, prova);
    AzzeraPagina(prova, sopra, latoPagina(file, chiave));
    const QList<qint64> righe = RigheDellaTabella(file, chiave, kMovimenti);
    const QMap<qint64, QString> lette = LetturaDiretta(prova, chiave, kMovimenti, kLiberaMovimenti, righe);
    QFile::remove(prova);
    // The lowest id still readable without the upper page must not come after the start of row
    // 1.023's leaf; otherwise that leaf hangs from the lost page and damaging it would add
    // nothing.
    if (lette.isEmpty() || lette.firstKey() > foglioDi(movimenti, 1023).prima)
        return {};
    insiemi << PaginePerseInsieme{QStringLiteral("the page above the first leaves of movements and the leaf of row 1.023"),
                                  {Guasto{sopra, true}, Guasto{di(1023), false}}};
    // The leaf of one row, and the leaves on either side.
    for (qsizetype i = 1; i + 1 < movimenti.size(); ++i)
        if (movimenti[i].righe == 1) {
            insiemi << PaginePerseInsieme{QStringLiteral("the leaves on either side of a leaf of one movement"),
                                          {Guasto{movimenti[i - 1].pagina, false}, Guasto{movimenti[i + 1].pagina, true}}};
            break;
        }
    // Five sets are in place before the search for a leaf of one row, so fewer than six means that
    // there is none.
    if (insiemi.size() < 6)
        return {};
    // The cases: their index, the first leaf and the leaf of case row 31.
    const QStringList indici = indiciDi(file, chiave, kDati);
    if (indici.isEmpty())
        return {};
    QList<Guasto> casi;
    for (const QString &i : indici)
        for (const qint64 p : PagineDellIndice(file, chiave, kDati, kLiberaDati, kNumero, i))
            casi << Guasto{p, true};
    casi << Guasto{dati.first().pagina, true} << Guasto{foglioDi(dati, 31).pagina, false};
    insiemi << PaginePerseInsieme{QStringLiteral("the index of the cases, their first leaf and the leaf of row 31"), casi};
    return insiemi;
}

// Gathers the leaves and roots of both tables, the pages above some of the leaves, and the index
// pages of the cases, each page once.
QList<qint64> PagineDeiCasi(const QString &file, const QString &chiave)
{
    QSet<qint64> pagine;
    for (const QString &t : {kDati, kMovimenti}) {
        const QString colonna = t == kDati ? kLiberaDati : kLiberaMovimenti;
        const QList<Foglio> fogli = MappaDeiFogli(file, chiave, t, colonna);
        for (const Foglio &f : fogli)
            pagine.insert(f.pagina);
        pagine.insert(PrimaPagina(file, chiave, t));
        if (fogli.isEmpty())
            continue;
        // Only three leaves are asked for the page above them, because each question costs several
        // copies of the file.
        for (const qint64 riga : {fogli.first().prima, fogli[fogli.size() / 2].prima, fogli.last().prima})
            if (const qint64 p = PaginaSopraIlFoglio(file, chiave, t, colonna, riga))
                pagine.insert(p);
    }
    for (const QString &i : indiciDi(file, chiave, kDati))
        for (const qint64 p : PagineDellIndice(file, chiave, kDati, kLiberaDati, kNumero, i))
            pagine.insert(p);
    // PrimaPagina gives 0 for a name it does not find, and no page has that number.
    pagine.remove(0);
    QList<qint64> elenco(pagine.cbegin(), pagine.cend());
    // The order of a QSet can change from run to run; GuastiACaso picks by position, so its sets
    // can be repeated only from a sorted list.
    std::sort(elenco.begin(), elenco.end());
    return elenco;
}

// Makes `quanti` sets of 1 to `massimo` different pages, each page blanked or partly overwritten.
// The sets depend on the order and number of the draws, so an added or moved call to `prossimo`
// changes them for the same seed.
QList<QList<Guasto>> GuastiACaso(const QList<qint64> &pagine, int quanti, int massimo, quint32 seme)
{
    // A generator of its own (not the standard library's distributions,
    // which differ between libraries): the same sets everywhere.
    quint32 stato = seme;
    const auto prossimo = [&stato](quint32 n) {
        stato = stato * 1664525u + 1013904223u;
        // Scales the upper 24 bits of the state to 0 .. n - 1: if they are 8388608, half of their
        // range, n = 10 gives 5.
        return quint32((quint64(stato >> 8) * n) >> 24);
    };
    QList<QList<Guasto>> insiemi;
    for (int i = 0; i < quanti; ++i) {
        const int n = 1 + int(prossimo(quint32(massimo)));
        QList<Guasto> guasti;
        QSet<qint64> prese;
        // The second condition ends the loop when every page has been taken, as when `massimo`
        // exceeds their number; an empty `pagine` gives empty sets.
        while (guasti.size() < n && prese.size() < pagine.size()) {
            const qint64 p = pagine[prossimo(quint32(pagine.size()))];
            if (prese.contains(p))
                continue;
            prese.insert(p);
            guasti << Guasto{p, prossimo(2) == 0};
        }
        insiemi << guasti;
    }
    return insiemi;
}

// Renumbers the rows in their order as passo, 2 * passo and so on: with a step of 10, ids 1, 2 and
// 5 pass through -1, -2 and -5 and become 10, 20 and 30. The ids must be positive, or the first
// pass could meet ids still in use.
void DistanziaRighe(const QString &file, const QString &chiave, const QString &tabella, qint64 passo)
{
    const Connessione db = apri(file, chiave);
    const QList<qint64> righe = RigheDellaTabella(file, chiave, tabella);
    sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    // Below every id first, so that no new id meets an old one.
    sqlite3_prepare_v2(db.get(), QStringLiteral("UPDATE %1 SET rowid = ? WHERE rowid = ?").arg(nome(tabella)).toUtf8().constData(),
                       -1, &st, nullptr);
    for (const qint64 riga : righe) {
        sqlite3_bind_int64(st, 1, -riga);
        sqlite3_bind_int64(st, 2, riga);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    for (qsizetype i = 0; i < righe.size(); ++i) {
        sqlite3_bind_int64(st, 1, (i + 1) * passo);
        sqlite3_bind_int64(st, 2, -righe[i]);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    // VACUUM cannot run inside a transaction, so it comes after the COMMIT.
    sqlite3_exec(db.get(), "VACUUM", nullptr, nullptr, nullptr);
}

// Picks a leaf to stay whole amid wide losses: the other leaves under the same upper page are
// blanked one by one, and so are the three upper pages before that one. `fogliPersi` counts only
// the leaves blanked singly, not those cut off with their upper page.
FoglioSanoTraPerse FoglioSanoTraPagineLontane(const QString &file, const QString &chiave, const QString &tabella,
                                              const QString &colonna)
{
    const QList<Foglio> fogli = MappaDeiFogli(file, chiave, tabella, colonna);
    if (fogli.size() < 8)
        return {};
    QMap<qsizetype, qint64> sopra;
    // Remembers each answer, 0 included, because PaginaSopraIlFoglio copies the file several times
    // and the halving asks for the same leaves again.
    const auto padre = [&](qsizetype i) {
        if (!sopra.contains(i))
            sopra.insert(i, PaginaSopraIlFoglio(file, chiave, tabella, colonna, fogli[i].prima));
        return sopra.value(i);
    };
    // The first leaf under the page above leaf `i` (the leaves of one page
    // are consecutive), by halving.
    const auto primoSotto = [&](qsizetype i) {
        const qint64 p = padre(i);
        // `fuori` starts at -1, before the first leaf, so that leaf 0 can be the answer; `dentro`
        // is a leaf known to hang from p.
        qsizetype fuori = -1, dentro = i;
        while (dentro - fuori > 1) {
            const qsizetype mezzo = (fuori + dentro) / 2;
            (padre(mezzo) == p ? dentro : fuori) = mezzo;
        }
        return dentro;
    };
    FoglioSanoTraPerse f;
    const qsizetype ultimo = fogli.size() - 1;
    if (padre(ultimo) == 0)
        return {};
    const qsizetype primo = primoSotto(ultimo);
    // With at least three leaves the middle one has a lost leaf on both sides: for leaves 80 to 99
    // it is 89, and 19 are blanked.
    if (ultimo - primo < 2)
        return {};
    const qsizetype sano = (primo + ultimo) / 2;
    f.sano = fogli[sano];
    for (qsizetype i = primo; i <= ultimo; ++i)
        if (i != sano) {
            f.guasti << Guasto{fogli[i].pagina, true};
            ++f.fogliPersi;
        }
    qsizetype prima = primo;
    for (int n = 0; n < 3; ++n) {
        // Reaching leaf 0 before three upper pages have been taken means that the table is too
        // small for this layout.
        if (prima == 0 || padre(prima - 1) == 0)
            return {};
        f.guasti << Guasto{padre(prima - 1), true};
        prima = primoSotto(prima - 1);
    }
    return f;
}
