#pragma once
// A backup database as the restores read it, whichever program wrote it: our
// own copies open as they are; the copies and media of the earlier Windows
// program (Jet .mdb files, told by their first page) are first copied into a
// work copy of our own format, which lives as long as the database handle
// and is removed with it.
//
// What is wrong with a copy that cannot be read is decided here, in one
// place, for the search and for the restore alike: the file is checked
// before a reason is chosen, and the reason is a sentence for the user.

#include "platform/dao/Database.h"
#include "platform/jet/LettoreJet.h"
#include "startup/registro/PerditePratiche.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace archivio
{

// A copy that cannot be read as it is, with the reason in words ("la copia è
// danneggiata: ...").
class CopiaNonLeggibile : public dao::DaoError
{
  public:
    explicit CopiaNonLeggibile(const QString &motivo);
    const QString &motivo() const { return m_motivo; }

  private:
    QString m_motivo;
};

// What a copy read in part lacks.
struct PerditeCopia {
    // One sentence a damaged table, the cases' table by its cases ("la
    // tabella Dati è danneggiata: 6 pratiche su 40 non si possono leggere");
    // the damage of the file when no row was lost to it.
    QStringList tabelle;
    // The damage of a copy that cost it no value: a column whose type or
    // place its definition gives wrong, every value of it read from the place
    // the other columns tell ("... i suoi valori si leggono tutti dal loro
    // posto"). Told, never a loss: the copy is read whole.
    QStringList letteDalPosto;
    // The cases that lost rows (PerditePratiche.h): those whose row of Dati
    // was lost, named by their movements, and those that lost movements,
    // as the stretches the reader could not read show it or as they hold
    // fewer than their own count (a copy read whole too).
    QList<PerditaPratica> pratiche;
    // Where the rows of the damaged tables were lost.
    QList<dao::LostRows> tratti;
    // The table of movements lost rows: a case may lack movements that no
    // line of `pratiche` names.
    bool movimentiPersi = false;
    // The judge of the copy's counts of movements (PerditePratiche::conti).
    ContiMovimenti conti;
    // Every table of the copy that lost rows (read in part, unreadable, or
    // left out for a missing field, or rows under a key of no case), as the
    // copy names it.
    QStringList tabelleConRighePerse;
    // The rows each damaged table of the copy holds by its own structures
    // (its count, its pages' lists), where they tell more than the rows
    // read: the ledger of the copy weighs what was read against them.
    QHash<QString, qint64> attese;
    // Beyond `attese`, the rows a damaged table's own count claims and its
    // pages belie, every one of them read: at most as many were lost
    // (PerditePerPratica).
    QHash<QString, qint64> alPiu;
    // The sentence of the damage of Dati, and the cases it counts, for the
    // ledger to tell the cases lost it names (PerditePerPratica).
    QString dannoDati;
    std::optional<qint64> praticheDati;
    // Whether `tabella` lost rows (ScalTot: movimentiPersi).
    bool righePerse(const QString &tabella) const;
    // The copy's cases that can be read.
    qint64 praticheLette = 0;
    bool isEmpty() const { return tabelle.isEmpty() && pratiche.isEmpty(); }
    // Every table of the copy read whole (a case may still hold fewer
    // movements than it counts).
    bool lettaPerIntero() const { return tabelle.isEmpty(); }
    // The keys of the cases whose row of Dati was read and some of whose
    // rows of `tabella` (ScalTot: their movements) were not.
    QSet<QString> chiaviConRighePerse(const QString &tabella) const;
};

// Opens the backup database in `file` for reading. A copy that cannot be read
// whole raises CopiaNonLeggibile; a missing file 3024. With `perdite`, a copy
// that can be read in part is read so: a Jet file's tables without the rows
// that cannot be read, a damaged copy of ours through the salvage of its
// readable rows, in both without the rows of Dati that carry no case number
// (whatever a damaged page gave in place of a case); what was left behind
// goes to `perdite`. A copy of which not one of its cases can be read is
// refused all the same (CopiaNonLeggibile): there is nothing
// to restore. Whether read whole or in part, the copy's rows are weighed by
// its ledger (PerditePerPratica): the cases that lack some by their count
// of movements or by what the copy lost, the rows under a key no case
// carries and the cases they may be of go to `perdite` too. A Jet file is read by the reader process,
// which calls `continua` meanwhile (see ContaPraticheCopia).
dao::DatabasePtr ApriDatabaseSalvato(const QString &file, PerditeCopia *perdite = nullptr,
                                     const jet::Continua &continua = {});

// The reason, in words for the user, why `file` could not be read, after
// `errore` was raised while reading it. Our own files are checked page by
// page first: a damaged page is named as such, never as a missing table.
QString MotivoCopiaIlleggibile(const QString &file, const dao::DaoError &errore);

// "la tabella Dati è danneggiata: 6 pratiche su 40 non si possono leggere":
// the rows of a Jet copy's table that cannot be read, the cases by name.
QString TestoRigheIlleggibili(const jet::RigheIlleggibili &perdita);

// The damage of the cases' table of a copy read in part, counted against
// the cases the copy says it holds (`totali`, when it can tell): "la tabella
// Dati è danneggiata: 6 pratiche su 40 non si possono leggere", "...:
// nessuna delle 1.500 pratiche si può leggere". When every case it counts
// was read, `danno` (what is wrong with the table) and that they all read.
// `senzaRighe`: of the cases that cannot be read, those of which no row of
// any table could be read, so that the copy keeps no number of theirs:
// "..., e di 2 di esse nessuna riga si è potuta leggere: la copia non ne
// conserva il numero".
QString TestoPraticheLette(qint64 lette, std::optional<qint64> totali, const QString &danno,
                           qint64 senzaRighe = 0);

// The highest case number of `anno` that the keys of the movements of
// `copia` carry (0 when none): a case of a damaged copy whose row of Dati
// was lost is known by its movements alone, and keeps its number.
qint32 NumeroPiuAltoNeiMovimenti(dao::Database &copia, qint16 anno);

// The number of case files (rows of Dati) of a backup database, or, when it
// cannot be counted, the reason in words for the user. A Jet file is read by
// the reader process (platform/jet/LettoreJet.h), which calls `continua`
// while it works; false stops it with jet::LetturaInterrotta. A damaged
// copy (a Jet file with any table not what it says, one of ours whose pages
// fail their check) is counted as the restore would read it
// (ApriDatabaseSalvato): the cases that can be read, and the reason, which
// names the damage; one of which no case can be read has no count.
struct ConteggioCopia {
    std::optional<long> pratiche;
    QString motivo;
};
ConteggioCopia ContaPraticheCopia(const QString &file, const jet::Continua &continua = {});

} // namespace archivio
