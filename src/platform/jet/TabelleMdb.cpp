#include "platform/jet/TabelleMdb.h"
#include "platform/jet/RigheMdb.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <set>

using dao::DaoError;

namespace jet::lettura
{

void illeggibile(const QString &percorso, const QString &motivo)
{
    throw ErroreLettura(percorso, motivo);
}

namespace
{

// The pages a usage map names within the file, in order; `oltre` gets the
// first page past the end of the file that it names, or -1, and
// `quanteOltre` how many it names there; `mappaFuori` whether a page
// holding the map's own bits lies past the end (libmdb ends the process on
// such a page; the pages it would name are not known).
// Type 0 maps hold the bits themselves after the first page they describe;
// type 1 maps list the pages that hold the bits, each covering as many pages
// as a page has bits after its 4-byte header.
std::vector<qint64> pagineDellaMappa(FileMdb &f, const QByteArray &mappa, qint64 &oltre, int *quanteOltre = nullptr,
                                     bool *mappaFuori = nullptr)
{
    std::vector<qint64> pagine;
    oltre = -1;
    int oltreLaFine = 0;
    if (mappaFuori)
        *mappaFuori = false;
    if (quanteOltre)
        *quanteOltre = 0;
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
            ++oltreLaFine;
            return;
        }
        pagine.push_back(pagina);
    };
    if (mappa[0] == 0 && mappa.size() >= 5) {
        const qint64 prima = intero32(mappa, 1);
        for (qint64 i = 0; i < (mappa.size() - 5) * 8; ++i)
            if (byte(mappa, 5 + i / 8) & (1u << (i % 8)))
                nomina(prima + i);
    } else if (mappa[0] == 1) {
        const qint64 perPagina = (f.mdb->fmt->pg_size - 4) * 8;
        for (qint64 k = 0; 1 + 4 * k + 3 < mappa.size(); ++k) {
            const qint64 pagina = intero32(mappa, 1 + 4 * k);
            if (pagina == 0)
                continue;
            if (pagina >= f.pagine || mdb_read_pg(f.mdb.get(), gulong(pagina)) != f.mdb->fmt->pg_size) {
                if (oltre < 0)
                    oltre = pagina;
                ++oltreLaFine;
                if (mappaFuori)
                    *mappaFuori = true;
                continue;
            }
            const QByteArray bit(reinterpret_cast<const char *>(f.mdb->pg_buf), f.mdb->fmt->pg_size);
            for (qint64 i = 0; i < perPagina; ++i)
                if (byte(bit, 4 + i / 8) & (1u << (i % 8)))
                    nomina(k * perPagina + i);
        }
    }
    if (quanteOltre)
        *quanteOltre = oltreLaFine;
    return pagine;
}

} // namespace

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

namespace
{

// Whether the page in libmdb's buffer is a data page of the table whose
// definition is on page `definizione`.
bool paginaDellaTabella(MdbHandle *mdb, quint32 definizione)
{
    return mdb->pg_buf[0] == 0x01 && std::memcmp(mdb->pg_buf + 4, "LVAL", 4) != 0 &&
           quint32(mdb_get_int32(mdb->pg_buf, 4)) == definizione;
}

} // namespace

namespace
{

// Gives libmdb the map of the first kind that names `pagine` (in order),
// in place of the table's own.
void sostituisciMappa(MdbTableDef *t, const std::vector<qint64> &pagine)
{
    const qint64 prima = pagine.empty() ? 0 : pagine.front();
    const size_t dimensione = 5 + (pagine.empty() ? 1 : size_t((pagine.back() - prima) / 8 + 1));
    auto *nuova = static_cast<unsigned char *>(g_malloc0(dimensione));
    nuova[0] = 0;
    for (int i = 0; i < 4; ++i)
        nuova[1 + i] = static_cast<unsigned char>((quint64(prima) >> (8 * i)) & 0xFF);
    for (const qint64 p : pagine)
        nuova[5 + (p - prima) / 8] |= static_cast<unsigned char>(1u << ((p - prima) % 8));
    g_free(t->usage_map);
    t->usage_map = nuova;
    t->map_sz = dimensione;
}

} // namespace

MappaRiletta rileggiMappa(FileMdb &f, MdbTableDef *t, quint32 definizione)
{
    MdbHandle *mdb = f.mdb.get();
    MappaRiletta esito;
    const QByteArray bit(reinterpret_cast<const char *>(t->usage_map), qsizetype(t->map_sz));
    qint64 oltre = -1;
    bool mappaFuori = false;
    const std::vector<qint64> nominate = pagineDellaMappa(f, bit, oltre, &esito.oltreFine, &mappaFuori);
    qint64 elencate = 0;
    for (const qint64 p : nominate)
        if (mdb_read_pg(mdb, gulong(p)) == mdb->fmt->pg_size && paginaDellaTabella(mdb, definizione))
            elencate += righeDellaLista(mdb->pg_buf, mdb->fmt);
    const qint64 contate = qint64(t->num_rows);
    std::vector<qint64> fuori;
    if (elencate < contate || mappaFuori) {
        qint64 righeFuori = 0;
        const std::set<qint64> nellaMappa(nominate.cbegin(), nominate.cend());
        for (qint64 p = 3; p < f.pagine; ++p) {
            if (nellaMappa.count(p) || mdb_read_pg(mdb, gulong(p)) != mdb->fmt->pg_size ||
                !paginaDellaTabella(mdb, definizione))
                continue;
            fuori.push_back(p);
            righeFuori += righeDellaLista(mdb->pg_buf, mdb->fmt);
        }
        // Pages that list more rows than the table counts are pages it let
        // go of, whose rows it no longer holds.
        if (elencate + righeFuori > contate)
            fuori.clear();
    }
    esito.fuoriMappa = int(fuori.size());
    if (fuori.empty() && esito.oltreFine == 0)
        return esito;
    std::vector<qint64> tutte(nominate.cbegin(), nominate.cend());
    tutte.insert(tutte.end(), fuori.cbegin(), fuori.cend());
    std::sort(tutte.begin(), tutte.end());
    tutte.erase(std::unique(tutte.begin(), tutte.end()), tutte.end());
    sostituisciMappa(t, tutte);
    return esito;
}

namespace
{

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
// pointer past the end into memory it never filled. The file's length is a
// whole number of pages (ContaPagine), so a pointer past its end is a
// damaged pointer, never a file cut short, and is named so (`danno` is "la
// tabella X è danneggiata"). A continuation past the end of a definition
// that fits on its page is never read (a bit flipped in a pointer nobody
// follows): mdb-export reads the table, and so does this.
void controllaDefinizione(FileMdb &f, quint32 pagina, const QString &danno)
{
    MdbHandle *mdb = f.mdb.get();
    const QString nessuna = QStringLiteral(" è indicata su una pagina che il file non ha");
    if (qint64(pagina) >= f.pagine)
        illeggibile(f.percorso, danno + QStringLiteral(", la sua definizione") + nessuna);
    if (mdb_read_pg(mdb, pagina) != mdb->fmt->pg_size || mdb->pg_buf[0] != 0x02)
        illeggibile(f.percorso, danno);
    const qint64 seguito = qint64(quint32(mdb_get_int32(mdb->pg_buf, 4)));
    const qint64 usate = qint64(quint32(mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_usage_map_offset))) >> 8;
    const qint64 libere = qint64(quint32(mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_free_map_offset))) >> 8;
    if (seguito >= f.pagine && !definizioneInUnaPagina(mdb))
        illeggibile(f.percorso, danno + QStringLiteral(", il seguito della sua definizione") + nessuna);
    if (usate >= f.pagine || libere >= f.pagine)
        illeggibile(f.percorso, danno + QStringLiteral(", la sua mappa delle pagine") + nessuna);
}

} // namespace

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
    const QString elencoDanneggiato = QStringLiteral("l'elenco delle tabelle è danneggiato");
    controllaDefinizione(f, 2, elencoDanneggiato);
    {
        TabellaMdb t(mdb_read_table(&catalogo));
        if (!t)
            illeggibile(percorso, elencoDanneggiato);
        // libmdb reads the catalogue again by its own map: a page of the
        // map's bits past the end of the file would end the process.
        qint64 oltre = -1;
        bool mappaFuori = false;
        pagineDellaMappa(f, QByteArray(reinterpret_cast<const char *>(t->usage_map), qsizetype(t->map_sz)), oltre,
                         nullptr, &mappaFuori);
        if (mappaFuori)
            illeggibile(percorso, elencoDanneggiato + QStringLiteral(", la sua mappa delle pagine ne nomina una che "
                                                                     "il file non ha"));
        // A lost page of the catalogue would hide the tables named on it.
        if (pagineEstranee(f, t.get(), 2, oltre) > 0)
            illeggibile(percorso, elencoDanneggiato);
        // A page past the end hides them too, unless every row the
        // catalogue counts is read (a bit of its map turned, which names a
        // page nobody wrote).
        if (oltre >= 0) {
            if (!mdb_read_columns(t.get()))
                illeggibile(percorso, elencoDanneggiato);
            GiroRighe giro(f, t.get());
            if (giro.contaLeRestanti() < qint64(t->num_rows))
                illeggibile(percorso, elencoDanneggiato + QStringLiteral(", la sua mappa delle pagine ne nomina una "
                                                                         "che il file non ha"));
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

namespace
{

// Whether every column libmdb read of `t` has a name the engine allows,
// none of them twice.
bool nomiLeggibili(MdbTableDef *t)
{
    QStringList visti;
    for (guint i = 0; i < t->num_cols; ++i) {
        const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, i));
        const QString n = QString::fromUtf8(c->name);
        if (!nomeValido(n) || visti.contains(n, Qt::CaseInsensitive))
            return false;
        visti << n;
    }
    return true;
}

} // namespace

TabellaMdb leggiTabella(FileMdb &f, MdbCatalogEntry *voce, bool *contoRimesso, MappaRiletta *mappa)
{
    const QString nome = QString::fromUtf8(voce->object_name);
    const QString danno = QStringLiteral("la tabella %1 è danneggiata").arg(nome);
    controllaDefinizione(f, quint32(voce->table_pg), danno);
    TabellaMdb t(mdb_read_table(voce));
    if (!t || !mdb_read_columns(t.get()))
        illeggibile(f.percorso, danno);
    if (!nomiLeggibili(t.get())) {
        // The count one bit away, no more than the most columns the block
        // says a row may hold (the count of columns a bit lowered is below
        // it; one it raised, above the true one): libmdb reads no further
        // than that many entries and names.
        MdbHandle *mdb = f.mdb.get();
        const int letto = int(t->num_cols);
        int massimo = letto;
        if (mdb_read_pg(mdb, gulong(voce->table_pg)) == mdb->fmt->pg_size)
            massimo = std::max(letto, int(mdb_get_int16(mdb->pg_buf, mdb->fmt->tab_num_cols_offset - 4)));
        std::vector<int> trovati;
        for (int bit = 0; bit < 16; ++bit) {
            const int conto = letto ^ (1 << bit);
            if (conto < 1 || conto > massimo)
                continue;
            TabellaMdb prova(mdb_read_table(voce));
            if (!prova)
                continue;
            prova->num_cols = guint(conto);
            if (mdb_read_columns(prova.get()) && nomiLeggibili(prova.get()))
                trovati.push_back(conto);
        }
        // One count alone: two would say nothing of each other.
        if (trovati.size() == 1) {
            t.reset(mdb_read_table(voce));
            if (!t)
                illeggibile(f.percorso, danno);
            t->num_cols = guint(trovati.front());
            if (!mdb_read_columns(t.get()))
                illeggibile(f.percorso, danno);
            if (contoRimesso)
                *contoRimesso = true;
        }
    }
    // Before any walk of its rows: libmdb walks the map it is given.
    const MappaRiletta m = rileggiMappa(f, t.get(), quint32(voce->table_pg));
    if (mappa)
        *mappa = m;
    return t;
}

} // namespace jet::lettura
