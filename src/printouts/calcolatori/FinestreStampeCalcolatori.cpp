/*
 * Copies what a calculator window and its result window show into print records, and opens the
 * preview that draws them. RegistraStampeCalcolatori installs the handler for print requests,
 * which goes either to a registered word-processor handler or to MostraStampaCalcolatore. The
 * latter builds a report body that, when run, reads the live widgets through the Leggi functions
 * and passes the record to the matching Corpo function. The figures are taken as the screen shows
 * them, not calculated again. The word-processor handler kept by stampaWord is shared state, as
 * are the program-wide euro symbol and rounding setting.
 */
#include "printouts/calcolatori/FinestreStampeCalcolatori.h"

#include "calculators/common/Euro.h"
#include "calculators/devaluation/Devalutazione.h"
#include "calculators/devaluation/RisultatoDevalutazione.h"
#include "calculators/loanplan/Ammortamento.h"
#include "calculators/loanplan/RisultatoAmmortamento.h"
#include "calculators/revaluation/RisultatoRivalutazione.h"
#include "calculators/revaluation/Rivalutazione.h"
#include "printouts/cornice/ReportStampa.h"
#include "startup/avvio/StatoProgramma.h"
#include "startup/costanti/Costanti.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>

namespace stampe
{

namespace
{

using calcolatori::StampaCalcolatore;
using calcolatori::ValoreCampo;

// Gives the position of the first checked button, or -1 when none is checked or the list is empty.
// Null entries are skipped but still count as positions, so the result can index the same list
// again.
int scelta(const QList<QRadioButton *> &opzioni)
{
    for (int i = 0; i < opzioni.size(); ++i)
        if (opzioni[i] && opzioni[i]->isChecked())
            return i;
    return -1;
}

// Each row gets exactly colonne cells. A cell with no item, or a column the grid lacks, becomes an
// empty string, so cells can be addressed by position.
QList<QStringList> righeGriglia(const QTableWidget *g, int colonne)
{
    QList<QStringList> out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < colonne; ++c) {
            const QTableWidgetItem *it = c < g->columnCount() ? g->item(r, c) : nullptr;
            riga << (it ? it->text() : QString());
        }
        out << riga;
    }
    return out;
}

// Reads a state back from the screen by comparing the field's background with the highlight
// colour. On the coefficient field this decides whether the stale-index warning is printed, so
// recolouring that field for another purpose would change the printout.
bool evidenziato(const QLineEdit *campo)
{
    return campo->palette().color(QPalette::Base) == lngColoreEvidenziato;
}

// The symbol set for the program wins, and the calculators' preferred one serves when it is empty.
// It is looked up at each call, so a later layout follows a change.
QString simboloEuro()
{
    return strSimboloEuro.isEmpty() ? calcolatori::SimboloEuroPreferito() : strSimboloEuro;
}

// Returns a reference so that registration can replace the handler and the print hook can test and
// call it. The local static is created at the first call, which avoids depending on the
// initialisation order of globals.
calcolatori::GestoreStampaCalcolatori &stampaWord()
{
    static calcolatori::GestoreStampaCalcolatori s;
    return s;
}

} // namespace

// Needs both windows: dates, sums and choices come from the calculator, while indices, amounts and
// periods come from the result window.
DatiStampaRivalutazione LeggiStampaRivalutazione(const RisultatoRivalutazione &r, const Rivalutazione &i)
{
    DatiStampaRivalutazione s;
    s.modale = i.modale();
    // With no button checked scelta gives -1, raised here to 0, which DescrizioneInteresse prints
    // as the legal rate.
    s.opzioneInteressi = std::max(0, scelta(i.optInteressi));
    s.tassoConvenzionale = i.txtIntConv->text();
    s.dataInizio = i.txtDataInizio->text();
    s.dataFine = i.txtDataFine->text();
    s.sommaE = ValoreCampo(i.txtSommaE->text());
    s.somma = ValoreCampo(i.txtSomma->text());
    const int indice = scelta(i.optIndice);
    // With no index chosen the position is -1 and must not reach the list; the caption then keeps
    // its default.
    if (indice >= 0)
        s.didascaliaIndice = i.optIndice[indice]->text();
    s.nessunaRivalutazione = indice == calcolatori::OpzioneNessunaRivalutazione;
    s.coefficienteEvidenziato = evidenziato(r.txtCoeffCorrezione);
    s.txtIndiceInizio = r.txtIndiceInizio->text();
    s.lblPeriodoInizio = r.lblPeriodoInizio->text();
    s.txtIndiceFine = r.txtIndiceFine->text();
    s.lblPeriodoFine = r.lblPeriodoFine->text();
    s.txtCoeffCorrezione = r.txtCoeffCorrezione->text();
    s.txtRivalutazioneE = r.txtRivalutazioneE->text();
    s.txtRivalutazione = r.txtRivalutazione->text();
    s.txtSommaRivalutataE = r.txtSommaRivalutataE->text();
    s.txtSommaRivalutata = r.txtSommaRivalutata->text();
    s.txtRivalutazioneEquoCanoneE = r.txtRivalutazioneEquoCanoneE->text();
    s.txtRivalutazioneEquoCanone = r.txtRivalutazioneEquoCanone->text();
    s.txtIntLegSuCapitaleE = r.txtIntLegSuCapitaleE->text();
    s.txtIntLegSuCapitale = r.txtIntLegSuCapitale->text();
    s.txtSommaCapitaleInteressiE = r.txtSommaCapitaleInteressiE->text();
    s.txtSommaCapitaleInteressi = r.txtSommaCapitaleInteressi->text();
    s.lblPercRivalutazione = r.lblPercRivalutazione->text();
    s.lblPercEC = r.lblPercEC->text();
    s.lblPercInt = r.lblPercInt->text();
    // Four columns, matching DAL, AL, TASSO and GIORNI in the printed table.
    s.periodi = righeGriglia(r.grdTassi, 4);
    return s;
}

DatiStampaDevalutazione LeggiStampaDevalutazione(const RisultatoDevalutazione &r, const Devalutazione *i)
{
    DatiStampaDevalutazione s;
    if (i) {
        s.dataInizio = i->txtDataInizio->text();
        s.dataFine = i->txtDataFine->text();
        s.somma = ValoreCampo(i->txtSomma->text());
        s.sommaE = ValoreCampo(i->txtSommaE->text());
        const int indice = scelta(i->optIndice);
        if (indice >= 0)
            s.didascaliaIndice = i->optIndice[indice]->text();
    } else {
        // The summary of the result window reads "€. 516,46 (L. 1.000.000)".
        s.dataInizio = r.lblDataInizio->text();
        s.dataFine = r.lblDataFine->text();
        const QString somma = r.lblSomma->text();
        // In the sample above, ". " is found at 1 and " (L. " at 9, so the euro part is the 6
        // characters from 3, "516,46". The lire part starts at 14, and removing the closing
        // bracket leaves "1.000.000".
        const int punto = somma.indexOf(QStringLiteral(". "));
        const int lire = somma.indexOf(QStringLiteral(" (L. "));
        // Both marks must be present and in this order; otherwise the sums keep their defaults
        // instead of being cut from a text of another shape.
        if (punto >= 0 && lire > punto) {
            s.sommaE = ValoreCampo(somma.mid(punto + 2, lire - punto - 2));
            s.somma = ValoreCampo(somma.mid(lire + 5).remove(QLatin1Char(')')));
        }
        s.didascaliaIndice = r.lblIndice->text();
    }
    s.coefficienteEvidenziato = evidenziato(r.txtCoeffCorrezione);
    s.txtIndiceInizio = r.txtIndiceInizio->text();
    s.lblPeriodoInizio = r.lblPeriodoInizio->text();
    s.txtIndiceFine = r.txtIndiceFine->text();
    s.lblPeriodoFine = r.lblPeriodoFine->text();
    s.txtCoeffCorrezione = r.txtCoeffCorrezione->text();
    s.lblCapitaleAttuale = r.lblCapitaleAttuale->text();
    s.txtValoreAttualeE = r.txtValoreAttualeE->text();
    s.txtValoreAttuale = r.txtValoreAttuale->text();
    s.lblValoreDevalutato = r.lblValoreDevalutato->text();
    s.txtValoreDevalutatoE = r.txtValoreDevalutatoE->text();
    s.txtValoreDevalutato = r.txtValoreDevalutato->text();
    s.lblPercDevalutazione = r.lblPercDevalutazione->text();
    return s;
}

DatiStampaAmmortamento LeggiStampaAmmortamento(const RisultatoAmmortamento &r, const Ammortamento *i)
{
    DatiStampaAmmortamento s;
    s.conCondizioni = i != nullptr;
    if (i) {
        s.sommaE = ValoreCampo(i->txtSommaE->text());
        s.somma = ValoreCampo(i->txtSomma->text());
        s.tasso = i->txtTasso->text();
        // currentIndex is -1 when nothing is selected, so the range is checked as a signed int
        // before the cast to size_t. Outside the table the combo box's own text is used.
        const int f = i->cboFrequenza->currentIndex();
        s.frequenza = f >= 0 && f < int(calcolatori::arrTestiFrequenzaAmmortamento.size())
                          ? calcolatori::arrTestiFrequenzaAmmortamento[size_t(f)]
                          : i->cboFrequenza->currentText();
        s.anticipata = !i->optModalita.isEmpty() && i->optModalita[0]->isChecked();
    }
    // The first currency button selects lire; unchecked or absent, the printout is in euro. The
    // same flag picks the grid, the text and later the number format, so these must stay in step.
    s.euro = !(r.optValuta.size() > 0 && r.optValuta[0]->isChecked());
    s.righe = righeGriglia(s.euro ? r.grdRateE : r.grdRate, 6);
    s.testo = (s.euro ? r.lblTestoE : r.lblTesto)->text();
    return s;
}

// The loan case breaks out to the final return, which also covers a value outside the enum, so
// every path yields a name.
QString NomeStampaCalcolatore(StampaCalcolatore tipo)
{
    switch (tipo) {
    case StampaCalcolatore::Rivalutazione:
        return QStringLiteral("StampaRivalutazione");
    case StampaCalcolatore::RivalutazioneModale:
        return QStringLiteral("StampaRivalutazioneModale");
    case StampaCalcolatore::Devalutazione:
        return QStringLiteral("StampaDevalutazione");
    case StampaCalcolatore::DevalutazioneModale:
        return QStringLiteral("StampaDevalutazioneModale");
    case StampaCalcolatore::Ammortamento:
        break;
    }
    return QStringLiteral("StampaAmmortamento");
}

int MostraStampaCalcolatore(StampaCalcolatore tipo, QWidget *risultato, QWidget *ingresso)
{
    // The body may run again for each layout, so the windows are held through QPointer, which
    // becomes null when a widget is destroyed. The casts below then give null too, and without its
    // result window a body draws nothing.
    QPointer<QWidget> r(risultato), i(ingresso);
    CorpoReport corpo;
    switch (tipo) {
    case StampaCalcolatore::Rivalutazione:
    case StampaCalcolatore::RivalutazioneModale:
        corpo = [r, i](print::Document &doc, AnteprimaStampa &) {
            auto *ris = qobject_cast<RisultatoRivalutazione *>(r.data());
            auto *ing = qobject_cast<Rivalutazione *>(i.data());
            // The revaluation record cannot be read without the calculator, so when none of that
            // type was passed the result window is asked for its own.
            if (!ing && ris)
                ing = ris->ingresso();
            if (ris && ing)
                CorpoStampaRivalutazione(doc, LeggiStampaRivalutazione(*ris, *ing), simboloEuro(),
                                         bytArrotondamentoISTAT);
        };
        break;
    case StampaCalcolatore::Devalutazione:
    case StampaCalcolatore::DevalutazioneModale:
        // A missing calculator goes on as null, because LeggiStampaDevalutazione can fall back on
        // the result window's summary.
        corpo = [r, i](print::Document &doc, AnteprimaStampa &) {
            if (auto *ris = qobject_cast<RisultatoDevalutazione *>(r.data()))
                CorpoStampaDevalutazione(
                    doc, LeggiStampaDevalutazione(*ris, qobject_cast<Devalutazione *>(i.data())),
                    simboloEuro(), bytArrotondamentoISTAT);
        };
        break;
    case StampaCalcolatore::Ammortamento:
        corpo = [r, i](print::Document &doc, AnteprimaStampa &) {
            if (auto *ris = qobject_cast<RisultatoAmmortamento *>(r.data()))
                CorpoStampaAmmortamento(doc,
                                        LeggiStampaAmmortamento(*ris, qobject_cast<Ammortamento *>(i.data())),
                                        simboloEuro());
        };
        break;
    }
    return MostraReport(NomeStampaCalcolatore(tipo), corpo, risultato);
}

// Replaces any handler set before. The print hook looks it up at each request, so it may be
// registered before or after RegistraStampeCalcolatori runs.
void RegistraStampaWordCalcolatori(calcolatori::GestoreStampaCalcolatori stampa)
{
    stampaWord() = std::move(stampa);
}

void RegistraStampeCalcolatori()
{
    calcolatori::RegistraStampaCalcolatori(
        [](StampaCalcolatore tipo, bool conWord, QWidget *risultato, QWidget *ingresso) {
            // Tested before the call because the handler is empty until one is registered. The
            // return keeps the preview from opening as well.
            if (conWord && stampaWord()) {
                stampaWord()(tipo, true, risultato, ingresso);
                return;
            }
            MostraStampaCalcolatore(tipo, risultato, ingresso);
        });
}

} // namespace stampe
