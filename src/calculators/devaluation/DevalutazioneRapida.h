#pragma once

// The devaluation of one sum expressed at current values back to an earlier
// date: the sum divided by the revaluation coefficient of an ISTAT series
// between the two dates. The input window hands its fields over as
// DatiDevalutazione and moves the texts of CalcoloDevalutazione into the
// result window.

#include "casefile/computation/ContestoCalcolo.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace calcolatori
{

// The index options of the devaluation (the option is the index code).
extern const std::array<QString, 10> arrOpzioniIndiceDevalutazione;
extern const std::array<QDate, 10> arrInizioOpzioniIndiceDevalutazione;
std::array<bool, 10> OpzioniIndiceDevalutazioneDisponibili(const QDate &inizio, const QDate &fine);

struct DatiDevalutazione {
    QString dataInizio; // the earlier date, "dd-mm-yyyy" or the empty mask
    QString dataFine;   // the date of the current values
    double somma = 0;   // lire
    double sommaE = 0;  // euro
    int opzioneIndice = 0;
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

// Option 1 with the earlier date before 31-12-1997 and the current one after it.
bool NotaScalaMobileDevalutazione(const DatiDevalutazione &d);

struct CalcoloDevalutazione {
    int codiceIndice = 0;
    IndiceIstat indiceInizio, indiceFine;
    double coefficienteCorrezione = 1, coefficienteRivalutazione = 1;
    double valoreDevalutato = 0; // lire, whole

    QString lblIndiceNonCorretto; // empty when the current index is up to date
    QString txtIndiceInizio, lblPeriodoInizio, txtIndiceFine, lblPeriodoFine, txtCoeffCorrezione;
    QString lblCapitaleAttuale, txtValoreAttuale, lblValoreDevalutato, txtValoreDevalutato,
        lblPercDevalutazione;
};

// The computation after the required-field check. A series without an index
// at the earlier date stops with ErroreCalcolo (never a division by 0).
CalcoloDevalutazione CalcolaDevalutazione(const DatiDevalutazione &d, int arrotondamentoISTAT);

// The index series used (see NomeIndiceUsato).
QString NomeIndiceDevalutazione(const DatiDevalutazione &d);

struct RiepilogoDevalutazione {
    QString lblDataInizio, lblDataFine, lblSomma, lblIndice;
};
RiepilogoDevalutazione RiepilogaDevalutazione(const DatiDevalutazione &d, const QString &simboloEuro);
QString NotaRisultatoDevalutazione();

// What the explanatory text reads of the result window.
struct FigureDevalutazione {
    QString txtIndiceInizio, txtIndiceFine, txtCoeffCorrezione, lblPercDevalutazione, txtValoreDevalutatoE;
};
QString TestoMotivazioneDevalutazione(const DatiDevalutazione &d, const FigureDevalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT);

} // namespace calcolatori
