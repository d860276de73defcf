#pragma once

// The open case file held in memory: one record for the case and one for the
// Euribor options of each side. There is exactly one open case at a time, so
// the three live in program-wide variables, as every routine of the case
// window, the statement builders and the computation expect them.

// The Euribor options of each side, answers of the guided entry loaded and
// saved with the case.
#include "tables/logica/OpzioniEuribor.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Program-wide flag of an implied-usury-rate computation. The program never
// sets it True; whoever creates or opens a case copies it from the stored
// `CalcoloTassoUsura`, and the full reset of the record copies it back.
extern bool bCalcoloTassoUsura;

// The open case. Field names are those of the `Dati` columns they are saved
// into; the comments give the codes. Booleans hold True/False (the database
// stores -1/0). Currency fields are doubles rounded to four decimals when
// written. Dates are texts "dd-mm-yyyy" as the case window's date fields show
// them; the empty text means "no date" (Null in `Dati`).
struct RecordPratica {
    // Header: set by the header window and the case list, kept by the data reset.
    qint32 Numero = 0;
    qint16 Anno = 0;
    qint16 ProgressivoPratica = 0;
    QString Chiave; // 15 characters: Numero (7) + Anno (4) + ProgressivoPratica (4)
    QString Creditore;
    QString Debitore;
    QString Causale;
    bool Euro = false; // amounts entered in euro
    bool CalcoloTassoUsura = false;
    double TassoUsura = 0; // currency

    // Amounts: the case's own currency holds them, the other pair follows
    // (lire fields 0 for a euro case; euro fields = lire / 1936.27 rounded to 5 decimals).
    double Capitale = 0;
    double CapitaleE = 0;
    double Precetto = 0;
    double PrecettoE = 0;
    QString DataInizio;
    QString DataFine;

    // Revaluation and greater damage.
    qint16 TipoCredito = 0; // 0..7
    bool MaggiorDanno = false;
    bool Rendistato = false;
    bool Rendimento_BOT = false;
    bool RivalutazioneSuCapitale = false;
    bool RivalutazioneSoloSuCapitale = false;
    qint16 IndiciDaUtilizzare = 0; // CodiceIndice 0..9
    bool RivalutazioneEInteressi = false;
    bool CalcoloSuCapitaleRivalutato = false;
    bool RivalutazioneViaVia = false;
    qint16 Metodo = 0;               // 0 absolute, 1 fractional
    qint16 PeriodoRivalutazione = 0; // 0 yearly, 1 monthly, 2 after 365 days

    // Rates.
    bool InteresseLegale = false;
    bool InteresseLegale_Deb = false;
    quint8 TassoFisso = 0; // 0 family, 1 fixed, 2 bands
    quint8 TassoFisso_Deb = 0;
    qint16 TassoDaUtilizzare = 255; // family position 0..17, -1 none, 255 not answered
    qint16 TassoDaUtilizzare_Deb = 255;
    qint16 TipoVariazioneTasso = 0; // 0 standard, 1 increased, 2 decreased
    qint16 TipoVariazioneTasso_Deb = 0;
    double VariazioneTasso = 0;        // currency, signed
    double VariazioneTasso_Deb = 0;    // currency, signed
    double TassoMinimo = 0;            // currency
    double TassoMinimo_Deb = 0;        // currency
    double TassoConvenzionale = 0;     // currency
    double TassoConvenzionale_Deb = 0; // currency
    bool TassoDebitore = false;
    qint16 GiorniInAnno = 365;
    bool MesiDi30GG = false;
    qint16 Anatocismo = 0; // 0 none, 1 quarterly, 2 half-yearly, 3 yearly
    // The last day interest is capitalised on (bank accounts: compounding is
    // banned from 2014); invalid when capitalisation runs to the case's end.
    QDate FineCapitalizzazione;

    // Creditor family flags, then their debtor twins, in this order.
    bool FamigliaLibero = false;
    bool FamigliaUffi = false;
    bool FamigliaRendistato = false;
    bool FamigliaRendimento_BOT = false;
    bool FamigliaPrim = false;
    bool FamigliaINPS = false;
    bool FamigliaOOPP = false;
    bool FamigliaMora = false;
    bool FamigliaEuribor = false;
    bool FamigliaFondiario = false;
    bool FamigliaLibero_Deb = false;
    bool FamigliaUffi_Deb = false;
    bool FamigliaRendistato_Deb = false;
    bool FamigliaRendimento_BOT_Deb = false;
    bool FamigliaPrim_Deb = false;
    bool FamigliaINPS_Deb = false;
    bool FamigliaOOPP_Deb = false;
    bool FamigliaMora_Deb = false;
    bool FamigliaEuribor_Deb = false;
    bool FamigliaFondiario_Deb = false;

    bool PrimoGiornoProduttivo = false;
    bool DecorrenzaGiornoSuccessivoCambio = false;
    // Social-security family, contributions due from 2001: the civil
    // sanctions of an evasion (30 % a year, at most 60 %), not of an omission.
    bool SanzioniEvasione = false;
    bool InteressiRichiesti = false;

    // Run flags and the movement count (32-bit, as the archive stores it:
    // a case may hold more movements than a 16-bit count reaches).
    qint32 Movimenti = 0;
    bool PraticaSalvata = false;
    bool DatiCompleti = false;

    bool VerificaUsura = false;
    qint16 SuperamentoSoglia = 0;      // 0 warning only, 1 threshold replaces the rate
    qint32 IDCategoriaOperazione = -1; // -1 none
    QString Annotazioni;               // kept by the data reset
    qint16 TipoTasso = 0;              // 0 legal, 1 other, 2 commercial late payment
    qint16 TipoTasso_Deb = 0;

    bool operator==(const RecordPratica &) const = default;
};

extern RecordPratica PraticaCorrente;

// False: full reset of the record. True: data reset, keeping the header
// (Numero..TassoUsura, Annotazioni).
void AzzeraDatiPratica(bool bMantieniTestata);

// The same resets on given records, for callers that hold their own copy.
void AzzeraRecordPratica(RecordPratica &r, bool bMantieniTestata);

// The variable-rate families in the order of the case window's family list;
// a record holds the position, `Dati` the code.
const QStringList &FamiglieTasso();
constexpr int NESSUNA_FAMIGLIA = -1;
constexpr int FAMIGLIA_NON_RISPOSTA = 255;
constexpr int FAMIGLIA_EURIBOR = 11;
constexpr int FAMIGLIA_LIBERO = 17;

// Position -> stored code: -1 gives the empty text; a position outside
// -1..17 (255 after a reset) gives a Null QString (isNull()), meaning "leave
// the stored code as it is".
QString CodiceFamigliaTasso(int posizione);
// Stored code -> position: the empty text gives -1; an unknown code gives
// `seSconosciuto` (the caller's slot stays unchanged).
int PosizioneFamigliaTasso(const QString &codice, int seSconosciuto);
// The name of a family in the summaries of a case (the steps' summary and the
// archive's case summary): empty for no family, for a position outside the
// list and for Euribor, which is named by its options (`TestoFamigliaEuribor`).
QString TestoFamigliaTasso(int posizione);
QString TestoFamigliaEuribor(const QString &giorni, const QString &colonna, const QString &frequenza);

// The 15-character case key from its three parts.
QString ChiavePratica(qint32 numero, qint16 anno, qint16 progressivo);
