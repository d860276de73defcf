#pragma once

// Room between a cell's text and its lines, for the cells of tables and for
// text boxes alike. Private to print/.

namespace print
{

inline constexpr double CellPadX = 60; // about 1 mm
inline constexpr double CellPadY = 30;

} // namespace print
