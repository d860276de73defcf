#pragma once
// The case heading of the reports for the open case: DescrizionePratica with
// the latest ISTAT index at the end date (item 10) and the validity of the
// usury category, looked up in the case database.

#include "casefile/record/RecordPratica.h"
#include "casefile/results/testi/TestiReport.h"

#include <QList>
#include <QString>

namespace prospetti
{

QString IntestazionePratica(const RecordPratica &pratica, const QList<VoceRiepilogo> &voci);

} // namespace prospetti
