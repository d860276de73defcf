#pragma once
// Whether the archive already holds a case of the backup under another
// number. A case that a restore brought in under a new number, because the
// archive gave its own number to another case, is still that case: restoring
// the same copy again must find it there and not bring it in a second time.
//
// Two tests, from the sure to the doubtful:
// - the same case: the same content (every field of Dati but the number, the
//   key, the time of the last change and the usury flag that every restore
//   resets; the movements; the tiered bands) and the same last change, to the
//   second (undated on both sides counts as the same). A restore's renumbered
//   copy is exactly that.
// - a case perhaps the same: the same creditor and debtor, written on both
//   sides, a cause that does not differ (StessaPratica), and either the same
//   claim (start date and capital) in another state, or a later change than
//   the backup's case (its claim corrected since). It may be the renumbered
//   copy edited since, or another claim between the same parties: only the
//   user can tell.
//
// An archive case that is another case of the backup is no candidate: one
// that the backup holds under the archive case's own number as the same case
// (StessaPratica, as the merge rule pairs them), for either test; and, for a
// case perhaps the same, one that is exactly another case of the backup
// under another number (an earlier restore's renumbered copy of it). Two
// claims of the same parties in one backup are two cases, and the archive's
// copy of the one never stands for the other.

#include "archive/restore/EsitoPratiche.h"
#include "archive/restore/Unione.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

namespace archivio
{

// A case as the messages name it, from a row of Dati; a field an older
// layout lacks stays empty.
PraticaDescritta DescriviPratica(const dao::Recordset &riga);

class PraticheGiaPresenti
{
  public:
    PraticheGiaPresenti(dao::Database &archivio, dao::Database &backup,
                        VarianteUnione variante = VarianteUnione::Corrente);

    // The archive's case that is the backup's case of the current row of
    // `riga` (a row of the backup's Dati) under another number; the first in
    // the order of Anno, Numero, ProgressivoPratica when there are more.
    // `chiave`: the key the case comes in under, when it is not the row's own.
    std::optional<PraticaDescritta> Stessa(const dao::Recordset &riga, const QString &chiave = QString());

    struct Simile {
        PraticaDescritta pratica;
        QDateTime modifica; // invalid: undated
    };
    // An archive case with the parties of the backup's case of the current
    // row of `riga` under another number, for a case that Stessa did not
    // find: the first with the same claim, else the first changed later than
    // `modificaCopia` (the backup case's effective date).
    std::optional<Simile> ConLeStesseParti(const dao::Recordset &riga, const dao::Variant &modificaCopia);

  private:
    struct Voce {
        PraticaDescritta pratica;
        std::optional<qint64> modifica; // seconds; nothing when undated
        QDateTime quando;
        QString credito; // start date and capital
        QByteArray impronta;
    };
    void carica();
    // Whether the archive's case may stand for the backup's case `copia`:
    // under another number, and not another case of the backup.
    bool candidata(const Voce &voce, const PraticaDescritta &copia) const;
    // Whether the archive's case is, to the letter, a case of the backup other than `copia`.
    bool unAltraDellaCopia(const Voce &voce, const PraticaDescritta &copia);
    // `dellaCopia`: a row of the backup, read as the merge reads it.
    QByteArray impronta(const dao::Recordset &riga, bool dellaCopia = false);
    const StrutturaPrecedente &lettura(const QString &tabella);
    QStringList righeFiglie(dao::Database &db, const QString &chiave);

    dao::Database &m_archivio;
    dao::Database &m_backup;
    VarianteUnione m_variante;
    bool m_caricato = false;
    QList<Voce> m_voci;                           // the archive's cases, in key order
    QHash<QString, PraticaDescritta> m_copia;     // the backup's cases, by number
    struct CasoCopia {
        PraticaDescritta pratica;
        std::optional<qint64> modifica;
    };
    QHash<QByteArray, QList<CasoCopia>> m_copiaPerImpronta; // the backup's cases by content of Dati
    QHash<QByteArray, QList<int>> m_perImpronta;  // content of Dati -> m_voci
    QList<QPair<QString, dao::JetType>> m_campi; // Dati fields compared, with the archive's type
    QList<QPair<QString, dao::JetType>> m_campiCredito; // those of them that state the claim
    struct Figlia {
        QString tabella;
        QList<QPair<QString, dao::JetType>> campi;
    };
    QList<Figlia> m_figlie; // ScalTot, Scaglioni: the fields compared
    QHash<QString, StrutturaPrecedente> m_letture; // the backup's tables (lower case)
};

} // namespace archivio
