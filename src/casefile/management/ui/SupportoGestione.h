#pragma once

// What the windows of case-file management share: the help pictures preference, the
// question before a deletion, the run of a modal window, and the case
// window, which belongs to the data entry and plugs in here.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace gestione
{

// The preference MostraPulsantiAiuto (True when it cannot be read).
bool MostraPulsantiAiuto();

// The manual at a topic of the window type "main".
void ApriGuida(QWidget *finestra, int contesto);

// The case window: state ("Modifica", "Nuovo", "Duplica"), case key and
// straight-to-print flag. While none is registered the step is skipped.
using ApriFinestraPraticaFn =
    std::function<void(QWidget *padre, const QString &stato, const QString &chiave, bool stampaDirettamente)>;
void RegistraFinestraPratica(ApriFinestraPraticaFn apri);
void MostraFinestraPratica(QWidget *padre, const QString &stato, const QString &chiave,
                           bool stampaDirettamente);

// A database error shown to the user: "Errore #n - description"; a write
// refused by an archive open read-only shows the archive's notice instead.
void MostraErroreArchivio(const std::exception &e);

// Icon "iconaRiv.ico" of the program folder, when present.
void ImpostaIcona(QWidget *finestra);

} // namespace gestione
