#pragma once

// What the guided data entry asks of the world outside it: messages, rate
// lookups at the start date, the usury categories, and the dialogs that
// "Avanti" opens. The window gives its own implementation; the defaults
// show nothing, so that tests drive the steps without a window.

#include "casefile/entry/StatoInserimento.h"

#include <QStringList>

enum class RendimentoMaggiorDanno; // startup/costanti/CatalogoTassi.h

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
    // A question answered Sì or No, No being the answer of Enter and Esc: true
    // for Sì. The default answers No.
    virtual bool Domanda(const QString &testo);
    // The range of dates usable for the revaluation.
    virtual void AvvisoDateRivalutazione();

    // Rate of a side's family at the start date; Euribor by the side's
    // options. Missing reference data raise ErroreCalcolo or dao::DaoError.
    virtual double TassoAllaDataIniziale(const Membri &m, const Controlli &c, bool debitore);
    virtual double TassoEuribor(const Controlli &c, const RecordOpzioniEuribor &opzioni, bool debitore);
    // The usury categories that exist in the case period, by `Ordine`.
    virtual QList<Categoria> CaricaCategorie(const QDate &inizio, const QDate &fine);
    // The last day of the latest month with a cost-of-living figure in the
    // archive; invalid when there is none.
    virtual QDate UltimoMeseIndici();
    // What the yield table of the greater damage lacks for the case period,
    // said for the user with where it is filled; empty when it covers it.
    virtual QString RendimentiMancanti(RendimentoMaggiorDanno r, const QDate &inizio, const QDate &fine);

    // What "Avanti" opens (the window overrides them; the defaults do nothing
    // and report no choice made).
    virtual void ApriScaglioni(bool debitore);
    // The Euribor dialog edits the side's options in place; true when the
    // user confirmed them there.
    virtual bool ApriOpzioniEuribor(bool debitore, RecordOpzioniEuribor &opzioni);
    virtual void MostraGuida(int contesto);
    // The category notice; returns 0 to confirm, 1 to choose another.
    virtual int MessaggioCategoria(const QString &html);
    // The bands of the case and side stored in `Scaglioni`.
    virtual long ContaScaglioni(const QString &chiave, bool debitore);
};

// The statement context that the entry's answers give (for the builders and
// the rate lookups).
statement::ContestoScalare ContestoDaRisposte(const Membri &m, const Controlli &c, const QString &strStato);

} // namespace entry
