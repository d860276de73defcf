#pragma once
// Start-up: the table windows' print buttons, with the preference for the
// word processor, fill our templates (through the printouts' hook, which
// opens the print preview otherwise).

namespace tabelle
{

void RegistraStampaTabelleWord();

} // namespace tabelle
