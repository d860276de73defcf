#include "startup/registro/ContiMovimenti.h"

#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Variant.h"
#include "startup/upgrade/StrutturaPrecedente.h"

ContiMovimenti::ContiMovimenti(const QList<std::pair<std::optional<qint64>, qint64>> &casi,
                               const MovimentiAltrove &altrove)
{
    // The rows a case short of its count may have lost: those the reader
    // could not read, those under a key no case carries, and those another
    // case holds beyond its count or without one. The count of a case short
    // of more than all of them together is no loss.
    qint64 spazio = altrove.persi + altrove.alPiu.value_or(0) + altrove.senzaPratica;
    bool senzaConto = false;
    for (const auto &[conto, letti] : casi) {
        const EsitoConto e = giudica(conto, letti);
        if (e == EsitoConto::Nessuno) {
            spazio += letti;
            senzaConto = true;
        } else if (e == EsitoConto::InPiu) {
            spazio += letti - *conto;
        }
    }
    if (altrove.alPiu)
        m_spazio = spazio;
    // The rows a case above its count may hold of other cases: as many as
    // the others lack by their own counts (a count already found damaged
    // lacks none). Where a case's row of Dati was lost, or a case keeps no
    // count, nothing says what those lack.
    if (!altrove.righeDatiPerse && !senzaConto) {
        qint64 altrui = 0;
        for (const auto &[conto, letti] : casi)
            if (giudica(conto, letti) == EsitoConto::Mancano)
                altrui += *conto - letti;
        m_altrui = altrui;
    }
    // A count damaged past any exchange of one movement (certo) no longer
    // tells what its case holds of its own: the case may have lost any
    // number of movements, or hold any number of another's. One movement
    // more or less than another case's count, beyond what the rest
    // accounts for, is then told as well by one key a disk turned between
    // the two cases as by one turned bit of that count: the copy holds no
    // witness of which. More than one is told by the count alone, with
    // fewer changes.
    for (const auto &[conto, letti] : casi)
        m_guastoCerto = m_guastoCerto || certo(conto, letti);
    // Movements whose owner the copy does not tell: under a key no case
    // carries, or held by a case beyond its count; and cases short of
    // their count by one movement only a damaged count could have taken.
    m_altruiTenuti = altrove.senzaPratica > 0;
    for (const auto &[conto, letti] : casi) {
        const EsitoConto e = giudica(conto, letti);
        m_altruiTenuti = m_altruiTenuti || e == EsitoConto::InPiu;
        m_mancanoPerUnGuasto = m_mancanoPerUnGuasto || (e == EsitoConto::Mancano && perUnGuasto(conto, letti));
    }
}

namespace
{

// The count as the judge weighs it: one an earlier release wrapped in 16
// bits given back.
qint64 riparato(qint64 conto, qint64 letti)
{
    return ContoMovimentiRiparato(dao::Variant(conto), letti).toLong();
}

} // namespace

bool ContiMovimenti::certo(const std::optional<qint64> &conto, qint64 letti) const
{
    if (esitoDaSolo(conto, letti) != EsitoConto::Danneggiato)
        return false;
    const qint64 n = riparato(*conto, letti);
    if (n < 0)
        return true;
    return n > letti ? n - letti > m_spazio.value_or(0) + 1 : letti - n > m_altrui.value_or(0) + 1;
}

bool ContiMovimenti::forseCeduti(const std::optional<qint64> &conto, qint64 letti) const
{
    if (!certo(conto, letti))
        return false;
    const qint64 n = riparato(*conto, letti);
    return m_altruiTenuti && (n > letti || n < 0);
}

bool ContiMovimenti::forseRicevuti(const std::optional<qint64> &conto, qint64 letti) const
{
    return m_mancanoPerUnGuasto && certo(conto, letti);
}

EsitoConto ContiMovimenti::giudica(const std::optional<qint64> &conto, qint64 letti) const
{
    const EsitoConto e = esitoDaSolo(conto, letti);
    if (e != EsitoConto::Danneggiato || !m_guastoCerto || certo(conto, letti))
        return e;
    const qint64 n = riparato(*conto, letti);
    return n > letti ? EsitoConto::Mancano : EsitoConto::InPiu;
}

EsitoConto ContiMovimenti::esitoDaSolo(const std::optional<qint64> &conto, qint64 letti) const
{
    if (!conto || *conto == 0)
        return EsitoConto::Nessuno;
    const qint64 n = riparato(*conto, letti);
    if (n == letti)
        return EsitoConto::Giusto;
    if (n < 0)
        return EsitoConto::Danneggiato;
    if (n > letti)
        return !m_spazio || n - letti <= *m_spazio ? EsitoConto::Mancano : EsitoConto::Danneggiato;
    return !m_altrui || letti - n <= *m_altrui ? EsitoConto::InPiu : EsitoConto::Danneggiato;
}

std::optional<qint64> ContoMovimentiLetto(const dao::Variant &valore)
{
    if (valore.isNull() || valore.isEmpty())
        return std::nullopt;
    try {
        const qint64 n = dao::nzLong(valore);
        return n == 0 ? std::nullopt : std::optional<qint64>(n);
    } catch (const dao::DaoError &) {
        return std::nullopt; // a value that is no number says nothing
    }
}

void ScriviContoMovimenti(dao::Database &db, const QString &chiave)
{
    qint64 righe = 0;
    {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ScalTot WHERE Chiave = ?;"),
                                   dao::RecordsetType::Snapshot, {dao::Variant(chiave)});
        righe = rs->eof() ? 0 : rs->Fields(0).toLong();
    }
    // The case that owns the key: the one row under it, or the one whose
    // number's key it is.
    struct Numero {
        dao::Variant anno, numero, progressivo;
    };
    QList<Numero> sotto;
    std::optional<Numero> propria;
    {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT Anno, Numero, ProgressivoPratica, Chiave FROM Dati WHERE Chiave = ?;"),
            dao::RecordsetType::Snapshot, {dao::Variant(chiave)});
        for (; !rs->eof(); rs->MoveNext()) {
            const Numero n{rs->Fields(0), rs->Fields(1), rs->Fields(2)};
            sotto << n;
            if (ChiaveDelSuoNumero(n.numero, n.anno, n.progressivo, dao::nzString(rs->Fields(3))))
                propria = n;
        }
    }
    const std::optional<Numero> caso = sotto.size() == 1 ? std::optional<Numero>(sotto.first()) : propria;
    if (!caso)
        return;
    // A count still kept in 16 bits (an archive of an earlier release, not
    // yet widened) takes what such a field made of it, which the widening
    // gives back.
    dao::Variant conto(righe);
    if (db.tableDef(QStringLiteral("Dati")).field(QStringLiteral("Movimenti")).type == dao::JetType::Integer)
        conto = dao::Variant::integer(qint16(righe));
    db.Execute(QStringLiteral(
                   "UPDATE Dati SET Movimenti = ? WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ? "
                   "AND Chiave = ?;"),
               {conto, caso->anno, caso->numero, caso->progressivo, dao::Variant(chiave)}, true);
}

bool CampoRiscritto(const QString &tabella, const QString &campo)
{
    return tabella.compare(QLatin1String("Dati"), Qt::CaseInsensitive) == 0 &&
           campo.compare(QLatin1String("Movimenti"), Qt::CaseInsensitive) == 0;
}
