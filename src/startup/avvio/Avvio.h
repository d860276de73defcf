#pragma once

// The start-up of the program without its windows: the program-wide names
// that Main fixes, and the database work of the start window's loading
// (opening or first creation of the archive, clean-up and upgrade, the
// preferences that many windows read, the desktop size of the saved window
// geometry, the open end of the correction coefficients, the rebuild of the
// case summary table). The windows call these and show their results.

#include "startup/avvio/ArchivioGuasto.h"

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>
#include <type_traits>

// ---------------------------------------------------------------------------
// Main

// Fixes the message title, database name, edition, product and application
// names and the version title ("Vestro Zuzovirez v1.2.3").
void ImpostaNomiProgramma(int maggiore, int minore, int revisione);

// An old manual "Guida/Manuale.chm" takes the current name
// "Guida/Zudadar_Azizuzoze.chm" when only the old one exists. Throws when the
// rename fails.
void RinominaGuida(const QString &cartellaProgramma);

// The network switch: the setting "Rete" of "Preferenze" is exactly "1".
bool LeggiModalitaRete();

// Host and base folder of the update pages (kept scrambled in the program).
void ImpostaServerAggiornamenti();

// ---------------------------------------------------------------------------
// The start window's loading

// Asked, with the full path of the case archive, whether a new empty archive
// may be made where an earlier start had found one. True: make it.
using ConfermaNuovoArchivio = std::function<bool(const QString &percorso)>;

// The user chose not to replace a missing archive: the start ends here,
// quietly, with nothing written.
class AvvioAnnullato : public std::runtime_error
{
  public:
    AvvioAnnullato() : std::runtime_error("avvio annullato") {}
};

// The user stopped the start while it waited (for another workstation that
// makes the shared archive): it ends as quietly, with nothing written, once
// the user has been told so (`testo`).
class AvvioInterrotto : public AvvioAnnullato
{
  public:
    explicit AvvioInterrotto(QString testo) : m_testo(std::move(testo)) {}
    const QString &testo() const { return m_testo; }

  private:
    QString m_testo;
};

// Who the start-up asks and tells, when something must be decided.
struct InterlocutoreAvvio {
    // A missing archive that an earlier start had opened (ApriArchivi).
    ConfermaNuovoArchivio conferma;
    // An archive that cannot be used as it stands: the user's remedy. Without
    // it the fault goes to the caller as an error naming it.
    ScegliRimedioArchivio scegliRimedio;
    // What a remedy did (where the damaged file went, what was recovered).
    std::function<void(const QString &testo)> informa;
    // A question with Yes and No (cases that share one key: whether to give
    // the others a key of their own). Without it nothing is changed.
    std::function<bool(const QString &domanda)> chiedi;
};

// Everything of the loading that touches no widget, in the window's order:
// protection flags, program constants, the databases, clean-up and upgrade,
// preferences, desktop size, coefficients, the supplied reference rows an
// older archive lacks and the date of the supplied data, summary rebuild.
// Errors go to the caller (the start-up turns them into the fatal-error
// report), except a fault of the archive file itself (damaged, cut short,
// under another key, not an archive, not encrypted), which the user may
// remedy: recover what reads, restore from a backup, start a new archive,
// encrypt it, or leave (AvvioAnnullato). A remedy that fails is told at the
// head of the question asked again, which no longer offers it. A file given
// up is set aside under another name, never deleted.
void CaricaDatiAvvio(int larghezzaDesktop, int altezzaDesktop, const InterlocutoreAvvio &interlocutore);
void CaricaDatiAvvio(int larghezzaDesktop, int altezzaDesktop, const ConfermaNuovoArchivio &conferma = {});

// The steps of the loading that follow the opening of the archive, in order.
enum class PassoAvvio {
    Aggiornamento,      // clean-up and upgrade of the archive
    ChiaviCondivise,    // the question about cases that share a key
    Preferenze,         // preferences, desktop size, coefficients
    DatiForniti,        // the supplied rows an older archive lacks
    RicostruzioneTesti, // the summary rebuild
    EsitoRecupero,      // what a recovery found, about to be told
};
// Tests only (the program never sets it): told as each step begins, so that
// a test can stop the start there as a kill or a power cut would. An empty
// function removes it.
void ImpostaOsservatorePassiAvvio(std::function<void(PassoAvvio)> osservatore);

// The summary rebuild at the end of the loading belongs to the case file,
// above the start: the program registers it (RicostruisciRaccoltaInformazioni)
// before the start window. Without it the display texts stay as they are. It
// tells how far it has gone: what it does now ("lettura delle pratiche:
// 10.000 su 60.053") and thousandths of the whole rebuild.
using AvanzamentoRicostruzione = std::function<void(const QString &dettaglio, int millesimi)>;
void RegistraRicostruzioneTestiPratiche(std::function<void(const AvanzamentoRicostruzione &)> ricostruisci);
// A rebuild that tells nothing of how far it has gone, as a caller that
// takes no watcher registers it: the bar then moves only when it is over.
template <typename F, std::enable_if_t<std::is_invocable_v<F &>, int> = 0>
void RegistraRicostruzioneTestiPratiche(F ricostruisci)
{
    RegistraRicostruzioneTestiPratiche(
        [r = std::move(ricostruisci)](const AvanzamentoRicostruzione &) mutable { r(); });
}

// The case database in the data folder.
QString PercorsoArchivio();
// The work database of a network installation, in the program folder.
QString PercorsoArchivioLavoro();

// Opens dbArchivio (and dbScal in network mode), replacing earlier handles.
// A first start without an archive gets a new one, made from the schema and
// the supplied reference data (CreaArchivioCondiviso: two first starts on
// one shared folder make one archive); a network installation gets its work
// database "Scal.mdb" when that is missing, and a new one in place of one
// that cannot be used (ApriArchivioLavoro). A network installation never makes a new
// case archive in a folder that does not exist (an unreachable server must
// not be replaced by an empty archive). When an earlier start had opened an
// archive (the setting "Database" of "Preferenze" is there) and the file is
// now missing, a moved folder or an unplugged disk must not turn into an
// empty program: `conferma` is asked first, and without it, or on its No, the
// start ends with AvvioAnnullato. An existing file is never replaced, and
// nothing is written into it before its pages have passed their checks and
// it has shown the case tables: a file with a fault of its own raises
// ArchivioNonUtilizzabile. Scratch files of an earlier first start that was
// killed are removed first. The local data folder and the archive are the
// user's alone.
void ApriArchivi(const ConfermaNuovoArchivio &conferma = {});

// The data date: the last day of the latest month ended today with a
// cost-of-living figure in the archive as it stands (supplied or the user's;
// a month registered before it ended is left out), or the date
// the supplied reference data go up to for an archive without any. The
// setting "Indici" of "Aggiornamento" takes it, earlier or later than the
// one it held, so that the start and closing windows tell how current the
// data are.
void RegistraDataDatiRiferimento();

// Reads SimboloEuro, MemorizzaFinestre and ArrotondamentoISTAT.
void LeggiPreferenzeAvvio();

// ---------------------------------------------------------------------------
// Desktop size of the saved window geometry

struct DimensioneDesktop {
    float larghezza = 0;
    float altezza = 0;
};

// "1280x1024" read field by field; a text without "x" gives the same number
// twice; an empty field is 0; a field that is no number raises error 13.
DimensioneDesktop LeggiRisoluzione(const QString &testo);
QString TestoRisoluzione(int larghezza, int altezza);

// The desktop size that this workstation's "Finestre.ini" was written for:
// the entry beside the geometry, or the preference "Risoluzione" of the
// archive (default "1024x768") where the file has none yet. An entry of the
// file that is not a size (edited by hand, damaged) counts as absent, as the
// file's other bad values do.
QString RisoluzioneMemorizzata();

// The start-up step: rescales the saved geometry from the recorded size to
// W x H when neither recorded field is 0, then records W x H (globals,
// "Finestre.ini" and the preference). A recorded size that is no number
// rescales nothing: it is replaced like a 0.
void AggiornaRisoluzione(int larghezza, int altezza);

// The main window's check on a resize: only when both the width and the height
// differ from the recorded ones, rescale and record. True when it did.
bool ControllaRisoluzione(int larghezza, int altezza);

// ---------------------------------------------------------------------------
// What the start and closing windows show

// What the start window says of the supplied data: up to which date they go
// (`fornita`, the date recorded with them; none when invalid) and where the
// later figures are entered, updates by Internet being no part of this version.
QString TestoDatiForniti(const QDate &fornita);

struct StatoIndici {
    QString testo;     // "Gli indici e i tassi sono aggiornati alla data del ..."
    bool daAggiornare; // dark red and blinking
};
StatoIndici StatoAggiornamentoIndici(const QDate &oggi);

// The header picture that a screen width takes: 800, 1024, 1152, 1280 or
// 1366, and 1024 for any other width.
int LarghezzaIntestazione(int larghezzaSchermo);
QString FileIntestazione(int larghezzaIntestazione);
// The main window's background picture for a screen width; empty for a width
// without one (800, 1024, 1152, 1280, 1366 and 1400 have one).
QString FileSfondo(int larghezzaSchermo);

// The user's name from the settings store, unscrambled; empty when none.
QString NomeUtente();
