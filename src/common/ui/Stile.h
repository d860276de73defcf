#pragma once

// The desktop's style draws a scroll bar's handle lighter than its groove,
// so that a user sees the grey groove as the handle: with the top of a text
// in view the bar seemed to say the bottom was shown. The program keeps the
// desktop's style and draws every handle as the darker, framed block users
// expect to take hold of.
void ImpostaStileProgramma();
