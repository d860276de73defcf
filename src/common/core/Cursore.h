#pragma once

// The hourglass over the whole program. Calls do not nest: the first
// CursoreNormale ends the hourglass. Without a GUI they do nothing.
void CursoreAttesa();
void CursoreNormale();
