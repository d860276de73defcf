#pragma once

// The guided data entry of the case window: 36 steps, 0 to 34 questions with
// one summary row each, 35 the closing panel. Each step is shown or skipped
// (MostraPasso), checked (ValidaPasso) and recorded (RegistraRisposta); the
// flow walks forward (Avanza), back (Indietro) and jumps to an answered row
// (Salta). Recording a step writes the window's members, PraticaCorrente, the
// stored answer and the summary row.
//
// Everything that reaches outside (messages, rate lookups at the start date,
// the usury categories, the dialogs the "Avanti" button opens) goes through
// ServiziGuida, so that tests drive the steps without a window.

#include "casefile/entry/StatoInserimento.h"
#include "casefile/record/RisposteInserimento.h"

#include <QStringList>

namespace statement
{
struct ContestoScalare;
}

namespace entry
{

class ServiziGuida
{
  public:
    virtual ~ServiziGuida();

    // Messages. The defaults go to the program's message routines.
    virtual void MsgAttenzione(const QString &testo);
    virtual void MsgInformazione(const QString &testo);
    // An information box titled "Attenzione", without beep.
    virtual void Avviso(const QString &testo);
    // The program's message dialog; returns the index of the button pressed.
    virtual int Messaggio(const QString &testo, const QStringList &pulsanti);
    // The range of dates usable for the revaluation.
    virtual void AvvisoDateRivalutazione();

    // Rate of a side's family at the start date (side effect on the side's
    // legal flag as the statement lookup does); Euribor by the side's options.
    virtual double TassoAllaDataIniziale(Membri &m, const Controlli &c, bool debitore);
    virtual double TassoEuribor(const Controlli &c, bool debitore);
    // The usury categories that exist in the case period, by `Ordine`.
    virtual QList<Categoria> CaricaCategorie(const QDate &inizio, const QDate &fine);
    // Last year of the supplied ISTAT indexes.
    virtual int UltimoAnnoIndici();

    // What "Avanti" opens (the window overrides them; the defaults do nothing
    // and report no choice made).
    virtual void ApriScaglioni(bool debitore);
    virtual void ApriOpzioniEuribor(bool debitore);
    virtual void MostraGuida(int contesto);
    // The category notice; returns 0 to confirm, 1 to choose another.
    virtual int MessaggioCategoria(const QString &html);
    // The bands of the case and side stored in `Scaglioni`.
    virtual long ContaScaglioni(const QString &chiave, bool debitore);
};

class GuidaInserimento
{
  public:
    explicit GuidaInserimento(ServiziGuida &servizi);

    Membri m;
    Controlli c;
    StatoGuida g;
    QString strStato = QStringLiteral("Nuovo");
    bool bFinestraAttivata = false;
    bool bControlloInCorso = false;

    // Loading: the answers of CaricaPratica into the controls and members;
    // every row unanswered, the history free, step 0 shown.
    void Carica(const QString &stato, const RisposteInserimento &r);
    void InizializzaRiepilogo();
    void AzzeraOpzioni();

    bool MostraPasso(int k);
    bool ValidaPasso(int k);
    void RegistraRisposta(int k);

    // "Avanti" with its checks and dialogs; during the replay only Avanza.
    void Avanti();
    // Records the current step and shows the next one that applies.
    void Avanza();
    void Indietro();
    void Salta(int k);            // click on summary row k
    void ClicCategoria(int riga); // click in the category grid

    // Events of the entry controls that keep members in step.
    void ClicValuta(int indice);
    void ClicTassoVF(bool debitore, int indice);
    void ConvalidaTasso1(bool debitore);
    void SelezioneListaTasso(bool debitore, int indice);

    // Can "Fine inserimento" run (capital > 0 and a start date)?
    bool DatiMinimi() const;
    // The case key of PraticaCorrente.
    QString Chiave() const;
    // The category notice of the selected category.
    QString TestoCategoria() const;

    QDate dataInizio() const;
    QDate dataFine() const;
    // The option count of a step's option group (0 for other steps).
    static int NumeroOpzioni(int k);
    int OpzioneSelezionata(int k) const;

    ServiziGuida &servizi() { return m_servizi; }

  private:
    void memorizzaPasso(int k);
    int passoPrecedente();
    void rigaRisposta(int k);
    void rigaSenzaRisposta(int k);
    void righeSenzaRispostaDopo(int k);
    void valore(int k, const QString &testo, const QString &tooltip = QString());
    bool risposta(int k) const { return g.RispostePratica[size_t(k)].isValid(); }
    int rispostaIntera(int k) const;
    void abilita(int k, int opzione, bool stato);
    bool abilitata(int k, int opzione) const;
    void seleziona(int k, int opzione) { c.opzione[size_t(k)] = opzione; }

    bool mostraPassoProprio(int k);
    bool mostraTipoTasso(bool deb);
    bool mostraTassoVF(bool deb);
    bool mostraFamiglia(bool deb);
    bool mostraSegno(bool deb);
    bool mostraPunti(bool deb);
    bool mostraMinimo(bool deb);
    void registraTipoTasso(bool deb);
    void registraTassoVF(bool deb);
    void registraFamiglia(bool deb);
    bool validaFamiglia(bool deb);
    void impostaTipoTasso(bool deb, int indice);
    QString etichettaTassoAnnuale(bool deb) const;

    ServiziGuida &m_servizi;
};

// The summary captions of rows 0 to 34.
const QStringList &CaptionRiepilogo();
// The option captions of a step's option group.
QStringList CaptionOpzioni(int k);
// The question of a step's panel.
QString DomandaPasso(int k);
// The manual's topic of a step's help image; 0 when the step has none.
int ContestoGuidaPasso(int k);
// Topics of the other help images of the case window.
constexpr int CONTESTO_RIEPILOGO = 3383;
constexpr int CONTESTO_MOVIMENTI = 3434;
constexpr int CONTESTO_PROCEDURA = 3431;
constexpr int CONTESTO_RISULTATI = 3435;
constexpr int CONTESTO_DETTAGLIO = 3436;
constexpr int CONTESTO_FINESTRA = 3380;

// The statement context that the window's answers give (for the builders and
// the rate lookups).
statement::ContestoScalare ContestoDaRisposte(const Membri &m, const Controlli &c, const QString &strStato);

} // namespace entry
