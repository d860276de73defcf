#pragma once
// The reference tables printed into word-processor documents made from our
// templates: a rate or yield table ("Tassi.dot", "Rendistato.dot"), an ISTAT
// index with its coefficients ("Indici ISTAT.dot"), one year of Euribor
// fixings ("Euribor.dot") and the usury thresholds ("Usura.dot", one table a
// quarter). The rows come in as the windows' grid texts. No widgets.

#include "casefile/results/word/ReportWord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tabelle
{

using RigheTabella = QList<QStringList>; // rows of cell texts, columns in grid order

struct IntestazioniWord {
    QString rigaProdotto;
    UtenteProgramma utente;
};

// Rate rows: date, rate, description, key; yield rows (codes 2 and 3): date,
// gross, tax, net, key. The key is never printed. `annotazione`, when given,
// is the rate's legal note, typed after the title.
reportword::EsitoReportWord StampaTassiWord(int codice, const QString &descrizione,
                                            const QString &annotazione, const RigheTabella &righe,
                                            const IntestazioniWord &intestazioni,
                                            const reportword::AmbienteReportWord &ambiente);

// The monthly index rows (year and twelve months) and the coefficient rows.
reportword::EsitoReportWord StampaIndiciWord(const QString &descrizione, const RigheTabella &indici,
                                             const RigheTabella &coefficienti,
                                             const IntestazioniWord &intestazioni,
                                             const reportword::AmbienteReportWord &ambiente);

// One year: the date and fifteen maturities a row.
reportword::EsitoReportWord StampaEuriborWord(const QString &anno, const RigheTabella &righe,
                                              const IntestazioniWord &intestazioni,
                                              const reportword::AmbienteReportWord &ambiente);

// The usury grid's rows (column 1 first day, 2 last day, 3 category, 4 band,
// 5 average rate, 6 threshold), limited to the quarter `dal`-`al` when both
// are given. `unDocumento`: one document with a page a quarter (the viewer);
// otherwise one document a quarter (the list). The outcome of the last
// document made, or of the first failure.
reportword::EsitoReportWord StampaUsuraWord(const RigheTabella &righe, const QString &dal, const QString &al,
                                            bool unDocumento, const IntestazioniWord &intestazioni,
                                            const reportword::AmbienteReportWord &ambiente);

} // namespace tabelle
