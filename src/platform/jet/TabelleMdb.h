#pragma once
// Inside the reader process: a Jet file opened through libmdb, its
// catalogue, and each table's definition and pages, every one checked before
// libmdb follows it. libmdb trusts what it reads: a pointer past the end of
// the file sends it into memory it never filled, a usage map past the end
// ends the process, and a page of the map that is no page of the table is
// passed over without a word.

#include "platform/jet/FormatoJet.h"

#include <mdbtools.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace jet::lettura
{

// Row offsets on a data page carry two flags above the offset itself.
constexpr int kMascheraOffset = 0x1FFF;
constexpr int kRigaRimandata = 0x4000;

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

// The file cannot be read: ErroreLettura with the reason.
[[noreturn]] void illeggibile(const QString &percorso, const QString &motivo);
// "il file è incompleto, `nome` prosegue oltre la fine del file".
[[noreturn]] void incompleto(const FileMdb &f, const QString &nome);

// Opens the Jet file, its catalogue checked and read.
FileMdb apri(const QString &percorso);
// The user tables of the file by name, letter case aside.
QHash<QString, MdbCatalogEntry *> tabelleUtente(MdbHandle *mdb);
// A name as the engine allows it for a table or a column: 1 to 64
// characters, no leading blank, no control character and none of . ! ` [ ].
// A name read from a damaged definition fails here before it goes into a
// statement.
bool nomeValido(const QString &nome);

// A table's definition, its columns and usage map, read by libmdb once its
// pages were checked. A count of columns one bit changed sends libmdb to
// read the names from the entries or the entries from the names: where the
// count as read gives names that cannot be read, and the count one bit
// away gives every name readable and distinct, that one is taken, and
// `contoRimesso` (when given) says so.
TabellaMdb leggiTabella(FileMdb &f, MdbCatalogEntry *voce, bool *contoRimesso = nullptr);

// The pages a table's map names, in order, and which of them are no data
// pages of the table: libmdb passes over such a page (zeroed by a bad
// sector, overwritten) without a word, and the rows on it would be lost in
// silence. `oltre` gets the first page past the end of the file that the
// map names, or -1.
struct PagineTabella {
    std::vector<qint64> pagine;
    std::vector<bool> estranee;
    int quanteEstranee = 0;
};
PagineTabella pagineDellaTabella(FileMdb &f, MdbTableDef *t, quint32 definizione, qint64 &oltre);
int pagineEstranee(FileMdb &f, MdbTableDef *t, quint32 definizione, qint64 &oltre);

// The data pages of a table that its usage map does not name, where the
// table counts more rows than the pages of its map list (a map a disk
// damaged): pages of the file whose head names the table's definition. The
// table is given a map that names them too, so that libmdb reads their rows,
// unless they list more rows than the table counts (pages the table let go
// of, whose rows it no longer holds). Returns how many pages it added.
int aggiungiPagineFuoriMappa(FileMdb &f, MdbTableDef *t, quint32 definizione);

} // namespace jet::lettura
