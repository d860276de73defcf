/*
 * Holds the figures and the Italian wording of the civil sanctions, worked out from the arguments
 * alone, without state or database. The flag `evasione` selects the figure and the ceiling, while
 * a NaturaPeriodo selects the names a period is shown under. TestoTassoSanzione joins both sides
 * for an omission: the figure comes from TassoSanzione and the name from NomeTassoPeriodo, so
 * label and calculation stay in step.
 */
#include "tables/logica/SanzioniCivili.h"

#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"
#include "startup/costanti/CatalogoTassi.h"

namespace tabelle
{

bool SanzioniL388(const QDate &scadenza)
{
    return scadenza.isValid() && scadenza >= InizioSanzioniL388;
}

double TassoSanzione(double tassoDilazione, bool evasione)
{
    // A deferral rate of 6.05 gives 5.55 for an omission; for an evasion the deferral rate is not
    // looked at.
    return evasione ? 30.0 : ValoreCurrency(tassoDilazione - 0.5);
}

int MassimoSanzioni(bool evasione)
{
    return evasione ? 60 : 40;
}

QString TestoTassoSanzione(double tassoDilazione, bool evasione, FormaTasso forma)
{
    // The 30 is written out here and not taken from TassoSanzione: a change there must be repeated
    // in this text.
    if (evasione)
        return QStringLiteral("30% annuo (evasione)");
    return NomeTassoPeriodo(NaturaPeriodo::SanzioneOmissione) + QStringLiteral(" = ") +
           TestoTassoNellaForma(TassoSanzione(tassoDilazione, false), forma) + QStringLiteral("%");
}

QString CausaleMassimoSanzioni(bool evasione)
{
    // The ceiling is a share of each euro of contributions from its due
    // date: beside totals measured on the contributions first due, the row
    // says what its figure is measured on.
    return QStringLiteral("raggiunto il massimo delle sanzioni civili (%1% dei contributi ancora dovuti a questa "
                          "data)")
        .arg(MassimoSanzioni(evasione));
}

QString TestoInteressiDopoMassimo()
{
    return QStringLiteral("interessi di mora (art. 30 D.P.R. 602/1973)");
}

QString DoveInserireTassoMoraPagamento()
{
    return QStringLiteral("I tassi si inseriscono ") + MenuInserimentoTasso(CodiceTasso::MoraPagamento) +
           QLatin1Char('.');
}

QString TipoTassoSanzioni()
{
    return QStringLiteral("Sanzioni civili (art. 116 c. 8 L. 388/2000)");
}

QString TestoTipoSanzione(bool evasione)
{
    return evasione ? QStringLiteral("evasione contributiva") : QStringLiteral("omissione contributiva");
}

QString NomeAddebito(NaturaPeriodo natura)
{
    // With no default branch, a compiler that checks enum switches can point out a new
    // NaturaPeriodo value; without its own case it would be named as ordinary interest.
    switch (natura) {
    case NaturaPeriodo::SanzioneOmissione:
    case NaturaPeriodo::SanzioneEvasione:
        return QStringLiteral("Sanzioni civili");
    case NaturaPeriodo::InteressiArt30:
        return QStringLiteral("Interessi di mora");
    case NaturaPeriodo::Interessi:
        break;
    }
    return QStringLiteral("Interessi");
}

QString NomeTassoPeriodo(NaturaPeriodo natura)
{
    switch (natura) {
    case NaturaPeriodo::SanzioneOmissione:
        return QStringLiteral("tasso di riferimento + 5,5 punti");
    case NaturaPeriodo::SanzioneEvasione:
        return QStringLiteral("evasione");
    case NaturaPeriodo::InteressiArt30:
        return QStringLiteral("art. 30 D.P.R. 602/1973");
    case NaturaPeriodo::Interessi:
        break;
    }
    return QString();
}

} // namespace tabelle
