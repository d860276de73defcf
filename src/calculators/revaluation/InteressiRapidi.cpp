#include "calculators/revaluation/InteressiRapidi.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <stdexcept>

namespace calcolatori
{

namespace
{

QDate dataDaTesto(const QString &testo)
{
    QDate d;
    if (!LeggiData(testo, &d))
        throw dao::DaoError(13, QStringLiteral("Tipo non corrispondente: \"%1\"").arg(testo));
    return d;
}

// Only the two rate tables of the calculators reach the SQL text.
QString tabellaTassi(const QString &nome)
{
    for (const char *t : {"Tas_Lega", "Tas_Mora"})
        if (nome.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t);
    throw std::invalid_argument("tabella dei tassi non ammessa");
}

QString nomeTabellaTassi(const QString &tabella)
{
    return tabella == QLatin1String("Tas_Mora") ? QStringLiteral("dei tassi di mora commerciale")
                                                : QStringLiteral("dei tassi legali");
}

// The history must cover the first day that bears interest (the start date
// itself with the first-day flag, the day after otherwise): before its first
// rate there is nothing to charge, and a rate taken from elsewhere would make
// the figures depend on the window that opened the calculator.
void verificaInizioStorico(dao::Database &dbTassi, const QString &tabella, const QDate &inizio,
                           bool primoGiornoProduttivo)
{
    auto rs = dbTassi.OpenRecordset(QStringLiteral("SELECT Min(Data) AS Prima FROM %1;").arg(tabella),
                                    dao::RecordsetType::Snapshot);
    const dao::Variant prima = rs->eof() ? dao::Variant() : rs->Fields(0);
    if (prima.isNull())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("La tabella %1 non contiene alcun tasso").arg(nomeTabellaTassi(tabella)));
    const QDate primaData = prima.toDate();
    const QDate primoGiorno = primoGiornoProduttivo ? inizio : inizio.addDays(1);
    if (primoGiorno < primaData)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("La tabella %1 inizia il %2: gli interessi non si possono calcolare da una data "
                           "anteriore")
                .arg(nomeTabellaTassi(tabella), Format(primaData, QStringLiteral("dd-mm-yyyy"))));
}

} // namespace

EsitoInteressi InteresseSemplice(const QString &dataInizio, const QString &dataFine, double capitale,
                                 double tasso, bool primoGiornoProduttivo)
{
    const QDate inizio = dataDaTesto(dataInizio);
    const QDate fine = dataDaTesto(dataFine);
    EsitoInteressi e;
    e.periodi.resize(4);
    const int giorni = int(inizio.daysTo(fine)) + (primoGiornoProduttivo ? 1 : 0);
    e.interessi = RoundHalfAwayFromZero(capitale * tasso / 100 / 365 * giorni, 5);
    e.periodi[2] = {tasso, giorni, inizio, fine};
    return e;
}

EsitoInteressi InteressiSuStorico(dao::Database &dbTassi, dao::Database &dbScal, const QString &tabella,
                                  const QString &dataInizio, const QString &dataFine, double capitale,
                                  int punti, bool primoGiornoProduttivo)
{
    const QString nomeTabella = tabellaTassi(tabella);
    const bool mora = nomeTabella == QLatin1String("Tas_Mora");
    const QDate inizio = dataDaTesto(dataInizio);
    const QDate fine = dataDaTesto(dataFine);
    verificaInizioStorico(dbTassi, nomeTabella, inizio, primoGiornoProduttivo);

    bool statementAperto = false;
    {
        auto rs = dbScal.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Scal;"),
                                       dao::RecordsetType::Snapshot);
        statementAperto = !rs->eof() && rs->Fields(0).toDouble() > 0;
    }
    // The statement's file alone: the rates' file is only read.
    dao::TransactionGuard transazione(&dbScal, dao::onlyThisFile);

    // The statement emptied and the whole history copied into it, each
    // rate dated on the last day of the rate before it.
    dbScal.Execute(QStringLiteral("DELETE * FROM Scal;"));
    {
        auto rs = dbTassi.OpenRecordset(nomeTabella, dao::RecordsetType::Table);
        for (; !rs->eof(); rs->MoveNext()) {
            const QDate data = rs->Fields(QStringLiteral("Data")).toDate();
            const double tasso = TassoDellaColonna(rs->Fields(QStringLiteral("Tasso"))).value_or(0) + punti;
            const dao::Variant causaleRiga = rs->Fields(QStringLiteral("Causale"));
            QString causale = causaleRiga.isNull() ? QString() : causaleRiga.toString();
            causale += mora ? QStringLiteral(" + %1 punti dal ").arg(punti) : QStringLiteral(" dal ");
            causale += Format(data, QStringLiteral("dd-mm-yyyy"));
            const dao::Variant anticipo = rs->Fields(QStringLiteral("Anticipo"));
            const dao::Variant anticipoE = rs->Fields(QStringLiteral("AnticipoE"));
            dbScal.Execute(
                QStringLiteral("INSERT INTO Scal (Tasso, Data, Anticipo, AnticipoE, Chiave, Causale, "
                               "TassoAuto) VALUES (?, ?, ?, ?, ?, ?, ?);"),
                {ValoreTassoPratica(tasso), dao::Variant(data.addDays(-1)),
                 dao::Variant(anticipo.isNull() ? 0.0 : anticipo.toDouble()),
                 dao::Variant(anticipoE.isNull() ? 0.0 : anticipoE.toDouble()),
                 rs->Fields(QStringLiteral("Chiave")), dao::Variant(causale.left(255)),
                 dao::Variant(rs->Fields(QStringLiteral("TassoAuto")).toBool())});
        }
    }
    // Start and end rows, the capital as given. Each
    // bears the rate in force on its own day, as the case computation gives
    // its first day one: the rate of the last copy dated before it. A copy
    // dated on the start date is a rate that runs from the next day, so a
    // start day that bears interest keeps the rate it ran at. The end row's
    // rate only reaches a period of no days (a rate running from the day
    // after the end). Both are read among the copies alone.
    const double tassoInizio = TassoPrimaDellaData(dbScal, inizio, 0);
    const double tassoFine = TassoPrimaDellaData(dbScal, fine, 0);
    dbScal.Execute(QStringLiteral("INSERT INTO Scal (Data, Anticipo, Tasso) VALUES (?, ?, ?);"),
                   {dao::Variant(inizio), dao::Variant(capitale), ValoreTassoPratica(tassoInizio)});
    dbScal.Execute(QStringLiteral("INSERT INTO Scal (Data, Anticipo, Tasso) VALUES (?, ?, ?);"),
                   {dao::Variant(fine), dao::Variant(0.0), ValoreTassoPratica(tassoFine)});

    // The span only.
    dbScal.Execute(QStringLiteral("DELETE * FROM Scal WHERE Data < ? Or Data > ?;"),
                   {dao::Variant(inizio), dao::Variant(fine)});

    // Period pass: one period from each row to the next.
    EsitoInteressi e;
    auto rs = dbScal.OpenRecordset(QStringLiteral("SELECT * FROM Scal ORDER BY Data, TassoAuto DESC, rowid;"),
                                   dao::RecordsetType::Snapshot);
    const long n = rs->eof() ? 0 : rs->RecordCount();
    e.periodi.resize(int(n) + 2);
    double tasso = 0;
    double capitaleIntero = 0;
    QDate precedente;
    for (long l = 1; l <= n && !rs->eof(); ++l, rs->MoveNext()) {
        const QDate data = rs->Fields(QStringLiteral("Data")).toDate();
        const double tassoRiga = TassoDellaColonna(rs->Fields(QStringLiteral("Tasso"))).value_or(0);
        if (l == 1) {
            capitaleIntero = RoundHalfAwayFromZero(rs->Fields(QStringLiteral("Anticipo")).toDouble(), 0);
        } else {
            const int giorni = int(precedente.daysTo(data)) + ((l == 2 && primoGiornoProduttivo) ? 1 : 0);
            e.interessi += RoundHalfEven(capitaleIntero * tasso / 100 / 365 * giorni, 5);
            QDate primoGiorno = l == 2 ? precedente : precedente.addDays(1);
            if (primoGiorno > data)
                primoGiorno = data;
            e.periodi[int(l)] = {tasso, giorni, primoGiorno, data};
        }
        tasso = tassoRiga;
        precedente = data;
    }
    rs->Close();
    rs.reset();

    // An open case's statement comes back as it was: the guard rolls back.
    if (!statementAperto)
        transazione.commit();
    return e;
}

EsitoInteressi CalcolaInteressiTassoLegale(const QString &dataInizio, const QString &dataFine,
                                           double capitale, bool primoGiornoProduttivo)
{
    return InteressiSuStorico(*dbArchivio, *dbLavoro(), QStringLiteral("Tas_Lega"), dataInizio, dataFine,
                              capitale, 0, primoGiornoProduttivo);
}

EsitoInteressi CalcolaInteressiTassoMora(const QString &dataInizio, const QString &dataFine, double capitale,
                                         int punti, bool primoGiornoProduttivo)
{
    return InteressiSuStorico(*dbArchivio, *dbLavoro(), QStringLiteral("Tas_Mora"), dataInizio, dataFine,
                              capitale, punti, primoGiornoProduttivo);
}

} // namespace calcolatori
