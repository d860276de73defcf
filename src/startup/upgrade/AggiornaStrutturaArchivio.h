#pragma once

// The upgrade chain that the start window runs on the case database each time
// it loads: it removes case rows whose amounts do not fit together, gives
// Preferenze its row when the table is empty, and brings a file written by any
// earlier release to the current layout.
//
// Each step is guarded by a probe of what it produces (the table or field it
// creates is missing, or the field it rebuilds still has the old type), so it
// works once on a given file; a file on which some steps were done gets exactly
// the missing ones. Every step, and every guarded part of a step, runs in its
// own transaction: an interruption leaves the file before or after it, and the
// next start completes what is missing. The first error stops the chain and
// goes to the caller.

#include "platform/dao/Database.h"
#include "startup/upgrade/StrutturaPrecedente.h"

#include <QList>
#include <QString>
#include <functional>

// `avanzamento`, when given, is told as each step begins: its number
// (1-based) and how many there are, so that a long upgrade shows how far it
// has gone.
void AggiornaStrutturaArchivio(dao::Database &db,
                               const std::function<void(int passo, int passi)> &avanzamento = {});

// The twenty steps, in the order the chain runs them; each can be called
// alone (the clean-up and the default preferences are the first two).
void EliminaPraticheIncoerenti(dao::Database &db);      // 1
void InserisciPreferenzeMancanti(dao::Database &db);    // 2
void CreaTabellaScaglioni(dao::Database &db);           // 3
void AggiungiImportiEuroScaglioni(dao::Database &db);   // 4
void TrasformaTassoFisso(dao::Database &db);            // 5
void AggiungiFamigliaTasso(dao::Database &db);          // 6
void CorreggiIndiciPrezziProduzione(dao::Database &db); // 7
void AggiornaCategorieOperazioni(dao::Database &db);    // 8
void AllargaImportiPratiche(dao::Database &db);         // 9
void AggiungiCampiPratica(dao::Database &db);           // 10
void AggiungiTabelleRendimenti(dao::Database &db);      // 11
void AggiungiInformazioniPreferenze(dao::Database &db); // 12
void AggiungiTassoMinimo(dao::Database &db);            // 13
void AggiungiTassoSoglia(dao::Database &db);            // 14
void AggiungiArrotondamentoISTAT(dao::Database &db);    // 15
void AggiungiFineCapitalizzazione(dao::Database &db);   // 16
void AggiungiOrigineTassi(dao::Database &db);           // 16b
void AggiungiTabelleRiferimento(dao::Database &db);     // 17
// The unique index of Dati on the key, and the index on the key of the
// tables of a case's rows (ScalTot, Scaglioni, RaccoltaInformazioni) and of
// the closed cases (PraticheEsaurite),
// whenever the engine lacks them (also one the catalogue lists that a
// salvage could not make again). An archive that already holds two cases
// under one key keeps them both, untouched, without the unique index: the
// start goes on, and the step tries again at the next start.
void AggiungiIndiceChiave(dao::Database &db);           // 18
// Every index that compares text with the program's own comparison is made
// again with the engine's own, so that the engine's standard tools can check
// the archive; and every such index whose column still compares with the
// program's, with the column taking the index's comparison, so that a lookup
// by key searches it.
void IndiciConIlConfrontoDelMotore(dao::Database &db);  // 19
// 20: AllargaContoMovimenti (AllargaContoMovimenti.h), the count of a
// case's movements widened from 16 to 32 bits.
// A band whose Valuta is empty takes the currency ValutaScaglione tells
// (SistemaValuteScaglioni, the restore's own rule); one nothing tells is left.
void SistemaValuteScaglioniArchivio(dao::Database &db); // 21

struct PassoAggiornamento {
    QString nome;
    std::function<void(dao::Database &)> esegui;
};
const QList<PassoAggiornamento> &PassiAggiornamento();
