#include "platform/jet/RigheMdb.h"
#include "platform/jet/PostiColonne.h"

#include <algorithm>
#include <cstring>

namespace jet::lettura
{

namespace
{

int intero16(const unsigned char *p, int i)
{
    return int(p[i]) | (int(p[i + 1]) << 8);
}

// Place `i` of the list (`righe` places), one a row can have, where the
// page's free space puts it: the engine writes beside the count the bytes
// between the end of the list and the lowest row, so the free space tells
// where the rows begin. Where the lowest place of the list is another, and
// one turned bit of place `i` alone brings it exactly there, between its
// neighbours (`traIVicini`), every other place of the list above it, place
// `i` lies there; -1 otherwise (nothing is made up). The first bytes of the
// free space must hold no place: a list longer than `righe` (a count
// lowered) ends not there. A zero is no place, but a list's end.
template <typename TraIVicini>
int postoDelloSpazioLibero(const unsigned char *pagina, const MdbFormatConstants *fmt, int righe, int i,
                           const TraIVicini &traIVicini)
{
    const int dimensione = int(fmt->pg_size);
    const int testa = fmt->row_count_offset + 2;
    const int inizio = testa + 2 * righe + intero16(pagina, 2);
    const auto posto = [&](int k) { return intero16(pagina, testa + 2 * k) & kMascheraOffset; };
    if (inizio < testa + 2 * righe + 2 || inizio >= dimensione || intero16(pagina, testa + 2 * righe) != 0)
        return -1;
    int quale = -1;
    for (int k = 0; k < righe; ++k) {
        if (postoCancellato(pagina, fmt, k))
            continue;
        const int o = posto(k);
        // A place where the free space says the rows begin: it agrees.
        if (o == 0 || o == inizio)
            return -1;
        const int diversi = o ^ inizio;
        if ((diversi & (diversi - 1)) == 0 && traIVicini(k, inizio)) {
            if (quale >= 0)
                return -1;
            quale = k;
        } else if (o < inizio || o >= dimensione) {
            return -1;
        }
    }
    return quale == i ? inizio : -1;
}

} // namespace

ListaRighe listaRighe(const unsigned char *pagina, const MdbFormatConstants *fmt)
{
    const int dimensione = int(fmt->pg_size);
    const int testa = fmt->row_count_offset + 2;
    const int scritte = intero16(pagina, fmt->row_count_offset);
    const auto posto = [&](int i) { return intero16(pagina, testa + 2 * i) & kMascheraOffset; };
    // The place of row n lies before every row the places before it name.
    int minima = dimensione;
    int n = 0;
    for (; n < scritte && testa + 2 * (n + 1) <= minima; ++n)
        if (const int o = posto(n); o >= testa + 2 * (n + 1) && o < minima)
            minima = o;
    if (n == scritte)
        return {scritte, false};
    // The engine keeps beside the count the bytes between the end of the
    // list and the lowest row: where they agree, the list ends there.
    const int libero = intero16(pagina, 2);
    // A count whose list, with the free space, ends right at one of its
    // rows stands, when one place alone lies below that row: that place was
    // moved into the list (a bit of it turned), not the count raised, whose
    // extra places would be the free space's zeros or the rows' own bytes.
    if (const int fine = testa + 2 * scritte + libero; fine < dimensione) {
        int sotto = 0;
        bool aUnaRiga = false;
        for (int k = 0; k < scritte && sotto <= 1; ++k) {
            const int o = posto(k);
            aUnaRiga = aUnaRiga || o == fine;
            sotto += o < fine ? 1 : 0;
        }
        if (aUnaRiga && sotto <= 1)
            return {scritte, false};
    }
    int fondo = dimensione;
    for (int k = 0; k <= n; ++k) {
        if (testa + 2 * k + libero == fondo)
            return {k, true};
        if (k < n)
            if (const int o = posto(k); o >= testa + 2 * (k + 1) && o < fondo)
                fondo = o;
    }
    return {n, true};
}

int righeDellaLista(const unsigned char *pagina, const MdbFormatConstants *fmt)
{
    const int dimensione = int(fmt->pg_size);
    const int testa = fmt->row_count_offset + 2;
    const int righe = listaRighe(pagina, fmt).righe;
    int n = 0;
    for (int i = 0; i < righe; ++i) {
        const int voce = intero16(pagina, testa + 2 * i);
        const int posto = voce & kMascheraOffset;
        if (!(voce & 0x8000) && posto >= testa + 2 * righe && posto < dimensione)
            ++n;
    }
    return n + std::max(0, righeNascoste(pagina, fmt));
}

bool postoCancellato(const unsigned char *pagina, const MdbFormatConstants *fmt, int i)
{
    const int testa = fmt->row_count_offset + 2;
    const int voce = intero16(pagina, testa + 2 * i);
    if ((voce & 0xC000) != 0xC000)
        return false;
    const int fine = i == 0 ? int(fmt->pg_size) : (intero16(pagina, testa + 2 * (i - 1)) & kMascheraOffset);
    return (voce & kMascheraOffset) == fine;
}

bool postoImpossibile(const unsigned char *pagina, const MdbFormatConstants *fmt, int righe, int i)
{
    if (postoCancellato(pagina, fmt, i))
        return false;
    const int p = intero16(pagina, fmt->row_count_offset + 2 + 2 * i) & kMascheraOffset;
    return p >= int(fmt->pg_size) || p < fmt->row_count_offset + 2 + 2 * righe;
}

bool postoFuoriOrdine(const unsigned char *pagina, const MdbFormatConstants *fmt, int righe, int i)
{
    const int testa = fmt->row_count_offset + 2;
    const auto posto = [&](int k) { return intero16(pagina, testa + 2 * k) & kMascheraOffset; };
    const auto possibile = [&](int k) { return !postoImpossibile(pagina, fmt, righe, k); };
    if (!possibile(i) || postoCancellato(pagina, fmt, i))
        return false;
    // The next place that holds a row: a deleted one repeats this one's offset.
    int dopo = i + 1;
    while (dopo < righe && postoCancellato(pagina, fmt, dopo))
        ++dopo;
    return (i > 0 && possibile(i - 1) && posto(i) >= posto(i - 1)) ||
           (dopo < righe && possibile(dopo) && posto(i) <= posto(dopo));
}

int postoRimesso(const unsigned char *pagina, const MdbFormatConstants *fmt, int righe, int i)
{
    const int dimensione = int(fmt->pg_size);
    const int testa = fmt->row_count_offset + 2;
    const int testaPagina = testa + 2 * righe;
    const auto posto = [&](int k) { return intero16(pagina, testa + 2 * k) & kMascheraOffset; };
    const auto traIVicini = [&](int k, int o) {
        const int fine = k == 0 ? dimensione : posto(k - 1);
        int seguente = k + 1;
        while (seguente < righe && postoCancellato(pagina, fmt, seguente))
            ++seguente;
        const int dopo = seguente < righe && posto(seguente) < dimensione && posto(seguente) >= testaPagina
                             ? posto(seguente)
                             : testaPagina - 1;
        return fine <= dimensione && o >= testaPagina && o < fine && o > dopo;
    };
    if (postoCancellato(pagina, fmt, i))
        return -1;
    if (!postoImpossibile(pagina, fmt, righe, i))
        return postoDelloSpazioLibero(pagina, fmt, righe, i, traIVicini);
    const int fine = i == 0 ? dimensione : posto(i - 1);
    if (fine > dimensione || fine < testaPagina)
        return -1;
    const auto traIViciniDi = [&](int o) { return traIVicini(i, o); };
    int dentro = -1;
    if (posto(i) >= dimensione) {
        // The bits within the page (its size a power of two): a place
        // moved past the end by one turned bit, unmoved by the others.
        dentro = posto(i) & (dimensione - 1);
    } else {
        // A place moved into the page's head or list by one turned
        // bit: put back where one turn alone of its bits brings it
        // between its neighbours.
        int quanti = 0;
        for (int bit = 0; (1 << bit) <= kMascheraOffset; ++bit)
            if (const int o = posto(i) ^ (1 << bit); traIViciniDi(o)) {
                dentro = o;
                ++quanti;
            }
        if (quanti != 1)
            return -1;
    }
    return traIViciniDi(dentro) ? dentro : -1;
}

std::vector<int> rimettiPostiOltre(unsigned char *pagina, const MdbFormatConstants *fmt, int righe,
                                   std::vector<int> *dubbie)
{
    const int testa = fmt->row_count_offset + 2;
    std::vector<int> rimesse;
    for (int i = 0; i < righe; ++i) {
        const int voce = intero16(pagina, testa + 2 * i);
        if (postoCancellato(pagina, fmt, i))
            continue;
        // Two places out of order within the page: which of them a bit
        // moved their order does not tell, and neither is put back but
        // where the page's free space tells it (postoRimesso).
        const int dentro = postoRimesso(pagina, fmt, righe, i);
        // A flag beside a place no row can have, or one put back, came with
        // it, or may have: the row is no deleted or moved one for sure, nor
        // a row for sure.
        if ((voce & 0xC000) && dubbie &&
            (dentro >= 0 || postoImpossibile(pagina, fmt, righe, i) || postoFuoriOrdine(pagina, fmt, righe, i)))
            dubbie->push_back(i);
        if (dentro < 0)
            continue;
        const int nuova = (voce & ~kMascheraOffset) | dentro;
        pagina[testa + 2 * i] = static_cast<unsigned char>(nuova & 0xFF);
        pagina[testa + 2 * i + 1] = static_cast<unsigned char>(nuova >> 8);
        rimesse.push_back(i);
        if (i + 1 < righe)
            rimesse.push_back(i + 1);
    }
    return rimesse;
}

// The rows a data page (`pagina`, whole) holds beyond its list of rows (a
// count of rows lowered: libmdb reads as many as the count says). The
// engine keeps the page's free space beside the count: the bytes between
// the end of the list and the lowest row. Where the free space is less than
// that, the places past the count are read on, each lower than the one
// before, until the free space they leave is the page's own. A place a
// bit of which turned (no row can have it, or the free space belies it)
// lies where the walk puts it back (postoRimesso), past the count as
// before it. 0 when the page hides nothing, -1 when it hides rows that
// cannot be counted so.
int righeNascoste(const unsigned char *pagina, const MdbFormatConstants *fmt)
{
    const int dimensione = fmt->pg_size;
    const int conteggio = fmt->row_count_offset;
    const int libero = intero16(pagina, 2);
    // A count cut where the page's free space says hides nothing.
    const ListaRighe lista = listaRighe(pagina, fmt);
    if (lista.tagliata)
        return 0;
    const int righe = lista.righe;
    // Place i of a list of `n`: where it is put back, if it can be. A zero
    // is no place: the list ended.
    const auto posto = [&](int i, int n) {
        const int o = intero16(pagina, conteggio + 2 + 2 * i) & kMascheraOffset;
        const int rimesso = o > 0 ? postoRimesso(pagina, fmt, n, i) : -1;
        return rimesso >= 0 ? rimesso : o;
    };
    int minima = dimensione;
    for (int i = 0; i < righe && conteggio + 2 + 2 * i + 2 <= dimensione; ++i)
        if (const int o = posto(i, righe); o > 0)
            minima = std::min(minima, o);
    const auto spazio = [&](int n, int fondo) { return fondo - (conteggio + 2 + 2 * n); };
    if (libero >= spazio(righe, minima))
        return 0;
    for (int n = righe; conteggio + 2 + 2 * (n + 1) <= minima; ++n) {
        const int o = posto(n, n + 1);
        if (o <= 0 || o >= minima || o < conteggio + 2 + 2 * (n + 1))
            return -1;
        minima = o;
        if (spazio(n + 1, minima) == libero)
            return n + 1 - righe;
    }
    return -1;
}

GiroRighe::GiroRighe(FileMdb &f, MdbTableDef *t) : m_mdb(f.mdb.get()), m_t(t)
{
    // Read first: they read pages into libmdb's buffer.
    m_colonneMassime = colonneDellaDefinizione(f, t);
    qint64 oltre = -1;
    const PagineTabella pagine = pagineDellaTabella(f, t, quint32(t->entry->table_pg), oltre);
    for (size_t k = 0; k < pagine.pagine.size(); ++k)
        if (!pagine.estranee[k] && mdb_read_pg(m_mdb, gulong(pagine.pagine[k])) == m_mdb->fmt->pg_size &&
            std::memcmp(m_mdb->pg_buf + 4, "LVAL", 4) != 0)
            m_ordine.push_back(pagine.pagine[k]);
    mdb_rewind_table(t);
}

void GiroRighe::apriPagina(int corrente)
{
    apriPagina(qint64(m_t->cur_phys_pg), corrente);
}

void GiroRighe::apriPagina(qint64 pagina, int corrente)
{
    const int conteggio = m_mdb->fmt->row_count_offset;
    const int dimensione = int(m_mdb->fmt->pg_size);
    // A page just read: its count as it can be, in libmdb's buffer,
    // where libmdb reads it for every row that follows.
    m_pagina = pagina;
    const ListaRighe lista = listaRighe(m_mdb->pg_buf, m_mdb->fmt);
    m_righe = lista.righe;
    // A count lowered below the rows the page lists, as its free space
    // tells: the rows past it are the page's own, and are read.
    const int nascoste = lista.tagliata ? 0 : righeNascoste(m_mdb->pg_buf, m_mdb->fmt);
    if (nascoste > 0) {
        m_righe += nascoste;
        m_lette.insert(m_pagina, nascoste);
    }
    if (lista.tagliata || nascoste > 0) {
        m_tagliate += lista.tagliata ? 1 : 0;
        m_mdb->pg_buf[conteggio] = static_cast<unsigned char>(m_righe & 0xFF);
        m_mdb->pg_buf[conteggio + 1] = static_cast<unsigned char>(m_righe >> 8);
    }
    std::vector<int> dubbie;
    std::vector<int> rimesse = rimettiPostiOltre(m_mdb->pg_buf, m_mdb->fmt, m_righe, &dubbie);
    m_dubbie.assign(size_t(m_righe), false);
    for (const int i : dubbie)
        m_dubbie[size_t(i)] = true;
    for (int i = 0; i < m_righe; ++i) {
        int inizioRiga = 0;
        size_t lunghezzaRiga = 0;
        const int voce = mdb_get_int16(m_mdb->pg_buf, conteggio + 2 + 2 * i);
        if (!(voce & 0xC000) && !mdb_find_row(m_mdb, i, &inizioRiga, &lunghezzaRiga) && lunghezzaRiga > 0 &&
            (inizioRiga & kMascheraOffset) >= conteggio + 2 + 2 * m_righe &&
            !rigaDellaTabella(m_mdb, m_t, m_colonneMassime, inizioRiga & kMascheraOffset, lunghezzaRiga) &&
            rimettiContoVariabili(m_mdb, m_t, m_colonneMassime, inizioRiga & kMascheraOffset, lunghezzaRiga))
            rimesse.push_back(i);
    }
    // The rows the page holds: every place of the list that names a row,
    // neither deleted nor moved; one no row can have (past the page, in its
    // list, out of order), and the one whose end it gives, as well (put
    // back or not, they are rows of the page); one whose flag came with
    // such a place too, as a row lost (riga() gives it not).
    const int testaPagina = conteggio + 2 + 2 * m_righe;
    m_attese.assign(size_t(m_righe), false);
    m_date.assign(size_t(m_righe), false);
    const auto posto = [&](int i) { return mdb_get_int16(m_mdb->pg_buf, conteggio + 2 + 2 * i); };
    for (int i = 0; i < m_righe; ++i) {
        int inizioRiga = 0;
        size_t lunghezzaRiga = 0;
        const int voce = posto(i);
        const bool oltre = (voce & kMascheraOffset) >= dimensione ||
                           (i > 0 && (posto(i - 1) & kMascheraOffset) >= dimensione) ||
                           postoImpossibile(m_mdb->pg_buf, m_mdb->fmt, m_righe, i) ||
                           postoFuoriOrdine(m_mdb->pg_buf, m_mdb->fmt, m_righe, i) ||
                           (i > 0 && postoImpossibile(m_mdb->pg_buf, m_mdb->fmt, m_righe, i - 1));
        m_attese[size_t(i)] = m_dubbie[size_t(i)] ||
                              (!(voce & 0xC000) &&
                               (oltre || (!mdb_find_row(m_mdb, i, &inizioRiga, &lunghezzaRiga) &&
                                          lunghezzaRiga > 0 && (inizioRiga & kMascheraOffset) >= testaPagina)));
    }
    // Rows put back that libmdb passed over before the one it gives now.
    m_pendenti.clear();
    for (const int i : rimesse)
        if (i < corrente && std::find(m_pendenti.cbegin(), m_pendenti.cend(), i) == m_pendenti.cend())
            m_pendenti.push_back(i);
    if (!m_pendenti.empty())
        m_pendenti.push_back(corrente);
}

bool GiroRighe::riga(int riga, int &inizio, size_t &lunghezza)
{
    const int conteggio = m_mdb->fmt->row_count_offset;
    // Past the list as cut: libmdb read it before the cut was made.
    if (riga >= m_righe)
        return false;
    // Given already (a row put back is given once).
    if (m_date[size_t(riga)])
        return false;
    // A place whose flag may have turned with it: neither read nor passed
    // over as no row, but lost where it lies (chiudiPagina, passateOltre).
    if (m_dubbie[size_t(riga)])
        return false;
    m_date[size_t(riga)] = true;
    // The page's head and its list of rows, where no row can lie.
    const int testaPagina = conteggio + 2 + 2 * m_righe;
    if (!mdb_find_row(m_mdb, riga, &inizio, &lunghezza) && lunghezza > 0 &&
        (inizio & kMascheraOffset) >= testaPagina) {
        // Within the rows the page's free space tells, in the engine's order.
        const int posto = intero16(m_mdb->pg_buf, conteggio + 2 + 2 * riga) & kMascheraOffset;
        const int inizioRighe = testaPagina + intero16(m_mdb->pg_buf, 2);
        m_ultimaAlSuoPosto = posto >= inizioRighe &&
                             !postoImpossibile(m_mdb->pg_buf, m_mdb->fmt, m_righe, riga) &&
                             !postoFuoriOrdine(m_mdb->pg_buf, m_mdb->fmt, m_righe, riga) &&
                             !(intero16(m_mdb->pg_buf, conteggio + 2 + 2 * riga) & 0xC000);
        return true;
    }
    ++m_fantasma;
    return false;
}

bool GiroRighe::prossima(int &inizio, size_t &lunghezza)
{
    for (;;) {
        if (m_saltata) {
            if (rigaSaltata(inizio, lunghezza))
                return true;
            chiudiPagina();
            m_saltata = false;
            if (apriSaltata())
                continue;
            if (m_finito)
                return false;
            // Back to the page libmdb gave its row of.
            std::memcpy(m_mdb->pg_buf, m_paginaLibmdb.constData(), size_t(m_mdb->fmt->pg_size));
            apriPagina(m_sospesa);
            if (!m_pendenti.empty())
                continue;
            if (riga(m_sospesa, inizio, lunghezza)) {
                passateOltre(m_sospesa);
                return true;
            }
            continue;
        }
        if (!m_pendenti.empty()) {
            const int r = m_pendenti.front();
            m_pendenti.erase(m_pendenti.begin());
            if (riga(r, inizio, lunghezza))
                return true;
            continue;
        }
        if (m_finito)
            return false;
        if (!mdb_fetch_row(m_t)) {
            chiudiPagina();
            // The pages after the last libmdb gave a row of.
            m_finito = true;
            m_daVisitare.assign(m_ordine.begin() + qsizetype(std::min(m_prossima, m_ordine.size())), m_ordine.end());
            m_prossima = m_ordine.size();
            if (apriSaltata())
                continue;
            return false;
        }
        const int corrente = int(m_t->cur_row) - 1;
        if (qint64(m_t->cur_phys_pg) != m_pagina) {
            chiudiPagina();
            // The pages libmdb walked past before this one without giving a
            // row are read first, this one's buffer kept aside meanwhile.
            const auto dove = std::find(m_ordine.begin() + qsizetype(std::min(m_prossima, m_ordine.size())),
                                        m_ordine.end(), qint64(m_t->cur_phys_pg));
            if (dove != m_ordine.end()) {
                m_daVisitare.assign(m_ordine.begin() + qsizetype(m_prossima), dove);
                m_prossima = size_t(dove - m_ordine.begin()) + 1;
                if (!m_daVisitare.empty()) {
                    m_paginaLibmdb = QByteArray(reinterpret_cast<const char *>(m_mdb->pg_buf), m_mdb->fmt->pg_size);
                    m_sospesa = corrente;
                    apriSaltata();
                    continue;
                }
            }
            apriPagina(corrente);
            if (!m_pendenti.empty())
                continue;
        }
        if (riga(corrente, inizio, lunghezza)) {
            passateOltre(corrente);
            return true;
        }
    }
}

bool GiroRighe::apriSaltata()
{
    if (m_daVisitare.empty())
        return false;
    const qint64 pagina = m_daVisitare.front();
    m_daVisitare.erase(m_daVisitare.begin());
    if (mdb_read_pg(m_mdb, gulong(pagina)) != m_mdb->fmt->pg_size)
        return apriSaltata();
    apriPagina(pagina, -1);
    m_saltata = true;
    m_rigaSaltata = 0;
    return true;
}

bool GiroRighe::rigaSaltata(int &inizio, size_t &lunghezza)
{
    const int conteggio = m_mdb->fmt->row_count_offset;
    while (m_rigaSaltata < m_righe) {
        const int i = m_rigaSaltata++;
        // What libmdb passes over: a deleted place, or the pointer of a row
        // moved to another page (the row is read where it lies), and a
        // place of no bytes.
        if (mdb_get_int16(m_mdb->pg_buf, conteggio + 2 + 2 * i) & 0x4000)
            continue;
        int s = 0;
        size_t l = 0;
        if (mdb_find_row(m_mdb, i, &s, &l) || l == 0)
            continue;
        if (riga(i, inizio, lunghezza))
            return true;
    }
    return false;
}

void GiroRighe::passateOltre(int corrente)
{
    // Rows of the page before the one libmdb gives now that it gave not,
    // nor will (none is put back to be given): passed over here, and lost
    // between the rows on either side, never at the page's end.
    for (int i = 0; i < corrente && size_t(i) < m_attese.size(); ++i)
        if (m_attese[size_t(i)] && !m_date[size_t(i)] &&
            std::find(m_pendenti.cbegin(), m_pendenti.cend(), i) == m_pendenti.cend()) {
            m_date[size_t(i)] = true;
            ++m_saltate;
        }
}

void GiroRighe::chiudiPagina()
{
    for (size_t i = 0; i < m_attese.size(); ++i)
        if (m_attese[i] && !m_date[i])
            ++m_saltate;
    m_attese.clear();
    m_date.clear();
    m_dubbie.clear();
}

// After a table's rows were read: every page its map names must be a data
// page of that table, and the rows read as many as the table says it holds,
// neither fewer nor more, every place of a page's list a row. Returns the
// loss, if any; with `copiate`, where the lost pages lay among the rows
// copied.
std::optional<RigheIlleggibili> righeIlleggibili(FileMdb &f, MdbTableDef *t, const QString &nome, qint64 lette,
                                                 const GiroRighe &giro, const RighePerPagina *copiate,
                                                 const QList<dao::LostRows> &scartate, const MappaRiletta &mappa,
                                                 qint64 scartateCerte)
{
    qint64 quanteScartate = 0;
    for (const dao::LostRows &s : scartate)
        quanteScartate += s.rows;
    // The map libmdb walked: the pages the table's own map names within the
    // file, and those found by their head (rileggiMappa).
    qint64 oltreLetto = -1;
    const PagineTabella pagine = pagineDellaTabella(f, t, quint32(t->entry->table_pg), oltreLetto);
    const qint64 dichiarate = qint64(t->num_rows);
    // Rows hidden past the lists of the table's own pages, but those the
    // walk read.
    std::vector<int> nascoste(pagine.pagine.size(), 0);
    qint64 quanteNascoste = 0;
    bool nascosteContate = true;
    for (size_t i = 0; i < pagine.pagine.size(); ++i) {
        if (pagine.estranee[i] || mdb_read_pg(f.mdb.get(), gulong(pagine.pagine[i])) != f.mdb->fmt->pg_size)
            continue;
        nascoste[i] = righeNascoste(f.mdb->pg_buf, f.mdb->fmt);
        if (nascoste[i] > 0)
            nascoste[i] = std::max(0, nascoste[i] - giro.lette(pagine.pagine[i]));
        if (nascoste[i] < 0)
            nascosteContate = false;
        else
            quanteNascoste += nascoste[i];
    }
    // The map names pages past the end of the file. Its length is a whole
    // number of pages: the map is damaged, not the file cut short. The
    // table is read from its pages within the file, and what they lack is
    // weighed against its own count, which stands.
    const qint64 oltre = mappa.oltreFine;
    // The rows the pages hold: read, hidden past their lists, or passed over.
    const qint64 inPagina = lette + quanteNascoste + quanteScartate;
    if (lette == dichiarate && pagine.quanteEstranee == 0 && giro.fantasma() == 0 && quanteNascoste == 0 &&
        nascosteContate && giro.tagliate() == 0 && quanteScartate == 0 && mappa.fuoriMappa == 0 &&
        mappa.oltreFine == 0 && giro.contiSotto() == 0)
        return std::nullopt;
    // Rows passed over beyond what the table counts were no rows: places of
    // a page's list that name none (a count raised, a place into the free
    // space). The others were rows, and are lost; and so is every one that
    // lay where a row of its page lies, whatever the count says (a count a
    // disk lowered beside rows it made unreadable hides no loss).
    const qint64 certe = std::clamp<qint64>(scartateCerte, 0, quanteScartate);
    const qint64 vuote = std::clamp<qint64>(inPagina - dichiarate, 0, quanteScartate - certe);
    const qint64 fantasma = giro.fantasma() + vuote;
    // Every page read and counted: the table holds the rows read and those
    // hidden, whatever its own count says. Not when its map names pages past
    // the end of the file: what they hold, or what a damage within its
    // pages lost, cannot be told from its pages, and its own count stands,
    // but for the rows its pages surely list.
    const bool tutteContate = pagine.quanteEstranee == 0 && nascosteContate && oltre == 0;
    const qint64 totali = tutteContate && inPagina < dichiarate ? inPagina
                          : certe > 0 ? std::max(dichiarate, lette + std::max<qint64>(quanteNascoste, 0) + certe)
                                      : dichiarate;
    RigheIlleggibili r;
    r.tabella = nome;
    r.totali = totali;
    r.dichiarate = dichiarate;
    r.illeggibili = std::max<qint64>(totali - lette, 0);
    r.inPiu = std::max<qint64>(lette - totali, 0);
    r.pagine = pagine.quanteEstranee;
    r.fantasma = fantasma;
    r.contiOltre = giro.tagliate();
    r.fuoriMappa = mappa.fuoriMappa;
    r.oltreFine = mappa.oltreFine;
    r.contiSotto = giro.contiSotto();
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
                celate << dao::LostRows{nome, ultimaPrima(i), primaDopo(i), nascoste[i] > 0 ? nascoste[i] : -1, {}};
                continue;
            }
            // A run of pages that are not the table's lies between the last
            // row copied from a page before it and the first from a page
            // after it.
            if (!pagine.estranee[i] || (i > 0 && pagine.estranee[i - 1]))
                continue;
            const dao::LostRows tratto{nome, i > 0 ? ultimaPrima(i - 1) : 0, primaDopo(i), -1, {}};
            // Runs separated by pages without rows are one stretch.
            if (!estranee.isEmpty() && estranee.last().after == tratto.after && estranee.last().before == tratto.before)
                continue;
            estranee << tratto;
        }
        // One run of lost pages lost the rows that the hidden ones leave.
        if (estranee.size() == 1 && nascosteContate)
            estranee[0].rows = r.illeggibili - quanteNascoste - (quanteScartate - vuote);
        r.tratti = estranee + celate;
        if (quanteScartate > vuote)
            r.tratti << scartate;
    }
    return r;
}

} // namespace jet::lettura
