#pragma once

// What the calculators' word-processor reports share: the program's own data
// around the figures (header, footer, euro symbol, rounding method), the
// amounts as the reports write them, read back from the result's texts, and
// the fields the revaluation and the devaluation templates hold alike.

#include "casefile/results/word/ReportWord.h"
#include "common/core/Format.h"
#include "printouts/calcolatori/StampeCalcolatori.h"

#include <QString>

namespace calcolatori
{

struct ContestoWordCalcolatori {
    QString simboloEuro = QStringLiteral("€");
    int arrotondamentoISTAT = 1;
    QString rigaProdotto;
    UtenteProgramma utente;
};

inline double ValoreTestoFinestra(const QString &testo)
{
    double v = 0;
    return LeggiNumero(testo, &v) ? v : 0;
}

// The word processor prints the number read from the result's text, zero
// for an empty text or one that is no number (the preview prints such a text
// as it is: the two routes differ there).
inline QString EuroWord(const QString &simboloEuro, const QString &testo)
{
    return stampe::CellaEuro(simboloEuro, ValoreTestoFinestra(testo));
}

inline QString EuroWord(const QString &simboloEuro, double euro)
{
    return stampe::CellaEuro(simboloEuro, euro);
}

inline QString LireWord(const QString &testo)
{
    return stampe::CellaLire(ValoreTestoFinestra(testo));
}

inline QString LireWord(double lire)
{
    return stampe::CellaLire(lire);
}

// A calculator's report from the template `modello`, with the program's
// header and footer; the warning of a missing word processor or template
// when no document can be made.
inline reportword::EsitoReportWord EseguiReportCalcolatore(const reportword::AmbienteReportWord &ambiente,
                                                           const ContestoWordCalcolatori &c,
                                                           const QString &modello, const QString &nomeDocumento,
                                                           const reportword::CorpoReportWord &corpo)
{
    if (const auto avviso = reportword::VerificaWord(ambiente))
        return *avviso;
    return reportword::EseguiReportWord(ambiente, modello, nomeDocumento, c.rigaProdotto, c.utente, corpo);
}

// Types `testo` at the template's bookmark `segnalibro`.
inline void ScriviCampo(wordproc::ObjWord &w, const char *segnalibro, const QString &testo)
{
    w.WordVaiA(QString::fromLatin1(segnalibro));
    w.WordScrivi(testo);
}

// What the revaluation and the devaluation templates hold alike: the warning
// about a stale end index (left empty otherwise), the two dates and the sum in
// euro and lire.
inline void ScriviAvvisoDateESomma(wordproc::ObjWord &w, const ContestoWordCalcolatori &c,
                                   bool coefficienteEvidenziato, const QString &lblPeriodoFine,
                                   const QString &txtIndiceFine, const QString &dataInizio,
                                   const QString &dataFine, double sommaE, double somma)
{
    if (coefficienteEvidenziato)
        ScriviCampo(w, "messaggio", stampe::AvvisoIndiceNonAggiornato(lblPeriodoFine, txtIndiceFine));
    ScriviCampo(w, "datainiziale", dataInizio);
    ScriviCampo(w, "datafinale", dataFine);
    ScriviCampo(w, "sommaeuro", EuroWord(c.simboloEuro, sommaE));
    ScriviCampo(w, "sommalire", LireWord(somma));
}

// The index lines of the same two templates: the series, the start and end
// index with their months, and the coefficient with its rounding.
inline void ScriviIndici(wordproc::ObjWord &w, const ContestoWordCalcolatori &c, const QString &indice,
                         const QString &txtIndiceInizio, const QString &lblPeriodoInizio,
                         const QString &txtIndiceFine, const QString &lblPeriodoFine,
                         const QString &txtCoeffCorrezione)
{
    ScriviCampo(w, "indice", indice);
    ScriviCampo(w, "indiceinizio", stampe::IndiceConPeriodo(txtIndiceInizio, lblPeriodoInizio));
    ScriviCampo(w, "indicefine", stampe::IndiceConPeriodo(txtIndiceFine, lblPeriodoFine));
    ScriviCampo(w, "coefficiente", stampe::CoefficienteConArrotondamento(txtCoeffCorrezione, c.arrotondamentoISTAT));
}

} // namespace calcolatori
