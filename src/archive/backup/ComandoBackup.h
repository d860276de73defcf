#pragma once
// The backup command: with no other user connected, the case database is
// closed, a Backup object makes the copy into the folder that the user
// chooses and records it in the catalogue, and the database is opened again.

#include <QString>
#include <functional>

namespace archivio
{

// The backup folder under the chosen base folder, and the case tables a copy
// keeps (those the earlier program's copies hold too).
extern const char *const kCartellaSalvataggi; // "Backup Vestro Zuzovirez e Rivalutazione"
extern const char *const kTabelleSalvataggio; // "Dati|Preferenze|RaccoltaInformazioni|Scaglioni|ScalTot"
// Every table a backup keeps: the case tables, then the reference tables,
// whose rows typed by the user a restore brings back; joined by "|".
QString TabelleDelSalvataggio();

// A copy made while the archive password is set carries the password's
// stored form in this table (one row, field Impronta), and a restore of it
// asks for the password first.
extern const char *const kTabellaProtezione; // "ProtezioneSalvataggio"
// The password lives with the main window's settings: the wiring registers
// what a copy carries of it (empty: no protection) and the check of a typed
// password against a copy's stored form.
void RegistraPasswordSalvataggi(std::function<QString()> impronta,
                                std::function<bool(const QString &impronta, const QString &digitata)> verifica);
QString ImprontaPerSalvataggio();
bool PasswordDelSalvataggio(const QString &impronta, const QString &digitata);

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
    // While the copy is made (on a thread of its own): shows `testo` and keeps
    // the windows answering until `finito` is true. Without it the copy is
    // made on the calling thread.
    std::function<void(const QString &testo, const std::function<bool()> &finito)> attendi;
};

enum class EsitoBackup { Eseguito, Fallito, UtentiCollegati, Rinuncia };

// The whole command. dbArchivio is open again whatever the outcome (unless
// reopening it is what failed, which the message reports).
EsitoBackup EseguiSalvataggioArchivio(const InterlocutoreBackup &interlocutore);

} // namespace archivio
