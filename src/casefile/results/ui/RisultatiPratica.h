#pragma once
// The results of the case window: its results tab, its movement detail tab
// and its print tab, plugged into the case window through its hooks. The
// program calls RegistraRisultatiPratica once at start; from then on the case
// window calls MostraRisultatiDopoCalcolo after every successful computation,
// shows movement k when its detail tab asks, and opens the reports from its
// print buttons.

#include "casefile/results/prospetti/DatiProspetto.h"
#include "common/core/TestoTasso.h"

class DatiPratica;
class PannelloStampe;
class SchedaDettaglio;
class SchedaSituazione;

// Installs the hooks of the case window (AgganciDatiPratica).
void RegistraRisultatiPratica();

// The results tab after a successful computation.
void MostraRisultatiDopoCalcolo(DatiPratica &finestra);
// The detail tab on movement k (0-based).
void MostraMovimentoDopoCalcolo(DatiPratica &finestra, int k);
// The print tab as it opens: its panel follows the stored route and the
// focus goes to "Prospetto riepilogativo".
void ApriSchedaStampe(DatiPratica &finestra);

// The summary rows of the case window's guided entry as the case summary
// window shows them (FormaTasso::Pratica), or as the reports' heading
// prints them (FormaTasso::Stampata: each rate as the rate column says it).
QList<VoceRiepilogo> VociRiepilogoPratica(DatiPratica &finestra, FormaTasso forma = FormaTasso::Pratica);

// The report data of the case window's last computation.
prospetti::DatiProspetto DatiProspettoPratica(DatiPratica &finestra);

// The widgets placed in the case window's tabs (created on first use).
SchedaSituazione *SchedaSituazioneDi(DatiPratica &finestra);
SchedaDettaglio *SchedaDettaglioDi(DatiPratica &finestra);
PannelloStampe *PannelloStampeDi(DatiPratica &finestra);
