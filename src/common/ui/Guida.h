#pragma once

// Help files in the folder "Guida" of the program folder, opened with the
// desktop's viewer. Where a compiled-help file is missing, a PDF or HTML file
// of the same name is opened in its place; when none exists the user is told
// "Non trovo il file" with the path.

#include <QString>
#include <functional>

class QWidget;

void ApriGuidaDottrina(QWidget *proprietario = nullptr);
void ApriGuidaGiurisprudenza(QWidget *proprietario = nullptr);

// Path of the manual followed by ">" and the window type; empty (after the
// warning) when the manual is missing.
QString PercorsoGuida(const QString &tipoFinestra);
void MostraGuida(const QString &tipoFinestra);
// The viewer cannot jump to a topic here: the manual opens at its start.
void MostraGuidaContesto(QWidget *proprietario, const QString &tipoFinestra, int contesto);

// How a document is opened (default: the desktop's application). For tests.
void ImpostaApriDocumento(std::function<bool(const QString &)> apri);
