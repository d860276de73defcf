#pragma once

// The pages of one table of an encrypted database file, for the tests of
// files a disk damaged: where a table's rows lie, a page lost as a disk
// loses it, and what a plain read of the damaged file still reaches, row by
// row. Read with the engine itself, never with the program's layer.

#include <QList>
#include <QMap>
#include <QString>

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
