/*
 * Tells the user the full path of a saved report and opens its folder if the first button is
 * chosen.
 */
#include "casefile/results/ui/ProspettoSalvato.h"

#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Desktop.h"

#include <QDir>
#include <QFileInfo>

const QString PulsanteApriCartella = QStringLiteral("&Apri la cartella");
const QString PulsanteOk = QStringLiteral("&OK");

QString TestoProspettoSalvato(const QString &percorso)
{
    // A relative path is completed against the current directory, so the message names a full
    // location.
    return QStringLiteral("Il prospetto è stato salvato in:") + QLatin1Char('\r') +
           QDir::toNativeSeparators(QFileInfo(percorso).absoluteFilePath());
}

void AvvisaProspettoSalvato(const QString &percorso)
{
    if (percorso.isEmpty())
        return;
    // OK has the focus: Enter, Esc and the close box all just close it.
    const int scelta = Messaggio(TestoProspettoSalvato(percorso), strTitoloMessaggi, 4, true, 1, false,
                                 {PulsanteApriCartella, PulsanteOk});
    // The choice is the position in the button list: 0 is PulsanteApriCartella. The folder is
    // opened only then, and the warning appears only if opening it fails.
    if (scelta == 0 && !sys::openDocument(QFileInfo(percorso).absolutePath()))
        MsgAttenzione(QStringLiteral("Impossibile aprire la cartella \"") +
                      QDir::toNativeSeparators(QFileInfo(percorso).absolutePath()) + QStringLiteral("\"."));
}
