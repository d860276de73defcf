#pragma once

// What the reference-table windows share: the hooks through which other
// parts of the program plug in (printing, print preferences, the tiered-band
// editor, the case window's activation flag, the main window's legend), the
// window base that handles the keys every table window handles, the data
// grid of the maintenance lists, and the entry fields.

#include "common/ui/FinestreFiglie.h"
#include "platform/grid/TypedNumber.h"

#include <QDialog>
#include <QStringList>
#include <QTableWidget>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace tabelle
{

// ---------------------------------------------------------------------------
// Hooks.

// The printouts of the table windows (word-processor template or print
// preview). The printer reads what it prints from the window by control
// name (grdTassi, grdTassi_Rend, grdIndici, grdCoefficienti, grdCoeff,
// grdUsura, cboAnno, SftTabs1, grdEuribor360, grdEuribor365).
enum class StampaTabella {
    Tassi,                // AggTassi and VisTassiModale: intElemento
    TassiConAnnotazione,  // VisualizzazioneTassi (adds the legal note)
    Indici,               // VisualizzazioneIndici / VisualizzaIndiciModale: description
    Usura,                // AggTassoUsura: one document per quarter
    UsuraVisualizzazione, // VisTassoUsura: one document
    Euribor,
};
struct RichiestaStampa {
    StampaTabella tipo;
    bool conWord;                 // the preference UtilizzaWord
    QWidget *finestra;            // the window whose grids are printed
    int codice = -1;              // rate code (Tassi, TassiConAnnotazione)
    QString descrizione;          // index description for the word processor
    QString descrizioneAnteprima; // index description for the preview
};
using GestoreStampaTabelle = std::function<void(const RichiestaStampa &)>;
void RegistraStampaTabelle(GestoreStampaTabelle gestore);
bool StampaTabelleDisponibile();
// Reads UtilizzaWord (default True, an empty field counts as True) and hands
// the request to the registered printer.
void StampaTabellaRichiesta(RichiestaStampa r);
// The tooltip of a print button while no printer is registered.
extern const QString SuggerimentoStampaAssente;

// Pref_Stampe, shown modally on Ctrl+S.
void RegistraPreferenzeStampa(std::function<void(QWidget *finestra)> mostra);
void MostraPreferenzeStampa(QWidget *finestra);

// The tiered-band editor of the case open in the case window that holds
// `padre` (the chooser of tables to view, opened from that window): the
// bands are the case's, read and written with its dates as its rate step
// does. `disponibili` tells whether a case window holds `padre`; outside one
// there is no case whose bands could be shown.
void RegistraScaglioni(std::function<bool(QWidget *padre)> disponibili,
                       std::function<void(QWidget *padre, bool debitore)> mostra);
bool ScaglioniDisponibili(QWidget *padre);
void MostraScaglioni(QWidget *padre, bool debitore);

// ---------------------------------------------------------------------------
// Messages.

// Yes/No question with the question icon and the program's title; Yes is the
// default button unless `siPredefinito` is false. True for Yes.
bool Domanda(const QString &testo, bool siPredefinito = true);

// ---------------------------------------------------------------------------
// Window base.

// Esc acts as the window's close button, Ctrl+S (Ctrl alone) opens the print
// preferences, and every key released goes once to GestisciTastiFunzione when
// `passaTasti` is set; the window sees the keys before its controls, and no
// key goes on from it to the main window. The
// legend, when set, is written at load and put back at unload. Geometry is
// restored or takes the default fractions of the screen, and is saved at unload.
class FinestraTabella : public QDialog
{
    Q_OBJECT
  public:
    FinestraTabella(QWidget *padre, const QString &nome);

    bool passaTasti = true;
    bool ctrlS = true;
    bool escChiude = true; // false: Esc does nothing at all
    bool scriviLegenda = false;
    // Default size in fractions of the screen; `rialzo` twips above the centre.
    void PosizionePredefinita(double larghezza, double altezza, int rialzo = 0);

    // What Esc and the close button do (default: close the window).
    virtual void Chiudi();
    // Whether the window is the child of an MDI area.
    bool Figlia() const;
    // A key pressed or released while the focus is in this window, before
    // the control sees it; true when the window took it.
    bool GestisciTasto(QKeyEvent *k);

  protected:
    void keyReleaseEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    void scarica();
    bool m_caricata = false;
    bool m_scaricata = false;
    double m_larghezza = 0.5, m_altezza = 0.5;
    int m_rialzo = 0;
};

// Shows a window as a child of the main window's MDI area (or as a window
// of its own when there is none) and brings it forward.
using ::MostraFiglia;

// ---------------------------------------------------------------------------
// Grids.

// The data grid of the lists: whole rows of text, hidden columns, rows of the
// user drawn in light yellow, one row selected at a time, read-only.
class GrigliaDati : public QTableWidget
{
    Q_OBJECT
  public:
    GrigliaDati(QWidget *padre, const QString &nome, const QStringList &intestazioni);
    void NascondiColonna(int colonna);
    // Replaces every row; `utente` tells a user row from a supplied one.
    void CaricaRighe(const QList<QStringList> &righe,
                     const std::function<bool(const QStringList &)> &utente = {});
    // The selected row, -1 when none.
    int RigaSelezionata() const;
    // Makes row `r` the current one and brings it to the top of the view.
    void MostraRiga(int r);
    QString Testo(int riga, int colonna) const;
    bool RigaUtente(int riga) const;
    // The last rows in view.
    void MostraUltime();
    // Column widths as fractions of the grid width; the last visible column takes the rest.
    void LarghezzeRelative(const QList<double> &frazioni);

  protected:
    void resizeEvent(QResizeEvent *e) override;

  private:
    void applicaLarghezze();
    QList<double> m_frazioni;
};

// Spreadsheet-style read-only grid of the viewers: rows and columns from 1.
GrigliaDati *CreaGrigliaVisualizzazione(QWidget *padre, const QString &nome, const QStringList &intestazioni);
void RiempiGriglia(QTableWidget *g, const QList<QStringList> &righe, const QList<int> &allineateADestra = {});

// ---------------------------------------------------------------------------
// Fields.

// A masked date field ("99-99-9999", empty "  -  -    ") with the date-field
// keys, its whole text selected on entry, Enter as Tab; and its calendar button.
QLineEdit *CreaCampoData(QWidget *padre, const QString &nome);
using ::CreaPulsanteCalendario;
// A number field, right aligned and wide enough for its largest figure, on
// the one rule of typed numbers (limits of LimitiCampi.h): the keypad's
// point types the decimal comma, a figure pasted past the limits is refused
// with a message and the field keeps what it held, and once left the field
// shows its figure in its own form.
QLineEdit *CreaCampoNumero(QWidget *padre, const QString &nome, const NumberLimits &limiti);
// The value of a number field, read by its own rule; false when it is empty or no number.
bool ValoreCampo(const QLineEdit *campo, double *valore);
// A date field that holds nothing but its mask.
bool CampoDataVuoto(const QLineEdit *campo);
// A date field being left: blank stays blank, a date is written dd-mm-yyyy,
// a text that is no date, or a date after the last the program computes
// (31-12-2099), is erased and keeps the focus (false).
bool NormalizzaCampoData(QLineEdit *campo);

} // namespace tabelle
