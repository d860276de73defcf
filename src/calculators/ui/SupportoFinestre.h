#pragma once

// What every calculator window shares: showing itself as a child of the main
// window, the function-key legend, date and amount fields, Enter as Tab, the
// help button, function keys, the explanatory text on the clipboard, and the
// hook through which the result windows print.

#include "calculators/common/IndiciPeriodo.h"
#include "common/ui/FinestreFiglie.h"
#include "common/ui/Legenda.h"
#include "platform/grid/TypedNumber.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;
class QPushButton;
class QDate;
class QLabel;
class QLineEdit;
class QMdiArea;
class QToolButton;

namespace calcolatori
{

// The legends of panel 2 of the main window's status bar.
inline const QString &LegendaCalcolatori = ::LegendaFinestra;
using ::LegendaPrincipale;

// The MDI area of the main window: `principale` itself, the central widget of
// a main window, or an area inside it; nullptr when there is none.
using ::AreaMdi;
// Shows the window as a sub-window of the main window's MDI area (or as a
// window of its own when there is none) and brings it forward.
using ::MostraFiglia;
// True when the window is shown inside an MDI sub-window.
bool FigliaDellaPrincipale(const QWidget *finestra);
// Writes the legend into the main window that holds `finestra`.
void ScriviLegenda(QWidget *finestra, const QString &testo);

// The preference SimboloEuro ("€" when the preferences cannot be read).
QString SimboloEuroPreferito();
// The preference UtilizzaWord (true by default and without a row).
bool UtilizzaWordPreferito();
// The preference MostraPulsantiAiuto (true by default).
bool MostraPulsantiAiutoPreferito();

// A masked date field ("99-99-9999", empty "  -  -    ") with the date-field
// keys and its whole text selected when it gets the focus; and the calendar
// button beside it.
QLineEdit *CreaCampoData(QWidget *padre, const QString &nome);
using ::CreaPulsanteCalendario;
// A number field, right aligned, wide enough for its largest figure: it
// takes what the one rule of typed numbers lets a box of `limiti` take (the
// keypad's point types the decimal comma; a figure pasted past the limits is
// refused with a message, the field keeping what it held) and shows its
// figure in its own form when it is left.
QLineEdit *CreaCampoNumero(QWidget *padre, const QString &nome, const NumberLimits &limiti);
// An amount field of `decimali` decimals, 0 (lire) or 2 (euro), up to
// 999.999.999.999, shown grouped when it is left.
QLineEdit *CreaCampoImporto(QWidget *padre, const QString &nome, int decimali);
// The figure a number field holds, read by its own rule: 0 when empty.
double ValoreNumero(const QLineEdit *campo);
// The figure as plain text, as the computations and the printouts take it
// ("3,5" for "3.5" typed in a rate); empty when the field is.
QString TestoNumero(const QLineEdit *campo);
// The date in a date field; an invalid date when it holds none.
QDate DataCampo(const QLineEdit *campo);
// A date field left by the user: an empty mask stays (Vuota); otherwise the
// text is normalised, and when that leaves no date the user is told the
// valid range (NonValida).
enum class EsitoCampoData { Vuota, NonValida, Valida };
EsitoCampoData NormalizzaCampoData(QLineEdit *campo);
// A valid date of a field within the last date of the computations (the
// case window's bound); a later one is refused with its words and the field
// emptied.
bool DataNeiLimiti(QLineEdit *campo);
// A caption of a field; its mnemonic moves the focus to `compagno` (when given).
QLabel *Didascalia(const QString &testo, QWidget *compagno, QWidget *padre, const QString &nome = QString());
// The row of the buttons "Calcola" (0) and "Chiudi" (1), on the right, added
// to `pulsanti`.
QHBoxLayout *CreaPulsantiCalcolo(QWidget *finestra, QList<QPushButton *> &pulsanti,
                                 std::function<void()> calcola);
// The help image `imgHelp`: opens the manual at `contesto`; shown by the preference.
QToolButton *CreaPulsanteGuida(QWidget *padre, int contesto);

// The explanatory text: placed on the clipboard, then the question whether
// to see it now; on Yes it opens as a text file (ApriFileTesto).
void MostraTestoMotivazione(const QString &testo);

// Printing of the result windows: through the word-processor report or the
// print preview (the printouts subsystem registers itself here).
enum class StampaCalcolatore {
    Rivalutazione,
    RivalutazioneModale,
    Devalutazione,
    DevalutazioneModale,
    Ammortamento
};
using GestoreStampaCalcolatori =
    std::function<void(StampaCalcolatore tipo, bool conWord, QWidget *risultato, QWidget *ingresso)>;
void RegistraStampaCalcolatori(GestoreStampaCalcolatori gestore);
// Reads UtilizzaWord and hands over to the registered printer; without one
// the user is told that printing is not available.
void StampaRisultato(StampaCalcolatore tipo, QWidget *risultato, QWidget *ingresso);

// A lire box and a euro box kept in step, and the box the amount was typed
// in. A change of one box rewrites its twin, unless the user is typing in
// the twin (`*campoAttivo`, "Lire" or "Euro", names the box of the pair that
// last got the focus); a figure still being typed ("12 3") is none, and its
// twin shows none either. The pair owns the currency of its amount: the box
// the user's typing gave the figure to, which leaving the box with Tab or
// Enter for its twin does not change. A box left with a figure unfinished
// and put back gives back the pair whole as the typing found it: the twin's
// own figure (never the twin of the figure put back: 1.000.000 lire gave
// 516,46 euro, whose twin is 1.000.006) and the box the amount was typed in,
// so that a loan typed in lire stays a lire loan after "12 3" refused in its
// euro box.
class CoppiaLireEuro : public QObject
{
  public:
    CoppiaLireEuro(QLineEdit *lire, QLineEdit *euro, QString *campoAttivo);

    // The amount was typed in the lire box; false until it is (a sum the
    // user has not typed, or typed in euro).
    bool digitataInLire() const { return m_inLire; }

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    // 0: the lire box, 1: the euro box.
    void digitato(int casella);
    void cambiato(int casella);

    QLineEdit *m_caselle[2];
    QString *m_campoAttivo;
    bool m_inLire = false;
    // What a refusal gives back: the pair as the user's typing in a box
    // found it, kept until the box is left (a key is told typed before the
    // text it changes is told changed, so the twin still shows what it
    // showed before the key).
    struct Prima {
        QString gemello;
        bool inLire;
    };
    std::optional<Prima> m_prima[2];
    // A box filled by the program, with neither box focused, must not have
    // its own figure echoed back through the twin's rounding (10.000.000 L
    // would come back as 10.000.002 L from 5.164,57 EUR).
    bool m_inCorso = false;
};
// The pair of `lire` and `euro`, owned by the lire box.
CoppiaLireEuro *CollegaLireEuro(QLineEdit *lire, QLineEdit *euro, QString *campoAttivo);

// The frame " Indici da utilizzare ... ": one option a series, shown in
// `ordine`, the first chosen; the options go into `opzioni` in the order of
// `etichette`.
QGroupBox *CreaOpzioniIndice(QWidget *finestra, const QString &titolo, const QStringList &etichette,
                             const QList<PosizioneOpzione> &ordine, QList<QRadioButton *> &opzioni);
// The chosen option; the number of options when none is.
int OpzioneScelta(const QList<QRadioButton *> &opzioni);

class FinestraCalcolatore;
// The calculators' legend in the main window while a (non-modal) window is
// open, the main legend back when it closes.
void LegendaFinoAllaChiusura(FinestraCalcolatore *finestra, QWidget *padre, bool modale);

// The base of the calculator windows: Esc closes (without validation), F1
// opens the help at the window's context, Ctrl+S the print preferences (when
// `ctrlS` is set), every key release goes to GestisciTastiFunzione; the
// geometry is restored and saved; closing runs `chiusura` once.
class FinestraCalcolatore : public QDialog
{
    Q_OBJECT
  public:
    FinestraCalcolatore(QWidget *padre, const QString &nome, int contestoGuida);

    // Called once when the window closes, by any way.
    std::function<void()> chiusura;
    // Ctrl+S opens the print preferences (result windows).
    bool ctrlS = false;
    // F1 and the function keys (the converter handles only Esc).
    bool tastiFunzione = true;
    bool inChiusura() const { return m_chiusura; }
    // Default place and size in fractions of the screen; `rialzo` twips above the centre.
    void PosizionePredefinita(double larghezza, double altezza, int rialzo);

    void done(int r) override;

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    // Moves the controls into an area that scrolls, the buttons below it.
    void scorriSopraIPulsanti();

    int m_contesto;
    bool m_chiusura = false;
    bool m_eseguita = false;
    double m_larghezza = 0.75, m_altezza = 0.75;
    int m_rialzo = 0;
};

// Pref_Stampe of the main window when it registers one; nothing otherwise.
void RegistraPreferenzeStampa(std::function<void(QWidget *)> mostra);

} // namespace calcolatori
