#pragma once

// The program draws its windows with a font it installs (Liberation Sans,
// the metric twin of Arial that the reports use too), not with whatever the
// desktop's "Sans Serif" resolves to: the captions were measured for it, and
// a desktop whose default font is wider would cut them.
void ImpostaCarattereProgramma();
