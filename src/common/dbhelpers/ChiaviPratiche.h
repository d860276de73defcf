#pragma once

// Whose a case key is, and who gives keys out. A case's rows in ScalTot,
// Scaglioni and RaccoltaInformazioni are its own by the key its row of Dati
// carries, so two rules keep every case's rows its own, on every road:
//
// - the guard (ChiaveDaScrivere, ControllaChiaveSola): a write into a case's
//   rows by key first finds the case's row by its number (the table's
//   primary key), takes the key that row carries, and is refused, naming the
//   cases, while another case of Dati carries the same key (an archive of an
//   earlier release whose cases the start has not separated): whatever it
//   wrote under that key would be the other case's too;
// - the giver (LiberaChiave, PrendiChiaveDelNumero, NuovoNumeroLibero): a
//   key is given to a case only once no other case holds it. A closed case
//   that holds it moves aside first with its rows, so it keeps everything
//   and the case that takes the key starts without them; a new number is one
//   whose key no row of any table holds, so rows left by a case whose own
//   row was lost are never taken over by another.

#include "common/dbhelpers/ChiavePratica.h"
#include "platform/dao/DaoError.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dao
{
class Database;
class Variant;
} // namespace dao

// Whether `chiave` is the key the row's own number, year and progressive
// make (letter case aside): of cases under one key, that row owns the key's
// rows. False for parts that are no number.
bool ChiaveDelSuoNumero(const dao::Variant &numero, const dao::Variant &anno, const dao::Variant &progressivo,
                        const QString &chiave);

// The tables whose rows belong to a case by its key, besides Dati and the
// closed cases: its movements (ScalTot), its bands (Scaglioni), its summary
// texts (RaccoltaInformazioni) and the bands of a copy of an older release
// (TassiDebitori). The one list of them for every reader and writer of a
// case's rows by its key.
const QStringList &TabelleFigliePratica();

// Of those, the summary texts: the case window writes them at every save
// (the start writes them again), so rows of them under a key no case
// carries are no case's loss; a key that holds them is one a case was saved
// under.
inline const QString TabellaTestiPratica = QStringLiteral("RaccoltaInformazioni");

// And the bands of a copy of an older release, which no archive of this
// program holds.
inline const QString TabellaScaglioniPrecedenti = QStringLiteral("TassiDebitori");

// Every row of those tables under `chiave` deleted from the archive `db`,
// table by table in that order, `dopo` told each table once its rows are
// gone; the older bands' table where the archive holds it. Runs in the
// caller's transaction: a table missing fails it.
void CancellaRigheFiglie(dao::Database &db, const QString &chiave,
                         const std::function<void(const QString &tabella)> &dopo = {});

// ---------------------------------------------------------------------------
// Which case

// The case a reference names. The openers name a case by the key made of its
// number (ChiavePratica): a case of Dati with that number is that case,
// whatever key its row carries (two cases under one key are two entries of
// the list, each its own case). A reference that is no number's key names
// the one row of Dati that carries it. Nothing when no case answers.
std::optional<NumeroPratica> PraticaDelRiferimento(dao::Database &db, const QString &riferimento);

// The key that the row of Dati of case `n` carries; nothing when no row has
// that number.
std::optional<QString> ChiaveInArchivio(dao::Database &db, const NumeroPratica &n);

// The cases of Dati other than `esclusa` whose row carries `chiave` (letter
// case aside, as the engine compares keys), in the order of their numbers.
QList<NumeroPratica> AltreConLaChiave(dao::Database &db, const QString &chiave,
                                      const std::optional<NumeroPratica> &esclusa = std::nullopt);

// ---------------------------------------------------------------------------
// The guard

// What a refused write would have done to the case.
enum class ScritturaPratica {
    Registrare, // the case window's save
    Modificare, // the header window's change
    Duplicare,  // a copy of the case with its rows
    Chiudere,   // into the closed cases
    Cancellare, // with all its rows
    Scaglioni,  // the band editor
    Eliminare,  // a new case or copy abandoned before its first save
};

// A write refused because another case carries the case's key. Its
// description is the whole message, in words: the case, what could not be
// done, the other cases, and the way out.
class ScritturaRifiutata : public dao::DaoError
{
  public:
    ScritturaRifiutata(const NumeroPratica &pratica, const QList<NumeroPratica> &altre, ScritturaPratica scrittura);
    const NumeroPratica &pratica() const { return m_pratica; }
    const QList<NumeroPratica> &altre() const { return m_altre; }

  private:
    NumeroPratica m_pratica;
    QList<NumeroPratica> m_altre;
};

// "La pratica 4/2024 non si può modificare: ha la stessa chiave della
// pratica 3/2024, …": the message of ScritturaRifiutata.
QString TestoChiaveCondivisa(const NumeroPratica &pratica, const QList<NumeroPratica> &altre, ScritturaPratica s);

// The guard of every write into the rows of case `n` by its key: the key its
// row carries. Throws ScritturaRifiutata while another case carries it, and
// 3021 when no row of Dati has that number.
QString ChiaveDaScrivere(dao::Database &db, const NumeroPratica &n, ScritturaPratica scrittura);

// The same for a write that knows the case by its key alone (the band
// editor): throws ScritturaRifiutata, naming the first case of the key, while
// more than one case carries it.
void ControllaChiaveSola(dao::Database &db, const QString &chiave, ScritturaPratica scrittura);

// ---------------------------------------------------------------------------
// The giver

// The first letter of the key a closed case takes when its own is given out
// again: case keys are digits only, so no case can meet it.
inline const QString PrefissoChiaveEsaurita = QStringLiteral("E");

// The key of the closed cases' own numbered `contatore`: the letter, then
// the counter in 14 digits (15 characters, as a case key).
QString ChiaveEsaurita(qint64 contatore);

// Whether `chiave` is one the program gives a closed case that moved aside
// (ChiaveEsaurita): no case of Dati ever carries it.
bool ChiaveDiPraticaChiusa(const QString &chiave);

// Whether the program writes `chiave` under a case's rows: the key of a
// number (ChiavePratica) or a closed case's own (ChiaveEsaurita). Of the
// keys of no case a copy holds, those it writes may be a closed case's; any
// other (garbled, blank, of no number) was made by a disk.
bool ChiaveDelProgramma(const QString &chiave);

// A closed case holding `chiave` moves, with its movements, bands and texts,
// to a key of the closed cases' own (the letter, then a counter): nothing of
// it is lost. True when there was one. Runs in the caller's transaction.
bool SpostaPraticaChiusa(dao::Database &db, const QString &chiave);

// Before `chiave` is given to a case whose number the user chose (a new case,
// a copy, a case restored from a backup): the closed case holding it moves
// aside (SpostaPraticaChiusa); without one, rows that no case owns, left by
// an interrupted write, go. Runs in the caller's transaction.
void LiberaChiave(dao::Database &db, const QString &chiave);

// True when no row of Dati, of the closed cases, of the movements, of the
// bands or of the texts holds `chiave`.
bool ChiaveLibera(dao::Database &db, const QString &chiave);

// Before a case is given the key of its own number on a road the program
// takes by itself (the start's separation of cases under one key, the
// recovery): a closed case holding it moves aside (SpostaPraticaChiusa) and
// the key is the case's, with the rows that no case owns under it (they
// carry the key its number makes: they are its own); false, with nothing
// changed, when another case of Dati carries it.
bool PrendiChiaveDelNumero(dao::Database &db, const QString &chiave);

// A new number of year `anno` (progressive 1) for a case the program moves or
// brings in by itself: past the highest number of the year in Dati and past
// `dopo`, the first whose key nothing holds (ChiaveLibera) and that is not
// among `prenotate` (keys given in the same run, letter case aside).
NumeroPratica NuovoNumeroLibero(dao::Database &db, qint16 anno, qint32 dopo = 0, const QSet<QString> &prenotate = {});
