#pragma once

// The guided data entry of the case window: 36 steps, 0 to 34 questions with
// one summary row each, 35 the closing panel. Each step is shown or skipped
// (MostraPasso), checked (ValidaPasso) and recorded (RegistraRisposta); the
// flow walks forward (Avanza), back (Indietro) and jumps to an answered row
// (Salta). Recording a step writes the answer members, PraticaCorrente, the
// stored answer and the summary row.
//
// This object owns every value of the entry: what each step control holds
// (`c`), the answers (`m`) and the flow (`g`). The window's widgets are views
// of it: they are redrawn from it after every change and write the user's
// edits into it through the Scrivi/Clic operations below; nothing is read
// back from a widget.
//
// The steps live in one file per group: 0-5 amounts and dates
// (PassiImporti.cpp), 6-14 revaluation (PassiRivalutazione.cpp), 15-28 the
// two rates (PassiTasso.cpp, the family lists in FamiglieTasso.cpp), 29-35
// day count and usury (PassiConteggio.cpp); the replay of the end of the
// entry is RipetizionePassi.cpp; the answer on screen taken by every road
// that leaves a step, and kept by "Indietro", is RispostaMostrata.cpp.

#include "casefile/entry/RegoleGriglia.h"
#include "casefile/entry/ServiziGuida.h"
#include "casefile/entry/StatoInserimento.h"
#include "casefile/record/RisposteInserimento.h"
#include "common/core/LimitiCampi.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace entry
{

// The amount boxes of steps 0 and 1 take nothing below 0 or above this.
constexpr double IMPORTO_MASSIMO = limiti::ImportoMassimo;

// Who walks the steps. The user (Cammino): a step shown proposes what it
// proposes, "Avanti" checks it and asks its questions. The end of the entry
// (Ripetizione): every answer recorded again as it stands and checked, nothing
// proposed or asked. The opening of a stored case (Riempimento): every answer
// recorded as stored to fill the summary, nothing proposed, checked, asked or
// said. A proposal runs only while the user walks.
enum class Modo { Cammino, Ripetizione, Riempimento };

class GuidaInserimento
{
  public:
    explicit GuidaInserimento(ServiziGuida &servizi);

    Membri m;
    Controlli c;
    StatoGuida g;
    QString strStato = QStringLiteral("Nuovo");
    // The window has been activated (the focus may be moved to a step).
    bool bFinestraAttivata = false;
    Modo modo() const { return m_modo; }
    // The user walks the steps in an active window: a step may take the focus.
    bool Attiva() const { return bFinestraAttivata && m_modo == Modo::Cammino; }
    // The end of the entry built this case's statement once: building it
    // again keeps the user's rows even for a new case.
    bool bScalareCostruito = false;
    // The rates the case gave the movement rows when it last rated them
    // (TassiDellaPratica): a rate that is not one of them was typed.
    TassiDecisi tassiDecisi;
    // The rates the case's statement gives as its last construction left it
    // (CostruisciScalarePratica), read then: a computation trims the
    // statement and fills its rows, and the case's rates are not what it
    // leaves. Nothing before the first construction of this window.
    TassiDecisi tassiCostruiti;

    // Loading: the answers of CaricaPratica into the controls and members;
    // every row unanswered, the history free, step 0 shown.
    void Carica(const QString &stato, const RisposteInserimento &r);
    void InizializzaRiepilogo();
    // A stored case whose entry is complete, just loaded: the row of every
    // step that applies shows its answer, as after the end of the entry,
    // with step 0 on screen and the history as at opening. Each step is
    // shown and recorded once ("Modifica" records a step as it shows it);
    // the window keeps its messages for itself meanwhile. On an error the
    // entry stays as loaded and the error goes to the caller.
    void RiempiRiepilogo();
    void AzzeraOpzioni();

    bool MostraPasso(int k);
    bool ValidaPasso(int k);
    void RegistraRisposta(int k);

    // "Avanti" with its checks and dialogs; during the replay only Avanza.
    void Avanti();
    // Records the current step and shows the next one that applies.
    void Avanza();
    // Back to the step before; what the step left shows is kept for when the
    // user comes back to it, not recorded.
    void Indietro();
    // Click on summary row k: the answer on screen taken first.
    void Salta(int k);
    // The answer the current step shows, taken as "Avanti" takes it: the
    // same checks and questions, the same message and the step kept on
    // screen when it is refused (false), recorded when it passes. Every
    // road that leaves a step to go on, compute or save takes it here first,
    // so that no road records another answer than the one on screen. An
    // answer already recorded as it shows is not asked about again; there
    // is nothing to take on the closing panel or outside the user's walk.
    bool PrendiRisposta();

    // The replay of the end of the entry: every answer recorded again from
    // reset members, each step checked as "Avanti" checks it. False when a
    // step refused: the walk stops there with that step on screen and its
    // message shown. `progresso` receives the step being replayed.
    bool Ripeti(const std::function<void(int)> &progresso = {});

    // The user's edits of the step controls.
    enum class Casella { Capitale, Precetto, Tasso1, TassoConvenzionale, Punti, TassoMinimo };
    void ScriviImporto(Casella casella, bool debitore, double valore);
    // The date boxes of the steps: the start (step 2), the end (step 3) and
    // the last day of capitalisation (step 31, empty: to the case's end).
    enum class CampoData { Inizio, Fine, FineCapitalizzazione };
    // A date box's text ("  -  -    " when empty).
    void ScriviData(CampoData campo, const QString &testo);
    // The check of a date box as the user leaves it, by Tab, a click or
    // Enter: the date written as "dd-mm-yyyy"; a date that cannot be read or
    // lies past the last usable day, a start before the indexes begin, dates
    // in the wrong order and a last day of capitalisation outside the case
    // are refused (false) with their message and the box emptied. An empty
    // box may be left.
    bool LasciaData(CampoData campo, const QString &testo);
    // A click on option `indice` of step k's option group, with the handlers
    // of the options that keep other values in step (steps 15, 16, 23, 24).
    void ClicOpzione(int k, int indice);
    void ClicValuta(int indice);
    // Leaving the fixed-rate box of step 16 (24): the rate becomes the case's.
    void ConvalidaTasso1(bool debitore);
    void SelezioneListaTasso(bool debitore, int indice);
    // Step 17: omission (0) or evasion (1) of the social-security contributions.
    void SceltaSanzioni(int indice);
    void ClicCategoria(int riga); // a row of the category grid

    // Can "Fine inserimento" run (capital > 0 and a start date)?
    bool DatiMinimi() const;
    // The case key of PraticaCorrente.
    QString Chiave() const;
    // The answers as the step controls hold them (RisposteDeiControlli).
    Controlli Risposte() const;
    // The answers as the entry last recorded them all, in the same form: at
    // loading, once a stored case has filled its summary, and at each end of
    // the entry (so after a save, exactly what the save wrote), the answer
    // of the step on screen taken among them. What a step left by
    // "Indietro" still shows is not.
    const Controlli &RisposteRegistrate() const { return m_registrate; }
    // The answers as the entry last recorded any of them, in the same form:
    // as RisposteRegistrate, and then as each step is recorded (a step left
    // or taken, a stored case's step as it is shown). What the step controls
    // hold beyond them are answers of steps left by "Indietro".
    const Controlli &RisposteConfermate() const { return m_confermate; }
    // The category notice of the selected category.
    QString TestoCategoria() const;
    // The caption of summary row k for this case: item 10 of a greater
    // damage measured on yields names the yield, as step 10 does, not the
    // index series it does not read.
    QString DidascaliaRiepilogo(int k) const;

    QDate dataInizio() const;
    QDate dataFine() const;
    // The option count of a step's option group (0 for other steps).
    static int NumeroOpzioni(int k);
    int OpzioneSelezionata(int k) const;

    ServiziGuida &servizi() { return m_servizi; }

  private:
    // The mode of a walk of the steps (the replay, the fill), and the
    // user's walk again after it, however it ends.
    class ModoTemporaneo
    {
      public:
        ModoTemporaneo(GuidaInserimento &guida, Modo modo) : m_guida(guida) { m_guida.m_modo = modo; }
        ~ModoTemporaneo() { m_guida.m_modo = Modo::Cammino; }
        ModoTemporaneo(const ModoTemporaneo &) = delete;
        ModoTemporaneo &operator=(const ModoTemporaneo &) = delete;

      private:
        GuidaInserimento &m_guida;
    };
    // What "Avanti" does on the current step before it moves: the step's
    // checks and questions. Rifiutata: the step stays, nothing recorded;
    // Ferma: recorded, and the step stays (tiered rates without a band).
    enum class Conferma { Rifiutata, Ferma, Accettata };
    Conferma confermaPasso();
    // Step k's answer in `da` written into `a` (its option, box, list or
    // category), nothing else.
    static void copiaRisposta(int k, const Controlli &da, Controlli &a);
    // The answer a step showed when "Indietro" left it, back on screen as
    // the step is shown again (what the user typed, not what it proposes).
    void riprendiRisposta(int k);

    // The question of step 34: a bank's category for a case whose interest
    // is capitalised past 31-12-2013, when the law stopped it (Sì / No).
    void domandaAnatocismoBancario();

    // The frame (GuidaInserimento.cpp).
    void memorizzaPasso(int k);
    int passoPrecedente();
    void rigaRisposta(int k);
    void rigaSenzaRisposta(int k);
    void righeSenzaRispostaDopo(int k);
    void valore(int k, const QString &testo, const QString &tooltip = QString());
    // The answer of row k that names a rate, built in each form: shown in
    // the window's, printed in the reports' (RigaRiepilogo::stampa).
    void valoreConTassi(int k, const std::function<QString(FormaTasso)> &testo);
    bool risposta(int k) const { return g.RispostePratica[size_t(k)].isValid(); }
    // A usury category named for the rate type the case's rate is not of,
    // and the row of its twin of the other type (-1 when the grid has none).
    bool categoriaDiAltroTipo(const QString &nome) const;
    int categoriaGemella(int riga) const;
    int rispostaIntera(int k) const;
    void abilita(int k, int opzione, bool stato);
    bool abilitata(int k, int opzione) const;
    void seleziona(int k, int opzione) { c.opzione[size_t(k)] = opzione; }
    // A shown step: into the history, its panel on screen, no instructions yet.
    void mostraPannello(int k);
    // Selects the stored answer of step k, or `predefinita` when it has none.
    void proponi(int k, int predefinita);
    bool mostraPassoProprio(int k);

    // Steps 0 to 5 (PassiImporti.cpp).
    bool importoNeiLimiti(double importo);
    // The one check of a date box: as the user leaves it (`uscita`: an empty
    // box passes, a refused date is emptied) or as "Avanti" leaves its step
    // (the dates of steps 2 and 3 are then required). False, once the user
    // was told why, when the date is refused.
    bool controllaData(CampoData campo, bool uscita);
    QString &casellaData(CampoData campo);
    bool mostraImporti(int k);
    bool validaImporti(int k);
    void registraImporti(int k);
    // Steps 6 to 14 (PassiRivalutazione.cpp).
    bool mostraRivalutazione(int k);
    bool validaRivalutazione(int k);
    void registraRivalutazione(int k);
    // Steps 15 to 28 but the family lists (PassiTasso.cpp).
    bool mostraTasso(int k);
    bool validaTasso(int k);
    void registraTasso(int k);
    bool mostraTipoTasso(bool deb);
    bool mostraTassoVF(bool deb);
    bool mostraSegno(bool deb);
    bool mostraPunti(bool deb);
    bool mostraMinimo(bool deb);
    void registraTipoTasso(bool deb);
    void registraTassoVF(bool deb);
    void clicTassoVF(bool deb, int indice);
    // The click of step 15 (23): legal, other or late-payment rate.
    void clicTipoTasso(bool deb, int indice);
    // The side's rate at the start date, as the answers `mm` give it: the
    // table rate of its kind or family, the Euribor of its options; a
    // late-payment family adds its points, and `testo` names both parts
    // ("2,15% + 8 punti = 10,15%"). False, with the message in
    // c.erroreTasso, when the reference data are missing.
    bool leggiTasso(const Membri &mm, bool deb, double *tasso, QString *testo = nullptr);
    bool leggiTasso(bool deb, double *tasso, QString *testo = nullptr)
    {
        return leggiTasso(m, deb, tasso, testo);
    }
    // The late-payment family the side applies: the one chosen in its list,
    // else the one that fits the start date.
    int famigliaMora(bool deb) const;
    // The creditor side of `mm` is the social-security family with
    // contributions due from 2001: civil sanctions by art. 116 L. 388/2000.
    bool sanzioniL388(const Membri &mm, bool deb) const;
    QString etichettaTassoAnnuale(bool deb) const;
    // Steps 17 and 25 (FamiglieTasso.cpp).
    bool mostraFamiglia(bool deb);
    bool validaFamiglia(bool deb);
    void registraFamiglia(bool deb);
    // The family's summary value with the rate the side applies.
    void scriviTassoFamiglia(bool deb);
    // The side's rate recorded again from its base, points and floor, and
    // the summary line of its family with it.
    void registraTassoLato(bool deb);
    // The answers as they would be with family `indice` on the side: what a
    // family looked at in the list is read against.
    Membri membriConFamiglia(bool deb, int indice) const;
    // The rate at the start date of the family the side's list shows (the
    // side's rate so far when it shows none, the free rate, or one that
    // cannot be read).
    double tassoVisto(bool deb);
    // Steps 29 to 35 (PassiConteggio.cpp).
    bool mostraConteggio(int k);
    bool validaConteggio(int k);
    void registraConteggio(int k);

    ServiziGuida &m_servizi;
    Modo m_modo = Modo::Cammino;
    // The step is recorded as it is shown, not as it is left: its notices
    // wait for the recording that leaves it.
    bool m_registrazioneInVista = false;
    Controlli m_registrate;
    Controlli m_confermate;
    // Per step, what it showed when "Indietro" left it unrecorded.
    std::array<std::optional<Controlli>, NUMERO_RIGHE> m_tenute{};
};

// The summary captions of rows 0 to 34.
const QStringList &CaptionRiepilogo();
// The option captions of a step's option group.
QStringList CaptionOpzioni(int k);
// The question of a step's panel.
QString DomandaPasso(int k);
// The caption of summary row 9 for a greater damage measured on yields.
QString CaptionRendimenti();
// The question of step 9 for a greater damage measured on yields, which
// reads no index series (Controlli::misuraMaggiorDanno names the yields).
QString DomandaRendimenti();
// The second sentence of step 8's instructions: up to which day the archive
// holds cost-of-living figures (`ultimoMese`, invalid when none) and the
// menu item where the later months and the other indexes are entered.
QString TestoIndiciInArchivio(const QDate &ultimoMese);
// The manual's topic of a step's help image; 0 when the step has none.
int ContestoGuidaPasso(int k);
// Topics of the other help images of the case window.
constexpr int CONTESTO_RIEPILOGO = 3383;
constexpr int CONTESTO_MOVIMENTI = 3434;
constexpr int CONTESTO_PROCEDURA = 3431;
constexpr int CONTESTO_RISULTATI = 3435;
constexpr int CONTESTO_DETTAGLIO = 3436;
constexpr int CONTESTO_FINESTRA = 3380;

} // namespace entry
