#pragma once
// The quick revaluation's result written into a word-processor document made
// from the template "Rivalutazione rapida.dot": the data entered, the index
// values, the result table (euro, lire, percentage) and the interest periods.
// No widgets: the window side gathers the texts its controls show.

#include "casefile/results/word/ReportWord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace calcolatori
{

// What the report reads of the input and result windows, as they show it.
struct DatiRivalutazioneWord {
    QString txtDataInizio, txtDataFine; // "dd-mm-yyyy"
    QString txtSommaE, txtSomma;        // capital in euro and in lire
    int opzioneInteressi = -1;          // 0..4, -1 none selected
    int opzioneIndice = -1;             // 0..10, -1 none selected
    QString didascaliaIndice;           // caption of the selected index option
    QString txtIndiceInizio, txtIndiceFine, txtCoeffCorrezione;
    QString lblPeriodoInizio, lblPeriodoFine; // "(GEN 2020)"
    bool indiceNonAggiornato = false;         // txtCoeffCorrezione highlighted
    int arrotondamentoISTAT = 1;
    // Result rows: revaluation, revalued sum, 75% revaluation, interest, capital plus interest.
    std::array<QString, 5> euro, lire;
    QString lblPercRivalutazione, lblPercEC, lblPercInt;
    QList<QStringList> tassi; // rows of the interest periods: from, to, rate, days
    bool modale = false;      // the modal twin leaves the last percentage cell alone
    QString simboloEuro = QStringLiteral("€");
    QString rigaProdotto;
    UtenteProgramma utente;
};

// Stato::NonDisponibile with reportword::MessaggioWordNonDisponibile() when no
// document can be made; otherwise the report.
reportword::EsitoReportWord StampaRivalutazioneWord(const DatiRivalutazioneWord &dati,
                                                    const reportword::AmbienteReportWord &ambiente);

} // namespace calcolatori
