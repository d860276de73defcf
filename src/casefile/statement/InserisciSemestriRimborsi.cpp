#include "casefile/statement/CostruisciScalare.h"
#include "casefile/statement/ScalareInterno.h"
#include "casefile/computation/SemestriRimborsi.h"

#include <QMap>

#include <optional>

namespace statement {

using namespace detail;

namespace {

struct RigaSemestre {
    QDate data;
    QString causale;
};

// The rows of the half-years of the case; which of them earn is the rule of
// SemestriRimborsi.h.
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

    const QDate primoIntero = rimborsi::PrimoSemestreIntero(inizio);
    auto computabile = [&](const QDate &semestre) { return rimborsi::SemestreFruttifero(semestre, inizio, fine); };

    // 2. Every row bears the rate of the half-year it stands in (the one that
    // begins on or before the day after it): the table's rate in force when
    // that half-year begins, 0 for a half-year that does not earn.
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
    QMap<QDate, std::optional<double>> tassiSemestre;
    for (const QDate &d : date) {
        const QDate semestre = rimborsi::InizioSemestre(d.addDays(1));
        if (!tassiSemestre.contains(semestre))
            tassiSemestre.insert(semestre, computabile(semestre) ? TassoInVigore(ctx, debitore, semestre)
                                                                 : std::optional<double>(0.0));
        const std::optional<double> tasso = tassiSemestre.value(semestre);
        dbScalare()->Execute(QStringLiteral("UPDATE Scal SET %1 = ? WHERE Data = ?;").arg(campo),
                             {tasso ? dao::Variant::single(float(*tasso)) : dao::Variant(), dao::Variant(d)}, true);
    }

    // 3. The first half-year row stands before the start: it goes. The row
    // that opens the first whole half-year, and the one that opens a last
    // half-year cut short by the end date, say why their half-year earns
    // nothing.
    auto descrivi = [&](const RigaSemestre &s, const QString &testo) {
        dbScalare()->Execute(
            QStringLiteral("UPDATE Scal SET Causale = ? WHERE Data = ? And Causale = ? And TassoAuto = True;"),
            {dao::Variant(testo), dao::Variant(s.data), dao::Variant(s.causale)}, true);
    };
    if (!semestri.isEmpty() && semestri.first().data < inizio) {
        dbScalare()->Execute(QStringLiteral("DELETE * FROM Scal WHERE Data = ? And Causale = ? And TassoAuto = True;"),
                             {dao::Variant(semestri.first().data), dao::Variant(semestri.first().causale)}, true);
        semestri.removeFirst();
    }
    for (const RigaSemestre &s : std::as_const(semestri)) {
        const QDate semestre = s.data.addDays(1);
        if (rimborsi::FineSemestre(semestre) > fine)
            descrivi(s, QStringLiteral("Prossimo%1: porzione di semestre non computabile").arg(deb));
        else if (semestre == primoIntero)
            descrivi(s, QStringLiteral("Prossimo%1: primo semestre intero senza interessi (art. 44)").arg(deb));
    }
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
