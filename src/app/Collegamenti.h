#pragma once

// Where the program's windows meet: the main window's menu items, buttons and
// keys, and the hooks through which one part opens another part's windows,
// are all connected here, once, after the main window is made. The parts
// themselves stay independent of one another.

class MDIMain;

void CollegaFinestre(MDIMain *principale);
