/*
 * Gives the statement builders checked access to the databases and the case period, the wording of
 * rate rows and the insert into Scal. The accessors throw a DaoError in place of an unopened
 * database or an invalid date, so the builders use the results without testing them.
 * inserisciInScal() gets its database through dbScalare(), so an insert fails with that same
 * error. Warnings collect in the context's avvisi.
 */
#include "casefile/statement/ScalareInterno.h"

#include "casefile/computation/Avvisi.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "tables/logica/TassoMinimo.h"

#include <cmath>

namespace statement {

QString ContestoScalare::chiavePratica() const
{
    return ChiavePratica(qint32(Numero), qint16(Anno), qint16(ProgressivoPratica));
}

// Copies together the three parts chiavePratica() builds the key from.
void ContestoScalare::copiaChiave(const RecordPratica &pratica)
{
    Numero = pratica.Numero;
    Anno = pratica.Anno;
    ProgressivoPratica = pratica.ProgressivoPratica;
}

namespace detail {

dao::DatabasePtr dbScalare()
{
    // Held in a local so that the database tested is the one returned.
    dao::DatabasePtr db = dbLavoro();
    if (!db)
        throw dao::DaoError(dao::err::EngineError,
                            QStringLiteral("Il database di lavoro che contiene lo scalare non è aperto."));
    return db;
}

dao::DatabasePtr dbRiferimento()
{
    if (!dbArchivio)
        throw dao::DaoError(dao::err::EngineError, QStringLiteral("L'archivio delle pratiche non è aperto."));
    return dbArchivio;
}

QDate dataInizio(const ContestoScalare &ctx)
{
    if (!ctx.dataInizio.isValid())
        throw dao::DaoError(dao::err::TypeMismatch,
                            QStringLiteral("La data iniziale del conteggio non è una data valida."));
    return ctx.dataInizio;
}

QDate dataFine(const ContestoScalare &ctx)
{
    if (!ctx.dataFine.isValid())
        throw dao::DaoError(dao::err::TypeMismatch,
                            QStringLiteral("La data finale del conteggio non è una data valida."));
    return ctx.dataFine;
}

QString ggmmaaaa(const QDate &d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

QString causaleTassoMinimo(float r, bool debitore, float minimo, float punti)
{
    // The arguments go in together, so a percent sign inside one is not read as a marker. In %3%%4
    // the middle % stays literal: 0,2460 prints as "0,2460%" and the points follow.
    return QStringLiteral("decorre tasso%1 %2 (e non %3%%4)")
        .arg(debitore ? QStringLiteral(" debitore") : QString(), tabelle::NomeTassoMinimo(double(minimo)),
             TestoTassoStampato(double(r)), tabelle::TestoPuntiTasso(double(punti), FormaTasso::Stampata));
}

QString campoTassoMinimo(bool debitore)
{
    return debitore ? QStringLiteral("TassoMinimo_Deb") : QStringLiteral("TassoMinimo");
}

QString nomeMese(int mese)
{
    return NomeMese(mese).toLower();
}

QString nomeMeseMaiuscolo(int mese)
{
    return NomeMese(mese).toUpper();
}

void inserisciInScal(const QStringList &campiDati, const dao::Params &valoriDati)
{
    // Scal gives its rate columns a default of 0, and 0 is a rate: a row
    // that carries no rate of a side says so with Null.
    QStringList campi = campiDati;
    dao::Params valori = valoriDati;
    // Names and values pair by position, so a missing rate column is appended to both lists. The
    // match is on the whole name: Data, Causale and TassoAuto become five columns, with Tasso and
    // Tasso_Deb Null.
    for (const QString &c : {QStringLiteral("Tasso"), QStringLiteral("Tasso_Deb")}) {
        if (!campi.contains(c, Qt::CaseInsensitive)) {
            campi << c;
            valori << dao::Variant();
        }
    }
    QStringList segnaposto;
    for (int i = 0; i < campi.size(); ++i)
        segnaposto << QStringLiteral("?");
    // Column names enter the SQL text itself, so they must be real Scal columns; only the values
    // are bound.
    const QString sql = QStringLiteral("INSERT INTO Scal (%1) VALUES (%2);")
                            .arg(campi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
    dbScalare()->Execute(sql, valori, true);
}

std::optional<double> tassoDi(const dao::Variant &v)
{
    return TassoDellaColonna(v);
}

void aggiungiAvviso(ContestoScalare &ctx, const QString &testo)
{
    AggiungiAvviso(ctx.avvisi, testo);
}

void aggiungiAvviso(ContestoScalare &ctx, const std::function<QString(FormaTasso)> &testo)
{
    AggiungiAvvisoConTassi(ctx.avvisi, testo);
}

} // namespace detail
} // namespace statement
