#pragma once

// Who is connected to a case archive: every running program writes one
// marker "<computer>-<process>.usr" into the archive's data folder when it
// opens the archive, keeps it fresh while it runs and removes it at exit.
// The backup and the restore count the markers before they close the archive
// under the others' feet. A marker whose program is gone (ended without
// removing it: killed, power cut) is recognised and removed: on this computer
// by its process, on another by its age, as a running program renews its
// marker every few minutes.

#include <QString>

// Marks this program as connected to the archive in `cartellaDati` (the
// marker of an archive marked before goes). False when the folder cannot be
// written (a read-only folder: nothing to guard there).
bool SegnaUtenteCollegato(const QString &cartellaDati);

// Removes this program's marker.
void TogliUtenteCollegato();

// This program's marker, empty when none.
QString MarcaUtenteCollegato();

// The programs connected to the archive in `cartellaDati`, this one
// included; markers of programs that are gone are removed, not counted.
int ContaUtentiCollegati(const QString &cartellaDati);

// Renews this program's marker (done by a timer every few minutes while the
// program runs; exposed for tests).
void RinnovaUtenteCollegato();

// A marker left alone this long counts as left by a program that is gone.
constexpr int kMinutiMarcaScaduta = 20;
