#pragma once

// The common handler of function keys. Windows pass every key release to it;
// it acts only while Shift, Ctrl and Alt are released:
//   F2, F3   the doctrine and case-law guides
//   F4, F6   the calculator and the notes file (only for windows that are
//            not MDI children: the main window's shortcuts serve those; a
//            modal window opened over a child is not a child)
//   F5       the currency converter (modeless from an MDI child, modal otherwise)
//   F8, F9   the chooser of rate (1) or index (0) tables
//   F10      the usury-threshold viewer
// After F5, F8 and F9 the key code is 0. The windows that F5, F8, F9 and F10
// open belong to later subsystems and plug in through the Registra... calls;
// while none is registered the key does nothing.
//
// The calculator is the setting "Calcolatrice" of section "Preferenze";
// without it the first program found of gnome-calculator, galculator, kcalc,
// qalculate-gtk, xcalc. The notes file ("Blocco note.txt" in the user's data
// folder, made empty the first time) opens with the desktop's application
// for text files, or with the program of the setting "EditorTesti" when one
// is named there.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

void GestisciTastiFunzione(int &codiceTasto, int statoMaiuscole, QWidget *finestra);

// A window that acts on function keys when they are released hears them
// from its text boxes too (a text box takes every key release for itself).
void TastiFunzioneDaiCampi(QWidget *finestra);

// "Modeless" shows the converter as a child of the main window; any other
// text shows it modally. Errors of the window are ignored.
void MostraConversione(const QString &modo);

void RegistraConversione(std::function<void(const QString &modo)> mostra);
// The chooser of tables to view over the window whose key opened it.
void RegistraSceltaTassiDaVisualizzare(std::function<void(int intFrame, QWidget *finestra)> mostra);
void RegistraVisTassoUsura(std::function<void()> mostra);

// The program that F4 starts (from the settings, or the first default found).
QString ProgrammaCalcolatrice();
// What F4 says when that program is not on the computer.
QString MessaggioCalcolatriceAssente(const QString &programma);
QStringList CalcolatriciPredefinite();

// The notes file of F6 and its opening.
QString FileBloccoNote();
void ApriBloccoNote();
// Opens a text file for the user to read or edit; false, after telling the
// user in Italian, when no program could open it.
bool ApriFileTesto(const QString &file);

// How outside programs are started (default: detached). For tests.
void ImpostaAvvioProgrammi(std::function<bool(const QString &programma)> avvia);
// How text files are opened when no editor is named in the settings
// (default: the desktop's application for them). For tests.
void ImpostaApriFileTesto(std::function<bool(const QString &file)> apri);
