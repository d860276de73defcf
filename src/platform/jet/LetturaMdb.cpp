#include "platform/jet/LetturaMdb.h"
#include "platform/jet/TipiColonne.h"

#include <mdbtools.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using dao::DaoError;
using dao::JetType;
using dao::Variant;

namespace jet::lettura
{

namespace
{

// Row offsets on a data page carry two flags above the offset itself.
constexpr int kMascheraOffset = 0x1FFF;
constexpr int kRigaRimandata = 0x4000;

[[noreturn]] void illeggibile(const QString &percorso, const QString &motivo)
{
    throw ErroreLettura(percorso, motivo);
}

struct ChiudiMdb {
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
struct LiberaTabella {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using Maniglia = std::unique_ptr<MdbHandle, ChiudiMdb>;
using TabellaMdb = std::unique_ptr<MdbTableDef, LiberaTabella>;

// An open file and what its checks need.
struct FileMdb {
    Maniglia mdb;
    QString percorso;
    qint64 pagine = 0;
};

// The pages a usage map names, in order; `oltre` gets the first page past
// the end of the file that it names, or -1; `mappaFuori` whether a page
// holding the map's own bits lies past the end (libmdb ends the process on
// such a page).
// Type 0 maps hold the bits themselves after the first page they describe;
// type 1 maps list the pages that hold the bits, each covering as many pages
// as a page has bits after its 4-byte header.
std::vector<qint64> pagineDellaMappa(FileMdb &f, const QByteArray &mappa, qint64 &oltre, bool *mappaFuori = nullptr)
{
    std::vector<qint64> pagine;
    oltre = -1;
    if (mappaFuori)
        *mappaFuori = false;
    if (mappa.isEmpty())
        return pagine;
    const auto byte = [](const QByteArray &b, qint64 i) { return quint8(b[qsizetype(i)]); };
    const auto intero32 = [&](const QByteArray &b, qint64 i) {
        return quint32(byte(b, i)) | (quint32(byte(b, i + 1)) << 8) | (quint32(byte(b, i + 2)) << 16) |
               (quint32(byte(b, i + 3)) << 24);
    };
    const auto nomina = [&](qint64 pagina) {
        if (pagina >= f.pagine) {
            if (oltre < 0)
                oltre = pagina;
            return;
        }
        pagine.push_back(pagina);
    };
    if (mappa[0] == 0 && mappa.size() >= 5) {
        const qint64 prima = intero32(mappa, 1);
        for (qint64 i = 0; i < (mappa.size() - 5) * 8 && oltre < 0; ++i)
            if (byte(mappa, 5 + i / 8) & (1u << (i % 8)))
                nomina(prima + i);
    } else if (mappa[0] == 1) {
        const qint64 perPagina = (f.mdb->fmt->pg_size - 4) * 8;
        for (qint64 k = 0; 1 + 4 * k + 3 < mappa.size() && oltre < 0; ++k) {
            const qint64 pagina = intero32(mappa, 1 + 4 * k);
            if (pagina == 0)
                continue;
            if (pagina >= f.pagine || mdb_read_pg(f.mdb.get(), gulong(pagina)) != f.mdb->fmt->pg_size) {
                oltre = pagina;
                if (mappaFuori)
                    *mappaFuori = true;
                break;
            }
            const QByteArray bit(reinterpret_cast<const char *>(f.mdb->pg_buf), f.mdb->fmt->pg_size);
            for (qint64 i = 0; i < perPagina && oltre < 0; ++i)
                if (byte(bit, 4 + i / 8) & (1u << (i % 8)))
                    nomina(k * perPagina + i);
        }
    }
    return pagine;
}

[[noreturn]] void incompleto(const FileMdb &f, const QString &nome)
{
    illeggibile(f.percorso, QStringLiteral("il file è incompleto, %1 prosegue oltre la fine del file").arg(nome));
}

// A table whose map lies in part past the end of the file belongs to a copy
// cut short, and libmdb would end the process on it. A page of rows past the
// end is weighed after the rows are read (righeIlleggibili): libmdb reads
// what is left, and the table's own count tells a copy cut short from a map
// with one bit too many.
void controllaPagine(FileMdb &f, MdbTableDef *t, const QString &nome)
{
    const QByteArray mappa(reinterpret_cast<const char *>(t->usage_map), qsizetype(t->map_sz));
    qint64 oltre = -1;
    bool mappaFuori = false;
    pagineDellaMappa(f, mappa, oltre, &mappaFuori);
    if (mappaFuori)
        incompleto(f, nome);
}

// The pages a table's map names, in order, and which of them are no data
// pages of the table: libmdb passes over such a page (zeroed by a bad
// sector, overwritten) without a word, and the rows on it would be lost in
// silence. `oltre` as pagineDellaMappa.
struct PagineTabella {
    std::vector<qint64> pagine;
    std::vector<bool> estranee;
    int quanteEstranee = 0;
};

PagineTabella pagineDellaTabella(FileMdb &f, MdbTableDef *t, quint32 definizione, qint64 &oltre)
{
    MdbHandle *mdb = f.mdb.get();
    const QByteArray mappa(reinterpret_cast<const char *>(t->usage_map), qsizetype(t->map_sz));
    PagineTabella p;
    p.pagine = pagineDellaMappa(f, mappa, oltre);
    for (const qint64 pagina : p.pagine) {
        bool estranea = true;
        if (mdb_read_pg(mdb, gulong(pagina)) == mdb->fmt->pg_size) {
            // The page's type, as libmdb tells it: the byte after it says
            // nothing of the rows, and libmdb reads them whatever it holds.
            const bool dati = mdb->pg_buf[0] == 0x01;
            // Long values lie on data pages marked "LVAL" in place of their table.
            const bool valoriLunghi = dati && std::memcmp(mdb->pg_buf + 4, "LVAL", 4) == 0;
            estranea = !dati || (!valoriLunghi && quint32(mdb_get_int32(mdb->pg_buf, 4)) != definizione);
        }
        p.estranee.push_back(estranea);
        p.quanteEstranee += estranea ? 1 : 0;
    }
    return p;
}

int pagineEstranee(FileMdb &f, MdbTableDef *t, quint32 definizione, qint64 &oltre)
{
    return pagineDellaTabella(f, t, definizione, oltre).quanteEstranee;
}

// The walk of a table's rows, row by row. libmdb takes every place in a
// page's list of rows for a row: a page whose count of rows was raised gives
// rows that are not there (read from the page's own head). Such a place is
// passed over and counted.
class GiroRighe
{
  public:
    GiroRighe(FileMdb &f, MdbTableDef *t) : m_mdb(f.mdb.get()), m_t(t) { mdb_rewind_table(t); }
    // The next row, where it lies on the page in libmdb's buffer; false at the end.
    bool prossima(int &inizio, size_t &lunghezza)
    {
        while (mdb_fetch_row(m_t)) {
            if (!mdb_find_row(m_mdb, int(m_t->cur_row) - 1, &inizio, &lunghezza) && lunghezza > 0 &&
                (inizio & kMascheraOffset) >= testaPagina())
                return true;
            ++m_fantasma;
        }
        return false;
    }
    qint64 fantasma() const { return m_fantasma; }
    // The page the last row came from.
    qint64 pagina() const { return qint64(m_t->cur_phys_pg); }

  private:
    // The page's head and its list of rows, where no row can lie.
    int testaPagina() const
    {
        const int conteggio = m_mdb->fmt->row_count_offset;
        return conteggio + 2 + 2 * mdb_get_int16(m_mdb->pg_buf, conteggio);
    }
    MdbHandle *m_mdb;
    MdbTableDef *m_t;
    qint64 m_fantasma = 0;
};

// Where the rows of each page went in the work copy: the first and the last
// row id copied from it.
using RighePerPagina = QHash<qint64, std::pair<qint64, qint64>>;

// The rows a data page holds beyond its list of rows (a count of rows
// lowered: libmdb reads as many as the count says). The engine keeps the
// page's free space beside the count: the bytes between the end of the
// list and the lowest row. Where the free space is less than that, the
// places past the count are read on, each lower than the one before, until
// the free space they leave is the page's own. 0 when the page hides
// nothing, -1 when it hides rows that cannot be counted so.
int righeNascoste(MdbHandle *mdb, qint64 pagina)
{
    if (mdb_read_pg(mdb, gulong(pagina)) != mdb->fmt->pg_size)
        return 0;
    const int dimensione = mdb->fmt->pg_size;
    const int conteggio = mdb->fmt->row_count_offset;
    const int libero = mdb_get_int16(mdb->pg_buf, 2);
    const int righe = mdb_get_int16(mdb->pg_buf, conteggio);
    const auto posto = [&](int i) {
        return mdb_get_int16(mdb->pg_buf, conteggio + 2 + 2 * i) & kMascheraOffset;
    };
    int minima = dimensione;
    for (int i = 0; i < righe && conteggio + 2 + 2 * i + 2 <= dimensione; ++i)
        if (const int o = posto(i); o > 0)
            minima = std::min(minima, o);
    const auto spazio = [&](int n, int fondo) { return fondo - (conteggio + 2 + 2 * n); };
    if (libero >= spazio(righe, minima))
        return 0;
    for (int n = righe; conteggio + 2 + 2 * (n + 1) <= minima; ++n) {
        const int o = posto(n);
        if (o <= 0 || o >= minima || o < conteggio + 2 + 2 * (n + 1))
            return -1;
        minima = o;
        if (spazio(n + 1, minima) == libero)
            return n + 1 - righe;
    }
    return -1;
}

// After a table's rows were read: every page its map names must be a data
// page of that table, and the rows read as many as the table says it holds,
// neither fewer nor more, every place of a page's list a row. Returns the
// loss, if any; with `copiate`, where the lost pages lay among the rows
// copied.
std::optional<RigheIlleggibili> righeIlleggibili(FileMdb &f, MdbTableDef *t, const QString &nome, qint64 lette,
                                                 qint64 fantasma, const RighePerPagina *copiate = nullptr)
{
    qint64 oltre = -1;
    const PagineTabella pagine = pagineDellaTabella(f, t, quint32(t->entry->table_pg), oltre);
    const qint64 dichiarate = qint64(t->num_rows);
    // Rows hidden past the lists of the table's own pages.
    std::vector<int> nascoste(pagine.pagine.size(), 0);
    qint64 quanteNascoste = 0;
    bool nascosteContate = true;
    for (size_t i = 0; i < pagine.pagine.size(); ++i) {
        if (pagine.estranee[i])
            continue;
        nascoste[i] = righeNascoste(f.mdb.get(), pagine.pagine[i]);
        if (nascoste[i] < 0)
            nascosteContate = false;
        else
            quanteNascoste += nascoste[i];
    }
    // The map names pages past the end of the file: a copy cut short, unless
    // every row the table counts was read (one bit of the map flipped, which
    // names a page nobody wrote: the table lacks nothing).
    if (oltre >= 0 && (lette + quanteNascoste < dichiarate || !nascosteContate))
        incompleto(f, QStringLiteral("la tabella ") + nome);
    if (lette == dichiarate && pagine.quanteEstranee == 0 && fantasma == 0 && quanteNascoste == 0 &&
        nascosteContate)
        return std::nullopt;
    // Every page read and counted: the table holds the rows read and those
    // hidden, whatever its own count says.
    const bool tutteContate = pagine.quanteEstranee == 0 && nascosteContate;
    const qint64 totali = tutteContate && lette + quanteNascoste < dichiarate ? lette + quanteNascoste : dichiarate;
    RigheIlleggibili r;
    r.tabella = nome;
    r.totali = totali;
    r.dichiarate = dichiarate;
    r.illeggibili = std::max<qint64>(totali - lette, 0);
    r.inPiu = std::max<qint64>(lette - totali, 0);
    r.pagine = pagine.quanteEstranee;
    r.fantasma = fantasma;
    if (copiate) {
        const size_t n = pagine.pagine.size();
        // The last row copied from page i or one before it, the first from
        // one after it; 0 when there is none.
        const auto ultimaPrima = [&](size_t i) -> qint64 {
            for (size_t k = i + 1; k-- > 0;)
                if (const auto it = copiate->find(pagine.pagine[k]); it != copiate->end() && !pagine.estranee[k])
                    return it->second;
            return 0;
        };
        const auto primaDopo = [&](size_t i) -> qint64 {
            for (size_t k = i + 1; k < n; ++k)
                if (const auto it = copiate->find(pagine.pagine[k]); it != copiate->end() && !pagine.estranee[k])
                    return it->first;
            return 0;
        };
        QList<dao::LostRows> estranee, celate;
        for (size_t i = 0; i < n; ++i) {
            // Rows hidden on a page lie between its last row copied and the
            // first of the next page.
            if (!pagine.estranee[i] && nascoste[i] != 0) {
                celate << dao::LostRows{nome, ultimaPrima(i), primaDopo(i), nascoste[i] > 0 ? nascoste[i] : -1};
                continue;
            }
            // A run of pages that are not the table's lies between the last
            // row copied from a page before it and the first from a page
            // after it.
            if (!pagine.estranee[i] || (i > 0 && pagine.estranee[i - 1]))
                continue;
            const dao::LostRows tratto{nome, i > 0 ? ultimaPrima(i - 1) : 0, primaDopo(i), -1};
            // Runs separated by pages without rows are one stretch.
            if (!estranee.isEmpty() && estranee.last().after == tratto.after && estranee.last().before == tratto.before)
                continue;
            estranee << tratto;
        }
        // One run of lost pages lost the rows that the hidden ones leave.
        if (estranee.size() == 1 && nascosteContate)
            estranee[0].rows = r.illeggibili - quanteNascoste;
        r.tratti = estranee + celate;
    }
    return r;
}

// Whether libmdb reads a table's columns from the first page of its
// definition alone (in libmdb's buffer): the entries and names of the
// columns end on it, so the page it names next is never read. Worked out
// as libmdb walks them.
bool definizioneInUnaPagina(MdbHandle *mdb)
{
    const MdbFormatConstants *fmt = mdb->fmt;
    const qint64 dimensione = fmt->pg_size;
    const qint64 colonne = mdb_get_int16(mdb->pg_buf, fmt->tab_num_cols_offset);
    const qint64 indici = qint64(quint32(mdb_get_int32(mdb->pg_buf, fmt->tab_num_ridxs_offset)));
    qint64 pos = fmt->tab_cols_start_offset + indici * fmt->tab_ridx_entry_size + colonne * fmt->tab_col_entry_size;
    const bool jet3 = IS_JET3(mdb);
    for (qint64 i = 0; i < colonne && pos < dimensione; ++i) {
        if (jet3)
            pos += 1 + mdb->pg_buf[pos];
        else if (pos + 2 <= dimensione)
            pos += 2 + mdb_get_int16(mdb->pg_buf, int(pos));
        else
            return false;
    }
    return pos < dimensione;
}

// Before libmdb reads a table's definition: the page is one, and what it
// points to (the rows that hold its usage maps, its continuation when the
// columns go on past the page) lies inside the file. libmdb would follow a
// pointer past the end into memory it never filled. A continuation past the
// end of a definition that fits on its page is never read (a bit flipped in
// a pointer nobody follows): mdb-export reads the table, and so does this.
void controllaDefinizione(FileMdb &f, quint32 pagina, const QString &nome, const QString &danno)
{
    MdbHandle *mdb = f.mdb.get();
    if (qint64(pagina) >= f.pagine)
        incompleto(f, nome);
    if (mdb_read_pg(mdb, pagina) != mdb->fmt->pg_size || mdb->pg_buf[0] != 0x02)
        illeggibile(f.percorso, danno);
    const qint64 seguito = qint64(quint32(mdb_get_int32(mdb->pg_buf, 4)));
    const qint64 usate = qint64(quint32(mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_usage_map_offset))) >> 8;
    const qint64 libere = qint64(quint32(mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_free_map_offset))) >> 8;
    if ((seguito >= f.pagine && !definizioneInUnaPagina(mdb)) || usate >= f.pagine || libere >= f.pagine)
        incompleto(f, nome);
}

FileMdb apri(const QString &percorso)
{
    if (!QFile::exists(percorso))
        throw DaoError(dao::err::FileNotFound,
                       QStringLiteral("Impossibile trovare il file '%1'.").arg(QDir::toNativeSeparators(percorso)));
    const Versione versione = VersioneFile(percorso);
    if (versione == Versione::Nessuna)
        illeggibile(percorso, QStringLiteral("non è un database Jet"));
    FileMdb f;
    f.percorso = percorso;
    f.pagine = ContaPagine(percorso, versione);
    f.mdb.reset(mdb_open(QFile::encodeName(percorso).constData(), MDB_NOFLAGS));
    if (!f.mdb)
        illeggibile(percorso, QStringLiteral("l'intestazione del file è danneggiata"));
    // The catalogue is a table like the others, its definition on page 2;
    // its pages are checked before libmdb walks them.
    MdbCatalogEntry catalogo{};
    catalogo.mdb = f.mdb.get();
    catalogo.object_type = MDB_TABLE;
    catalogo.table_pg = 2;
    std::strcpy(catalogo.object_name, "MSysObjects");
    const QString elenco = QStringLiteral("l'elenco delle tabelle");
    const QString elencoDanneggiato = QStringLiteral("l'elenco delle tabelle è danneggiato");
    controllaDefinizione(f, 2, elenco, elencoDanneggiato);
    {
        TabellaMdb t(mdb_read_table(&catalogo));
        if (!t)
            illeggibile(percorso, elencoDanneggiato);
        controllaPagine(f, t.get(), elenco);
        // A lost page of the catalogue would hide the tables named on it.
        qint64 oltre = -1;
        if (pagineEstranee(f, t.get(), 2, oltre) > 0)
            illeggibile(percorso, elencoDanneggiato);
        // A page past the end hides them too, unless every row the
        // catalogue counts is read.
        if (oltre >= 0) {
            if (!mdb_read_columns(t.get()))
                illeggibile(percorso, elencoDanneggiato);
            qint64 lette = 0;
            GiroRighe giro(f, t.get());
            int inizio = 0;
            size_t lunghezza = 0;
            while (giro.prossima(inizio, lunghezza))
                ++lette;
            if (lette < qint64(t->num_rows))
                incompleto(f, elenco);
        }
    }
    if (!mdb_read_catalog(f.mdb.get(), MDB_TABLE))
        illeggibile(percorso, elencoDanneggiato);
    return f;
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

TabellaMdb leggiTabella(FileMdb &f, MdbCatalogEntry *voce)
{
    const QString nome = QString::fromUtf8(voce->object_name);
    const QString danno = QStringLiteral("la tabella %1 è danneggiata").arg(nome);
    controllaDefinizione(f, quint32(voce->table_pg), QStringLiteral("la tabella ") + nome, danno);
    TabellaMdb t(mdb_read_table(voce));
    if (!t || !mdb_read_columns(t.get()))
        illeggibile(f.percorso, danno);
    controllaPagine(f, t.get(), QStringLiteral("la tabella ") + nome);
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

// The long-value pages of a memo must lie inside the file: libmdb reads a
// memo whose pages are missing as an empty text, without a word.
void controllaNota(FileMdb &file, const MdbField &f, const QString &tabella)
{
    MdbHandle *mdb = file.mdb.get();
    const quint32 testa = quint32(mdb_get_int32(mdb->pg_buf, f.start));
    if (testa & 0x80000000u)
        return;
    auto incompleto = [&] {
        illeggibile(file.percorso,
                    QStringLiteral("il file è incompleto, una nota della tabella %1 prosegue oltre la fine del file")
                        .arg(tabella));
    };
    qint64 dove = qint64(quint32(mdb_get_int32(mdb->pg_buf, f.start + 4)));
    // A chain of pages, each row beginning with the place of the next; a
    // chain longer than the file has pages runs in a circle.
    for (qint64 passi = 0; dove != 0; ++passi) {
        if ((dove >> 8) >= file.pagine || passi > file.pagine)
            incompleto();
        if (testa & 0x40000000u)
            return;
        void *buf = nullptr;
        int inizio = 0;
        size_t lunghezza = 0;
        if (mdb_find_pg_row(mdb, int(dove), &buf, &inizio, &lunghezza) || lunghezza < 4)
            illeggibile(file.percorso, QStringLiteral("una nota della tabella %1 è danneggiata").arg(tabella));
        dove = qint64(quint32(mdb_get_int32(static_cast<unsigned char *>(buf), inizio)));
    }
}

// A memo whole. libmdb converts a memo into a buffer of its bind size
// (16 KB unless raised) and cuts what does not fit without a word, so the
// buffer is sized from the length the memo's head gives: at most three bytes
// of UTF-8 for each byte of Windows code page or UCS-2 text.
QString memo(FileMdb &file, const MdbField &f, const QString &tabella)
{
    MdbHandle *mdb = file.mdb.get();
    if (f.siz < 12)
        return testo(mdb, f.start, kMemo, f.siz);
    controllaNota(file, f, tabella);
    const quint64 lunghezza = std::max<quint64>(mdb_get_int32(mdb->pg_buf, f.start) & 0x3FFFFFFFu, quint64(f.siz));
    // A note longer than the file is a damaged head: it would only ask for
    // memory the note cannot fill.
    if (lunghezza > quint64(file.pagine) * quint64(mdb->fmt->pg_size))
        illeggibile(file.percorso, QStringLiteral("una nota della tabella %1 è danneggiata").arg(tabella));
    mdb_set_bind_size(mdb, std::max<size_t>(MDB_BIND_SIZE, size_t(3 * lunghezza + 16)));
    const QString r = testo(mdb, f.start, kMemo, f.siz);
    mdb_set_bind_size(mdb, MDB_BIND_SIZE);
    return r;
}

Variant valore(FileMdb &file, const MdbColumn *c, const MdbField &f, const QString &tabella)
{
    MdbHandle *mdb = file.mdb.get();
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
        return Variant(testo(mdb, f.start, c->col_type, f.siz));
    case kMemo:
        return Variant(memo(file, f, tabella));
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

// A name as the engine allows it for a table or a column: 1 to 64
// characters, no leading blank, no control character and none of . ! ` [ ].
// A name read from a damaged definition fails here before it goes into a
// statement.
bool nomeValido(const QString &nome)
{
    if (nome.isEmpty() || nome.size() > 64 || nome.startsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : nome)
        if (c.unicode() < 32 || c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('`') ||
            c == QLatin1Char('[') || c == QLatin1Char(']'))
            return false;
    return true;
}

// The longest text a Text column of the engine holds.
constexpr int kTestoMassimo = 255;

// A text longer than its column's length, within what any Text column
// holds: the lengths in the definition are damaged, not the row (libmdb and
// mdb-export read the text whole). The table is copied once more with every
// Text column as long as any can be: the archive's own lengths still decide
// what the merge takes.
struct TestiDaAllargare {
};

// Copies a table; the rows of the table that cannot be read are returned
// when `perdita` is given, and raise ErroreLettura otherwise.
void copiaTabellaConCampi(FileMdb &file, MdbCatalogEntry *voce, dao::Database &destinazione,
                          std::optional<RigheIlleggibili> *perdita, bool testiLunghi, ControlloTipi *tipi,
                          QList<TipoDanneggiato> &trovati);

void copiaTabella(FileMdb &file, MdbCatalogEntry *voce, dao::Database &destinazione,
                  std::optional<RigheIlleggibili> *perdita, ControlloTipi *tipi)
{
    QList<TipoDanneggiato> trovati;
    try {
        copiaTabellaConCampi(file, voce, destinazione, perdita, false, tipi, trovati);
    } catch (const TestiDaAllargare &) {
        const QString nome = QString::fromUtf8(voce->object_name);
        if (destinazione.hasTable(nome))
            destinazione.dropTable(nome);
        trovati.clear();
        copiaTabellaConCampi(file, voce, destinazione, perdita, true, tipi, trovati);
    }
    if (tipi)
        tipi->danneggiati << trovati;
}

void copiaTabellaConCampi(FileMdb &file, MdbCatalogEntry *voce, dao::Database &destinazione,
                          std::optional<RigheIlleggibili> *perdita, bool testiLunghi, ControlloTipi *tipi,
                          QList<TipoDanneggiato> &trovati)
{
    MdbHandle *mdb = file.mdb.get();
    const QString &percorso = file.percorso;
    TabellaMdb t = leggiTabella(file, voce);
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;

    dao::TableDef def;
    def.name = QString::fromUtf8(voce->object_name);
    const QString danneggiata = QStringLiteral("la tabella %1 è danneggiata").arg(def.name);
    // Checked before a column is read: libmdb reads a column by the type
    // its definition gives.
    std::vector<bool> escluse(t->num_cols, false);
    if (tipi)
        controllaTipi(t.get(), def.name, jet3, tipi->attesi, trovati, escluse);
    std::vector<int> colonne; // index in the Jet table of every copied field
    QStringList nomiVisti;
    for (guint i = 0; i < t->num_cols; ++i) {
        const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, i));
        dao::FieldDef f;
        if (escluse[i] || !campo(c, jet3, f))
            continue;
        if (!nomeValido(f.name) || nomiVisti.contains(f.name, Qt::CaseInsensitive))
            illeggibile(percorso, danneggiata + QStringLiteral(", i nomi delle sue colonne non sono leggibili"));
        nomiVisti << f.name;
        f.ordinalPosition = int(def.fields.size());
        if (f.type == JetType::Text && testiLunghi)
            f.size = kTestoMassimo;
        def.fields << f;
        colonne.push_back(int(i));
    }
    // Not one column of a known type: the definition is damaged (counts
    // beyond any table's send libmdb to read its columns where none lies),
    // and the table is named, never left out in silence. A count damaged
    // where libmdb's reading does not depend on it (a count of indexes whose
    // product with an entry's size wraps round to the same place) leaves the
    // columns readable, as mdb-export reads them.
    if (def.fields.isEmpty())
        illeggibile(percorso, danneggiata);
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
    qint64 lette = 0;
    RighePerPagina copiate;
    try {
        GiroRighe giro(file, t.get());
        int inizio = 0;
        size_t lunghezza = 0;
        while (giro.prossima(inizio, lunghezza)) {
            const qint64 paginaDelGiroCorrente = giro.pagina();
            // A row moved to another page leaves a pointer to it in its place.
            // The row is read from that page; the page of the walk is kept
            // aside meanwhile (reading a memo uses libmdb's second buffer).
            const bool rimandata = (inizio & kRigaRimandata) != 0;
            QByteArray paginaDelGiro;
            if (rimandata) {
                const int dove = int(mdb_get_int32(mdb->pg_buf, inizio & kMascheraOffset));
                void *buf = nullptr;
                int off = 0;
                size_t len = 0;
                if (mdb_find_pg_row(mdb, dove, &buf, &off, &len))
                    illeggibile(percorso, QStringLiteral("una riga della tabella %1 è danneggiata").arg(def.name));
                paginaDelGiro = QByteArray(reinterpret_cast<const char *>(mdb->pg_buf), mdb->fmt->pg_size);
                std::memcpy(mdb->pg_buf, buf, size_t(mdb->fmt->pg_size));
                inizio = off;
                lunghezza = len;
            }
            mdb_crack_row(t.get(), inizio & kMascheraOffset, lunghezza, campi.data());
            dao::Params valori;
            for (int i : colonne) {
                const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, guint(i)));
                valori << valore(file, c, campi[size_t(i)], def.name);
            }
            if (rimandata)
                std::memcpy(mdb->pg_buf, paginaDelGiro.constData(), size_t(mdb->fmt->pg_size));
            for (qsizetype k = 0; k < def.fields.size(); ++k) {
                const dao::FieldDef &f = def.fields[k];
                if (f.tooLong(valori[k]) && f.textLength(valori[k]) <= kTestoMassimo && f.size < kTestoMassimo)
                    throw TestiDaAllargare{};
            }
            try {
                destinazione.Execute(inserimento, valori, true);
            } catch (const ErroreLettura &) {
                throw;
            } catch (const DaoError &e) {
                // Our own fresh table refuses only what the engine would never
                // have written (a text longer than its field, a value of
                // another type): the row was read from a damaged page.
                if (e.number() == dao::err::DiskFull || e.number() == dao::err::DiskError)
                    throw;
                illeggibile(percorso, danneggiata);
            }
            ++lette;
            const qint64 id = sqlite3_last_insert_rowid(destinazione.handle());
            if (const auto it = copiate.find(paginaDelGiroCorrente); it != copiate.end())
                it->second = id;
            else
                copiate.insert(paginaDelGiroCorrente, {id, id});
        }
        if (const auto r = righeIlleggibili(file, t.get(), def.name, lette, giro.fantasma(), &copiate)) {
            if (!perdita)
                throw ErroreLettura(percorso, *r);
            *perdita = r;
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

void CopiaTabelle(const QString &origine, dao::Database &destinazione, const QStringList &tabelle,
                  QList<RigheIlleggibili> *perdite, ControlloTipi *tipi)
{
    FileMdb file = apri(origine);
    const QHash<QString, MdbCatalogEntry *> presenti = tabelleUtente(file.mdb.get());
    for (const QString &nome : tabelle) {
        MdbCatalogEntry *voce = presenti.value(nome.toLower());
        if (!voce)
            continue;
        if (!perdite) {
            copiaTabella(file, voce, destinazione, nullptr, tipi);
            continue;
        }
        std::optional<RigheIlleggibili> perdita;
        try {
            copiaTabella(file, voce, destinazione, &perdita, tipi);
        } catch (const ErroreLettura &e) {
            // A table that cannot be read at all (its definition damaged,
            // its pages past the end of the file) costs only itself: the
            // other tables of the file are read, and it is left out of the
            // copy, for the caller to name.
            const QString tabella = QString::fromUtf8(voce->object_name);
            if (destinazione.hasTable(tabella))
                destinazione.dropTable(tabella);
            RigheIlleggibili r;
            r.tabella = tabella;
            r.illeggibile = e.motivo();
            *perdite << r;
            continue;
        }
        if (perdita)
            *perdite << *perdita;
    }
}

qint64 ContaRighe(const QString &origine, const QString &tabella)
{
    FileMdb file = apri(origine);
    MdbCatalogEntry *voce = tabelleUtente(file.mdb.get()).value(tabella.toLower());
    if (!voce)
        return -1;
    TabellaMdb t = leggiTabella(file, voce);
    // Counted as they are read, and checked against the table's own count.
    qint64 n = 0;
    GiroRighe giro(file, t.get());
    int inizio = 0;
    size_t lunghezza = 0;
    while (giro.prossima(inizio, lunghezza))
        ++n;
    if (const auto r = righeIlleggibili(file, t.get(), QString::fromUtf8(voce->object_name), n, giro.fantasma()))
        throw ErroreLettura(origine, *r);
    return n;
}

} // namespace jet::lettura
