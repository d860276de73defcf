#pragma once

// The pages of one table of an encrypted database file, for the tests of
// files a disk damaged: where a table's rows lie, a page lost as a disk
// loses it, and what a plain read of the damaged file still reaches, row by
// row. Read with the engine itself, never with the program's layer.

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The leaf pages (1-based) that hold the rows of `tabella`: that of its
// first row, of the first row past that page, of the row in the middle, and
// of its last row. Each is the page that a change of one of its rows writes
// besides the file's first page (the engine writes every page it changes
// under a new IV); `colonna` is a column of the table that no index holds,
// so that the change writes that page alone. Empty when the table does not
// spread over four pages, or a change wrote more than its page.
struct FogliTabella {
    qint64 primo = 0, secondo = 0, mezzo = 0, ultimo = 0;
    int lato = 0; // the file's page size
};
FogliTabella FogliDellaTabella(const QString &file, const QString &chiave, const QString &tabella,
                               const QString &colonna);

// The page `pagina` (1-based, of `lato` bytes) of `file` turned to zeros, as
// a disk that lost it.
void AzzeraPagina(const QString &file, qint64 pagina, int lato);

// The row ids of `tabella` in `file`, in order (of a sound file).
QList<qint64> RigheDellaTabella(const QString &file, const QString &chiave, const QString &tabella);

// Of the rows `righe`, those that a plain read of each by its row id reaches
// ("SELECT * FROM tabella WHERE rowid = N"), with the text of `colonna`.
QMap<qint64, QString> LetturaDiretta(const QString &file, const QString &chiave, const QString &tabella,
                                     const QString &colonna, const QList<qint64> &righe);

// Where a disk may lose a page of the cases (Dati) or of their movements
// (ScalTot): the first, second, middle and last leaf of each.
struct PaginaPersa {
    const char *nome;
    qint64 pagina;
    bool casi; // a page of the cases, not of the movements
};
// Every page of index `indice` (the engine's name) of `tabella`, as the engine
// tells them: each page whose loss alone stops a read of the whole index,
// and not a read of the whole table.
QList<qint64> PagineDiUnIndice(const QString &file, const QString &chiave, const QString &tabella,
                               const QString &indice);

// The row ids that index `indice` (the engine's name) of `tabella` holds
// under the value `valore` of `colonna`, the index's first column, read from
// the index alone as the engine seeks a key there; none when that read meets
// a page that does not pass its check.
std::optional<QList<qint64>> LetturaDirettaIndice(const QString &file, const QString &chiave, const QString &tabella,
                                                  const QString &indice, const QString &colonna,
                                                  const QString &valore);

QList<PaginaPersa> PaginePerse(const FogliTabella &dati, const FogliTabella &movimenti);

// The leaf page (1-based) that holds each of the rows `righe` of `tabella`,
// found as FogliDellaTabella finds its four; 0 for a row whose change wrote
// more than its page.
QMap<qint64, qint64> FogliDelleRighe(const QString &file, const QString &chiave, const QString &tabella,
                                     const QString &colonna, const QList<qint64> &righe);

// A leaf page of `tabella` that lies across two groups of its rows (rows in
// the order of their ids, grouped by the value of `gruppo`): it holds the
// last two rows of one group and the first two of the next. `pagina` 0 when
// there is none.
struct FoglioACavallo {
    qint64 pagina = 0;
    QString prima, dopo; // the two groups
};
FoglioACavallo FoglioTraDueGruppi(const QString &file, const QString &chiave, const QString &tabella,
                                  const QString &colonna, const QString &gruppo);

// One leaf page of a table, with the first and last row id it holds and how
// many rows.
struct Foglio {
    qint64 pagina = 0;
    qint64 prima = 0, ultima = 0;
    int righe = 0;
};
// Every leaf page of `tabella`, in the order of its rows, found as
// FogliDellaTabella finds its four (a change of one row writes its leaf).
// Empty when a change wrote more than its page.
QList<Foglio> MappaDeiFogli(const QString &file, const QString &chiave, const QString &tabella, const QString &colonna);

// A leaf page of `tabella` whose rows, and the rows on either side of it,
// all hold `valore` in `gruppo` (a page that lies within one case's
// movements); `pagina` 0 when there is none.
Foglio FoglioDentroAlGruppo(const QString &file, const QString &chiave, const QString &tabella,
                            const QString &colonna, const QString &gruppo, const QString &valore);

// The page between the table's first page and the leaf that holds row
// `riga` (the table is three pages deep there): the one page besides the
// leaf whose loss makes that row unreadable, among those written when the
// row grows past what its leaf holds. 0 when the leaf hangs from the first page.
qint64 PaginaSopraIlFoglio(const QString &file, const QString &chiave, const QString &tabella, const QString &colonna,
                           qint64 riga);

// The first page of a table or index (from which all its others hang).
qint64 PrimaPagina(const QString &file, const QString &chiave, const QString &nome);

// The pages of index `indice` of `tabella`: its first page, and each page
// that a change of `colonnaIndice` (a column the index holds) of some row
// writes besides the row's own leaf (the page a change of `colonna`, a
// column no index holds, writes).
QList<qint64> PagineDellIndice(const QString &file, const QString &chiave, const QString &tabella,
                               const QString &colonna, const QString &colonnaIndice, const QString &indice);

// 64 bytes of page `pagina` written over with others, as a disk that garbled
// part of a sector: the page no longer passes its check.
void GuastaPagina(const QString &file, qint64 pagina, int lato);

// A page lost to the disk: zeroed, or garbled in part.
struct Guasto {
    qint64 pagina = 0;
    bool azzerata = true;
};
// The pages `guasti` of `file` lost together.
void RovinaPagine(const QString &file, const QList<Guasto> &guasti, int lato);

// Pages of a copy of the program's cases and movements lost together, by
// what they are: the first leaf of the movements with the leaf of row 63,
// 1.023, 255, the last leaf; the page above the first leaves of movements
// with a leaf past it; a leaf of one row between the two leaves around it
// (the file holds one movement long enough to have a leaf of its own); the
// index of the cases with some of their leaves. The movements (ScalTot)
// number 1.100 or more, three pages deep; the cases (Dati) 40 or more.
struct PaginePerseInsieme {
    QString nome;
    QList<Guasto> guasti;
};
QList<PaginePerseInsieme> PiuPaginePerse(const QString &file, const QString &chiave);

// Every page of a copy that holds the cases (Dati), their index or their
// movements (ScalTot): the leaves, the pages above them, the index.
QList<qint64> PagineDeiCasi(const QString &file, const QString &chiave);

// `quanti` sets of one to `massimo` of `pagine` (each zeroed or garbled),
// drawn from `seme`: the same each time.
QList<QList<Guasto>> GuastiACaso(const QList<qint64> &pagine, int quanti, int massimo, quint32 seme);

// The row ids of `tabella` spread `passo` apart (the row that was the i-th
// in order gets i·passo), as many saves of its cases leave them, and the file
// written anew (its leaves full, in the order of the rows).
void DistanziaRighe(const QString &file, const QString &chiave, const QString &tabella, qint64 passo);

// A leaf of `tabella` that stays sound among lost pages that lie far apart in
// row ids: the last page above the leaves (the table three pages deep) has
// its leaves all lost but the one in its middle, and the three pages above
// the leaves before it are lost whole. Found as PaginaSopraIlFoglio finds
// them; `guasti` empty when the table is not so shaped.
struct FoglioSanoTraPerse {
    QList<Guasto> guasti;
    Foglio sano;
    int fogliPersi = 0; // the leaves lost around it
};
FoglioSanoTraPerse FoglioSanoTraPagineLontane(const QString &file, const QString &chiave, const QString &tabella,
                                              const QString &colonna);
