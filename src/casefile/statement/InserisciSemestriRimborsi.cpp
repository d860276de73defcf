#include "casefile/statement/CostruisciScalare.h"
#include "casefile/statement/ScalareInterno.h"

#include <QMap>

namespace statement {

using namespace detail;

namespace {

struct RigaSemestre {
    QDate data;
    QString causale;
};

void semestriRimborsi(ContestoScalare &ctx, bool debitore)
{
    const QDate inizio = dataInizio(ctx);
    const QDate fine = dataFine(ctx);
    const QString campo = debitore ? QStringLiteral("Tasso_Deb") : QStringLiteral("Tasso");
    const QString deb = debitore ? QStringLiteral(" debitore") : QString();

    // 1. A row before each half-year of the case's years.
    QList<RigaSemestre> semestri;
    for (int anno = inizio.year(); anno <= fine.year(); ++anno) {
        semestri << RigaSemestre{QDate(anno - 1, 12, 31),
                                 QStringLiteral("Cambio tasso%1 per prossimo 1° semestre %2 (intero)").arg(deb).arg(anno)};
        if (QDate(anno, 7, 1) <= fine)
            semestri << RigaSemestre{QDate(anno, 6, 30),
                                     QStringLiteral("Cambio tasso%1 per prossimo 2° semestre %2 (intero)").arg(deb).arg(anno)};
    }
    // The debtor side's rows carry the debtor mark like every debtor rate row,
    // so that the debtor rate lookups and the driver's skip rule know them.
    for (const RigaSemestre &s : semestri)
        inserisciInScal({QStringLiteral("Data"), QStringLiteral("Causale"), QStringLiteral("TassoAuto"),
                         QStringLiteral("TassoDebitore")},
                        {dao::Variant(s.data), dao::Variant(s.causale), dao::Variant(true), dao::Variant(debitore)});

    // 2. Every row takes the rate in force on the day after it.
    QList<QDate> date;
    {
        auto rs = dbScalare()->OpenRecordset(
            QStringLiteral("SELECT DISTINCT Data FROM Scal WHERE Data Is Not Null ORDER BY Data;"),
            dao::RecordsetType::Snapshot);
        while (!rs->eof()) {
            date << rs->Fields(0).toDate();
            rs->MoveNext();
        }
    }
    for (const QDate &d : date) {
        const std::optional<double> tasso = TassoInVigore(ctx, debitore, d.addDays(1));
        dbScalare()->Execute(QStringLiteral("UPDATE Scal SET %1 = ? WHERE Data = ?;").arg(campo),
                             {tasso ? dao::Variant::single(float(*tasso)) : dao::Variant(), dao::Variant(d)}, true);
    }

    // 3. The first half-year row stands before the start: it goes. The first
    // whole half-year bears no interest, nor does a last half-year cut short
    // by the end date.
    auto azzera = [&](const RigaSemestre &s, const QString &testo) {
        dbScalare()->Execute(
            QStringLiteral("UPDATE Scal SET %1 = ?, Causale = ? WHERE Data = ? And Causale = ? And TassoAuto = True;")
                .arg(campo),
            {dao::Variant::single(0.0f), dao::Variant(testo), dao::Variant(s.data), dao::Variant(s.causale)}, true);
    };
    if (!semestri.isEmpty() && semestri.first().data < inizio) {
        dbScalare()->Execute(QStringLiteral("DELETE * FROM Scal WHERE Data = ? And Causale = ? And TassoAuto = True;"),
                             {dao::Variant(semestri.first().data), dao::Variant(semestri.first().causale)}, true);
        semestri.removeFirst();
    }
    // Start and end in the same first half-year leave no row: nothing to mark.
    if (semestri.isEmpty())
        return;
    const RigaSemestre primo = semestri.first();
    azzera(primo, QStringLiteral("Prossimo%1: primo semestre intero senza interessi (art. 44)").arg(deb));
    RigaSemestre ultimo = semestri.last();
    if (semestri.size() == 1)
        ultimo.causale = QStringLiteral("Prossimo%1: primo semestre intero senza interessi (art. 44)").arg(deb);
    if (ultimo.data.daysTo(fine) < 180)
        azzera(ultimo, QStringLiteral("Prossimo%1: porzione di semestre non computabile").arg(deb));
}

} // namespace

void InserisciSemestriRimborsi(ContestoScalare &ctx)
{
    semestriRimborsi(ctx, false);
}

void InserisciSemestriRimborsiDebitore(ContestoScalare &ctx)
{
    semestriRimborsi(ctx, true);
}

} // namespace statement
