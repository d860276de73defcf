#pragma once

// The character a reader of a damaged file puts in a text where the file
// held there what no writer writes (a run of zeros a disk left over the
// text): the text was not read whole, and what follows the character is
// lost. U+001A SUBSTITUTE, the character meant for one found in error; no
// box of the program takes it, so no text typed holds it.

#include <QChar>
#include <QString>

namespace dao
{

inline constexpr char16_t kTestoGuasto = u'\x1A';

// Whether `testo` was not read whole (it holds kTestoGuasto).
inline bool TestoGuasto(const QString &testo)
{
    return testo.contains(QChar(kTestoGuasto));
}

} // namespace dao
