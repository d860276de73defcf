#pragma once

// Window placement on widgets: the section of "Finestre.ini" is the window's
// objectName (its class name when it has none); measures are in twips, 15 to
// a pixel. A widget inside an MDI sub-window is placed through that sub-window.

#include <QRect>
#include <QString>
#include <functional>

class QWidget;

// The geometry of the primary screen (1024 x 768 when there is none): what
// the windows sized to the screen measure against.
QRect GeometriaSchermo();

QString NomeFinestra(const QWidget *finestra);

// The stored value of "Top", "Left", "Width", "Height" or "WindowState"; -1 when absent.
float LeggiPosizioneFinestra(const QWidget *finestra, const QString &chiave);
// Stores Width, Height, Top, Left and WindowState, whatever bMemorizzaFinestre holds.
void SalvaPosizioneFinestra(const QWidget *finestra);
// Puts the window back where it was saved, when bMemorizzaFinestre is set and
// a state other than minimised is stored, kept inside the space it has (the
// screen, or the main window's area for a child); false when the window must
// take its own default place.
bool RipristinaPosizioneFinestra(QWidget *finestra);

// Horizontally centred, 815 twips above the vertical centre of the screen.
void CentraForm(QWidget *finestra);
// True when this very window object exists and has been shown (loaded).
bool FormCaricata(const QWidget *finestra);

// The usual protocol in one call: at the window's first showing it takes its
// saved place (RipristinaPosizioneFinestra) or, failing that, its default
// (`predefinita`, or CentraForm when none is given); when it closes it saves
// its place (SalvaPosizioneFinestra).
void GestisciPosizioneFinestra(QWidget *finestra, std::function<void(QWidget *)> predefinita = {});
