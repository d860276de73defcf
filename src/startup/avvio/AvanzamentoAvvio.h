#pragma once

// What a long start tells as it goes (a first start on a large archive of an
// earlier release makes tables again with their rows; a first start on a
// shared folder waits for another workstation): what it is doing and how
// far it has gone, on one bar for the whole start (ProgressoAvvio) that
// never goes back. The start window shows it once the start has worked for a
// moment; the start itself knows no window.

#include <QString>

#include <functional>

struct AvanzamentoAvvio {
    QString cosa;      // "Aggiornamento dell'archivio delle pratiche"
    QString dettaglio; // "tabella ScalTot: 50.000 righe su 1.800.000"
    qint64 fatto = 0;
    qint64 totale = 0; // 0: how far is not known
    // The user may stop the start here (a wait for another workstation);
    // the watcher then answers true.
    bool interrompibile = false;
    // Told from inside a statement of the engine: the watcher may draw, but
    // must run nothing else meanwhile (no event of another window).
    bool dentroIstruzione = false;
};

// Answers whether the user asked to stop the start (heard only where the
// report is interrompibile).
using OsservatoreAvanzamento = std::function<bool(const AvanzamentoAvvio &)>;

// Registered by whoever shows the start (the start window); an empty
// function removes it.
void ImpostaOsservatoreAvanzamento(OsservatoreAvanzamento osservatore);

// Tells the registered observer, if any; true when the user asked to stop.
bool SegnalaAvanzamento(const AvanzamentoAvvio &a);
