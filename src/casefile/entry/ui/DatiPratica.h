#pragma once

// The case window: one case file is entered through the guided data entry,
// its movements are typed in the grid, it is computed, its results are shown
// and it is saved or abandoned. The steps, the end of the entry and the
// compute are entry logic (GuidaInserimento, FineInserimento), which owns
// every value; this class holds the widgets, draws them from that state and
// passes the user's edits to it. Its code is in DatiPratica.cpp (life cycle,
// keys, the result tabs), PassiGuidati.cpp (the step panels and their view),
// ComandiPratica.cpp (buttons, end of entry, compute, save, close, tabs) and
// GrigliaInserimenti.cpp (the movements grid).
//
// The results, detail and print tabs belong to the results subsystem, and the
// quick calculators, the Euribor options, the notes and the case summary to
// other subsystems: they plug in through AgganciDatiPratica, set at start-up.

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/entry/FineInserimento.h"
#include "casefile/entry/GuidaInserimento.h"
#include "casefile/entry/PraticaRegistrata.h"
#include "casefile/record/RecordPratica.h"
#include "common/core/Agganci.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QTimer;
class SpreadGrid;
class NumberValidator;
class DatiPratica;

// What other subsystems register for the case window (each one declared as
// a hook that the start-up wiring must fill).
struct AgganciDatiPratica {
    static Aggancio<void(QWidget *)> rivalutazioneModale; // F11
    static Aggancio<void(QWidget *)> devalutazioneModale; // F12
    static Aggancio<void(QWidget *)> preferenzeStampe;    // Ctrl+S
    // After a successful computation: fills the results tab (the window has
    // already written its own short summary).
    static Aggancio<void(DatiPratica &)> mostraSituazioneContabile;
    // The detail tab shows movement k (0-based) of the computed movements.
    static Aggancio<void(DatiPratica &, int k)> mostraMovimentoAnalitico;
    // The print tab as it opens (tab 4): the results place their print panel
    // in it, which follows the stored print route and puts the focus on its
    // first report button.
    static Aggancio<void(DatiPratica &)> apriSchedaStampe;
    // The Euribor dialog of a side, for a case starting on `inizio`: it edits
    // the entry's options of that side in place; true when the user
    // confirmed a maturity there.
    static Aggancio<bool(QWidget *, bool debitore, const QDate &inizio, RecordOpzioniEuribor &opzioni)>
        opzioniEuribor;
    // The notes of the case: the notes window edits PraticaCorrente.Annotazioni.
    static Aggancio<void(QWidget *)> annotazioni;
    // The category notice: 0 confirm, 1 choose another.
    static Aggancio<int(QWidget *, const QString &html)> messaggioCategorie;
    // "Visualizza i dati della pratica" of the results tab: the case summary.
    static Aggancio<void(DatiPratica &)> riepilogoPratica;
};

class DatiPratica : public QDialog
{
    Q_OBJECT
  public:
    explicit DatiPratica(QWidget *parent = nullptr);
    ~DatiPratica() override;

    // Set by the opener before Carica.
    QString strStato;
    QString strChiavePratica;
    bool bStampaDirettamente = false;

    // Results of the last computation (read by the reports).
    double dblTotRiv = 0, dblTotInt = 0, dblTotaleVersamenti = 0, dblTotaleVersamentiEuro = 0,
           dblSommaNuoviCapitali = 0;
    int intMesiDaAggiungere = 1;

    // Loading; false (after its message) when the case could not be loaded.
    bool Carica();

    // The buttons of the window by their index (0 Indietro, 1 Avanti, 2 Fine
    // inserimento, 3 Annotazioni, 7 Registra, 9 Chiudi, 10 and 16 next tab,
    // 11 compute, 12..15 movements of the detail tab).
    void Premi(int indice);
    void CambiaScheda(int k);
    // The band editor of one side of this case, with the case's dates and
    // stored bands, as the rate step opens it; wherever it is opened from
    // (the step, the chooser of tables to view) it is the same editor.
    void ApriScaglioni(bool debitore);
    int schedaCorrente() const { return m_scheda; }
    bool ultimoCalcoloRiuscito() const { return m_calcoloRiuscito; }

    entry::GuidaInserimento &guida() { return *m_guida; }
    ContestoCalcolo &contestoCalcolo() { return m_ctx; }
    SpreadGrid *griglia() const { return grdInserimenti; }

    // Widgets a test or a hook may need.
    QLineEdit *txtCapitale = nullptr, *txtPrecetto = nullptr, *txtDataInizio = nullptr,
              *txtDataFine = nullptr, *txtFineCapitalizzazione = nullptr;
    std::array<QList<QRadioButton *>, 36> opzioni{};
    std::array<QPushButton *, 17> cmdMenu_Nuovo{};
    std::array<QPushButton *, 5> cmdTab{};
    QLabel *lblRiepilogoRisultati = nullptr; // the results tab's own summary
    QLabel *lblAvvisiCalcolo = nullptr;      // the results tab: warnings of the computation
    QLabel *lblDettaglio = nullptr;
    QStackedWidget *pctTab = nullptr;
    QStackedWidget *pannelli = nullptr;
    // Where the results put what tab k shows (2 the results, 3 the detail, 4
    // the reports): a widget with a vertical box layout. On the results and
    // detail tabs it scrolls where the screen is too small for it, and the
    // tab's buttons stay in view below it.
    QWidget *contenutoScheda(int k) const { return k >= 0 && k < 5 ? m_contenuti[size_t(k)] : nullptr; }

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    // A date box of the steps being left: false when its date is refused.
    bool uscitaData(QLineEdit *campo);
    entry::GuidaInserimento::CampoData campoData(const QLineEdit *campo) const;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;

  private:
    class Servizi;
    friend class Servizi;

    void costruisci();
    QWidget *costruisciSchedaInserimento();
    QWidget *costruisciSchedaMovimenti();
    QWidget *costruisciSchedaRiepilogo();
    QWidget *costruisciSchedaDettaglio();
    QWidget *costruisciSchedaStampe();
    QWidget *costruisciPannello(int k);

    void premi(int indice); // Premi without its error guard
    // Draws every widget of the guided entry from its state.
    void aggiornaVista();
    // The cursor on the input of the step shown; `rifiutato`: the step's
    // rule has just refused what it holds, which is selected to be typed over.
    void fuocoSuPassoCorrente(bool rifiutato = false);

    // The answer of the step on screen taken (GuidaInserimento::PrendiRisposta),
    // the window redrawn; refused, the step is shown with the focus on it.
    bool prendiRisposta();
    entry::EsitoFine fineInserimento();
    void calcola();
    void registra();
    void chiudi();
    // The case was saved (or loaded): what closing compares with from now on.
    void segnaRegistrata();
    // The case as it stands: the answers the step controls hold.
    entry::PraticaRegistrata fotografia() const;
    // The case as the entry last recorded it: after a save, what it wrote.
    entry::PraticaRegistrata registrata() const;
    // The case with every answer the entry has recorded since (RisposteConfermate).
    entry::PraticaRegistrata confermata() const;
    // Changed since it was last saved (the entry, the grid, the notes, the
    // Euribor options).
    bool praticaModificata() const;
    void impostaScheda();
    // The checks and the grid's cleaning of every change of tab; false: stay.
    bool preparaCambioScheda();
    // Shows tab k and readies it, without what moving there does.
    void mostraScheda(int k);
    void mostraRiepilogoRisultati();
    // The warnings of the last computation on the results tab (none: hidden).
    void mostraAvvisiCalcolo(const QStringList &avvisi);
    void mostraMovimento();
    void etichetteTassoApplicato();
    void larghezzeColonne();
    QWidget *pulsanteAiuto(QWidget *padre, int contesto);

    // The movements grid (GrigliaInserimenti.cpp; its rates, TassiGriglia.cpp).
    void collegaGriglia();
    void aggiornaContatoriMovimenti();
    void inserisciCapitaleOriginario();
    void aggiornaTassiGriglia();
    // The rates in force at row `riga`'s date offered to its cells of the
    // sides asked.
    void tassiAllaData(int riga, bool creditore = true, bool debitore = true);
    // Row `riga`'s rate of a side was just typed (or its cell emptied): it is
    // recorded as typed, or offered the rate in force, and every offered
    // rate follows it.
    void tassoDigitato(int riga, bool debitore);
    // After a change of the rows: every offered rate follows its source
    // (SeguiTassiOfferti).
    void seguiTassiOfferti();
    // The case just loaded: where each stored rate came from, as the first
    // rating of its rows tells it (OrigineTassiValutata).
    void origineTassiCaricati();
    // The rates of rows 2 on, and where they came from, as `righe` holds them.
    void scriviTassiRighe(const QList<RigaMovimento> &righe);
    // Row `riga` moved from `dataPrecedente` to its date: its rates by the
    // rule (TassiDellaRigaSpostata), with the cell locks.
    void rigaSpostata(int riga, const QDate &dataPrecedente);
    // The rate cells of a movement row locked or free by the rule.
    void bloccaTassiRiga(int riga);
    // Which rows bear a rate that runs from the day after their date.
    void decorrenzeTassi();
    void segnoImporto(int riga);
    // The typed movements can all be computed; otherwise a warning names the others.
    bool movimentiAccettabili();
    void bloccaColonneTassi();
    void avanzaGriglia(bool avanti);
    void registraMovimentiGriglia(bool ordina);
    bool domandaDataFinale(const QString &data);
    void correggiDataFinale(const QString &data);
    // An answer the statement depends on changed outside the guided steps:
    // the statement is built again (on the guided entry its end does it).
    void ricostruisciScalare();

    std::unique_ptr<entry::ServiziGuida> m_servizi;
    std::unique_ptr<entry::GuidaInserimento> m_guida;
    std::unique_ptr<ServiziCalcolo> m_serviziCalcolo;
    ContestoCalcolo m_ctx;

    int m_scheda = 0;
    bool m_caricata = false;
    bool m_aggiornamento = false;
    bool bChiamataInterna = false;
    bool bFineInserimentoInCorso = false;
    bool m_calcoloRiuscito = false;
    // The grid holds every movement the case had stored: until it does, the
    // case is neither computed nor saved (a save would write the grid over
    // the stored movements).
    bool m_movimentiCaricati = true;
    // Saved at least once (an existing case always was), and what it was saved with.
    bool m_registrata = false;
    entry::PraticaRegistrata m_registrataCome;
    // The legend that stood in the main window before this one wrote its own.
    QString m_legendaPrecedente;
    int intMovimentoCorrente = 0;
    int lngRigaCorrente = 0, lngColonnaCorrente = 0;

    // Step panels.
    std::array<QButtonGroup *, 36> gruppi{};
    std::array<QLabel *, 36> istruzioni{};
    // Step 9: its question, and the yields a greater damage is measured on,
    // shown in place of the index series.
    QLabel *lblDomandaIndici = nullptr, *lblRendimenti = nullptr;
    QList<QRadioButton *> optValuta;
    std::array<QLabel *, 2> lblTassoAnnuale{}, lblTasso1{}, lblFamiglia{}, lblTassoConvenzionale{};
    std::array<QLineEdit *, 2> txtTasso1{}, txtTassoConvenzionale{}, txtPunti{}, txtTassoMin{};
    // The validators of the capital and gross-amount boxes: the decimals follow the currency.
    std::array<NumberValidator *, 2> m_validatoriImporto{};
    std::array<QListWidget *, 2> lstTasso{};
    // Step 17: omission or evasion of the social-security contributions.
    std::array<QRadioButton *, 2> optSanzioni{};
    QTableWidget *grdCategorie = nullptr;
    QList<entry::Categoria> m_categorieMostrate;
    std::array<QLabel *, 35> lblPannello{}, lblValore{};
    // The summary's scroll area, and the step it last brought into view.
    QScrollArea *m_scorrimentoRiepilogo = nullptr;
    int m_rigaRiepilogoInVista = -1;
    QLabel *lblTestata = nullptr;
    // "Pratica registrata" after a save, until the user acts again.
    QLabel *lblPraticaRegistrata = nullptr;
    QTimer *m_finePraticaRegistrata = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *lblControlloInCorso = nullptr;

    std::array<QWidget *, 5> m_contenuti{};

    // Movements tab.
    SpreadGrid *grdInserimenti = nullptr;
    QLabel *lblMov_Capitali = nullptr, *lblMov_Pagamenti = nullptr, *lblFrameMovimenti = nullptr;
    QLabel *lblTassoApplicato = nullptr, *lblTassoApplicato_Deb = nullptr;
    // The rows whose rate runs from the day after their date.
    QLabel *lblDecorrenzeTassi = nullptr;
    // The date of the row whose date is being typed, as it was.
    QDate m_dataPrimaDellaModifica;
    // The text of the date cell whose editing began last, as it began.
    QString m_testoDataPrima;
    // The row whose date a rule refused, the cell emptied to be typed
    // again, and the date the row held before: a cell left with no date
    // (Esc, Tab, a click elsewhere) gives it back.
    struct DataRifiutata {
        int riga = 0;
        QString testo;
    } m_dataRifiutata;
    QList<QRadioButton *> optTipoInserimento, optIncremento;
};

// The case window that holds `w` (w itself or one of its parents); none
// when `w` is not inside a case window.
DatiPratica *FinestraPraticaDi(QWidget *w);

// Opens the case window modally for a case: strStato "Nuovo", "Modifica" or
// "Duplica", strChiave the case key; bStampaDirettamente computes it and shows
// the print tab.
void ApriPratica(QWidget *parent, const QString &strStato, const QString &strChiave,
                 bool bStampaDirettamente = false);
