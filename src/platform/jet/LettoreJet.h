#pragma once
// The database files of the earlier Windows program: Jet 3 and Jet 4 (.mdb)
// files. A reader never writes them: it copies the tables a caller asks for,
// with their field types and rows, into a new database of our own format (the
// work copy), where the rest of the program works on them as on any other
// database.
//
// libmdb, which reads them, trusts the pages it reads: a damaged copy can send
// it into an endless loop that eats memory, or make it end the process. So a
// file is read by a separate process of the program (the reader,
// "vestro-lettore-jet", installed beside the executable) under a limit of
// time, memory and written bytes; whatever happens to the reader, the caller
// gets an answer, and a file the reader cannot finish is reported as damaged.
// While the reader works, the caller's `continua` is called a few times a
// second (a window lets its events run there): false stops the reader.

#include "platform/jet/FormatoJet.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <functional>

namespace jet
{

using Continua = std::function<bool()>;

// The caller's `continua` answered false: the reader was stopped and nothing
// was written.
struct LetturaInterrotta {
};

// Copies the tables of the Jet file `origine` whose names are in `tabelle`
// (letter case aside; names the file lacks are passed over) into a new
// database at `destinazione`, protected by `chiave`: each becomes a table of
// the same name with the same fields, in the same order, of the nearest type
// (Text keeps its length; long binary and replication fields are left out),
// and all its rows, memos whole. A file that cannot be read raises
// ErroreLettura (3343) with the reason; a missing file 3024; the destination
// is then not left behind. A table whose rows are not what it says (a page
// lost to a bad sector, a page listing rows it does not hold) raises
// ErroreLettura with its `perdita`, unless `perdite` is given: what can be
// read is copied then, and every table's loss goes there, with where its
// lost rows lay among those copied, for the caller to name; a table of
// which nothing can be read is left out of the copy and goes there with the
// reason (RigheIlleggibili::illeggibile), the other tables copied.
// With `tipi`, the columns named as fields of `tipi->attesi` are checked
// against the types their layouts give them, as the reader's CopiaTabelle
// says (LetturaMdb.h), and those whose type was damaged go to
// `tipi->danneggiati`.
void CopiaTabelle(const QString &origine, const QString &destinazione, const QString &chiave,
                  const QStringList &tabelle, const Continua &continua = {},
                  QList<RigheIlleggibili> *perdite = nullptr, ControlloTipi *tipi = nullptr);

// The number of rows of a table of the Jet file; -1 when the file has no
// table of that name. Errors as above: a table that lacks rows raises
// ErroreLettura with its `perdita`.
qint64 ContaRighe(const QString &origine, const QString &tabella, const Continua &continua = {});

// The reader's limits. Zero takes the default, which grows with the file:
// 30 seconds plus one per megabyte; of memory LimiteMemoria. A reader that
// reaches its memory limit stops with that reason.
struct Limiti {
    int secondi = 0;
    qint64 memoria = 0;
};
void ImpostaLimiti(const Limiti &limiti);
// The larger of 1 GB and four times the file, never more than a quarter of
// the machine's memory (when it is known, > 0): a damaged file never takes
// the memory the rest of the desktop needs.
qint64 LimiteMemoria(qint64 lunghezzaFile, qint64 memoriaMacchina);
qint64 MemoriaMacchina();

// The reader's executable: the one installed beside the program's
// executable, and no other; a reader that is not there is an error that says
// so. ImpostaLettore replaces it (tests), empty restores it;
// ImpostaLettorePredefinito moves what "restores" means, for programs that
// do not run beside the reader (the tests, run from the build tree).
QString EseguibileLettore();
void ImpostaLettore(const QString &eseguibile);
void ImpostaLettorePredefinito(const QString &eseguibile);

} // namespace jet
