#pragma once

// What the word-processor session's files share: its errors and the reading
// of a document from a path as the settings write it. Private to wordproc/.

#include "platform/wordproc/Documento.h"

#include <QString>

namespace wordproc::interno
{

[[noreturn]] void errore(int numero, const QString &descrizione);

// A folder from the settings, which may be written with backslashes.
QString percorsoLocale(const QString &percorso);

Documento leggiFile(const QString &percorso);

} // namespace wordproc::interno
