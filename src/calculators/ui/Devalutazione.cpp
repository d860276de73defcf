/*
 * Collects two dates, a sum and an index choice, and computes the value of the sum at the earlier
 * date. The shared form comes from FinestraPeriodoSomma; this class supplies its labels, its date
 * checks and the set of indices that can be chosen. Calcola() reads the form once through Dati(),
 * checks it, computes, and fills a result window: a dialog in the modal form, a reusable window
 * beside the calculator in the plain one.
 */
#include "calculators/ui/Devalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/ui/ErroriCalcolatori.h"
#include "calculators/ui/RisultatoDevalutazione.h"
#include "casefile/computation/Indici.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace calcolatori;

namespace
{
const int contestoGuida = 3378; // the devaluation's topic of the manual
} // namespace

Devalutazione::Devalutazione(QWidget *padre, bool modale)
    : FinestraPeriodoSomma(padre, modale ? QStringLiteral("DevalutazioneModale") : QStringLiteral("Devalutazione"),
                           contestoGuida, modale),
      m_principale(padre)
{
    setWindowTitle(QStringLiteral("Devalutazione monetaria"));
    PosizionePredefinita(0.6, 0.733, modale ? 0 : 1200);

    auto *griglia = new QGridLayout(this);
    CreaCampi(griglia, QStringLiteral("&Data (precedente) alla quale \"devalutare\" il credito"),
              QStringLiteral("Data (odierna) del credito a \"&valori attuali\" (rivalutato)"),
              QStringLiteral("&Somma da devalutare"));
    // Starting amounts, written before CollegaCampi() connects the fields.
    txtSommaE->setText(QStringLiteral("0,00"));
    txtSomma->setText(QStringLiteral("0"));

    auto *indici = CreaOpzioniIndice(
        this, QStringLiteral(" Indici da utilizzare per la devalutazione "),
        QStringList(arrOpzioniIndiceDevalutazione.begin(), arrOpzioniIndiceDevalutazione.end()),
        OrdineOpzioniDevalutazione(), optIndice);
    griglia->addWidget(indici, 3, 0, 1, 2);

    griglia->addLayout(CreaPulsanti(), 4, 0, 1, 2);
    griglia->setRowStretch(3, 1);
    // Comes after the fields, index options and buttons have been created, since it works on the
    // finished form.
    CollegaCampi();
    InvioComeTab(CampiConInvio());
    Avvia(padre);
}

void Devalutazione::AggiornaIndiciDisponibili()
{
    const auto on = OpzioniIndiceDevalutazioneDisponibili(DataCampo(txtDataInizio), DataCampo(txtDataFine));
    // The first two options are left as they are; from the third on, each is enabled according to
    // the entry of the same position. The returned set must therefore be at least as long as
    // optIndice and in the same order.
    for (int i = 2; i < optIndice.size(); ++i)
        optIndice[i]->setEnabled(on[size_t(i)]);
}

// True lets the date stand. An empty field is accepted, while any other entry that is not a valid
// date is refused. Only a valid date goes on to the notice, the limits and the shared start check,
// in that order.
bool Devalutazione::ValidaDataInizio()
{
    if (const EsitoCampoData e = NormalizzaCampoData(txtDataInizio); e != EsitoCampoData::Valida)
        return e == EsitoCampoData::Vuota;
    if (DataCampo(txtDataInizio) < dtInizioIndici)
        MsgInformazione(TestoAvvisoDateRivalutazione()); // a warning only: the date stays
    if (!DataNeiLimiti(txtDataInizio))
        return false;
    return InizioAccettato();
}

// Follows the steps of ValidaDataInizio(), but ends by comparing the two dates, with the
// devaluation's own text for a pair in the wrong order.
bool Devalutazione::ValidaDataFine()
{
    if (const EsitoCampoData e = NormalizzaCampoData(txtDataFine); e != EsitoCampoData::Valida)
        return e == EsitoCampoData::Vuota;
    if (DataCampo(txtDataFine) < dtInizioIndici)
        MsgInformazione(TestoAvvisoDateRivalutazione());
    if (!DataNeiLimiti(txtDataFine))
        return false;
    return FineDopoInizio(TestoDateDevalutazioneInvertite());
}

DatiDevalutazione Devalutazione::Dati() const
{
    DatiDevalutazione d;
    LeggiPeriodo(d);
    return d;
}

void Devalutazione::Calcola()
{
    const DatiDevalutazione d = Dati();
    if (const auto a = ControllaCampiDevalutazione(d)) {
        // The refusal goes to the field the check names; anything other than the two dates falls
        // to the lire box of the sum.
        RifiutaCasella(a->campo == CampoDevalutazione::DataInizio ? txtDataInizio
                       : a->campo == CampoDevalutazione::DataFine ? txtDataFine
                                                                  : txtSomma,
                       a->messaggio);
        return;
    }
    if (NotaScalaMobileDevalutazione(d))
        MsgInformazione(TestoNotaScalaMobile());
    // An empty result ends the command here, so a result window already open keeps its previous
    // figures.
    const auto calcolo = CalcolaConAttesa([&d] { return CalcolaDevalutazione(d, bytArrotondamentoISTAT); });
    if (!calcolo)
        return;
    const CalcoloDevalutazione &c = *calcolo;
    if (modale()) {
        // The dialog lives on the stack, so risultato() can return it only while EseguiDialogo()
        // is running; the pointer is cleared before the dialog goes out of scope.
        RisultatoDevalutazione r(this, this);
        r.Carica(d);
        r.Applica(c);
        m_risultato = &r;
        EseguiDialogo(r);
        m_risultato = nullptr;
        return;
    }
    // One result window beside the calculator: a further computation writes into it.
    static QPointer<RisultatoDevalutazione> aperto;
    if (!aperto)
        aperto = new RisultatoDevalutazione(nullptr, this);
    m_risultato = aperto;
    // The open window may come from another instance of the calculator, so it is tied to this one
    // before the new data go in. The input is loaded before the result is applied, as in the modal
    // branch.
    aperto->ImpostaIngresso(this);
    aperto->Carica(d);
    aperto->Applica(c);
    MostraFiglia(m_principale, aperto);
}

RisultatoDevalutazione *Devalutazione::risultato() const
{
    return m_risultato;
}
