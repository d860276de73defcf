#pragma once

// What the windows of case-file management share: the function-key legends
// of the main window's status bar, the help pictures preference, the
// question before a deletion, the run of a modal window, and the case
// window, which belongs to the data entry and plugs in here.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace gestione
{

extern const QString LegendaElenco;     // "F1 = Help  |  F2 = Dottrina  | ... F9 = Visualizza indici"
extern const QString LegendaSelezione;  // the same without F1
extern const QString LegendaPrincipale; // "F2 = Dottrina  |  F3 = Giurisprudenza  |  F6 = Blocco note"

// Writes the legend into the key panel of the main window's status bar.
void ScriviLegenda(const QString &testo);
// The text of that panel (empty without a main window).
QString LegendaAttuale();

// The preference MostraPulsantiAiuto (True when it cannot be read).
bool MostraPulsantiAiuto();

// The system Yes/No question with the question icon, titled
// strTitoloMessaggi, No the default and Esc's answer; true for Yes.
bool Conferma(const QString &domanda);

// The manual at a topic of the window type "main".
void ApriGuida(QWidget *finestra, int contesto);

// The case window: state ("Modifica", "Nuovo", "Duplica"), case key and
// straight-to-print flag. While none is registered the step is skipped.
using ApriFinestraPraticaFn =
    std::function<void(QWidget *padre, const QString &stato, const QString &chiave, bool stampaDirettamente)>;
void RegistraFinestraPratica(ApriFinestraPraticaFn apri);
void MostraFinestraPratica(QWidget *padre, const QString &stato, const QString &chiave,
                           bool stampaDirettamente);

// A database error shown to the user: "Errore #n - description".
void MostraErroreArchivio(const std::exception &e);

// Icon "iconaRiv.ico" of the program folder, when present.
void ImpostaIcona(QWidget *finestra);

} // namespace gestione
