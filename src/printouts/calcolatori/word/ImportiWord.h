#pragma once

// What the calculators' word-processor reports share: the program's own data
// around the figures (header, footer, euro symbol, rounding method), the
// amounts as the reports write them, read back from the result's texts, and
// the fields the revaluation and the devaluation templates hold alike.

#include "casefile/results/word/ReportWord.h"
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

// The word-processor reports print zero for a result's text that is no number.
constexpr stampe::TestoNonNumerico NonNumericoWord = stampe::TestoNonNumerico::Zero;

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
                                   const QString &dataInizio,
                                   const QString &dataFine, double sommaE, double somma)
{
    if (coefficienteEvidenziato)
        ScriviCampo(w, "messaggio", stampe::AvvisoIndiceNonAggiornato(lblPeriodoFine));
    ScriviCampo(w, "datainiziale", dataInizio);
    ScriviCampo(w, "datafinale", dataFine);
    ScriviCampo(w, "sommaeuro", stampe::CellaEuro(c.simboloEuro, sommaE));
    ScriviCampo(w, "sommalire", stampe::CellaLire(somma));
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
