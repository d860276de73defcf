#include "startup/avvio/CreazioneArchivio.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/DaoError.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <stdexcept>

namespace
{

[[noreturn]] void errore(const QString &testo)
{
    throw std::runtime_error(testo.toStdString());
}

// How long a first start waits for another workstation that is making the
// shared archive, and after how long a mark of one that was stopped midway
// (killed, or its workstation switched off) no longer holds anyone.
constexpr int AttesaCreazioneMs = 10 * 60 * 1000;
constexpr int CreazioneAbbandonataMs = 10 * 60 * 1000;
} // namespace

void CreaArchivioCondiviso(const QString &percorso)
{
    QLockFile segno(percorso + QStringLiteral(".creazione"));
    segno.setStaleLockTime(CreazioneAbbandonataMs);
    if (!segno.tryLock(AttesaCreazioneMs) && segno.error() != QLockFile::NoError) {
        if (QFileInfo::exists(percorso))
            return;
        if (segno.error() == QLockFile::LockFailedError)
            errore(QStringLiteral("Un'altra postazione sta creando l'archivio \"%1\" da più di dieci minuti. "
                                  "Attendere che termini e riavviare il programma.")
                       .arg(QDir::toNativeSeparators(percorso)));
        // A folder where no mark can be made (read-only, or a share that
        // takes none): made as before; the check below still keeps an
        // archive another workstation made meanwhile.
    }
    if (QFileInfo::exists(percorso))
        return; // made by the workstation that held us
    try {
        CreaArchivioIniziale(percorso, ChiaveDatabase())->close();
    } catch (const dao::DaoError &) {
        // Another workstation that takes no mark (an earlier release) made
        // it first: it is opened, as if this start had waited.
        if (!QFileInfo::exists(percorso))
            throw;
    }
}
