#pragma once
// A backup database as the restores read it, whichever program wrote it: our
// own copies open as they are; the copies and media of the earlier Windows
// program (Jet .mdb files, told by their first page) are first copied into a
// work copy of our own format, which lives as long as the database handle
// and is removed with it.
//
// What is wrong with a copy that cannot be read is decided here, in one
// place, for the search and for the restore alike: the file is checked
// before a reason is chosen, and the reason is a sentence for the user.

#include "platform/dao/Database.h"
#include "platform/jet/LettoreJet.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace archivio
{

// A copy that cannot be read as it is, with the reason in words ("la copia è
// danneggiata: ..."). `inParte`: the rest of it reads, and the restore may
// still take what can be read (ApriDatabaseSalvato with `perdite`).
class CopiaNonLeggibile : public dao::DaoError
{
  public:
    CopiaNonLeggibile(const QString &motivo, bool inParte);
    const QString &motivo() const { return m_motivo; }
    bool inParte() const { return m_inParte; }

  private:
    QString m_motivo;
    bool m_inParte;
};

// Opens the backup database in `file` for reading. A copy that cannot be read
// whole raises CopiaNonLeggibile; a missing file 3024. With `perdite`, a copy
// that can be read in part is read so: a Jet file's tables without the rows
// that cannot be read, a damaged copy of ours through the salvage of its
// readable rows; what was left behind goes to `perdite`, one sentence each.
dao::DatabasePtr ApriDatabaseSalvato(const QString &file, QStringList *perdite = nullptr);

// The reason, in words for the user, why `file` could not be read, after
// `errore` was raised while reading it. Our own files are checked page by
// page first: a damaged page is named as such, never as a missing table.
QString MotivoCopiaIlleggibile(const QString &file, const dao::DaoError &errore);

// "la tabella Dati è danneggiata: 6 pratiche su 40 non si possono leggere":
// the rows of a Jet copy's table that cannot be read, the cases by name.
QString TestoRigheIlleggibili(const jet::RigheIlleggibili &perdita);

// The number of case files (rows of Dati) of a backup database, or, when it
// cannot be counted, the reason in words for the user. A Jet file is read by
// the reader process (platform/jet/LettoreJet.h), which calls `continua`
// while it works; false stops it with jet::LetturaInterrotta. A copy whose
// Dati lacks rows it says it holds gives the cases that can be read and the
// reason both.
struct ConteggioCopia {
    std::optional<long> pratiche;
    QString motivo;
};
ConteggioCopia ContaPraticheCopia(const QString &file, const jet::Continua &continua = {});

} // namespace archivio
