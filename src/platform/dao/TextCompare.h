#pragma once

// Texts compared as the engine's text order sorts a text column: letters
// without case, accented letters beside their base letter.

#include <QString>

namespace dao
{

// Negative, 0 or positive.
int compareText(const QString &a, const QString &b);

} // namespace dao
