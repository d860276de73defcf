#pragma once

// The movements of a case between the movements grid and the working
// statement `Scal`: the rules that tell a complete grid row from an
// incomplete one, the user row of `Scal` that a grid row gives, the
// replacement of the user rows of `Scal`, the rows the grid shows, and the
// copies between `Scal` and the stored movements `ScalTot`.
//
// `Scal` is reached through dbLavoro() (the work database in a network
// installation), `ScalTot` through dbArchivio.

#include "platform/dao/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Texts of the movements grid's columns 2, 3 and 5.
namespace testi_griglia
{
inline const QString Pagamento = QStringLiteral("Pagamento");
inline const QString NuovoCapitale = QStringLiteral("Nuovo capitale");
inline const QString Accessorio = QStringLiteral("Accessorio");
inline const QString Lire = QStringLiteral("Lire");
inline const QString Euro = QStringLiteral("Euro");
inline const QString AdInteressi = QStringLiteral("ad Interessi");
inline const QString AlCapitale = QStringLiteral("al Capitale");
inline const QString CapitaleOriginario = QStringLiteral("Capitale originario");
} // namespace testi_griglia

// The size of the field Causale of `Scal` and `ScalTot`: the grid's cell
// takes no more.
constexpr int LunghezzaCausaleMovimento = 255;

// Whether a movement's rate of a side is one the user typed or one the
// program offered (the rate in force at the row's date, which follows its
// source whenever that changes). Unknown for a row of a case or a copy that
// did not record it: the grid rates such a row once by its figure.
enum class OrigineTasso : quint8 { Ignota = 0, Offerta = 1, Digitata = 2 };

// One movement row of the grid (columns 1 to 8) as the texts its cells show,
// with where its rates came from.
struct RigaMovimento {
    QString data;        // 1 "dd-mm-yyyy"
    QString tipo;        // 2 "Pagamento", "Nuovo capitale", "Accessorio"
    QString valuta;      // 3 "Lire", "Euro"
    QString importo;     // 4 amount with Italian separators, a payment negative
    QString imputazione; // 5 "ad Interessi", "al Capitale" (payments only)
    QString tassoCred;   // 6 creditor rate
    QString tassoDeb;    // 7 debtor rate
    QString causale;     // 8 free text
    OrigineTasso origineCred = OrigineTasso::Ignota;
    OrigineTasso origineDeb = OrigineTasso::Ignota;

    // The texts alone: where a rate came from changes no figure of the row.
    bool operator==(const RigaMovimento &o) const
    {
        return data == o.data && tipo == o.tipo && valuta == o.valuta && importo == o.importo &&
               imputazione == o.imputazione && tassoCred == o.tassoCred && tassoDeb == o.tassoDeb &&
               causale == o.causale;
    }
};
// Texts only: a list of many thousands of rows grows by moving them, not
// copying them one by one.
Q_DECLARE_TYPEINFO(RigaMovimento, Q_RELOCATABLE_TYPE);

enum class StatoRiga { Vuota, Completa, Incompleta };

// What the grid, the save, the check before a computation and the "changed"
// comparison all decide about a movement row, each through these three.
//
// Nothing typed: every column but the imputation (which the row's type fills
// by itself) empty. Only such a row may be dropped without a word.
bool RigaSenzaTesti(const RigaMovimento &riga);
// A required cell empty: date, type, currency, amount or creditor rate.
bool CelleObbligatorieVuote(const RigaMovimento &riga);
// Empty: nothing typed. Complete: no required cell empty, and the imputation
// filled for a "Pagamento". Otherwise incomplete (a causale or a debtor rate
// alone makes a row incomplete, not empty).
StatoRiga StatoRigaMovimento(const RigaMovimento &riga);

// The rows that stay in the grid when it is cleaned: the complete ones, in
// their order.
QList<RigaMovimento> RigheComplete(const QList<RigaMovimento> &righe);

// Rows sorted by date, ascending; rows of the same date keep their order,
// rows without a valid date go last.
QList<RigaMovimento> OrdinaPerData(const QList<RigaMovimento> &righe);

// The user row of `Scal` that a grid row gives.
struct MovimentoScal {
    QDate Data;
    double Anticipo = 0;  // lire, signed; 0 for a row entered in euro
    double AnticipoE = 0; // euro, signed
    bool ImputazioneACapitale = false;
    std::optional<float> Tasso; // empty: no rate (Null)
    std::optional<float> Tasso_Deb;
    QString Causale;
    QString ValutaOriginaria; // "L" or "E"
    bool Accessorio = false;
    std::optional<quint8> OrigineTassi; // CodiceOrigineTassi; empty: not recorded

    bool operator==(const MovimentoScal &) const = default;
};

// Where a movement's rates came from as the column OrigineTassi keeps it:
// the creditor side's OrigineTasso plus the debtor side's times 4; empty
// when neither was recorded. A code of a copy that is none reads as not
// recorded (the row is then rated once by its figure).
std::optional<quint8> CodiceOrigineTassi(OrigineTasso creditore, OrigineTasso debitore);
std::pair<OrigineTasso, OrigineTasso> OrigineTassiDalCodice(const dao::Variant &codice);

// A complete row as a user row of `Scal`: a payment negative, every other
// type positive, whatever sign was typed; a lire amount also in euro at
// 1936.27, rounded half to even to five decimals. A date or a number that
// cannot be read raises error 13 naming the value.
MovimentoScal MovimentoDaRiga(const RigaMovimento &riga);

// Replaces the user rows of `Scal` by the complete rows among `righe` (the
// grid's rows 2 to the last), in their order, and sets
// PraticaCorrente.Movimenti to the number written. Empty and incomplete rows
// are left out. `grigliaConRighe` false (a grid without even the capital row)
// leaves `Scal` as it is and the count 0. All rows are converted before
// anything is written, and the rows are replaced in one transaction: on an
// error `Scal` and the count stay as they were and the error goes to the
// caller. Returns the count.
int RegistraMovimentiInScal(const QList<RigaMovimento> &righe, bool grigliaConRighe = true);

// The user rows of `Scal` in date order as the grid shows them: each in the
// currency it was entered in, the rates in the rate text (an empty cell for
// no rate).
struct RigaGrigliaMovimento {
    RigaMovimento testi;
    bool euro = true;
};
Q_DECLARE_TYPEINFO(RigaGrigliaMovimento, Q_RELOCATABLE_TYPE);
QList<RigaGrigliaMovimento> MovimentiPerGriglia(dao::Database &scal);

// Loading: `Scal` emptied and filled with the stored movements of the case.
void CopiaMovimentiInScal(const QString &chiave);
// Saving: the user rows of `Scal` appended to `ScalTot` (the caller deletes
// the case's old rows first and has given every row of `Scal` the key).
void CopiaMovimentiInScalTot();

// What an amount of a currency holds, wherever the case takes one (the
// amount boxes of the steps, the band editor, the grid): cents for euro,
// whole lire. An amount is kept as it is shown, halves away from zero.
int DecimaliValuta(bool euro);
double ImportoNellaValuta(double importo, bool euro);
// The amount texts: "#,##0.00" for euro, "#,##0" for lire.
QString TestoImporto(double importo, bool euro);
// What a lire box says when the amount typed had decimals, which lire do not
// have: "Le lire non hanno decimali: importo arrotondato a L. 1.001"; the
// empty text for whole lire.
QString AvvisoLireArrotondate(double digitato);
