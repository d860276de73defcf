#pragma once
// The restore from a backup copy: which cases of the backup are added or
// replace the archive's copy, the step runner that offers Retry and Cancel
// after an error, the takeover of the backup's preferences, and the restore
// from a current backup copy (a folder of the catalogue).
//
// A restore is one transaction on the workspace: every change becomes
// permanent together, or none does when the user cancels after an error.

#include "archive/restore/EsitoPratiche.h"
#include "archive/restore/Unione.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace archivio
{

// The user's side of a restore. Every member may be left empty: messages are
// then dropped and an error cancels the restore.
struct Interlocutore {
    // Error box with Retry and Cancel, titled "Errore #" and the number: true for Retry.
    std::function<bool(int numero, const QString &descrizione)> riprova;
    std::function<void(const QString &testo)> attenzione;   // MsgAttenzione
    std::function<void(const QString &testo)> informazione; // MsgInformazione
    // A case of the backup under another case's number (DomandaNuovoNumero):
    // restore it under a new number? `forseGiaPresente` when the question
    // names an archive case that may be this one (No is then the answer of
    // Enter). Without an answer: No.
    std::function<RispostaNuovoNumero(const QString &domanda, bool forseGiaPresente)> nuovoNumero;
    // A yes/no question (a damaged copy: restore what can be read?). Without
    // an answer: No.
    std::function<bool(const QString &domanda)> conferma;
    // The password of a protected copy: the typed text, or nothing when the
    // user gives up.
    std::function<std::optional<QString>(const QString &domanda)> password;
    // The merge under way: `fatte` cases of `tutte` done, the case in hand
    // (its number as the user knows it); called before each case and once
    // at the end (fatte == tutte, no case). No stop is offered: a merge
    // stopped half-way would leave half a case.
    std::function<void(int fatte, int tutte, const QString &pratica)> avanzamento;

    bool chiediRiprova(int numero, const QString &descrizione) const
    {
        return riprova && riprova(numero, descrizione);
    }
    void avvisa(const QString &testo) const
    {
        if (attenzione)
            attenzione(testo);
    }
    void informa(const QString &testo) const
    {
        if (informazione)
            informazione(testo);
    }
    RispostaNuovoNumero chiediNuovoNumero(const QString &domanda, bool forseGiaPresente) const
    {
        return nuovoNumero ? nuovoNumero(domanda, forseGiaPresente) : RispostaNuovoNumero::No;
    }
    bool chiediConferma(const QString &domanda) const { return conferma && conferma(domanda); }
    std::optional<QString> chiediPassword(const QString &domanda) const
    {
        return password ? password(domanda) : std::nullopt;
    }
    void avanza(int fatte, int tutte, const QString &pratica) const
    {
        if (avanzamento)
            avanzamento(fatte, tutte, pratica);
    }
};

// The user chose Cancel after an error, or the copy cannot be restored:
// `perche` then says why.
struct RipristinoAnnullato {
    QString perche;
    // The whole message, when it is not "Il ripristino non è stato eseguito"
    // and `perche` (a restore undone because not one case came in).
    QString messaggio = {};
};

// Runs the steps of a restore. A step that fails is undone (inside the
// restore's transaction it runs in a savepoint of its own) and the user is
// asked: Retry runs it again from its start, so an add operation that had
// stored some rows before failing never leaves them twice; Cancel raises
// RipristinoAnnullato.
class PassiRipristino
{
  public:
    explicit PassiRipristino(const Interlocutore &interlocutore) : m_interlocutore(interlocutore) {}
    // `isolato` false for steps that open or close the transaction themselves.
    void operator()(const std::function<void()> &passo, bool isolato = true) const;

  private:
    const Interlocutore &m_interlocutore;
};

// The merge rule: every case of the backup, in order of Anno, Numero,
// ProgressivoPratica, goes to the cases to add when the archive lacks it, to
// the cases to replace when its effective date (its UltimaModifica, or
// `dataBackup` when the backup's Dati lacks the field or the value is empty)
// is strictly later than the archive's UltimaModifica; otherwise the archive
// keeps its case. An archive case without UltimaModifica is never replaced.
// Without `dataBackup` a case that needs it raises 13 (type mismatch). Dates
// are compared to the second. A case the archive keeps is never left out
// without a word: it goes to the cases not restored with its reason. When
// the archive's case under its number is another case (StessaPratica), the
// backup's case goes to the conflicts, which the user is asked about,
// whichever of the two is later or undated: another case is never replaced.
// A case that would come in as a new case of the archive (under its number
// or, for a conflict, under a new one) and that the archive already holds
// under another number (PraticheGiaPresenti::Stessa) goes to the cases not
// restored, never in twice; a conflict whose case may be an archive case of
// the same parties in another state carries that case to the question
// (PraticheGiaPresenti::ConLeStesseParti). A case whose row of Dati holds
// a value the archive's field does not take (UnionePratiche::
// RifiutatoNellaRiga: a text too long, a number beyond the field, a text
// where it holds a number or a date) goes to the cases not restored with
// that field, as does one that would come in or replace the archive's and
// whose movements or bands hold such a value (PraticheCheNonEntrano): the
// other cases come in. Of two cases of the backup under one number or one
// key, the first in that order is the case and the others are named. A row
// read in part (its key could not be read: RigaLettaInParte) never replaces
// the archive's case, and a row whose number cannot be read, nor taken from
// its key, never comes in: each is named (RigaDanneggiata). Which
// newer cases lost rows and so keep the archive's is decided after, for every
// table of a case at once (TrattieniPraticheIncomplete).
ElenchiPratiche ClassificaPratiche(dao::Database &archivio, dao::Database &backup,
                                   const std::optional<QDateTime> &dataBackup,
                                   VarianteUnione variante = VarianteUnione::Corrente);

// Asks about every conflict (DomandaNuovoNumero; "Sì a tutte" and "No a
// tutte" answer the rest, but a question that names an archive case perhaps
// the same is asked even after "Sì a tutte"): a case the user wants comes
// under the next free number of its year (above the highest of the archive,
// of the backup and of those given so far), the others go to the cases not
// restored.
void DecidiConflitti(dao::Database &archivio, dao::Database &backup, ElenchiPratiche &elenchi,
                     const Interlocutore &interlocutore);

// Carries the classified cases into the archive, the cases to replace first,
// then those to add, then those to add under a new number (each added case
// after its key is freed of a closed case's rows); each of a case's tables
// (Dati, ScalTot, the tiered bands, RaccoltaInformazioni) is a step of its
// own, so that a failing table can be retried or skipped alone.
void UnisciPratiche(UnionePratiche &unione, const ElenchiPratiche &elenchi, const PassiRipristino &passo,
                    const Interlocutore &interlocutore = {});

// Replaces the archive's Preferenze with the backup's rows (the fields both
// tables have); when the backup holds none, the default row.
void SostituisciPreferenze(dao::Database &archivio, dao::Database &backup);

// Reads the archive's preferences into every program-wide copy (the euro
// sign, MemorizzaFinestre, the ISTAT rounding) and hands them to the main
// window through the registered hook (the button bar, the check marks of the
// help buttons and the update notice). `ancheInformazioni` asks for the three
// check marks of the information dialogs too.
void ApplicaPreferenze(bool ancheInformazioni);
void RegistraApplicazionePreferenze(std::function<void(bool ancheInformazioni)> applica);

// The rebuild of the display texts of every case after a merge.
void RicostruisciTestiPratiche();

// Date and time of a file, to the second (as the file system gives it).
QDateTime DataFile(const QString &percorso);

enum class EsitoRipristino { Eseguito, FileMancante, Annullato };

// Where a restore takes its cases from, and the ways in which the two
// restores differ.
struct FonteRipristino {
    QString file; // the backup database, of our format or the earlier program's
    // Stands in for a backup case's missing UltimaModifica.
    std::optional<QDateTime> dataBackup;
    VarianteUnione variante = VarianteUnione::Corrente;
    // The three check marks of the information dialogs follow the preferences too.
    bool ancheSpunteInformazioni = false;
    // Every case's CalcoloTassoUsura is set False after the merge.
    bool azzeraCalcoloUsura = true;
};

// The merge of a backup into dbArchivio, in one transaction: the backup's
// preferences, the choice of the cases (and the questions on cases under
// another case's number), their merge, the display texts. The closing
// message is MessaggioFinaleRipristino ("Il ripristino è stato eseguito con
// successo", then what the restore left out and why). After an error the user retries the step or cancels,
// which rolls everything back and says "Il ripristino non è stato eseguito".
// A copy that cannot be read is not retried: the same message gives the
// reason, as is a copy of which no case can be read. A copy that can be read
// in part is restored so only when the user says yes to the question that
// names what it lacks, and the closing message names it again, by table and
// by case (the cases lost, and those that came in without some of their
// movements); its preferences, when they cannot be read, leave the archive's
// as they are. A case of it that lost rows of any of its tables never
// replaces the archive's (TrattieniPraticheIncomplete). When such a copy
// gives not one case, nothing of it is taken: the restore is undone and the
// message says it was not done, and why. A copy made while the archive password was set
// asks for that password before anything is read of it (three tries). The
// user's own reference figures of the copy come in too (Riferimenti.h), and
// the closing message names those not taken.
// Whatever the outcome, the program's preferences are read again from the
// archive.
EsitoRipristino UnisciSalvataggio(const FonteRipristino &fonte, const Interlocutore &interlocutore);

// The file that holds the copy of a catalogue row: its Percorso names the
// backup folder (the newest copy, strNomeDatabase in it) or, for a copy that
// a later backup into the same folder has renamed, the file itself.
QString FileDelSalvataggio(const QString &percorso);

// The restore from the backup copy of a catalogue row's Percorso into dbArchivio.
EsitoRipristino RipristinaDaSalvataggio(const QString &percorso, const Interlocutore &interlocutore);

} // namespace archivio
