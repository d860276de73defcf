#pragma once
// The merge of one case file from a backup database into the case database:
// its Dati row, its stored movements (ScalTot), its tiered rate bands
// (Scaglioni, or the legacy TassiDebitori of older backups) and its display
// texts (RaccoltaInformazioni). A case is never deleted: the add operations
// append, the replace operations first delete the case's child rows and
// overwrite its Dati row.
//
// Every operation only reads the backup and writes the case database inside
// the caller's transaction; it opens none of its own. Error rule shared by
// all of them: a field that one of the two databases lacks (error 3265) is
// skipped, any other error ends the operation and reaches the caller as an
// ErroreUnione carrying the operation's name.

#include "archive/restore/EsitoPratiche.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/upgrade/StrutturaPrecedente.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace archivio
{

// A failed merge operation: the engine's number and description unchanged,
// the operation's name as the source.
class ErroreUnione : public dao::DaoError
{
  public:
    ErroreUnione(int numero, const QString &descrizione, const QString &sorgente)
        : dao::DaoError(numero, descrizione), m_sorgente(sorgente)
    {
    }
    const QString &sorgente() const { return m_sorgente; }

  private:
    QString m_sorgente;
};

// A value of the backup that the case database does not take, as the
// closing message names it: a text too long, or another value.
struct CampoRifiutato {
    PraticaNonRipristinata::Motivo motivo = PraticaNonRipristinata::Motivo::ValoreNonAccettato;
    CampoTroppoLungo lungo = {};        // CampoTroppoLungo
    ValoreNonAccettato valore = {};     // ValoreNonAccettato
};

// Which family of operations: the restore from a current backup copies all
// 65 fields of Dati and the 15 of ScalTot; the restore from old-format
// backups stops at the first 60 and 13 (the rest keep what the case database
// holds or gives a new row).
enum class VarianteUnione { Corrente, VecchioFormato };

// The fields of Dati and ScalTot in the order in which they are copied.
const QStringList &CampiDati();    // 66
const QStringList &CampiScalTot(); // 15
// Those of them that the merge copies in `variante`.
QStringList CampiDatiCopiati(VarianteUnione variante);
QStringList CampiScalTotCopiati(VarianteUnione variante);

// The copy's row of Dati of the case that comes in under `chiave` (the
// fields `campi`): where `righe` (ElenchiPratiche::righe) identifies it, the
// row of its number that carries the key it has in the copy (a row whose
// key a disk changed into this one's is another case), else any row of its
// number, else, unless it was taken under a new key, the first under the
// key; the first under the key where `righe` says nothing of it. At its end
// when the copy holds no such row.
std::unique_ptr<dao::Recordset> RigaDatiDellaCopia(dao::Database &backup, const QHash<QString, RigaDellaCopia> &righe,
                                                   const QString &chiave, const QString &campi = QStringLiteral("*"));

class UnionePratiche
{
  public:
    UnionePratiche(dao::Database &archivio, dao::Database &backup,
                   VarianteUnione variante = VarianteUnione::Corrente);

    // Dati. AggiungiDati returns the key it was given, AggiornaDati the key
    // that the overwritten row held before.
    QString AggiungiDati(const QString &chiave);
    QString AggiornaDati(const QString &chiave);
    void AggiungiScalTot(const QString &chiave);
    void AggiornaScalTot(const QString &chiave);
    void AggiungiScaglioni(const QString &chiave);
    void AggiornaScaglioni(const QString &chiave);
    void AggiungiRaccoltaInformazioni(const QString &chiave);
    void AggiornaRaccoltaInformazioni(const QString &chiave);

    // Before a case is added under `chiave`: a closed case holding the key
    // moves aside with its rows, rows no case owns go (LiberaChiave), so the
    // added case's movements and bands are stored once.
    void LiberaChiave(const QString &chiave);

    // The operations of a case, in the order the restores call them.
    void SostituisciPratica(const QString &chiave);
    void AggiungiPratica(const QString &chiave);

    // Copies one field from the backup's row into the pending row, read as
    // the start's upgrade would bring the backup's layout up
    // (StrutturaPrecedente): the backup's value when its table has the field
    // (a rate kind or an amount of an older type as the upgrade turns it);
    // the value the upgrade gives a field a later release added; else
    // `predefinito` when given, else the default of the field's type in the
    // case database (text Null, numbers 0, Yes/No False, dates Null). A field
    // that the case database's table lacks raises 3265.
    void CopiaCampo(const QString &tabella, const QString &campo, dao::Recordset &destinazione,
                    const dao::Recordset &origine,
                    const std::optional<dao::Variant> &predefinito = std::nullopt);

    // The first value of the current row of `riga` (a row of the backup's
    // `tabella`) that the case database's field does not take, among those
    // the merge copies (dao::FieldDef::fit: a text too long, a number beyond
    // the field's type, a text where it holds a number or a date); nothing
    // when the merge can write the row. TassiDebitori is asked as the bands
    // it becomes.
    std::optional<CampoRifiutato> RifiutatoNellaRiga(const QString &tabella, const dao::Recordset &riga);
    // A figure of the row that the field holds and no box of the program
    // takes (ValoreDanneggiato: a disk damaged it), the first, named in the
    // copy's words; such a figure does not keep a case out of an archive
    // that lacks it (it comes in emptied, SvuotaValoriDanneggiati), but a
    // case of the archive is never replaced by it.
    std::optional<CampoRifiutato> DanneggiatoNellaRiga(const QString &tabella, const dao::Recordset &riga);
    // The cases of the backup whose movements or bands hold such a figure,
    // by key (case folded), with the first (the case's own row is asked row
    // by row, as for RifiutatoNellaRiga).
    QHash<QString, CampoRifiutato> PraticheDanneggiate();

    // The backup's cases whose movements or bands hold a value the case
    // database does not take (RifiutatoNellaRiga), by key (case folded), with
    // the first such field. The case's own row is asked row by row
    // (ClassificaPratiche: two rows of the copy may share a key). The display
    // texts are no reason: they are written again from Dati after a merge,
    // and the merge leaves out those it cannot write.
    QHash<QString, CampoRifiutato> PraticheCheNonEntrano();

    // Which row of the copy the case `chiave` is (ElenchiPratiche::righe):
    // the first under the key otherwise.
    void IdentificaRiga(const QString &chiave, const RigaDellaCopia &riga) { m_righe.insert(chiave, riga); }

    // The moment written into UltimaModifica when the backup's Dati lacks it
    // (the start of the merge, to the second unless set).
    void impostaMomentoUnione(const QDateTime &momento) { m_momento = momento; }

    // The backup's case `chiave` is added under another number: its Dati row
    // takes `numero`/`anno`, progressive 1 and `nuovaChiave`, and its rows
    // the new key; everything else is copied as it is.
    void Rinumera(const QString &chiave, qint32 numero, qint16 anno, const QString &nuovaChiave);

  private:
    // The fields of a renumbered case that take their new value.
    using NuoviValori = QHash<QString, dao::Variant>; // field (lower case) -> value
    const NuoviValori *nuoviValori(const QString &chiave) const;
    void copia(const QString &tabella, const QString &campo, dao::Recordset &destinazione,
               const dao::Recordset &origine, const NuoviValori *nuovi,
               const std::optional<dao::Variant> &predefinito = std::nullopt);
    bool backupHaCampo(const QString &tabella, const QString &campo);
    // Each row of the backup's `tabella` asked by `giudice`: the first
    // answer of each key (case folded) not yet in `trovate`.
    void scorriRighe(const QString &tabella, QHash<QString, CampoRifiutato> &trovate,
                     std::optional<CampoRifiutato> (UnionePratiche::*giudice)(const QString &,
                                                                              const dao::Recordset &));
    // The layout of the backup's `tabella`, as the merge reads its rows.
    const StrutturaPrecedente &struttura(const QString &tabella);
    dao::JetType tipoInArchivio(const QString &tabella, const QString &campo);
    void copiaRighe(const QString &tabella, const QStringList &campi, const QString &chiave,
                    const QHash<QString, dao::Variant> &predefiniti, bool lasciaRigheNonAccettate = false);
    // The fields the merge copies from the backup's `tabella`, each with the
    // field of the case database that takes its value.
    QList<QPair<QString, QString>> campiCopiati(const QString &tabella) const;
    // Those of them that both databases have, as RifiutatoNellaRiga asks them.
    struct CampoControllato {
        QString origine; // in the backup
        QString nome;    // as the closing message names it
        dao::FieldDef campo; // in the case database
    };
    const QList<CampoControllato> &campiControllati(const QString &tabella);
    const dao::TableDef &definizione(const QString &tabella);
    void copiaScaglioni(const QString &chiave, bool sostituisci);
    // The copy's row of Dati of the case `chiave`, current; 3021 when the
    // copy holds none.
    std::unique_ptr<dao::Recordset> rigaDati(const QString &chiave);
    // The key the case's Dati row takes when the copy's is not its own.
    const NuoviValori *chiaveNuova(const QString &chiave);
    // The fields of a Dati row, UltimaModifica set to `momento` to the second.
    void copiaCampiDati(dao::Recordset &dati, const dao::Recordset &origine, const QDateTime &momento,
                        const NuoviValori *nuovi);

    dao::Database &m_archivio;
    dao::Database &m_backup;
    VarianteUnione m_variante;
    QDateTime m_momento;
    QHash<QString, StrutturaPrecedente> m_strutture; // table (lower case) in the backup
    QHash<QString, dao::TableDef> m_definizioni; // table (lower case) in the case database
    QHash<QString, NuoviValori> m_rinumerate;    // backup key -> new values
    QHash<QString, RigaDellaCopia> m_righe;      // key of the merge -> the copy's row
    QHash<QString, NuoviValori> m_chiaviNuove;   // key of the merge -> the key it takes
    QHash<QString, QList<CampoControllato>> m_controllati; // table (lower case)
};

} // namespace archivio
