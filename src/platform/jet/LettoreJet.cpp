#include "platform/jet/LettoreJet.h"

#include <mdbtools.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <cstring>
#include <memory>
#include <vector>

using dao::DaoError;
using dao::JetType;
using dao::Variant;

namespace jet
{

namespace
{

// The engine's column types as libmdb numbers them.
enum : int {
    kSiNo = 0x01,
    kByte = 0x02,
    kIntero = 0x03,
    kLungo = 0x04,
    kValuta = 0x05,
    kSingolo = 0x06,
    kDoppio = 0x07,
    kData = 0x08,
    kTesto = 0x0A,
    kMemo = 0x0C,
    kNumerico = 0x10,
};

// Row offsets on a data page carry two flags above the offset itself.
constexpr int kMascheraOffset = 0x1FFF;
constexpr int kRigaRimandata = 0x4000;

[[noreturn]] void illeggibile(const QString &percorso, const QString &motivo = QString())
{
    QString testo = QStringLiteral("Impossibile leggere il file '%1' dell'archivio del programma per Windows")
                        .arg(QDir::toNativeSeparators(percorso));
    if (!motivo.isEmpty())
        testo += QStringLiteral(": ") + motivo;
    throw DaoError(dao::err::NotADatabase, testo + QLatin1Char('.'));
}

struct ChiudiMdb {
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
struct LiberaTabella {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using Maniglia = std::unique_ptr<MdbHandle, ChiudiMdb>;
using TabellaMdb = std::unique_ptr<MdbTableDef, LiberaTabella>;

Maniglia apri(const QString &percorso)
{
    if (!QFile::exists(percorso))
        throw DaoError(dao::err::FileNotFound,
                       QStringLiteral("Impossibile trovare il file '%1'.").arg(QDir::toNativeSeparators(percorso)));
    if (!FileJet(percorso))
        illeggibile(percorso, QStringLiteral("non è un database Jet"));
    Maniglia mdb(mdb_open(QFile::encodeName(percorso).constData(), MDB_NOFLAGS));
    if (!mdb)
        illeggibile(percorso);
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        illeggibile(percorso, QStringLiteral("l'elenco delle tabelle è danneggiato"));
    return mdb;
}

// The user tables of the file by name, letter case aside.
QHash<QString, MdbCatalogEntry *> tabelleUtente(MdbHandle *mdb)
{
    QHash<QString, MdbCatalogEntry *> tabelle;
    for (guint i = 0; i < mdb->num_catalog; ++i) {
        auto *voce = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (voce->object_type == MDB_TABLE && mdb_is_user_table(voce))
            tabelle.insert(QString::fromUtf8(voce->object_name).toLower(), voce);
    }
    return tabelle;
}

TabellaMdb leggiTabella(MdbCatalogEntry *voce, const QString &percorso)
{
    TabellaMdb t(mdb_read_table(voce));
    if (!t || !mdb_read_columns(t.get()))
        illeggibile(percorso, QStringLiteral("la tabella %1 è danneggiata").arg(QString::fromUtf8(voce->object_name)));
    return t;
}

// The field of our format that holds a column, or false for a column that is
// left out.
bool campo(const MdbColumn *c, bool jet3, dao::FieldDef &f)
{
    f.name = QString::fromUtf8(c->name);
    f.size = 0;
    switch (c->col_type) {
    case kSiNo:
        f.type = JetType::Boolean;
        return true;
    case kByte:
        f.type = JetType::Byte;
        return true;
    case kIntero:
        f.type = JetType::Integer;
        return true;
    case kLungo:
        f.type = JetType::Long;
        return true;
    case kValuta:
        f.type = JetType::Currency;
        return true;
    case kSingolo:
        f.type = JetType::Single;
        return true;
    case kDoppio:
    case kNumerico:
        f.type = JetType::Double;
        return true;
    case kData:
        f.type = JetType::Date;
        return true;
    case kTesto: {
        // Jet 4 gives the length in bytes of UCS-2 text.
        const int caratteri = jet3 ? c->col_size : c->col_size / 2;
        f.type = JetType::Text;
        f.size = caratteri > 0 ? caratteri : 255;
        return true;
    }
    case kMemo:
        f.type = JetType::Memo;
        return true;
    default:
        return false;
    }
}

qint64 intero64(const unsigned char *p)
{
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return qint64(v);
}

QString testo(MdbHandle *mdb, int inizio, int tipo, int lunghezza)
{
    if (lunghezza <= 0)
        return QStringLiteral("");
    char *s = mdb_col_to_string(mdb, mdb->pg_buf, inizio, tipo, lunghezza);
    const QString r = s ? QString::fromUtf8(s) : QStringLiteral("");
    g_free(s);
    return r;
}

Variant valore(MdbHandle *mdb, const MdbColumn *c, const MdbField &f)
{
    if (c->col_type == kSiNo)
        return Variant(!f.is_null);
    if (f.is_null)
        return Variant();
    const unsigned char *p = mdb->pg_buf + f.start;
    switch (c->col_type) {
    case kByte:
        return Variant::byte(p[0]);
    case kIntero:
        return Variant::integer(qint16(quint16(mdb_get_int16(mdb->pg_buf, f.start))));
    case kLungo:
        return Variant(qint64(qint32(quint32(mdb_get_int32(mdb->pg_buf, f.start)))));
    case kValuta:
        return Variant::currency(double(intero64(p)) / 10000.0);
    case kSingolo:
        return Variant::single(mdb_get_single(mdb->pg_buf, f.start));
    case kDoppio:
        return Variant(mdb_get_double(mdb->pg_buf, f.start));
    case kData:
        return Variant::dateSerial(mdb_get_double(mdb->pg_buf, f.start));
    case kNumerico:
        return Variant(testo(mdb, f.start, c->col_type, f.siz).toDouble());
    case kTesto:
    case kMemo:
        return Variant(testo(mdb, f.start, c->col_type, f.siz));
    default:
        return Variant();
    }
}

// Runs raw statements on the copy, so that its rows are written in one go.
void esegui(dao::Database &db, const char *sql)
{
    char *errore = nullptr;
    if (sqlite3_exec(db.handle(), sql, nullptr, nullptr, &errore) != SQLITE_OK) {
        const QString testoErrore = QString::fromUtf8(errore ? errore : "");
        sqlite3_free(errore);
        throw DaoError(dao::err::EngineError, testoErrore);
    }
}

void copiaTabella(MdbHandle *mdb, MdbCatalogEntry *voce, dao::Database &destinazione, const QString &percorso)
{
    TabellaMdb t = leggiTabella(voce, percorso);
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;

    dao::TableDef def;
    def.name = QString::fromUtf8(voce->object_name);
    std::vector<int> colonne; // index in the Jet table of every copied field
    for (guint i = 0; i < t->num_cols; ++i) {
        const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, i));
        dao::FieldDef f;
        if (!campo(c, jet3, f))
            continue;
        f.ordinalPosition = int(def.fields.size());
        def.fields << f;
        colonne.push_back(int(i));
    }
    if (def.fields.isEmpty())
        return;
    destinazione.createTable(def);

    QStringList nomi, segnaposto;
    for (const dao::FieldDef &f : std::as_const(def.fields)) {
        nomi << QLatin1Char('[') + f.name + QLatin1Char(']');
        segnaposto << QStringLiteral("?");
    }
    const QString inserimento = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);")
                                    .arg(def.name, nomi.join(QStringLiteral(", ")),
                                         segnaposto.join(QStringLiteral(", ")));

    std::vector<MdbField> campi(std::max<guint>(t->num_cols, 1));
    // A copy opened inside the program's transaction is already in it.
    const bool propria = sqlite3_get_autocommit(destinazione.handle()) != 0;
    if (propria)
        esegui(destinazione, "BEGIN");
    try {
        mdb_rewind_table(t.get());
        while (mdb_fetch_row(t.get())) {
            int inizio = 0;
            size_t lunghezza = 0;
            if (mdb_find_row(mdb, int(t->cur_row) - 1, &inizio, &lunghezza))
                illeggibile(percorso, QStringLiteral("una riga della tabella %1 è danneggiata").arg(def.name));
            // A row moved to another page leaves a pointer to it in its place.
            const bool rimandata = (inizio & kRigaRimandata) != 0;
            if (rimandata) {
                const int dove = int(mdb_get_int32(mdb->pg_buf, inizio & kMascheraOffset));
                void *buf = nullptr;
                int off = 0;
                size_t len = 0;
                if (mdb_find_pg_row(mdb, dove, &buf, &off, &len))
                    illeggibile(percorso, QStringLiteral("una riga della tabella %1 è danneggiata").arg(def.name));
                mdb_swap_pgbuf(mdb);
                inizio = off;
                lunghezza = len;
            }
            mdb_crack_row(t.get(), inizio & kMascheraOffset, lunghezza, campi.data());
            dao::Params valori;
            for (int i : colonne) {
                const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, guint(i)));
                valori << valore(mdb, c, campi[size_t(i)]);
            }
            if (rimandata)
                mdb_swap_pgbuf(mdb);
            destinazione.Execute(inserimento, valori, true);
        }
        if (propria)
            esegui(destinazione, "COMMIT");
    } catch (...) {
        if (propria)
            sqlite3_exec(destinazione.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

Versione VersioneFile(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return Versione::Nessuna;
    const QByteArray testa = f.read(0x18);
    if (testa.size() < 0x18 || testa[0] != '\0')
        return Versione::Nessuna;
    const QByteArray firma = testa.mid(4, 16);
    if (firma != QByteArray("Standard Jet DB\0", 16) && firma != QByteArray("Standard ACE DB\0", 16))
        return Versione::Nessuna;
    switch (quint8(testa[0x14])) {
    case 0:
        return Versione::Jet3;
    case 1:
        return Versione::Jet4;
    default:
        return Versione::Successiva;
    }
}

void CopiaTabelle(const QString &origine, dao::Database &destinazione, const QStringList &tabelle)
{
    Maniglia mdb = apri(origine);
    const QHash<QString, MdbCatalogEntry *> presenti = tabelleUtente(mdb.get());
    for (const QString &nome : tabelle) {
        MdbCatalogEntry *voce = presenti.value(nome.toLower());
        if (voce)
            copiaTabella(mdb.get(), voce, destinazione, origine);
    }
}

qint64 ContaRighe(const QString &origine, const QString &tabella)
{
    Maniglia mdb = apri(origine);
    MdbCatalogEntry *voce = tabelleUtente(mdb.get()).value(tabella.toLower());
    if (!voce)
        return -1;
    TabellaMdb t = leggiTabella(voce, origine);
    // Counted as they are read: a definition's own count may be stale.
    qint64 n = 0;
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get()))
        ++n;
    return n;
}

} // namespace jet
