#pragma once
// The program version that made a backup copy: the one owner of its text
// ("major.minor.revision"), of its three numbers, and of where a copy keeps
// it. The catalogue row of a copy holds the numbers (Salvataggi); the copy
// itself holds them too, as a property of its cases' key field (its tables
// stay those of every copy), so that a copy found by the search tells the
// same version as the row the backup wrote. A copy that
// carries no version (one of an earlier release, one of the Windows
// program, a case database put in a backup folder by hand) reads "0.0.0".

#include "platform/dao/Database.h"

#include <QString>
#include <array>
#include <optional>

namespace archivio
{

using NumeriVersione = std::array<int, 3>;

// "1.0.0" -> {1, 0, 0}; nothing when the text is not three whole numbers
// joined by ".".
std::optional<NumeriVersione> NumeriDellaVersione(const QString &versione);

// {1, 0, 0} -> "1.0.0", as the restore window's column shows it.
QString TestoVersione(const NumeriVersione &numeri);

// The version a copy carries when it carries none.
inline constexpr NumeriVersione kVersioneIgnota{0, 0, 0};

// The property of the copy (on Dati.Chiave) that holds its version as text.
extern const char *const kProprietaVersione; // "VersioneSalvataggio"

// Writes `versione` into the copy being made (open for writing). A text that
// is not a version writes nothing: the copy then reads as one of unknown
// version.
void ScriviVersioneCopia(dao::Database &copia, const QString &versione);

// The version the copy in `file` carries; kVersioneIgnota when it carries
// none or cannot be read (the count of its cases says what is wrong with it).
NumeriVersione VersioneDellaCopia(const QString &file);

} // namespace archivio
