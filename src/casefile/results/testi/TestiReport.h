#pragma once
// Small texts that every printout shares: the user's name and company for
// headings and footers, millimetres in the twips of the page document, the
// heading that describes the open case file, and the labels that tell in
// which currency an amount was entered.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

struct UtenteProgramma {
    QString NomeUtente;
    QString SocietaUtente;
};

// "Nome" and "Società" of section "Utente" of the settings store, unscrambled;
// empty texts when nothing is stored.
UtenteProgramma LeggiDatiUtente();

// The user's line of the page footers: name and company joined by " - ",
// either alone when the other is not given, nothing when neither is.
QString RigaUtente(const UtenteProgramma &utente);

// Millimetres times 56.7, rounded half to even: 1 gives 57, 5 give 284.
qint32 MillimetriInTwip(qint32 millimetri);

// One item of the case window's summary panel.
struct VoceRiepilogo {
    QString didascalia;    // "1. Primo capitale puro originario:"
    QString valore;        // the answer as shown (possibly cut with "...")
    QString suggerimento;  // the whole answer when the shown one is cut
    bool risposta = false; // answered in the data entry (caption drawn in black)
};

// The latest index available at the case's end date (month "GEN".."DIC").
struct UltimoIndice {
    QString mese;
    int anno = 0;
    double valore = 0;
};

// Everything the case heading is made of, gathered from the open case.
struct DatiDescrizionePratica {
    qint32 Numero = 0;
    qint16 Anno = 0;
    qint16 ProgressivoPratica = 1;
    QString Creditore;
    QString Debitore;
    QString Causale;
    QList<VoceRiepilogo> voci;
    // bytArrotondamentoISTAT not 0, as the callers pass it. The texts do not
    // read it: the case's own percentage is always kept to four decimals,
    // and item 8 says so whatever the preference.
    bool arrotondamentoAttuale = true;
    std::optional<UltimoIndice> ultimoIndice; // for item 10, when known
    // The usury category's validity, added when asked and the case has a category.
    bool haCategoria = false;
    QDate vigenzaDal;
    QDate vigenzaAl;
};

// The heading lines joined by CR LF, without a final CR LF: number, parties,
// causale, then every answered summary item (the whole answer where the
// panel shows it cut), with the rounding note on item 8 and the latest
// index on item 10; with `conVigenza` the usury category's validity ends
// the last line.
QString DescrizionePratica(const DatiDescrizionePratica &dati, bool conVigenza);

// The rounding a case applies to its revaluation, which item 8 of the case
// heading names: the percentage of each period to four decimals (the quick
// calculators follow the ISTAT rounding of the preference; a case does not).
QString FraseArrotondamentoPratica();

// Look-ups of the heading for a case record (DescrizionePraticaRecord.h).
struct ServiziDescrizione {
    // The latest index at the end date of the series in force on that day
    // for the case's index code.
    std::function<std::optional<UltimoIndice>(const QString &dataFine, int codiceIndice)> ultimoIndice;
    std::function<bool(qint32 idCategoria, QDate *dal, QDate *al)> vigenzaCategoria; // empty: the archive
};

// The validity of a usury category read from CategorieOperazioni of dbArchivio;
// false when the row or its dates are missing.
bool VigenzaCategoriaArchivio(qint32 idCategoria, QDate *dal, QDate *al);

// "Valuta orig. in Lire" when the case's capital is entered in lire,
// otherwise "Valuta orig. in Euro".
QString EtichettaValutaOriginaria(bool capitaleInLire);
// For one movement: "" when its amount is 0, "Valuta orig. in Lire" for the
// code "L", "Valuta orig. in Euro" for any other code.
QString EtichettaValutaOriginaria2(const QString &valuta, double importoMovimento);
