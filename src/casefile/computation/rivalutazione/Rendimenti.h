#pragma once

// Interest at the net monthly yields of government bonds (Rendistato) or of
// treasury bills (Rendimento_BOT), the measure of the greater damage when a
// case asks for it. Each month's net yield runs from the first day of its
// month (from the start date for the first month) to the first day of the
// next month; the month of the end date runs to the end date.

#include "platform/dao/Database.h"

#include <QString>

namespace rivalutazione
{

// Simple interest on `dblCapitale` from `strDataInizio` to `strDataFine`
// ("dd-mm-yyyy"), with a year of `giorniInAnno` days; `bPrimoGiornoProduttivo`
// adds the first day. Rounded to 6 decimals (each month to 7), halves to even.
// Reads dbArchivio (or `db`); a month without its net yield stops with ErroreCalcolo.
double InteressiRendistato(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                           bool bPrimoGiornoProduttivo, int giorniInAnno, dao::Database *db = nullptr);
double InteressiRendimentoBOT(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                              bool bPrimoGiornoProduttivo, int giorniInAnno, dao::Database *db = nullptr);

} // namespace rivalutazione
