/*
 * Checks what must hold before a backup or restore menu command may run, then passes control to
 * the matching dialog or procedure. Both restores stop first on a read-only archive; the one with
 * its own window also stops when other users are connected.
 */
#include "archive/ui/ComandiArchivio.h"

#include "archive/ui/DialoghiArchivio.h"
#include "archive/ui/frmRestore.h"
#include "common/core/File.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"

namespace archivio
{

void EseguiBackup(QWidget *parent)
{
    EseguiSalvataggioArchivio(InterlocutoreSalvataggio(parent));
}

namespace
{
// A restore writes into the archive: one opened read-only says why it cannot.
bool archivioScrivibile()
{
    // With no archive open the answer is true: only an open, read-only one stops a restore.
    if (!dbArchivio || !dbArchivio->isReadOnly())
        return true;
    MsgAttenzione(dbArchivio->readOnlyNotice() + QStringLiteral("\r\rIl ripristino non è possibile."));
    return false;
}
} // namespace

void ApriRipristino(QWidget *parent)
{
    if (!archivioScrivibile())
        return;
    // The user who restores counts too, so 1 passes and 2 stops.
    if (ContaFileUtenti() >= 2) {
        MsgAttenzione(QStringLiteral("Questa operazione può essere effettuata quando nessun\r"
                                     "utente è collegato al database (tranne, ovviamente,\r"
                                     "l'utente che effettua il ripristino)"));
        return;
    }
    frmRestore finestra(parent);
    EseguiDialogo(finestra);
}

void RipristinaDaVecchiSalvataggi(QWidget *parent)
{
    if (!archivioScrivibile())
        return;
    RipristinaVecchiSalvataggi(InterlocutoreVecchiSalvataggi(parent));
}

} // namespace archivio
