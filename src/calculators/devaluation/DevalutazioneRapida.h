#pragma once

// The devaluation of one sum expressed at current values back to an earlier
// date: the sum divided by the revaluation coefficient of an ISTAT series
// between the two dates. The input window hands its fields over as
// DatiDevalutazione and moves the texts of CalcoloDevalutazione into the
// result window.

#include "calculators/common/IndiciPeriodo.h"
#include "casefile/computation/ContestoCalcolo.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace calcolatori
{

// The start is the earlier date, the end the date of the current values.
struct DatiDevalutazione : DatiPeriodo {
};

enum class CampoDevalutazione { Nessuno, DataInizio, DataFine, Somma };
struct AvvisoCampiDevalutazione {
    QString messaggio;
    CampoDevalutazione campo = CampoDevalutazione::Nessuno;
};
// The required fields, and an earlier date after the current one (the
// message of TestoDataInizialeSuccessiva, focus on the earlier date).
std::optional<AvvisoCampiDevalutazione> ControllaCampiDevalutazione(const DatiDevalutazione &d);

// The message of a current date earlier than the earlier date.
QString TestoDateDevalutazioneInvertite();

// The scala mobile note (NotaScalaMobile).
bool NotaScalaMobileDevalutazione(const DatiDevalutazione &d);

struct CalcoloDevalutazione : IndiciCalcolo {
    int codiceIndice = 0;
    double valoreDevalutato = 0; // lire, whole

    QString lblCapitaleAttuale, txtValoreAttuale, lblValoreDevalutato, txtValoreDevalutato,
        lblPercDevalutazione;
};

// The computation after the required-field check (the indices: LeggiIndiciPeriodo).
CalcoloDevalutazione CalcolaDevalutazione(const DatiDevalutazione &d, int arrotondamentoISTAT);

// The index series used (see NomeIndiceUsato).
QString NomeIndiceDevalutazione(const DatiDevalutazione &d);

using RiepilogoDevalutazione = RiepilogoPeriodo;
RiepilogoDevalutazione RiepilogaDevalutazione(const DatiDevalutazione &d, const QString &simboloEuro);
QString NotaRisultatoDevalutazione();

// What the explanatory text reads of the result window.
struct FigureDevalutazione {
    QString txtIndiceInizio, txtIndiceFine, txtCoeffCorrezione, lblPercDevalutazione, txtValoreDevalutatoE;
    QString lblPeriodoInizio, lblPeriodoFine; // "(GEN 1995)": the month each index was read for
};
QString TestoMotivazioneDevalutazione(const DatiDevalutazione &d, const FigureDevalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT);

} // namespace calcolatori
