#pragma once
// Layout checks with the fonts the program installs (Liberation, metric twins
// of Arial and Times New Roman): the golden files use fixed metrics and
// cannot see a date or an amount that the real font breaks over two lines.

#include "platform/print/Document.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// "Arial" resolves to Liberation Sans on this machine (fonts-liberation);
// otherwise the check would measure some other font.
::testing::AssertionResult caratteriInstallati();

// The lines of table cells that the layout broke or cut, as
// "tabella t riga r: «testo»": a date, an amount (euro, lire, a rate or an
// index figure) or any line of a heading row that is not drawn whole on the
// page; and the words of any other text line that the layout cut inside the
// word, as "tabella t riga r: «parola» in «testo»" (a text may wrap between
// its words).
QStringList celleSpezzate(const print::Document &doc);
