#include "archive/ui/ComandiArchivio.h"

#include "archive/ui/DialoghiArchivio.h"
#include "archive/ui/frmRestore.h"
#include "common/core/File.h"
#include "common/ui/Messaggi.h"

namespace archivio
{

void EseguiBackup(QWidget *parent)
{
    EseguiSalvataggioArchivio(InterlocutoreSalvataggio(parent));
}

void ApriRipristino(QWidget *parent)
{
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
    RipristinaVecchiSalvataggi(InterlocutoreVecchiSalvataggi(parent));
}

} // namespace archivio
