#pragma once
// Inside the reader process: a Jet file opened through libmdb, its
// catalogue, and each table's definition and pages, every one checked before
// libmdb follows it. libmdb trusts what it reads: a pointer past the end of
// the file sends it into memory it never filled, a usage map past the end
// ends the process, and a page of the map that is no page of the table is
// passed over without a word. A table's map is its description of its
// pages, a witness of its rows and never their judge: the pages it names
// past the end are left out, and those it lost are found by their head.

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

// The file cannot be read: ErroreLettura with the reason. The file's length
// is a whole number of pages (ContaPagine refuses any other), so nothing
// past its end is a file cut short: a pointer or a map that names a page
// the file has not is damage of its own, named as such.
[[noreturn]] void illeggibile(const QString &percorso, const QString &motivo);

// Opens the Jet file, its catalogue checked and read.
FileMdb apri(const QString &percorso);
// The user tables of the file by name, letter case aside.
QHash<QString, MdbCatalogEntry *> tabelleUtente(MdbHandle *mdb);
// A name as the engine allows it for a table or a column: 1 to 64
// characters, no leading blank, no control character and none of . ! ` [ ].
// A name read from a damaged definition fails here before it goes into a
// statement.
bool nomeValido(const QString &nome);

// What the usage map of a table said beyond its pages (rileggiMappa).
struct MappaRiletta {
    int fuoriMappa = 0; // data pages of the table it did not name, found by their head
    int oltreFine = 0;  // pages past the end of the file it named
};

// A table's definition, its columns and usage map, read by libmdb once its
// pages were checked. A count of columns one bit changed sends libmdb to
// read the names from the entries or the entries from the names: where the
// count as read gives names that cannot be read, and the count one bit
// away gives every name readable and distinct, that one is taken, and
// `contoRimesso` (when given) says so. Its usage map is read again
// (rileggiMappa) before any walk of its rows, and `mappa` (when given)
// says what that found.
TabellaMdb leggiTabella(FileMdb &f, MdbCatalogEntry *voce, bool *contoRimesso = nullptr,
                        MappaRiletta *mappa = nullptr);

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

// The usage map of a table, read again: a map is the table's description
// of its pages, a witness of its rows and not their judge. The pages it
// names past the end of the file (`oltreFine`) are pages nobody wrote, as
// the file's whole length says, and are left out of the map libmdb walks
// (a page of the map's own bits past the end among them, on which libmdb
// would end the process). Where the pages it names within the file list
// fewer rows than the table counts, or part of the map could not be read,
// the data pages of the file whose head names the table's definition
// (`fuoriMappa`) are added to it, so that libmdb reads their rows, unless
// they list more rows than the table counts (pages the table let go of,
// whose rows it no longer holds).
MappaRiletta rileggiMappa(FileMdb &f, MdbTableDef *t, quint32 definizione);

} // namespace jet::lettura
