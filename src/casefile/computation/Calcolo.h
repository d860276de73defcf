#pragma once

// The case computation: two walks over the working statement Scal in the
// order below, a provisional pass that writes the usury threshold of every
// computed row into Scal, and a final pass that fills the movement results
// and the totals. The revaluation, bands, Euribor and civil-sanctions steps
// are reached through ctx.Servizi().

#include "casefile/computation/ContestoCalcolo.h"

#include <QString>

// The order of both walks.
extern const QString
    SqlOrdineScal; // "SELECT * FROM Scal ORDER BY Data, TassoAuto, AnticipoE DESC, Causale ASC;"
// The description of the program's final row.
extern const QString CausaleDataFinale; // "zdata finale del conteggio"

// How a computation ended. A failure has stopped the computation, closed its
// recordsets and restored the pointer; the case stays open.
struct EsitoCalcolo {
    bool riuscito = true;
    int numero = 0;
    QString descrizione;
    // Missing reference data said in full: the message carries no number.
    bool senzaNumero = false;
    // "Il calcolo non è stato eseguito a causa del seguente errore:", a line
    // break, "Errore #", the number, " - " and the description; without the
    // number, "Il calcolo non è stato eseguito:", a line break and the description.
    QString Messaggio() const;
};

// Runs both passes over Scal on dbLavoro(). Preconditions: the context holds
// the case's choices, CaricaNuoviCapitali has run.
EsitoCalcolo EseguiCalcolo(ContestoCalcolo &ctx);

// The period that ends at the current row of the pass, and the row's movement.
// `bRicalcolo` computes the same movement again (civil-sanctions cap).
void CalcolaPeriodo(ContestoCalcolo &ctx, bool bRicalcolo);            // final pass, records the movement
void CalcolaPeriodoProvvisorio(ContestoCalcolo &ctx, bool bRicalcolo); // provisional pass

// Makes the current row the start of the next period.
void AggiornaStatoRiga(ContestoCalcolo &ctx);
void AggiornaStatoRigaProvvisorio(ContestoCalcolo &ctx);
