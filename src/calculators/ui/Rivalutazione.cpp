/*
 * Builds the input form of the quick revaluation, checks its fields as the user leaves them and
 * runs the computation. Dati() turns the controls into one plain record, and both the computation
 * and the result window work from such a record. Calcola() goes through the field checks, then the
 * notices that may send the user back, then the computation, and at last shows the result window,
 * which lives only as long as that call. The choice of interest governs whether the rate box can
 * be used and whether it must be filled.
 */
#include "calculators/ui/Rivalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/ui/ErroriCalcolatori.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "casefile/computation/Indici.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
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
#include <cmath>

using namespace calcolatori;

namespace
{
const int contestoGuida = 3377; // the quick revaluation's topic of the manual
} // namespace

Rivalutazione::Rivalutazione(QWidget *padre, bool modale)
    : FinestraPeriodoSomma(padre, modale ? QStringLiteral("RivalutazioneModale") : QStringLiteral("Rivalutazione"),
                           contestoGuida, modale)
{
    setWindowTitle(QStringLiteral("Rivalutazione rapida"));
    // The last figure is a lift that the base class divides by 15: the ordinary window stands 1200
    // / 15 = 80 pixels above the centre, the modal one exactly at the centre.
    if (modale)
        PosizionePredefinita(0.75, 0.75, 0);
    else
        PosizionePredefinita(0.75, 0.75, 1200);

    auto *griglia = new QGridLayout;
    CreaCampi(griglia, QStringLiteral("&Data da cui far decorrere il calcolo (dies a quo)"),
              QStringLiteral("Data &finale (dies ad quem)"), QStringLiteral("Ca&pitale per il calcolo"));

    auto *cornice = new QGroupBox(this);
    auto *produttivo = new QHBoxLayout(cornice);
    produttivo->addWidget(Didascalia(QStringLiteral("Interessi anche sul giorno iniziale?"), nullptr, this,
                                     QStringLiteral("Label5")));
    auto *gruppoProduttivo = new QButtonGroup(this);
    // The order matters: Dati() takes button 0, "Si", as the first day bearing interest.
    for (const QString &c : {QStringLiteral("Si"), QStringLiteral("No")}) {
        auto *o = new QRadioButton(c, cornice);
        o->setObjectName(QStringLiteral("optProduttivo"));
        gruppoProduttivo->addButton(o);
        optProduttivo << o;
        produttivo->addWidget(o);
    }
    optProduttivo[0]->setChecked(true);
    griglia->addWidget(cornice, 3, 0, 1, 2);

    // optIndice is filled in the order of the captions, while the order passed beside it decides
    // only where each button stands. An index into optIndice therefore names a series, not a place
    // on screen.
    auto *indici = CreaOpzioniIndice(
        this, QStringLiteral(" Indici da utilizzare per la rivalutazione "),
        QStringList(arrOpzioniIndiceRivalutazione.begin(), arrOpzioniIndiceRivalutazione.end()),
        OrdineOpzioniRivalutazione(), optIndice);

    auto *interessi = new QGroupBox(QStringLiteral(" Tasso di interesse da applicare "), this);
    interessi->setObjectName(QStringLiteral("Frame2"));
    auto *layoutInteressi = new QGridLayout(interessi);
    auto *gruppoInteressi = new QButtonGroup(this);
    // The rate box stands in the row under "Convenzionale", so that the
    // frame stays narrow enough for an 800x600 screen with the box wide
    // enough for a rate's largest figure.
    for (size_t i = 0; i < arrOpzioniInteressiRivalutazione.size(); ++i) {
        QString c = arrOpzioniInteressiRivalutazione[i];
        // The captions break their lines with a carriage return and a line feed; a button's text
        // needs the line feed alone.
        c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        auto *o = new QRadioButton(c, interessi);
        o->setObjectName(QStringLiteral("optInteressi"));
        o->setProperty("Index", int(i));
        gruppoInteressi->addButton(o, int(i));
        optInteressi << o;
        // Options 0 and 1 take rows 0 and 1, the later ones move down by one: option 2 goes to row
        // 3. Row 2 stays free for the rate box.
        layoutInteressi->addWidget(o, int(i) < 2 ? int(i) : int(i) + 1, 0);
        // The signal clicked comes from the user's choice and not from setChecked(), so the
        // initial selection below does not run SceltaInteressi(). That is why the rate box and its
        // arrows are disabled by hand.
        connect(o, &QRadioButton::clicked, this, [this, i] { SceltaInteressi(int(i)); });
    }
    optInteressi[0]->setChecked(true);
    // A rate, read and shown by the rule of every typed number ("5.5" is 5,5).
    txtIntConv = CreaCampoNumero(interessi, QStringLiteral("txtIntConv"), limiti::Tasso());
    txtIntConv->setEnabled(false);
    UpDown1Su = new QToolButton(interessi);
    UpDown1Su->setObjectName(QStringLiteral("UpDown1"));
    UpDown1Su->setArrowType(Qt::UpArrow);
    UpDown1Giu = new QToolButton(interessi);
    UpDown1Giu->setObjectName(QStringLiteral("UpDown1"));
    UpDown1Giu->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {UpDown1Su, UpDown1Giu}) {
        b->setEnabled(false);
        // A click on an arrow leaves the focus where it is, so stepping the rate does not count as
        // leaving the rate box and does not start its check.
        b->setFocusPolicy(Qt::NoFocus);
        const int passo = b == UpDown1Su ? 1 : -1;
        connect(b, &QToolButton::clicked, this, [this, passo] {
            // Steps between whole rates: from 5,5 the up arrow gives 6 and the down arrow gives 4,
            // as the fraction is dropped before the step. The result stays between 0 and 99, so
            // the arrows do nothing more at either end.
            const double v = std::clamp(std::floor(ValoreNumero(txtIntConv)) + passo, 0.0, 99.0);
            txtIntConv->setText(Format(v, QStringLiteral("0")));
        });
    }
    auto *rigaTasso = new QHBoxLayout;
    rigaTasso->addSpacing(24);
    rigaTasso->addWidget(txtIntConv);
    rigaTasso->addWidget(UpDown1Su);
    rigaTasso->addWidget(UpDown1Giu);
    rigaTasso->addStretch();
    layoutInteressi->addLayout(rigaTasso, 2, 0);
    layoutInteressi->setRowStretch(6, 1);

    auto *scelte = new QHBoxLayout;
    scelte->addWidget(indici, 3);
    scelte->addWidget(interessi, 2);
    griglia->addLayout(scelte, 4, 0, 1, 2);

    griglia->addLayout(CreaPulsanti(), 5, 0, 1, 2);
    griglia->setRowStretch(4, 1);
    setLayout(griglia);

    // True when the focus moves to an interest option other than 1, the one that needs a rate.
    // Without this exemption a user who chose option 1 and left the rate empty would be held in
    // the box and could not pick another rule.
    const auto esenteInteressi = [this](QWidget *nuovo) {
        for (int i : {0, 2, 3, 4})
            if (nuovo == optInteressi[i])
                return true;
        return false;
    };
    CollegaCampi(esenteInteressi);
    ControllaAllUscita(txtIntConv, [this] { return ValidaTasso(); }, esenteInteressi);

    // Enter moves on like Tab in the base class's fields and also in the rate box and the interest
    // options. The window has no default button for Enter to press.
    QList<QWidget *> invio = CampiConInvio();
    invio << txtIntConv;
    for (QRadioButton *o : optInteressi)
        invio << o;
    InvioComeTab(invio);

    Avvia(padre);
}

// Leaving option 1 empties the rate, so Dati() does not carry a figure that no longer applies. The
// box is enabled before it is given the focus, since a disabled control cannot take it.
void Rivalutazione::SceltaInteressi(int indice)
{
    const bool convenzionale = indice == 1;
    if (!convenzionale)
        txtIntConv->clear();
    txtIntConv->setEnabled(convenzionale);
    UpDown1Su->setEnabled(convenzionale);
    UpDown1Giu->setEnabled(convenzionale);
    if (convenzionale)
        txtIntConv->setFocus(Qt::OtherFocusReason);
}

// The three lists share one index. A series with no valid start date is skipped and keeps the
// state it had, so the two dates never disable it.
void Rivalutazione::AggiornaIndiciDisponibili()
{
    const auto on = OpzioniIndiceDisponibili(DataCampo(txtDataInizio), DataCampo(txtDataFine));
    for (int i = 0; i < optIndice.size(); ++i)
        if (arrInizioOpzioniIndiceRivalutazione[size_t(i)].isValid())
            optIndice[i]->setEnabled(on[size_t(i)]);
}

// Returns false to refuse the field. An empty date passes, so the user can move about a form still
// to be filled. The normalizing step comes first because it rewrites the text that DataCampo()
// reads afterwards.
bool Rivalutazione::ValidaDataInizio()
{
    switch (NormalizzaCampoData(txtDataInizio)) {
    case EsitoCampoData::Vuota:
        return true;
    case EsitoCampoData::NonValida:
        txtDataInizio->selectAll();
        return false;
    case EsitoCampoData::Valida:
        break;
    }
    // A date earlier than the first index is refused after a message, and the box is emptied. A
    // date equal to that limit is accepted.
    if (DataCampo(txtDataInizio) < dtInizioIndici) {
        MsgInformazione(TestoAvvisoDateRivalutazione());
        txtDataInizio->setText(MascheraDataVuota);
        return false;
    }
    // This check gives its own message and empties the box, so there is nothing to add here.
    if (!DataNeiLimiti(txtDataInizio))
        return false;
    return InizioAccettato();
}

bool Rivalutazione::ValidaDataFine()
{
    // Anything but a valid date ends here: an empty box is accepted, an invalid one refused. The
    // later checks can then count on a real date.
    if (const EsitoCampoData e = NormalizzaCampoData(txtDataFine); e != EsitoCampoData::Valida)
        return e == EsitoCampoData::Vuota;
    if (!DataNeiLimiti(txtDataFine))
        return false;
    return FineDopoInizio(
        QStringLiteral("La data finale del calcolo non può\ressere antecedente alla data iniziale"));
}

// Looks only for a missing rate, and only while option 1 is chosen. The limits of the figure
// belong to the validator installed when the box was created.
bool Rivalutazione::ValidaTasso()
{
    if (optInteressi[1]->isChecked() && txtIntConv->text().trimmed().isEmpty()) {
        MsgAttenzione(QStringLiteral("E' necessario indicare il tasso d'interesse"));
        return false;
    }
    return true;
}

// Reads the controls at the moment of the call and returns a copy. The rate is an empty text when
// the box holds no readable figure, which keeps "no rate" apart from a rate of 0.
DatiRivalutazione Rivalutazione::Dati() const
{
    DatiRivalutazione d;
    LeggiPeriodo(d);
    d.opzioneInteressi = OpzioneScelta(optInteressi);
    d.tassoConvenzionale = TestoNumero(txtIntConv);
    d.primoGiornoProduttivo = optProduttivo[0]->isChecked();
    return d;
}

void Rivalutazione::Calcola()
{
    const DatiRivalutazione d = Dati();
    // One complaint at a time: the check names the field at fault and the matching box receives
    // the message. The default case stands for the rate.
    if (const auto a = ControllaCampiRivalutazione(d)) {
        switch (a->campo) {
        case CampoRivalutazione::DataInizio:
            RifiutaCasella(txtDataInizio, a->messaggio);
            break;
        case CampoRivalutazione::DataFine:
            RifiutaCasella(txtDataFine, a->messaggio);
            break;
        case CampoRivalutazione::Somma:
            RifiutaCasella(txtSomma, a->messaggio);
            break;
        default:
            RifiutaCasella(txtIntConv, a->messaggio);
            break;
        }
        return;
    }
    const AvvisoMora avviso = AvvisoMoraRivalutazione(d);
    if (avviso != AvvisoMora::Nessuno) {
        const int risposta = Messaggio(TestoAvvisoMora(avviso, d.opzioneInteressi), strTitoloVersione, 4,
                                       true, 0, true, PulsantiAvvisoMora(avviso));
        // With Anteriore231 whatever the answer is, the user goes back to the start date; with the
        // other notices answer 0 lets the computation go on and a different one goes back.
        if (avviso == AvvisoMora::Anteriore231 || risposta != 0) {
            txtDataInizio->setFocus();
            return;
        }
    }
    if (NotaScalaMobileRivalutazione(d))
        MsgInformazione(TestoNotaScalaMobile());

    // The window is built before the computation and lives on the stack. It is destroyed when this
    // method returns, before its parent can delete it.
    RisultatoRivalutazione risultato(this);
    const auto c = CalcolaConAttesa([&d] { return CalcolaRivalutazioneRapida(d, bytArrotondamentoISTAT); });
    // No result means there is nothing to show, and the input window stays as it was.
    if (!c)
        return;
    risultato.Applica(*c);
    // The pointer is good only while the dialog runs. It is cleared afterwards because the window
    // it names is about to be destroyed.
    m_risultato = &risultato;
    EseguiDialogo(risultato);
    m_risultato = nullptr;
}
