/*
 * Turns a program condition and the user's filter into one SELECT over `Dati` and returns its rows
 * as plain values. Creditor movement counts come from a separate pass over ScalTot and are joined
 * to the rows in memory by key. The sort functions produce the ORDER BY text that
 * LeggiElencoPratiche accepts, and CercaPraticaInElenco searches rows already read, without the
 * database. No state is kept between calls.
 */
#include "casefile/management/elenco/ElencoPratiche.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"

#include <QHash>

using dao::Variant;

namespace gestione
{

const QString OrdinamentoIniziale = QStringLiteral("Anno DESC, Numero DESC, ProgressivoPratica ASC");

bool FiltroRicerca::vuoto() const
{
    // Blanks count as empty, as they do in LeggiElencoPratiche, which trims the same three texts.
    return numero.trimmed().isEmpty() && anno.trimmed().isEmpty() && parola.trimmed().isEmpty() &&
           !dal.isValid() && !al.isValid();
}

QString LetteraleLike(const QString &parola)
{
    QString out;
    for (const QChar c : parola) {
        // A bracketed character stands for itself in the pattern, so "a*b" becomes "a[*]b".
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

namespace
{

// Count of the creditor movements of every case, in one pass over ScalTot.
QHash<QString, int> MovimentiPerChiave(dao::Database &db)
{
    QHash<QString, int> n;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave, Count(*) AS TotaleMovimenti FROM ScalTot "
                                              "WHERE TassoDebitore = False GROUP BY Chiave;"),
                               dao::RecordsetType::Snapshot);
    while (!rs->eof()) {
        // Upper case here and in the lookup by `Chiave` lets keys that differ in letter case meet.
        n.insert(dao::nzString(rs->Fields(0)).toUpper(), int(dao::nzLong(rs->Fields(1))));
        rs->MoveNext();
    }
    return n;
}

bool soloCifre(const QString &t)
{
    // Empty text is refused, and so are digits of other scripts, because the test covers '0' to
    // '9' alone.
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QList<RigaElenco> LeggiElencoPratiche(dao::Database &db, const QString &criterio, const QString &ordinamento,
                                      const FiltroRicerca &filtro)
{
    // The two lists grow in step: placeholders are filled by position, so a condition and its
    // values must be added together. `criterio` brings no values, so it must hold no placeholder.
    QStringList condizioni;
    dao::Params parametri;
    // The parentheses keep an Or inside `criterio` from mixing with the And that joins the other
    // conditions.
    if (!criterio.trimmed().isEmpty())
        condizioni << QStringLiteral("(") + criterio + QStringLiteral(")");
    const QString numero = filtro.numero.trimmed();
    const QString anno = filtro.anno.trimmed();
    // A number or year that is not all digits matches no case.
    if (!numero.isEmpty()) {
        if (!soloCifre(numero) || numero.size() > 9)
            return {};
        // At most nine digits get here, so the largest value, 999999999, fits the 32 bits of
        // `Numero`.
        condizioni << QStringLiteral("Numero = ?");
        parametri << Variant(numero.toLongLong());
    }
    if (!anno.isEmpty()) {
        if (!soloCifre(anno) || anno.size() > 4)
            return {};
        // Four digits give at most 9999, within the 16 bits of `Anno`.
        condizioni << QStringLiteral("Anno = ?");
        parametri << Variant::integer(anno.toInt());
    }
    const QString parola = filtro.parola.trimmed();
    if (!parola.isEmpty()) {
        const QString modello = QStringLiteral("*") + LetteraleLike(parola) + QStringLiteral("*");
        condizioni << QStringLiteral("(Creditore LIKE ? Or Debitore LIKE ? Or Causale LIKE ?)");
        // The same pattern is bound three times, once for each placeholder of the condition above.
        parametri << Variant(modello) << Variant(modello) << Variant(modello);
    }
    if (filtro.dal.isValid()) {
        condizioni << QStringLiteral("UltimaModifica >= ?");
        parametri << Variant(filtro.dal);
    }
    if (filtro.al.isValid()) {
        // The column holds a time too: with `al` on 10 March the limit is 11 March at 00:00, so a
        // change at 18:30 on the 10th is still included.
        condizioni << QStringLiteral("UltimaModifica < ?");
        parametri << Variant(filtro.al.addDays(1));
    }

    QString sql = QStringLiteral("SELECT * FROM Dati");
    if (!condizioni.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" And "));
    // Column names cannot be bound as parameters, so the order goes into the SQL as text and must
    // come from the program.
    sql += QStringLiteral(" ORDER BY ") + (ordinamento.isEmpty() ? OrdinamentoIniziale : ordinamento) +
           QStringLiteral(";");

    // Counting once before the loop avoids a query per case; a key absent from the hash has 0
    // movements.
    const QHash<QString, int> movimenti = MovimentiPerChiave(db);
    QList<RigaElenco> righe;
    auto rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    while (!rs->eof()) {
        RigaElenco r;
        r.Numero = qint32(dao::nzLong(rs->Fields(QStringLiteral("Numero"))));
        r.Anno = qint16(dao::nzLong(rs->Fields(QStringLiteral("Anno"))));
        r.ProgressivoPratica = qint16(dao::nzLong(rs->Fields(QStringLiteral("ProgressivoPratica"))));
        r.Chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
        const Variant um = rs->Fields(QStringLiteral("UltimaModifica"));
        if (!um.isNull() && !um.isEmpty())
            r.UltimaModifica = um.toDateTime();
        r.MovimentiCreditore = movimenti.value(r.Chiave.toUpper(), 0);
        r.Movimenti = int(dao::nzLong(rs->Fields(QStringLiteral("Movimenti"))));
        r.Creditore = dao::nzString(rs->Fields(QStringLiteral("Creditore")));
        r.Debitore = dao::nzString(rs->Fields(QStringLiteral("Debitore")));
        r.Causale = dao::nzString(rs->Fields(QStringLiteral("Causale")));
        righe << r;
        rs->MoveNext();
    }
    return righe;
}

QString DidascaliaElenco(int trovate, long totale)
{
    return QStringLiteral("Selezione tra le pratiche esistenti - [%1%2 su %3]")
        .arg(trovate)
        .arg(trovate == 1 ? QStringLiteral(" pratica trovata") : QStringLiteral(" pratiche trovate"))
        .arg(totale);
}

QString InvertiVerso(const QString &verso)
{
    return verso == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

QString OrdinamentoPerIntestazione(const QString &intestazione, const QString &verso, const QString &attuale)
{
    // Anything other than "DESC" sorts ascending. "Numero pratica" with "DESC" gives the same text
    // as OrdinamentoIniziale, since %1 is replaced in both places and the progressive stays
    // ascending.
    const QString d = verso == QLatin1String("DESC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    if (intestazione == QLatin1String("Numero pratica"))
        return QStringLiteral("Anno %1, Numero %1, ProgressivoPratica ASC").arg(d);
    if (intestazione == QLatin1String("Ultimo aggiornamento"))
        return QStringLiteral("UltimaModifica ") + d;
    if (intestazione == QLatin1String("Creditore"))
        return QStringLiteral("Creditore ") + d;
    if (intestazione == QLatin1String("Debitore"))
        return QStringLiteral("Debitore ") + d;
    if (intestazione == QLatin1String("Causale del credito"))
        return QStringLiteral("Causale ") + d;
    return attuale;
}

int CercaPraticaInElenco(const QList<RigaElenco> &righe, const QString &numero, const QString &anno)
{
    // Several progressives may share number and year; the first in the current order wins.
    for (int i = 0; i < righe.size(); ++i)
        if (QString::number(righe[i].Anno) == anno && QString::number(righe[i].Numero) == numero)
            return i;
    return -1;
}

} // namespace gestione
