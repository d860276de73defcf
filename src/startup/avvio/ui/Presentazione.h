#pragma once

// What the start and closing windows show alike: the header picture chosen
// by the screen width, the date of the reference data with its blinking
// warning, the framed user's name.

#include <QColor>
#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QFont;
class QPushButton;
class QVBoxLayout;

inline const QColor ColoreBluScuro(0, 57, 121);
inline const QColor ColoreRossoScuro(192, 0, 0);
inline const QColor ColoreVerde(0, 128, 0);

// Five picture boxes pct800 ... pct1366 at their design size, one visible,
// each kept horizontally centred in the strip as the window resizes.
class Intestazione : public QWidget
{
    Q_OBJECT
  public:
    explicit Intestazione(QWidget *parent = nullptr);
    // Chooses the box for the screen width and loads its picture (dark blue
    // when the file is missing).
    void Scegli(int larghezzaSchermo);
    QLabel *scelta() const;
    bool conImmagine() const { return m_conImmagine; }

  protected:
    void resizeEvent(QResizeEvent *e) override;

  private:
    void centra();
    std::array<QLabel *, 5> m_box{};
    int m_scelta = 1;
    bool m_conImmagine = false;
};

// The stale-data label: green, or dark red blinking once a second.
class EtichettaAggiornamento : public QLabel
{
    Q_OBJECT
  public:
    explicit EtichettaAggiornamento(QWidget *parent = nullptr);
    void Aggiorna(const QDate &oggi);
    bool lampeggia() const { return m_timer.isActive(); }
    QColor coloreTesto() const;
    QTimer &timer() { return m_timer; }
    // One tick of the timer: the text alternates between the button face and dark red.
    void Lampeggia();

  private:
    void imposta(const QColor &c);
    QTimer m_timer;
    bool m_lampo = false;
};

// A label of the presentation: centred, word-wrapped, transparent.
QLabel *EtichettaCentrata(const QString &testo, const QFont &font, QWidget *parent, const QString &nome);
QFont FontArial(double punti, bool grassetto);

// The framed user's name: the scrambled setting, or "UTENTE NON REGISTRATO".
class RiquadroUtente : public QLabel
{
    Q_OBJECT
  public:
    explicit RiquadroUtente(QWidget *parent = nullptr);
    void Aggiorna();
};

// The framed user's name, centred on a row of its own.
RiquadroUtente *AggiungiRiquadroUtente(QVBoxLayout *layout, QWidget *finestra);

// The two buttons centred at the foot of the window (cmdMenu_Nuovo0 and 1),
// the first the default; `premuto` receives the index of the one pressed.
// Each window gives its buttons their sizes.
std::array<QPushButton *, 2> AggiungiPulsanti(QVBoxLayout *layout, QWidget *finestra,
                                              const std::array<QString, 2> &testi,
                                              const std::function<void(int)> &premuto);

// The window's icon "iconaRiv.ico" from the program folder; a missing file is
// an error of the loading, as any other.
QIcon IconaProgramma();

// Where the window opens (the place the user left it, else centred on the
// given fractions of the screen) and its fonts scaled with it from the size
// both windows were designed at.
void PosizioneEScala(QWidget *finestra, double larghezza, double altezza);

// The heading both windows show under the picture: the motto (Label3), the
// system's line (Label1), the program's title (Label7), the credits (Label2,
// after `spazioCrediti` pixels) and the copyright notice (Label8). The motto,
// title and credits are written by ScriviTestata at loading.
void AggiungiTestata(QVBoxLayout *layout, QWidget *finestra, int spazioCrediti);
void ScriviTestata(QWidget *finestra);
