#pragma once

// The operating manual is an HTML file of ours, "Guida/Manuale/index.html"
// among the program's read-only files, shown in the program's own help window
// (FinestraGuida). Each topic carries its context number as its anchor, so a
// window's F1 key or help picture opens the manual at its own topic. A
// missing manual is reported as "Non trovo il file" with its path, and no
// window opens.
//
// The doctrine and case-law guides are not part of this version: F2 and F3
// say so.

#include <QString>
#include <functional>

class QWidget;

void ApriGuidaDottrina(QWidget *proprietario = nullptr);
void ApriGuidaGiurisprudenza(QWidget *proprietario = nullptr);
// The message that F2 or F3 shows ("Dottrina" or "Giurisprudenza").
QString MessaggioGuidaAssente(const QString &guida);

// The manual's path; empty (after the warning) when it is missing.
QString PercorsoGuida();
// The manual at its start. The window type of the earlier help viewer is
// accepted and ignored: one help window serves every caller.
void MostraGuida(const QString &tipoFinestra = QString());
// The manual at the topic of `contesto`; 0 opens it at its start.
void MostraGuidaContesto(QWidget *proprietario, const QString &tipoFinestra, int contesto);
// The manual at a named topic of its own (the anchor), for places that have
// no context number.
void MostraGuidaArgomento(QWidget *proprietario, const QString &argomento);

// Replaces the help window (empty: back to it). The function gets the anchor
// asked for: the context number as text, a topic's name, or empty for the
// start. For tests of the windows that open help.
void ImpostaMostraManuale(std::function<void(const QString &argomento)> mostra);
