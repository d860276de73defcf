// Copies of ours that lost pages in more than one place at once, as an old
// disk loses them: two or three leaves of the movements, a page above many
// of them with a leaf further on, a narrow leaf that stayed sound between two
// lost ones, the index of the cases with some of their leaves, and hundreds
// of sets drawn at random. Whatever the places, the rows that come in are
// exactly those that a plain read of the damaged file reaches, each row by
// its own id through the engine.

#include "FixtureCopieDanneggiate.h"

#include "platform/dao/RowIdWalk.h"
#include "support/PagineTabella.h"

#include <QSet>
#include <algorithm>
#include <QTableWidget>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

using archivio::frmRestore;
using dao::Variant;
using fixture::leggi;
using fixture::scrivi;

namespace
{

// A description as long as the field takes, of characters that each take
// three bytes: a movement that fills a page of its own.
const QString kCausaleLunga = QString(255, QChar(0x20AC));

// What a copy holds, or what a restore brought in: the cases by key, and
// the movements of each.
struct Contenuto {
    QStringList chiavi;
    QMap<QString, int> movimenti;
    bool operator==(const Contenuto &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Contenuto &c)
{
    os << c.chiavi.size() << " cases";
    for (auto it = c.movimenti.cbegin(); it != c.movimenti.cend(); ++it)
        os << ' ' << it.key().left(7).toStdString() << ':' << it.value();
    return os;
}

class CopiePiuPaginePerse : public fixture::CopieDanneggiate
{
  protected:
    // 60 cases of 30 movements (1.800 movements, three pages deep); two
    // movements of case 20 with a long description, so that one of them
    // is alone on its page.
    static void riempi(dao::Database &db)
    {
        inserisciPratiche(db, 60, 30);
        db.Execute(QStringLiteral("UPDATE ScalTot SET Causale = ? WHERE Chiave = ? AND Data IN (?, ?)"),
                   {Variant(kCausaleLunga), Variant(ChiavePratica(20, 2020, 1)), Variant(QDate(2019, 3, 1)),
                    Variant(QDate(2019, 4, 1))});
    }

    // The copy of the archive so filled, saved under `base`.
    QString copia(const QString &base)
    {
        riempi(*dbArchivio);
        QDir().mkpath(base);
        return fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    }

    // What a plain read of the file reaches, each row by its id: the cases,
    // and of each the movements that read.
    static Contenuto diretta(const QString &file, const QString &chiave, const QList<qint64> &righeDati,
                             const QList<qint64> &righeMovimenti)
    {
        Contenuto c;
        c.chiavi = LetturaDiretta(file, chiave, QStringLiteral("Dati"), QStringLiteral("Chiave"), righeDati)
                       .values();
        c.chiavi.sort();
        for (const QString &k : LetturaDiretta(file, chiave, QStringLiteral("ScalTot"),
                                               QStringLiteral("Chiave"), righeMovimenti))
            if (c.chiavi.contains(k))
                ++c.movimenti[k];
        return c;
    }

    // What the archive holds.
    static Contenuto archivio()
    {
        Contenuto c;
        for (auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Chiave FROM Dati ORDER BY Chiave"),
                                                 dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            c.chiavi << dao::nzString(rs->Fields(QStringLiteral("Chiave")));
        for (auto rs = dbArchivio->OpenRecordset(
                 QStringLiteral("SELECT Chiave, Count(*) AS N FROM ScalTot GROUP BY Chiave"),
                 dao::RecordsetType::Snapshot);
             !rs->eof(); rs->MoveNext())
            c.movimenti.insert(dao::nzString(rs->Fields(QStringLiteral("Chiave"))),
                               int(rs->Fields(QStringLiteral("N")).toLong()));
        return c;
    }

    // The copy under `base` found and restored through the window into an
    // empty archive, the question answered Sì: what came in. `inParte`:
    // something of the copy is lost, and the closing message says so.
    Contenuto ripristina(const QString &base, bool inParte)
    {
        svuotaArchivio();
        ripristinaDallaRicerca(base);
        EXPECT_FALSE(caselle.isEmpty());
        if (!caselle.isEmpty() && inParte) {
            EXPECT_TRUE(caselle.last().startsWith(QStringLiteral("Il ripristino è stato eseguito in parte")))
                << caselle.last().toStdString();
        }
        return archivio();
    }
};

QSet<qint64> insieme(const QList<qint64> &l)
{
    return QSet<qint64>(l.cbegin(), l.cend());
}

} // namespace

// Pages lost in two or three places of the movements, or above them, or in
// the cases and their index (the sets by name): each restore through the
// window brings in exactly the cases, and of each exactly the movements,
// that a plain read of the damaged copy reaches.
TEST_F(CopiePiuPaginePerse, OgniRigaCheSiLeggeTornaDovunqueSianoLePaginePerse)
{
    const QString base = dir.file(QStringLiteral("disco"));
    const QString file = copia(base);
    const QByteArray buona = leggi(file);
    const int lato = dao::checkFile(file, ChiaveDatabase()).pageSize;
    const QList<qint64> righeDati = RigheDellaTabella(file, ChiaveDatabase(), QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti = RigheDellaTabella(file, ChiaveDatabase(), QStringLiteral("ScalTot"));
    ASSERT_EQ(righeMovimenti.size(), 1800);
    const QList<PaginePerseInsieme> insiemi = PiuPaginePerse(file, ChiaveDatabase());
    ASSERT_EQ(insiemi.size(), 7) << "a copy three pages deep, with a leaf of one movement";
    ASSERT_EQ(leggi(file), buona);

    for (const PaginePerseInsieme &i : insiemi) {
        SCOPED_TRACE(i.nome.toStdString());
        scrivi(file, buona);
        RovinaPagine(file, i.guasti, lato);
        const Contenuto attesi = diretta(file, ChiaveDatabase(), righeDati, righeMovimenti);
        ASSERT_FALSE(attesi.chiavi.isEmpty());
        EXPECT_EQ(ripristina(base, true), attesi);
    }
}

// A few hundred sets of one to six pages of the cases, their index and their
// movements lost at once, zeroed or garbled, drawn from a fixed seed: the
// walk of each table's row ids reaches every row that a plain read of the
// damaged file reaches, and no other, and each row it does not reach lies in
// a stretch it tells as lost.
TEST_F(CopiePiuPaginePerse, IlPercorsoDelleRigheRaggiungeOgniRigaCheSiLegge)
{
    // A key given whole (no derivation on each opening): hundreds of
    // openings stay quick.
    const QString chiave =
        QStringLiteral("x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'");
    const QString file = dir.file(QStringLiteral("casi.db"));
    {
        auto db = fixture::CreaArchivio(file, chiave);
        riempi(*db);
        db->close();
    }
    const QByteArray buono = leggi(file);
    const int lato = dao::checkFile(file, chiave).pageSize;
    const QStringList tabelle{QStringLiteral("Dati"), QStringLiteral("ScalTot")};
    QMap<QString, QList<qint64>> righe;
    for (const QString &t : tabelle)
        righe.insert(t, RigheDellaTabella(file, chiave, t));
    ASSERT_EQ(righe.value(QStringLiteral("ScalTot")).size(), 1800);
    const QList<qint64> pagine = PagineDeiCasi(file, chiave);
    ASSERT_GT(pagine.size(), 140);
    ASSERT_EQ(leggi(file), buono);

    int conPerdite = 0;
    const QList<QList<Guasto>> insiemi = GuastiACaso(pagine, 300, 6, 20240607);
    for (qsizetype n = 0; n < insiemi.size(); ++n) {
        QString nome = QStringLiteral("set %1, pages").arg(n);
        for (const Guasto &g : insiemi[n])
            nome += QStringLiteral(" %1%2").arg(g.pagina).arg(g.azzerata ? "" : "*");
        SCOPED_TRACE(nome.toStdString());
        scrivi(file, buono);
        RovinaPagine(file, insiemi[n], lato);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        const QByteArray k = chiave.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        for (const QString &t : tabelle) {
            SCOPED_TRACE(t.toStdString());
            const QList<qint64> lette =
                LetturaDiretta(file, chiave, t, QStringLiteral("Chiave"), righe.value(t)).keys();
            const dao::WalkedRowIds w = dao::walkRowIds(db, QStringLiteral("main"), t, chiave);
            EXPECT_EQ(w.ids, lette);
            const auto perso = [&w](qint64 id) {
                for (const auto &[prima, ultima] : w.lost)
                    if (prima <= id && id <= ultima)
                        return true;
                return false;
            };
            const QSet<qint64> raggiunte = insieme(lette);
            for (const qint64 id : righe.value(t))
                EXPECT_EQ(perso(id), !raggiunte.contains(id)) << id;
            conPerdite += lette.size() < righe.value(t).size();
        }
        sqlite3_close(db);
        if (HasFailure())
            break;
    }
    EXPECT_GT(conPerdite, 250) << "sets that lose rows";
}

// A handful of those sets, on a copy of ours through the restore window:
// what comes in is what a plain read reaches.
TEST_F(CopiePiuPaginePerse, ACasoAttraversoLaFinestra)
{
    const QString base = dir.file(QStringLiteral("disco"));
    const QString file = copia(base);
    const QByteArray buona = leggi(file);
    const int lato = dao::checkFile(file, ChiaveDatabase()).pageSize;
    const QList<qint64> righeDati = RigheDellaTabella(file, ChiaveDatabase(), QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti = RigheDellaTabella(file, ChiaveDatabase(), QStringLiteral("ScalTot"));
    const QList<qint64> pagine = PagineDeiCasi(file, ChiaveDatabase());
    ASSERT_GT(pagine.size(), 140);
    ASSERT_EQ(leggi(file), buona);
    const Contenuto intera = diretta(file, ChiaveDatabase(), righeDati, righeMovimenti);
    for (const QList<Guasto> &guasti : GuastiACaso(pagine, 5, 8, 4)) {
        QString nome = QStringLiteral("pages");
        for (const Guasto &g : guasti)
            nome += QStringLiteral(" %1%2").arg(g.pagina).arg(g.azzerata ? "" : "*");
        SCOPED_TRACE(nome.toStdString());
        scrivi(file, buona);
        RovinaPagine(file, guasti, lato);
        const Contenuto attesi = diretta(file, ChiaveDatabase(), righeDati, righeMovimenti);
        if (attesi.chiavi.isEmpty())
            continue; // nothing reads: the restore refuses the copy, as another test shows
        EXPECT_EQ(ripristina(base, attesi != intera), attesi);
    }
}

// A copy whose movements' row ids lie 50 apart, as many saves of its cases
// leave them, that lost the last page above the leaves of its movements but
// one leaf, and the three pages above the leaves before it: the rows of the
// sound leaf come in, as all that a plain read of the damaged copy reaches,
// both through the walk of the row ids and through the restore window.
TEST_F(CopiePiuPaginePerse, UnFoglioSanoTraPaginePerseLontaneTorna)
{
    const QString base = dir.file(QStringLiteral("disco"));
    inserisciPratiche(*dbArchivio, 150, 30);
    QDir().mkpath(base);
    const QString file = fixture::SalvaArchivio(base) + QStringLiteral("/VestroRiv.mdb");
    const QString chiave = ChiaveDatabase();
    DistanziaRighe(file, chiave, QStringLiteral("ScalTot"), 50);
    const QList<qint64> righeDati = RigheDellaTabella(file, chiave, QStringLiteral("Dati"));
    const QList<qint64> righeMovimenti = RigheDellaTabella(file, chiave, QStringLiteral("ScalTot"));
    ASSERT_EQ(righeMovimenti.size(), 4500);
    ASSERT_EQ(righeMovimenti.last(), 4500 * 50);
    const FoglioSanoTraPerse f = FoglioSanoTraPagineLontane(file, chiave, QStringLiteral("ScalTot"),
                                                           QStringLiteral("Causale"));
    ASSERT_FALSE(f.guasti.isEmpty()) << "movements three pages deep";
    ASSERT_GE(f.fogliPersi, 2);
    RovinaPagine(file, f.guasti, dao::checkFile(file, chiave).pageSize);

    QList<qint64> delFoglio;
    for (const qint64 r : righeMovimenti)
        if (f.sano.prima <= r && r <= f.sano.ultima)
            delFoglio << r;
    ASSERT_EQ(delFoglio.size(), f.sano.righe);
    const QList<qint64> lette =
        LetturaDiretta(file, chiave, QStringLiteral("ScalTot"), QStringLiteral("Chiave"), righeMovimenti).keys();
    for (const qint64 r : delFoglio)
        ASSERT_TRUE(lette.contains(r)) << "a plain read reaches the sound leaf: " << r;
    ASSERT_LT(lette.size(), 4500 - 1000) << "the lost pages stand for many rows";

    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        const QByteArray k = chiave.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        const dao::WalkedRowIds w = dao::walkRowIds(db, QStringLiteral("main"), QStringLiteral("ScalTot"), chiave);
        sqlite3_close(db);
        EXPECT_EQ(w.ids, lette);
        for (const qint64 id : righeMovimenti) {
            const bool perso = std::any_of(w.lost.cbegin(), w.lost.cend(), [id](const auto &s) {
                return s.first <= id && id <= s.second;
            });
            EXPECT_EQ(perso, !lette.contains(id)) << id;
            if (HasFailure())
                break;
        }
    }

    const Contenuto attesi = diretta(file, chiave, righeDati, righeMovimenti);
    EXPECT_EQ(ripristina(base, true), attesi);
}
