/*
 * Judges whether a stored figure lies outside what its input box accepts, words the finding for
 * the user and empties such figures in the database. ValoreDanneggiato is the test, built on the
 * limits of limiti::CasellaCampo, and TestoValoreDanneggiato describes those same limits in
 * Italian. SvuotaValoriDanneggiati applies the test to each field of the selected cases, first
 * collecting the hits of a table and then setting them to Null. It returns what it emptied, so
 * that the caller can name each item with TestoValoreSvuotato.
 */
#include "common/dbhelpers/ValoriDanneggiati.h"

#include "common/core/LimiteDate.h"
#include "common/core/LimitiCampi.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TestoGuasto.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace
{

using limiti::CasellaDelCampo;
using limiti::GenereCasella;

// Ignores case because table and field names may reach these routines in a spelling other than the
// one written here.
bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The bounds a figure of the field is judged by, as stored: an amount in
// lire by its euro twin's box worked out in lire.
std::optional<CasellaDelCampo> casella(const QString &tabella, const QString &campo)
{
    // A copy is scaled, so the limits kept by CasellaCampo stay in euro, as TestoValoreDanneggiato
    // needs them.
    std::optional<CasellaDelCampo> c = limiti::CasellaCampo(tabella, campo);
    if (c && c->lire) {
        c->limiti.minimum *= LIRE_PER_EURO;
        c->limiti.maximum *= LIRE_PER_EURO;
    }
    return c;
}

} // namespace

bool ValoreDanneggiato(const QString &tabella, const QString &campo, const dao::Variant &valore)
{
    // A text a reader could not read whole; a key is weighed by the rule of
    // the keys (RegolaChiavi), which takes the key its number makes.
    if (valore.type() == dao::VarType::Text)
        return !is(campo, "Chiave") && dao::TestoGuasto(valore.toString());
    const std::optional<CasellaDelCampo> l = casella(tabella, campo);
    // A field without a box has no bounds to break, and an empty value counts as never typed.
    if (!l || valore.isNull() || valore.isEmpty())
        return false;
    if (l->genere == GenereCasella::Data) {
        if (!valore.isDate() && !valore.isNumeric())
            return false;
        // Dates and plain numbers are both brought to a serial day count. The limit is midnight
        // after the last usable day, excluded: 23:59 of that day passes, 00:00 of the next does
        // not. Dates have no lower bound here.
        const double giorni = valore.isDate() ? valore.toDateSerial() : valore.toDouble();
        // Any moment of the last usable day is within.
        return !std::isfinite(giorni) || giorni >= dao::toJetSerial(UltimaDataDeiCalcoli().addDays(1));
    }
    if (!valore.isNumeric())
        return false;
    const double v = valore.toDouble();
    // The last bits of the storage aside: the lire of the largest euro
    // amount, worked out and rounded in binary, may pass the limit by them.
    const auto scarto = [](double limite) {
        // The margin is relative to the limit: about 9·10^-14 for a limit of 100, and exactly zero
        // for a limit of 0, so any negative figure fails a minimum of 0.
        return std::fabs(limite) * 4 * std::numeric_limits<double>::epsilon();
    };
    // NaN compares false with both bounds and would slip through, so finiteness is tested on its
    // own.
    return !std::isfinite(v) || v > l->limiti.maximum + scarto(l->limiti.maximum) ||
           v < l->limiti.minimum - scarto(l->limiti.minimum);
}

QString TestoValoreDanneggiato(const QString &tabella, const QString &campo, const QString &nome)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Takes the unscaled limits, unlike ValoreDanneggiato: for a lire field the text names the
    // euro amount and says its equivalent in lire is meant.
    const std::optional<CasellaDelCampo> l = limiti::CasellaCampo(tabella, campo);
    QString dove;
    // A case can have several rows in these two tables, so the text says what kind of row the
    // field belongs to; for other tables the field name is enough.
    if (is(tabella, "ScalTot"))
        dove = QStringLiteral(" di un movimento");
    else if (is(tabella, "Scaglioni"))
        dove = QStringLiteral(" di uno scaglione");
    // A field no box judges by bounds: a text, read in part.
    if (!l)
        return QStringLiteral("il campo %1%2 ha un testo danneggiato, che non si legge per intero")
            .arg(nome.isEmpty() ? campo : nome, dove);
    QString limite;
    if (l) {
        // As the box shows its limits: decimals only where a limit has them.
        const auto cifra = [&](double v, int decimali) {
            // A whole limit loses its decimals, so 100 appears as "100", while 2.5 with two
            // decimals appears as "2,50".
            return italiano.toString(v, 'f', v == std::floor(v) ? 0 : decimali);
        };
        const NumberLimits &n = l->limiti;
        switch (l->genere) {
        case GenereCasella::Importo: {
            const QString massimo =
                l->lire ? QStringLiteral("al controvalore in lire di %1 euro").arg(cifra(n.maximum, 2))
                        : QStringLiteral("a %1").arg(cifra(n.maximum, 2));
            // Limits that mirror each other, such as -500 and 500, are told as one amount "in più
            // o in meno"; others as a range. `massimo` already starts with "a" or "al" to follow
            // "fino".
            limite = n.minimum < 0 && n.minimum == -n.maximum
                         ? QStringLiteral("un importo, in più o in meno, fino %1").arg(massimo)
                         : QStringLiteral("un importo da %1 fino %2").arg(cifra(n.minimum, 2), massimo);
        } break;
        case GenereCasella::Tasso:
            limite = QStringLiteral("un tasso da %1 a %2").arg(cifra(n.minimum, 4), cifra(n.maximum, 4));
            break;
        case GenereCasella::Data:
            limite = QStringLiteral("una data fino al %1")
                         .arg(UltimaDataDeiCalcoli().toString(QStringLiteral("dd/MM/yyyy")));
            break;
        }
    }
    return QStringLiteral(
               "il campo %1%2 ha un valore danneggiato, fuori dai limiti che il programma accetta%3")
        .arg(nome.isEmpty() ? campo : nome, dove,
             limite.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(limite));
}

QString TestoValoreSvuotato(const QString &tabella, const QString &campo, const QString &nome)
{
    return TestoValoreDanneggiato(tabella, campo, nome) + QStringLiteral(", lasciato vuoto");
}

// Works table by table in two passes, so no row is updated while the recordset that found it is
// still open. Without the caller's transaction, an error midway would leave the earlier figures
// already emptied.
QList<ValoreSvuotato> SvuotaValoriDanneggiati(dao::Database &db, const std::optional<QSet<QString>> &chiavi)
{
    QList<ValoreSvuotato> svuotati;
    for (const QString &tabella : {QStringLiteral("Dati"), QStringLiteral("ScalTot"), QStringLiteral("Scaglioni")}) {
        // The query sorts by Chiave and cases are told apart by it, so a table that is absent or
        // lacks that field is passed over.
        if (!db.hasTable(tabella) || !db.tableDef(tabella).hasField(QStringLiteral("Chiave")))
            continue;
        struct Guasto {
            qint64 riga;
            QString campo, chiave;
        };
        QList<Guasto> guasti;
        {
            // The row id is read under its own alias because Chiave can repeat within a table; it
            // lets the later UPDATE reach exactly the damaged row.
            auto rs = db.OpenRecordset(
                QStringLiteral("SELECT rowid AS RigaDelValore, * FROM [%1] ORDER BY Chiave, rowid").arg(tabella),
                dao::RecordsetType::Snapshot);
            const QStringList campi = rs->fieldNames();
            for (; !rs->eof(); rs->MoveNext()) {
                const QString chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
                // The row's key is folded before the look-up, so the set must hold folded keys;
                // one in its original capitals would match nothing.
                if (chiavi && !chiavi->contains(chiave.toCaseFolded()))
                    continue;
                for (const QString &c : campi)
                    if (ValoreDanneggiato(tabella, c, rs->Fields(c)))
                        guasti << Guasto{rs->Fields(QStringLiteral("RigaDelValore")).toLong(), c, chiave};
            }
        }
        QSet<QString> nominati;
        for (const Guasto &g : std::as_const(guasti)) {
            // The table comes from the fixed list above and the field from the recordset's own
            // names; only the row id varies as a value, and it is bound.
            db.Execute(QStringLiteral("UPDATE [%1] SET [%2] = Null WHERE rowid = ?").arg(tabella, g.campo),
                       {dao::Variant(g.riga)}, true);
            const QString detto = g.chiave.toCaseFolded() + QLatin1Char('|') + g.campo;
            // Tested after the UPDATE, so repeats are emptied but not reported again: three
            // damaged rates in one case's ScalTot mean three updates and one entry. The set starts
            // afresh for each table, so a field of the same name elsewhere gets its own entry.
            if (nominati.contains(detto))
                continue;
            nominati.insert(detto);
            svuotati << ValoreSvuotato{g.chiave, tabella, g.campo};
        }
    }
    return svuotati;
}
