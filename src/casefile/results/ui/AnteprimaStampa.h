#pragma once
// The one print-preview window of the program. Every printout is an instance
// that differs only in its window name, caption, a few settings and its
// layout procedure (PreparaStampa), which builds the whole document into the
// window's preview control `vp`. The window builds the document when it
// loads and again for every export, and adds page navigation with a page
// label, zoom, printing, export to RTF through the save-file dialog, copy of
// the text to the clipboard, keys and remembered geometry.
//
// A layout follows this contract: it shows the hourglass (CursoreAttesa),
// starts a new document (documento().startDoc()), builds it, ends it, clears
// the export file, adds its page overlays, and finishes with
// ConcludiPreparazione() (normal pointer, zoom "Larghezza pagina", page 1
// and its label).

#include "platform/print/PreviewWidget.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// What varies between the instances.
struct ImpostazioniAnteprima {
    QString nomeFinestra;          // "StampaRiepilogo": also the section of "Finestre.ini"
    QString titolo;                // caption
    QString prefissoNomeFile;      // "Riepilogo ": the proposed export name begins with it
    int contestoGuida = 0;         // F1 context; 0: no help key
    bool stampaIntervallo = false; // printing honours the page range of the print dialog
                                   // (its print and copy buttons have no access key)
    bool esportaConCopia = false;  // the document on screen is kept and shown again after an export
};

class AnteprimaStampa : public QDialog
{
    Q_OBJECT

  public:
    using Layout = std::function<void(AnteprimaStampa &)>;

    explicit AnteprimaStampa(const ImpostazioniAnteprima &impostazioni, Layout preparaStampa = {},
                             QWidget *parent = nullptr, std::shared_ptr<print::TextMeasurer> misure = {});
    ~AnteprimaStampa() override;

    // Loading: icon, caption hook, layout, then (at the first showing) the
    // stored or default placement. Errors of the layout pass to the caller.
    void Carica();

    // The layout procedure; the default runs the function given at creation.
    virtual void PreparaStampa();
    // Instances whose caption depends on what they print set it here; it
    // runs in the loading right before the layout.
    virtual void ImpostaTitolo() {}

    // The end of every layout: normal pointer, zoom list on "Larghezza pagina"
    // (applied as a click would), page 1 and the page label.
    void ConcludiPreparazione();

    print::Document &documento() { return vp->document(); }
    const ImpostazioniAnteprima &impostazioni() const { return m_impostazioni; }
    int intPaginaCorrente() const { return m_paginaCorrente; }
    void ScriviEtichettaPagina();

    // The window's commands, as the buttons run them.
    void Primo();
    void Precedente();
    void Successivo();
    void Ultimo();
    void Zoom(int indice);
    void Stampa();
    void Copia();
    void Salva();

    // Members the opener or the save-file dialog write.
    QString strNomeFile;
    QString strIndiceDaStampare;
    int intIndiceTasso = 0;

    print::PreviewWidget *vp = nullptr;
    QPushButton *cmdPrimo = nullptr;
    QPushButton *cmdPrecedente = nullptr;
    QPushButton *cmdSuccessivo = nullptr;
    QPushButton *cmdUltimo = nullptr;
    QComboBox *cboZoom = nullptr;
    QPushButton *cmdStampa = nullptr;
    QPushButton *cmdCopia = nullptr;
    QPushButton *cmdSalva = nullptr;
    QPushButton *cmdChiudi = nullptr;
    QLabel *lblPagina = nullptr;

    // The folder exports are proposed in: "Prospetti/Esportati" under the program folder.
    static QString CartellaEsportazioni();
    // The proposed export name: the prefix and the date and time "ddmmyyyyhhnn".
    static QString NomeProposto(const QString &prefisso, const QDateTime &quando);

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void PaginaNotificata(int pagina);
    void EseguiPreparazione();

    ImpostazioniAnteprima m_impostazioni;
    Layout m_layout;
    int m_paginaCorrente = 0;
};

// Opens a printout: creates the window, builds the document, shows it
// modally and releases it when it closes. A layout that fails is reported
// (MsgErrore) and no window is shown. Returns the dialog's result.
int MostraAnteprima(const ImpostazioniAnteprima &impostazioni, AnteprimaStampa::Layout preparaStampa,
                    QWidget *parent = nullptr);
// The same for a document already built: the window shows a copy of it, and
// its export writes that copy.
int MostraAnteprima(const ImpostazioniAnteprima &impostazioni, const print::Document &documento,
                    QWidget *parent = nullptr);
// The same for a window built by the caller (a subclass with its own layout).
int MostraAnteprima(AnteprimaStampa &finestra);

// The four case-report instances.
ImpostazioniAnteprima ImpostazioniStampaRiepilogo();
ImpostazioniAnteprima ImpostazioniStampaSintetica();
ImpostazioniAnteprima ImpostazioniStampaSinteticaConUsura();
ImpostazioniAnteprima ImpostazioniStampaAnalitica();
