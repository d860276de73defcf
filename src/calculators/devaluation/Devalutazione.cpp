/*
 * Collects two dates, a sum in euro and lire and an index choice, then runs the devaluation and
 * shows its result. Leaving a date field normalises and checks it, and may change which index
 * options are enabled; typing in one sum box realigns the other. Calcola takes a snapshot through
 * Dati, has it checked and computed by the functions of DevalutazioneRapida, and passes input and
 * outcome to a RisultatoDevalutazione. The modal form shows a result window that lives for that
 * one call, while the plain form keeps one result window and refills it.
 */
#include "calculators/devaluation/Devalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/devaluation/RisultatoDevalutazione.h"
#include "calculators/revaluation/RivalutazioneRapida.h"
#include "calculators/ui/ErroriCalcolatori.h"
#include "casefile/computation/Indici.h"
#include "common/core/Cursore.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"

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

// The modal flag is fixed here and decides the window's name, its placement, the use of the legend
// and, in Calcola, how the result is shown. The parent is also kept in m_principale, because the
// plain form later shows the result window through it.
Devalutazione::Devalutazione(QWidget *padre, bool modale)
    : FinestraCalcolatore(
          padre, modale ? QStringLiteral("DevalutazioneModale") : QStringLiteral("Devalutazione"), 3378),
      m_modale(modale), m_principale(padre)
{
    setWindowTitle(QStringLiteral("Devalutazione monetaria"));
    PosizionePredefinita(0.6, 0.733, modale ? 0 : 1200);

    // The fields are created before the grid because each calendar button and each Didascalia
    // takes the field it belongs to.
    txtDataInizio = CreaCampoData(this, QStringLiteral("txtDataInizio"));
    cmdCalendario = CreaPulsanteCalendario(this, txtDataInizio, QStringLiteral("cmdCalendario"));
    txtDataFine = CreaCampoData(this, QStringLiteral("txtDataFine"));
    cmdCalendario2 = CreaPulsanteCalendario(this, txtDataFine, QStringLiteral("cmdCalendario2"));
    txtSommaE = CreaCampoImporto(this, QStringLiteral("txtSommaE"), 2);
    txtSomma = CreaCampoImporto(this, QStringLiteral("txtSomma"), 0);
    // These starting texts are set before textChanged is connected further down, so they do not
    // set off CambioSomma.
    txtSommaE->setText(QStringLiteral("0,00"));
    txtSomma->setText(QStringLiteral("0"));
    imgHelp = CreaPulsanteGuida(this, 3378);

    auto *griglia = new QGridLayout(this);
    griglia->addWidget(Didascalia(QStringLiteral("&Data (precedente) alla quale \"devalutare\" il credito"),
                                  txtDataInizio, this, QStringLiteral("Label1")),
                       0, 0);
    auto *riga0 = new QHBoxLayout;
    riga0->addWidget(txtDataInizio);
    riga0->addWidget(cmdCalendario);
    riga0->addStretch();
    riga0->addWidget(imgHelp);
    griglia->addLayout(riga0, 0, 1);
    griglia->addWidget(
        Didascalia(QStringLiteral("Data (odierna) del credito a \"&valori attuali\" (rivalutato)"),
                   txtDataFine, this, QStringLiteral("Label2")),
        1, 0);
    auto *riga1 = new QHBoxLayout;
    riga1->addWidget(txtDataFine);
    riga1->addWidget(cmdCalendario2);
    riga1->addStretch();
    griglia->addLayout(riga1, 1, 1);
    griglia->addWidget(
        Didascalia(QStringLiteral("&Somma da devalutare"), txtSommaE, this, QStringLiteral("Label3")), 2, 0);
    auto *riga2 = new QHBoxLayout;
    riga2->addWidget(Didascalia(QStringLiteral("EURO"), txtSommaE, this, QStringLiteral("Label8")));
    riga2->addWidget(txtSommaE);
    riga2->addWidget(Didascalia(QStringLiteral("LIRE"), txtSomma, this, QStringLiteral("Label4")));
    riga2->addWidget(txtSomma);
    griglia->addLayout(riga2, 2, 1);

    auto *indici = new QGroupBox(QStringLiteral(" Indici da utilizzare per la devalutazione "), this);
    indici->setObjectName(QStringLiteral("Frame1"));
    auto *layoutIndici = new QVBoxLayout(indici);
    auto *gruppo = new QButtonGroup(this);
    // The button id, the Index property and the place in optIndice are all the same option number.
    // Dati returns that number and the computation looks up the series with it, so the creation
    // order must follow arrOpzioniIndiceDevalutazione.
    for (size_t i = 0; i < arrOpzioniIndiceDevalutazione.size(); ++i) {
        auto *o = new QRadioButton(arrOpzioniIndiceDevalutazione[i], indici);
        o->setObjectName(QStringLiteral("optIndice"));
        o->setProperty("Index", int(i));
        gruppo->addButton(o, int(i));
        optIndice << o;
    }
    // The order on screen differs from the option numbers: option 4, for instance, is shown
    // seventh, after 7 and 8. Rearranging this list changes only the display, but each number in
    // it must exist in optIndice.
    for (int i : {0, 1, 2, 3, 7, 8, 4, 9, 5, 6})
        layoutIndici->addWidget(optIndice[i]);
    // Option 6 is hidden rather than left out, so the numbers of the options after it do not
    // shift.
    optIndice[6]->setVisible(false);
    // One option is checked from the start, so Dati finds a choice even if the user never touches
    // the group.
    optIndice[0]->setChecked(true);
    griglia->addWidget(indici, 3, 0, 1, 2);

    // The address of m_annullato is given to the buttons here and to both exit checks below, so
    // they share one flag.
    griglia->addLayout(CreaPulsantiCalcolo(
                           this, cmdMenu_Nuovo, [this] { Calcola(); }, &m_annullato),
                       4, 0, 1, 2);
    griglia->setRowStretch(3, 1);
    // Without these filters eventFilter would not see the focus reach the sum boxes, and
    // strCampoAttivo would stay empty.
    txtSomma->installEventFilter(this);
    txtSommaE->installEventFilter(this);
    connect(txtSomma, &QLineEdit::textChanged, this, [this] { CambioSomma(true); });
    connect(txtSommaE, &QLineEdit::textChanged, this, [this] { CambioSomma(false); });
    ValidaAllUscita(
        txtDataInizio, [this] { return ValidaDataInizio(); }, &m_annullato);
    ValidaAllUscita(
        txtDataFine, [this] { return ValidaDataFine(); }, &m_annullato);
    // The list order is the order in which Enter moves through the window: dates, euro, lire, then
    // the options by number.
    QList<QWidget *> invio{txtDataInizio, txtDataFine, txtSommaE, txtSomma};
    for (QRadioButton *o : optIndice)
        invio << o;
    InvioComeTab(invio);

    // The later date starts as today, so normally only the earlier one has to be typed.
    txtDataFine->setText(Format(QDate::currentDate(), QStringLiteral("dd-mm-yyyy")));
    if (!m_modale)
        ScriviLegenda(padre, LegendaCalcolatori);
    // Closing the plain form puts the main legend back. The modal form never replaced it, so it
    // leaves it alone.
    chiusura = [this, padre] {
        if (!m_modale)
            ScriviLegenda(padre, LegendaPrincipale);
    };
}

// Remembers which sum box last received the focus. The event is only observed: it still goes on to
// the base class.
bool Devalutazione::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == txtSomma)
            strCampoAttivo = QStringLiteral("Lire");
        else if (o == txtSommaE)
            strCampoAttivo = QStringLiteral("Euro");
    }
    return FinestraCalcolatore::eventFilter(o, e);
}

void Devalutazione::CambioSomma(bool lire)
{
    // Writing the converted amount into the other box fires its textChanged too, so the helper is
    // also told which box the user is in, not just which one changed.
    AllineaLireEuro(txtSomma, txtSommaE, lire, strCampoAttivo);
}

void Devalutazione::AggiornaIndiciDisponibili()
{
    // Availability depends on both dates, so callers come here only once the other date is valid
    // as well. The loop starts at 2: options 0 and 1 are never switched here.
    const auto on = OpzioniIndiceDevalutazioneDisponibili(DataCampo(txtDataInizio), DataCampo(txtDataFine));
    for (int i = 2; i < optIndice.size(); ++i)
        optIndice[i]->setEnabled(on[size_t(i)]);
}

bool Devalutazione::ValidaDataInizio()
{
    // An empty date may be left without a message; Calcola is where a missing date is reported.
    if (TestoCampoData(txtDataInizio) == MascheraDataVuota)
        return true;
    txtDataInizio->setText(NormalizzaData(TestoCampoData(txtDataInizio)));
    // If the mask is empty after normalising, the typed text gave no date: the user is told and
    // the check fails.
    if (TestoCampoData(txtDataInizio) == MascheraDataVuota) {
        MsgInformazione(TestoAvvisoDateRivalutazione());
        return false;
    }
    if (DataCampo(txtDataInizio) < dtInizioIndici)
        MsgInformazione(TestoAvvisoDateRivalutazione()); // a warning only: the date stays
    if (DataCampo(txtDataFine).isValid())
        AggiornaIndiciDisponibili();
    return true;
}

bool Devalutazione::ValidaDataFine()
{
    if (TestoCampoData(txtDataFine) == MascheraDataVuota)
        return true;
    txtDataFine->setText(NormalizzaData(TestoCampoData(txtDataFine)));
    if (TestoCampoData(txtDataFine) == MascheraDataVuota) {
        MsgInformazione(TestoAvvisoDateRivalutazione());
        return false;
    }
    // As for the earlier date, a date before dtInizioIndici only brings a warning.
    if (DataCampo(txtDataFine) < dtInizioIndici)
        MsgInformazione(TestoAvvisoDateRivalutazione());
    if (DataCampo(txtDataInizio).isValid()) {
        // Equal dates pass; only a later date that precedes the earlier one is refused, and then
        // the options are not refreshed.
        if (DataCampo(txtDataFine) < DataCampo(txtDataInizio)) {
            MsgAttenzione(TestoDateDevalutazioneInvertite());
            return false;
        }
        AggiornaIndiciDisponibili();
    }
    return true;
}

DatiDevalutazione Devalutazione::Dati() const
{
    DatiDevalutazione d;
    d.dataInizio = TestoCampoData(txtDataInizio);
    d.dataFine = TestoCampoData(txtDataFine);
    d.somma = ValoreCampo(txtSomma->text());
    d.sommaE = ValoreCampo(txtSommaE->text());
    // The count of options, one past the last index, stands for "none checked" until the loop
    // finds the checked one.
    d.opzioneIndice = int(optIndice.size());
    for (int i = 0; i < optIndice.size(); ++i)
        if (optIndice[i]->isChecked()) {
            d.opzioneIndice = i;
            break;
        }
    return d;
}

void Devalutazione::Calcola()
{
    // One snapshot serves the checks, the computation and the result window, so they all work on
    // the same input.
    const DatiDevalutazione d = Dati();
    if (const auto a = ControllaCampiDevalutazione(d)) {
        MsgAttenzione(a->messaggio);
        // The focus goes to the field at fault; a missing sum leads to the lire box, since the
        // lire amount is the one checked.
        if (a->campo == CampoDevalutazione::DataInizio)
            txtDataInizio->setFocus();
        else if (a->campo == CampoDevalutazione::DataFine)
            txtDataFine->setFocus();
        else
            txtSomma->setFocus();
        return;
    }
    // This note is for information and does not stop the computation.
    if (NotaScalaMobileDevalutazione(d))
        MsgInformazione(TestoNotaScalaMobile());
    CursoreAttesa();
    CalcoloDevalutazione c;
    try {
        c = CalcolaDevalutazione(d, bytArrotondamentoISTAT);
    } catch (...) {
        // The normal cursor returns before the error message opens, otherwise the wait cursor
        // would stay on while the user reads it.
        CursoreNormale();
        MostraErroreCalcolo(std::current_exception());
        return;
    }
    CursoreNormale();
    if (m_modale) {
        // The result window lives on the stack until EseguiDialogo returns. m_risultato points to
        // it only in that time, so that risultato() can reach it.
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
    // The pointer is static, hence shared by all plain calculators, and QPointer turns null when
    // the window is destroyed: a new one is then created.
    if (!aperto)
        aperto = new RisultatoDevalutazione(nullptr, this);
    m_risultato = aperto;
    // A reused window may have been opened by another calculator, so it is tied to this one before
    // it is filled.
    aperto->ImpostaIngresso(this);
    aperto->Carica(d);
    aperto->Applica(c);
    MostraFiglia(m_principale, aperto);
}

RisultatoDevalutazione *Devalutazione::risultato() const
{
    return m_risultato;
}
