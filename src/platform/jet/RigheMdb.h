#pragma once
// Inside the reader process: the rows of a table as its pages hold them.
// libmdb reads every place of a page's list of rows as a row and as many
// places as the page's count says; a count a disk changed would hide rows
// or invent them. The walk passes over what is no row, and after it the
// rows read are weighed against the table's own count and against what
// every page of it holds.

#include "platform/jet/TabelleMdb.h"

#include <QByteArray>
#include <QHash>
#include <optional>
#include <vector>
#include <utility>

namespace jet::lettura
{

// The places of a page's list of rows that are rows' places: its count,
// unless the list it gives would run into the rows it lists (a high bit of
// the count flipped, 6 become 32,774): it is then cut where the lowest row
// begins, or, where the page's free space tells it, where the list really
// ends (`tagliata`). `pagina` is a whole data page.
struct ListaRighe {
    int righe = 0;
    bool tagliata = false;
};
ListaRighe listaRighe(const unsigned char *pagina, const MdbFormatConstants *fmt);

// The rows a data page (`pagina`, whole) lists as the table's: the places
// of its list (listaRighe) that name a row on the page, below the list,
// neither deleted nor taken for another's (a count raised over a page of
// few rows gives places of nothing, which are none), and those a lowered
// count hides past it (righeNascoste).
int righeDellaLista(const unsigned char *pagina, const MdbFormatConstants *fmt);

// The rows a data page (`pagina`, whole) holds past the count of its list
// of rows (a count lowered: libmdb reads as many as the count says), as the
// page's free space tells them, a place no row can have counted where it
// goes back (postoRimesso): 0 when it hides none, -1 when it hides rows
// that cannot be counted so.
int righeNascoste(const unsigned char *pagina, const MdbFormatConstants *fmt);

// Whether place `i` of the list of rows is a row the engine deleted: it
// keeps the place, flagged 0xC000, with no bytes (the previous place's
// offset, or the page's end for the first). No row, and no row lost: the
// one rule of it, that every check of the places asks. A flagged place
// with bytes, or one whose offset is another's, is none.
bool postoCancellato(const unsigned char *pagina, const MdbFormatConstants *fmt, int i);

// Whether place `i` of the list of rows (`righe` of them) is one no row can
// have: past the page's end, or within its head or list. A deleted place
// (postoCancellato) is none.
bool postoImpossibile(const unsigned char *pagina, const MdbFormatConstants *fmt, int righe, int i);

// Whether place `i`, within the page, is out of the order the engine writes
// rows in (each below the one before) with a neighbour within the page: it
// or that neighbour was moved. Deleted places (postoCancellato) are in
// order: they take the previous place's offset.
bool postoFuoriOrdine(const unsigned char *pagina, const MdbFormatConstants *fmt, int righe, int i);

// Where place `i` of the list of rows (`righe` of them) lies on the page,
// when a bit of it turned: one no row can have (postoImpossibile) at the
// place its bits within the page give (past the end), or the one a single
// turned bit gives (in the head or list); one a row can have where a single
// turned bit brings it to where the page's free space says the rows begin,
// when the lowest place of the list is another, every other place above it
// and the free space's first bytes no place. Either when it lies between
// the rows before and after it in the list, as the engine writes them; -1
// otherwise. The one rule of where such a place goes back: the walk
// (rimettiPostiOltre) and the count of rows a lowered count hides
// (righeNascoste) both read it.
int postoRimesso(const unsigned char *pagina, const MdbFormatConstants *fmt, int righe, int i);

// Puts back within the page each place of its list of rows (`righe` of
// them, in `pagina`) a bit of which turned where postoRimesso puts it.
// Returns the rows whose place or end it put back. `dubbie`: the places no
// row can have or out of order (postoFuoriOrdine), put back or not, and
// those put back, whose entry carries a flag (a row deleted or moved): the
// flag may have turned with the place, so whether it names a row is unknown.
std::vector<int> rimettiPostiOltre(unsigned char *pagina, const MdbFormatConstants *fmt, int righe,
                                   std::vector<int> *dubbie = nullptr);

// The walk of a table's rows, row by row. libmdb takes every place in a
// page's list of rows for a row: a page whose count of rows was raised gives
// rows that are not there (read from the page's own head). Such a place is
// passed over and counted. A count more than its page can hold is cut first
// (listaRighe), in libmdb's buffer: the rows before the cut are read, and
// none past it is taken for one. A row whose count of variable columns
// alone a bit changed is read by the count the definition gives
// (rimettiContoVariabili), which libmdb would pass over. A place past the end of the page (one of
// its high bits turned) is put back within it where its neighbours agree
// (rimettiPostiOltre), in libmdb's buffer too: libmdb passes such a row
// over without a word, and with it the row whose end it gives. A count
// lowered below the rows the page lists (righeNascoste) is raised back to
// them in libmdb's buffer, and those rows are read. Every place of the list
// that names a row is a row the page holds: one the walk does not give is
// counted lost (saltate). A page of the table libmdb walks past without
// giving a row of it (its count lowered to none, its first place past the
// page: libmdb reads no further) is read all the same, in the map's order,
// so that the rows it hides are read and those it loses counted.
class GiroRighe
{
  public:
    GiroRighe(FileMdb &f, MdbTableDef *t);
    // The next row, where it lies on the page in libmdb's buffer; false at the end.
    bool prossima(int &inizio, size_t &lunghezza);
    // Walks the rest of the table: how many rows it gave.
    qint64 contaLeRestanti()
    {
        qint64 n = 0;
        int inizio = 0;
        size_t lunghezza = 0;
        while (prossima(inizio, lunghezza))
            ++n;
        return n;
    }
    qint64 fantasma() const { return m_fantasma; }
    // Pages whose count was cut.
    int tagliate() const { return m_tagliate; }
    // Rows of the pages walked so far that libmdb passed over without a
    // word (a row it could not take apart: one whose place in the list a
    // bit moved): rows lost.
    qint64 saltate() const { return m_saltate; }
    // The page the last row came from.
    qint64 pagina() const { return m_pagina; }
    // Rows of page `p` past its count that the walk read: its count was
    // lowered below the rows it lists, as its free space tells.
    int lette(qint64 p) const { return m_lette.value(p); }
    // Pages whose rows past their count were read.
    int contiSotto() const { return int(m_lette.size()); }
    // Whether the row the walk gave last lies where a row of its page lies:
    // its place in the list in the order the engine writes rows, within the
    // rows the page's free space tells (not in the free space, the head or
    // past the end). Such a row that cannot be read is a row lost, whatever
    // the table's count says.
    bool ultimaAlSuoPosto() const { return m_ultimaAlSuoPosto; }

  private:
    MdbHandle *m_mdb;
    MdbTableDef *m_t;
    // The most columns a row of the table may hold (colonneDellaDefinizione).
    int m_colonneMassime = 0;
    qint64 m_pagina = -1;
    int m_righe = 0;
    qint64 m_fantasma = 0;
    int m_tagliate = 0;
    // The rows of the page in hand libmdb is to give, and those it gave.
    std::vector<bool> m_attese, m_date;
    // Places of the page in hand whose flag may have turned with the place
    // (rimettiPostiOltre): rows lost, never given.
    std::vector<bool> m_dubbie;
    qint64 m_saltate = 0;
    bool m_ultimaAlSuoPosto = false;
    // Rows of the page in hand whose place was put back after libmdb had
    // passed them over: given before libmdb's next.
    std::vector<int> m_pendenti;
    // Rows past a lowered count, by page (lette()).
    QHash<qint64, int> m_lette;
    // Counts the rows before `corrente` libmdb passed over (saltate()).
    void passateOltre(int corrente);
    void chiudiPagina();
    // The page libmdb just read; `corrente`, the row libmdb gives of it.
    void apriPagina(int corrente);
    // Page `pagina`, in libmdb's buffer; `corrente` as above, -1 for a page
    // libmdb gave no row of.
    void apriPagina(qint64 pagina, int corrente);
    // The data pages of the table in the order libmdb walks them, and the
    // index of the next one libmdb has not given a row of.
    std::vector<qint64> m_ordine;
    size_t m_prossima = 0;
    // Pages libmdb walked past without a row, to be read before it goes on;
    // the page it gave a row of meanwhile, and that row.
    std::vector<qint64> m_daVisitare;
    QByteArray m_paginaLibmdb;
    int m_sospesa = -1;
    // A page libmdb walked past is in its buffer; its next place.
    bool m_saltata = false;
    int m_rigaSaltata = 0;
    // libmdb gave its last row.
    bool m_finito = false;
    // The next page libmdb walked past into its buffer; false when none is left.
    bool apriSaltata();
    // The next row of the page libmdb walked past; false at its end.
    bool rigaSaltata(int &inizio, size_t &lunghezza);
    // Row `riga` of the page in hand, where it lies; false when it is no row.
    bool riga(int riga, int &inizio, size_t &lunghezza);
};

// Where the rows of each page went in the work copy: the first and the last
// row id copied from it.
using RighePerPagina = QHash<qint64, std::pair<qint64, qint64>>;

// After a table's rows were read: every page its map names must be a data
// page of that table, and the rows read as many as the table says it holds,
// neither fewer nor more, every place of a page's list a row and every
// page's count one it can hold (`giro`, the walk that read them). Returns
// the loss, if any; with `copiate`, where the lost pages lay among the rows
// copied. `scartate`: rows the walk gave that were no rows of the table,
// passed over, with where they lay among those copied (those libmdb passed
// over, `giro.saltate()`, among them); `scartateCerte` of them lay where a
// row of their page lies (GiroRighe::ultimaAlSuoPosto): rows the page
// lists, lost whatever the table's count says.
// `mappa`: what its usage map said beyond its pages (rileggiMappa): pages
// it did not name, added to it and read, and pages past the end of the file
// it named, left out: damage of the table, whatever else it lacks.
std::optional<RigheIlleggibili> righeIlleggibili(FileMdb &f, MdbTableDef *t, const QString &nome, qint64 lette,
                                                 const GiroRighe &giro, const RighePerPagina *copiate = nullptr,
                                                 const QList<dao::LostRows> &scartate = {},
                                                 const MappaRiletta &mappa = {}, qint64 scartateCerte = 0);

} // namespace jet::lettura
