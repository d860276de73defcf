#pragma once
// The backup command: with no other user connected, the case database is
// closed, a Backup object makes the copy into the folder that the user
// chooses and records it in the catalogue, and the database is opened again.

#include <QString>
#include <functional>

namespace archivio
{

// The backup folder under the chosen base folder, and the tables a copy keeps.
extern const char *const kCartellaSalvataggi; // "Backup Vestro Zuzovirez e Rivalutazione"
extern const char *const kTabelleSalvataggio; // "Dati|Preferenze|RaccoltaInformazioni|Scaglioni|ScalTot"

// The running program's version as "major.minor.revision" (from
// strTitoloVersione; "0.0.0" when it holds none).
QString VersioneProgramma();

// The path of the open case database.
QString PercorsoArchivio();

struct InterlocutoreBackup {
    // The folder browser (title -> chosen folder, "" when cancelled).
    std::function<QString(const QString &titolo)> sfoglia;
    // "Non è stata indicata la cartella ... Si vuole annullare la procedura?":
    // true for " Si " (give up), false for "  No  " (browse again).
    std::function<bool()> rinuncia;
    std::function<void(const QString &testo)> attenzione;
    std::function<void(const QString &testo)> informazione;
};

enum class EsitoBackup { Eseguito, Fallito, UtentiCollegati, Rinuncia };

// The whole command. dbArchivio is open again whatever the outcome (unless
// reopening it is what failed, which the message reports).
EsitoBackup EseguiSalvataggioArchivio(const InterlocutoreBackup &interlocutore);

} // namespace archivio
