#pragma once

// The case list without widgets: the rows of `Dati` that a condition selects,
// in a given order, with the texts the list shows; the sort orders a click on
// a column heading chooses; the caption; the search of a case by number and
// year among the listed rows; and an optional search by party or cause words
// and by date of last change, whose values always travel as bound parameters.

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace gestione
{

// One case of the list.
struct RigaElenco {
    qint32 Numero = 0;
    qint16 Anno = 0;
    qint16 ProgressivoPratica = 1;
    QString Chiave;             // as stored in the row
    QDateTime UltimaModifica;   // invalid when the row has none
    int MovimentiCreditore = 0; // stored creditor movements in ScalTot
    int Movimenti = 0;          // `Movimenti` of the row (0 when empty)
    QString Creditore;
    QString Debitore;
    QString Causale;
};

using ::NumeroPraticaVisualizzato;

// Latest year first, then highest number, progressives ascending.
extern const QString OrdinamentoIniziale;

// Narrowing of the list typed by the user. Empty members do not narrow.
struct FiltroRicerca {
    QString numero; // digits: the case number, every progressive
    QString anno;   // digits: the year
    QString parola; // found inside Creditore, Debitore or Causale; '*', '?' and '[' are plain characters
    QDate dal;      // last change on or after this day
    QDate al;       // last change on or before this day
    bool vuoto() const;
};

// The rows of `Dati` that satisfy `criterio` (a condition written by the
// program itself, such as "CalcoloTassoUsura = False", never user text) and
// the filter, ordered by `ordinamento` (one of the orders this file builds).
QList<RigaElenco> LeggiElencoPratiche(dao::Database &db, const QString &criterio,
                                      const QString &ordinamento = OrdinamentoIniziale,
                                      const FiltroRicerca &filtro = {});

// "Selezione tra le pratiche esistenti - [12 pratiche trovate su 40]".
QString DidascaliaElenco(int trovate, long totale);

// "DESC" after "ASC", "ASC" after anything else (the empty start included).
QString InvertiVerso(const QString &verso);

// The sort keys a click on the column heading `intestazione` chooses with the
// direction `verso`; `attuale` for a column that does not sort ("Mov.").
QString OrdinamentoPerIntestazione(const QString &intestazione, const QString &verso, const QString &attuale);

// The position of the first listed row whose number and year, as texts, equal
// the ones given exactly (so "012" does not find 12); -1 when none.
int CercaPraticaInElenco(const QList<RigaElenco> &righe, const QString &numero, const QString &anno);

// A user's word as a literal inside a LIKE pattern of the database layer.
QString LetteraleLike(const QString &parola);

} // namespace gestione
