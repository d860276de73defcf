#pragma once
// The loan plan written into a word-processor document made from the
// template "Ammortamento.dot": the choices of the loan calculator, one table
// row per instalment, and the summary. No widgets.

#include "casefile/results/word/ReportWord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace calcolatori
{

struct DatiAmmortamentoWord {
    double importoE = 0;      // the loan in euro
    double importoLire = 0;   // and in lire
    QString txtTasso;         // the rate box as text
    QString frequenza;        // the chosen frequency ("mensile")
    bool anticipata = false;  // optModalità(0)
    bool inLire = false;      // optValuta(0): the lire plan is shown
    QList<QStringList> righe; // N., Data, Capitale residuo, Rata, Interessi, Capitale
    QString riepilogo;        // lblTesto or lblTestoE
    QString simboloEuro = QStringLiteral("€");
    QString rigaProdotto;
    UtenteProgramma utente;
};

reportword::EsitoReportWord StampaAmmortamentoWord(const DatiAmmortamentoWord &dati,
                                                   const reportword::AmbienteReportWord &ambiente);

} // namespace calcolatori
