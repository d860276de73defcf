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
// Lire and euro boxes kept in step: a change of the lire box (`daLire`)
// rewrites the euro box and the other way round, unless the user is typing
// in the box that would be rewritten (`campoAttivo`, "Lire" or "Euro", the
// box of the pair that last got the focus). A box left with a figure
// unfinished and put back gives back the twin as the typing found it
// (CollegaLireEuro keeps it), so that the pair is whole as it was.
void AllineaLireEuro(QLineEdit *lire, QLineEdit *euro, bool daLire, const QString &campoAttivo);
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

// Keeps the euro and lire boxes in step (AllineaLireEuro), `*campoAttivo`
// naming the box of the pair that last got the focus. `*valutaDigitata`,
// when given, names the box the user last typed in ("Lire" or "Euro"):
// the currency of the amount, which leaving the box with Tab or Enter for
// its twin does not change.
void CollegaLireEuro(QLineEdit *lire, QLineEdit *euro, QString *campoAttivo, QString *valutaDigitata = nullptr);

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
