#pragma once
// The report windows of the calculators and the reference tables: a
// print-preview window whose layout is the page set-up, the report's body
// and the page frame, in this order.

#include "casefile/results/ui/AnteprimaStampa.h"
#include "printouts/cornice/ParametriReport.h"

#include <functional>

// The body of one report, laid out between the page set-up and the frame.
using CorpoReport = std::function<void(print::Document &doc, AnteprimaStampa &finestra)>;

// The preview settings of a report window: its name, caption and export word;
// no help key; whole-document printing.
ImpostazioniAnteprima ImpostazioniReport(const ParametriReport &parametri);

// The whole layout of a report: hourglass, page set-up, body, end of the
// document with the frame on every page, then the window's closing steps
// (normal pointer, page width, page 1 and its label).
void PreparaReport(AnteprimaStampa &finestra, const ParametriReport &parametri, const CorpoReport &corpo);

// Opens report `nomeFinestra` modally with its body; `primaDelCaricamento`
// runs on the new window before it loads (members such as
// strIndiceDaStampare, and the caption of the reports that set it at load).
int MostraReport(const QString &nomeFinestra, const CorpoReport &corpo, QWidget *parent = nullptr,
                 const std::function<void(AnteprimaStampa &)> &primaDelCaricamento = {});
