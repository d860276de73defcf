#pragma once

// A case archive that cannot be used as it stands, told apart by what is
// wrong with the file (damaged, cut short, under another key, not an archive
// at all, not encrypted), and the remedies the user can choose at start:
// copy out what can still be read, start again from a backup or from an
// empty archive, encrypt a plain archive, or leave. A file that goes wrong is
// set aside under another name and never deleted.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace dao
{
class Database;
}

enum class GuastoArchivio {
    Nessuno,       // the file is the program's archive and reads whole
    Danneggiato,   // some pages fail their check
    Incompleto,    // the file was cut short
    ChiaveDiversa, // another key protects it
    NonArchivio,   // a file of another kind, or of another program
    NonCifrato,    // the program's archive, without encryption
    SolaLettura,   // the file or its folder cannot be written
    NonLeggibile,  // this user may not read the file (another user's)
    // A link to a file that is not there (the disk or share it points to
    // not connected, or the file moved): never followed to make a file
    // where it points.
    Collegamento,
};

// What cannot be written of an archive that the program may only read: the
// folder (where the engine keeps its journal, so the file cannot be written
// either) or the file alone (a file copied from a CD keeps its protection).
enum class CausaSolaLettura {
    Nessuna,
    Cartella,
    File,
};

struct DiagnosiArchivio {
    GuastoArchivio guasto = GuastoArchivio::Nessuno;
    // SolaLettura: what cannot be written.
    CausaSolaLettura solaLettura = CausaSolaLettura::Nessuna;
    QString percorso;
    // What is wrong, in the user's words (also what the report file records).
    QString descrizione;
    // The list of tables reads: what the other pages hold can be copied out.
    bool recuperabile = false;
    // Remedies already tried on this file that did not work, and why the
    // last one failed (told first in the question).
    QList<int> rimediFalliti;
    QString esitoRimedio;
};

// Looks at the file in the archive's place without writing to it: the page
// checks of the encryption, then whether it holds the program's case tables.
DiagnosiArchivio DiagnosticaArchivio(const QString &percorso, const QString &chiave);

// The same from a check already made (under the engine's read lock).
namespace dao
{
struct FileCheck;
}
DiagnosiArchivio DiagnosiDaControllo(const dao::FileCheck &controllo, const QString &percorso, const QString &chiave);

// Whether the program may write the archive `percorso` and its folder, and
// if not, what refuses: the one place that tells a read-only file from a
// read-only folder (tried with sys::scrivibile).
CausaSolaLettura ProvaScritturaArchivio(const QString &percorso);

// What is wrong when the archive or its folder cannot be written.
DiagnosiArchivio DiagnosiSolaLettura(const QString &percorso, CausaSolaLettura causa);

// What every refused write says once the archive is open read-only for that
// cause (the archive's notice).
QString AvvisoSolaLettura(const QString &percorso, CausaSolaLettura causa);

// True when the open database holds the case tables of the program's archive.
bool ContieneTabellePratiche(dao::Database &db);

// Raised by the opening of the archive when the file has a fault of its own
// (not a missing folder, not a full disk).
class ArchivioNonUtilizzabile : public std::runtime_error
{
  public:
    explicit ArchivioNonUtilizzabile(DiagnosiArchivio d)
        : std::runtime_error(d.descrizione.toStdString()), m_diagnosi(std::move(d))
    {
    }
    const DiagnosiArchivio &diagnosi() const { return m_diagnosi; }

  private:
    DiagnosiArchivio m_diagnosi;
};

enum class RimedioArchivio {
    Esci,          // nothing is touched; the program ends
    Recupera,      // what reads is copied into a new archive
    Ripristina,    // a new archive, then the restore window
    NuovoArchivio, // a new, empty archive
    Cifra,         // the plain archive is encrypted with the archive's key
    SolaLettura,   // the archive is opened read-only (view, print, back up)
};

// The remedies that make sense for a diagnosis, in the order offered; Esci
// last. One that already failed on the file is not offered again.
QList<RimedioArchivio> RimediPossibili(const DiagnosiArchivio &d);

// The caption of a remedy's button, and what it does in a sentence.
QString EtichettaRimedio(RimedioArchivio r);
QString SpiegazioneRimedio(RimedioArchivio r);
// The whole question: what is wrong, then one line per remedy offered.
QString TestoDomandaRimedio(const DiagnosiArchivio &d);

// Asks the user which remedy to take (the start window's dialog).
using ScegliRimedioArchivio = std::function<RimedioArchivio(const DiagnosiArchivio &)>;

// The name a file set aside takes beside the archive:
// "VestroRiv.mdb.danneggiato-20250131-102205" (a number is added when taken).
QString NomeMessoDaParte(const QString &percorso, GuastoArchivio guasto);

// Renames the file (and a journal beside it) aside; returns the new path.
// A link goes aside as itself, whatever it points to, which stays as it is.
// Throws when the rename fails: the file then stays where it was.
QString MettiDaParte(const QString &percorso, GuastoArchivio guasto);

// "Il file è stato conservato come:\n…" for a file that went aside as
// `messo` (`cosa` names it: "Il file danneggiato"); a link is told as a link
// in the archive's place, with where it points and that the file there was
// not touched.
QString TestoMessoDaParte(const QString &messo, const QString &cosa = QStringLiteral("Il file"));

// What the start tells once the file in the archive's place `percorso` went
// aside as `messo` for a new archive (`ripristino`: to restore a backup into).
QString TestoNuovoArchivio(const QString &percorso, const QString &messo, bool ripristino);

struct EsitoRecupero {
    QString messoDaParte;     // where the damaged file now is
    qint64 righe = 0;         // rows copied
    // Cases that lost some of their rows, in the user's words ("127/2024:
    // recuperati 831 movimenti su 850"), and the tables other than the
    // cases' that lost rows.
    QStringList praticheConPerdite;
    QStringList tabelleConPerdite;
    // The lines of praticheConPerdite of cases that lost none of their data
    // (only given a new number or key, or named for their key alone): told
    // under a heading of their own.
    QStringList praticheSoloCambiate;
};

// Copies what can still be read of the damaged archive into a new archive,
// built under a scratch name beside it; then sets the damaged file aside and
// gives the copy the archive's name.
EsitoRecupero RecuperaArchivio(const QString &percorso, const QString &chiave);

// Encrypts a plain archive with `chiave`, through a scratch copy that takes
// the archive's place only when complete; the plain file goes. Where the
// archive's place holds a link, the encrypted archive is made in the data
// folder itself and the link goes aside, the file it points to untouched.
// Returns what to tell the user, the plain file a link points to among it.
QString CifraArchivio(const QString &percorso, const QString &chiave);

// What the start tells the user after a recovery. The start puts back the
// supplied rows a table lacks (`rimesse`: rows by table) and rebuilds some
// tables whole from the cases (`ricostruite`): a table among them is not
// said to have lost rows; one whose supplied rows came back is said so.
QString TestoEsitoRecupero(const EsitoRecupero &e, const QMap<QString, int> &rimesse = {},
                           const QStringList &ricostruite = {});

// Why a remedy did not work, told at the head of the question asked again:
// `causa` is the failure in the user's words. `fileComEra`: the archive's
// file is exactly as it was before the remedy, and the user is told so.
QString TestoRimedioFallito(RimedioArchivio r, const QString &causa, bool fileComEra);
