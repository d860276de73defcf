#pragma once
// The devaluation result written into a word-processor document made from
// the template "Devalutazione rapida.dot". No widgets.

#include "casefile/results/word/ReportWord.h"

#include <QString>

namespace calcolatori
{

struct DatiDevalutazioneWord {
    QString txtDataInizio, txtDataFine; // "dd-mm-yyyy"
    QString txtSommaE, txtSomma;
    QString didascaliaIndice; // caption of the selected index option
    QString txtIndiceInizio, txtIndiceFine, txtCoeffCorrezione;
    QString lblPeriodoInizio, lblPeriodoFine;
    bool indiceNonAggiornato = false;
    int arrotondamentoISTAT = 1;
    QString txtValoreAttualeE, txtValoreAttuale, txtValoreDevalutatoE, txtValoreDevalutato;
    QString lblPercDevalutazione;
    QString simboloEuro = QStringLiteral("€");
    QString rigaProdotto;
    UtenteProgramma utente;
};

reportword::EsitoReportWord StampaDevalutazioneWord(const DatiDevalutazioneWord &dati,
                                                    const reportword::AmbienteReportWord &ambiente);

} // namespace calcolatori
