#pragma once

// The database work of the main window's loading, apart from its widgets.

#include "platform/dao/Database.h"

#include <QString>

// Rows of ScalTot whose debtor rate holds the old placeholder 0.001 get 0.
void CorreggiTassoDebitore(dao::Database &db);

// Gives Preferenze the field AvvisoAggiornamentoOnLine, valued True, when it
// lacks it; an existing field keeps its value.
void AggiungiAvvisoAggiornamento(dao::Database &db);

// The tooltip of buttons 1 to 3 of the button bar: the caption as title, then
// the lines of the explanation (CR LF between lines).
QString SuggerimentoPulsante(int indice);
QString TitoloPulsante(int indice);
