/*
 * Builds the fields of a window that computes over a period, ties them together and reads them
 * into a DatiPeriodo. CreaCampi has to run before CollegaCampi, Avvia and LeggiPeriodo, because
 * the fields are null until then. When a date box is left, the derived window's check runs, and it
 * can finish with InizioAccettato or FineDopoInizio, which refresh the index options. The flag
 * m_versoInizio carries the direction of the focus from the exit of the end date into
 * FineDopoInizio.
 */
#include "calculators/ui/FinestraPeriodo.h"

#include "calculators/common/Euro.h"
#include "common/core/Format.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace calcolatori
{

FinestraPeriodoSomma::FinestraPeriodoSomma(QWidget *padre, const QString &nome, int contestoGuida, bool modale)
    : FinestraCalcolatore(padre, nome, contestoGuida), m_contestoGuida(contestoGuida), m_modale(modale)
{
}

void FinestraPeriodoSomma::CreaCampi(QGridLayout *griglia, const QString &didascaliaInizio,
                                     const QString &didascaliaFine, const QString &didascaliaSomma)
{
    // Qt's default Tab order is the order of creation, not the layout. The widgets are therefore
    // created as they are to be visited, euro before lire, and the help button last although it
    // sits in row 0.
    txtDataInizio = CreaCampoData(this, QStringLiteral("txtDataInizio"));
    cmdCalendario = CreaPulsanteCalendario(this, txtDataInizio, QStringLiteral("cmdCalendario"));
    txtDataFine = CreaCampoData(this, QStringLiteral("txtDataFine"));
    cmdCalendario2 = CreaPulsanteCalendario(this, txtDataFine, QStringLiteral("cmdCalendario2"));
    txtSommaE = CreaCampoImporto(this, QStringLiteral("txtSommaE"), 2);
    txtSomma = CreaCampoImporto(this, QStringLiteral("txtSomma"), 0);
    imgHelp = CreaPulsanteGuida(this, m_contestoGuida);

    griglia->addWidget(Didascalia(didascaliaInizio, txtDataInizio, this, QStringLiteral("Label1")), 0, 0);
    auto *riga0 = new QHBoxLayout;
    riga0->addWidget(txtDataInizio);
    riga0->addWidget(cmdCalendario);
    riga0->addStretch();
    riga0->addWidget(imgHelp);
    griglia->addLayout(riga0, 0, 1);
    griglia->addWidget(Didascalia(didascaliaFine, txtDataFine, this, QStringLiteral("Label2")), 1, 0);
    auto *riga1 = new QHBoxLayout;
    riga1->addWidget(txtDataFine);
    riga1->addWidget(cmdCalendario2);
    riga1->addStretch();
    griglia->addLayout(riga1, 1, 1);
    griglia->addWidget(Didascalia(didascaliaSomma, txtSommaE, this, QStringLiteral("Label3")), 2, 0);
    auto *riga2 = new QHBoxLayout;
    riga2->addWidget(Didascalia(QStringLiteral("EURO"), txtSommaE, this, QStringLiteral("Label8")));
    riga2->addWidget(txtSommaE);
    riga2->addWidget(Didascalia(QStringLiteral("LIRE"), txtSomma, this, QStringLiteral("Label4")));
    riga2->addWidget(txtSomma);
    griglia->addLayout(riga2, 2, 1);
}

QHBoxLayout *FinestraPeriodoSomma::CreaPulsanti()
{
    return CreaPulsantiCalcolo(this, cmdMenu_Nuovo, [this] { Calcola(); });
}

void FinestraPeriodoSomma::CollegaCampi(const std::function<bool(QWidget *)> &esente)
{
    CollegaLireEuro(txtSomma, txtSommaE, &strCampoAttivo);
    ControllaAllUscita(txtDataInizio, [this] { return ValidaDataInizio(); }, esente);
    ControllaAllUscita(
        txtDataFine,
        [this] {
            // On the way back to the start date (its box or its calendar) the
            // pair waits: that is where a start later than the end is put right.
            const QWidget *verso = QApplication::focusWidget();
            // focusWidget() is null when no widget of the application has the focus; the flag is
            // then false and the pair is compared as usual.
            m_versoInizio = verso && (verso == txtDataInizio || verso == cmdCalendario);
            const bool ok = ValidaDataFine();
            // Cleared at once, so that a check started from elsewhere, such as "Calcola", still
            // refuses a reversed pair.
            m_versoInizio = false;
            return ok;
        },
        esente);
}

QList<QWidget *> FinestraPeriodoSomma::CampiConInvio() const
{
    // The options are read at the time of the call: optIndice must already be filled, or they are
    // left out.
    QList<QWidget *> campi{txtDataInizio, txtDataFine, txtSommaE, txtSomma};
    for (QRadioButton *o : optIndice)
        campi << o;
    return campi;
}

void FinestraPeriodoSomma::Avvia(QWidget *padre)
{
    txtDataFine->setText(Format(QDate::currentDate(), QStringLiteral("dd-mm-yyyy")));
    LegendaFinoAllaChiusura(this, padre, m_modale);
}

// Returns true in every case, so a start date check can end by returning this call.
bool FinestraPeriodoSomma::InizioAccettato()
{
    // The pair is not compared here: the end date may be the one to change,
    // and the user must be able to reach it.
    if (DataCampo(txtDataFine).isValid())
        AggiornaIndiciDisponibili();
    return true;
}

bool FinestraPeriodoSomma::FineDopoInizio(const QString &messaggio)
{
    // Without a valid start date there is nothing to compare: the end date is accepted and the
    // options stay as they are.
    if (!DataCampo(txtDataInizio).isValid())
        return true;
    // Equal dates pass: with a start of 10-05-2020, an end of 10-05-2020 is accepted and
    // 09-05-2020 is refused.
    if (DataCampo(txtDataFine) < DataCampo(txtDataInizio)) {
        // Accepted without refreshing the options, since the period is still reversed;
        // InizioAccettato refreshes them once the start date is accepted.
        if (m_versoInizio)
            return true;
        MsgAttenzione(messaggio);
        return false;
    }
    AggiornaIndiciDisponibili();
    return true;
}

// Nothing is checked here, so the dates must have passed their checks before. The option is passed
// as a position, which makes the order of optIndice significant.
void FinestraPeriodoSomma::LeggiPeriodo(DatiPeriodo &d) const
{
    d.dataInizio = TestoCampoData(txtDataInizio);
    d.dataFine = TestoCampoData(txtDataFine);
    d.somma = ValoreNumero(txtSomma);
    d.sommaE = ValoreNumero(txtSommaE);
    d.opzioneIndice = PosizioneOpzione{OpzioneScelta(optIndice)};
    d.oggi = oggi;
}

} // namespace calcolatori
