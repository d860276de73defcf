/*
 * Builds the numeric limits for each kind of figure and tells which kind of box, with which
 * limits, a database field needs. The Ammesso functions test a value against the same limits the
 * boxes are given, so both sides change together when a constant does. CasellaCampo picks by table
 * first and then by field, because a name such as "Tasso" has different limits in different
 * tables.
 */
#include "common/core/LimitiCampi.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace limiti
{

NumberLimits Importo(int decimali, bool arrotonda)
{
    return NumberLimits{0, ImportoMassimo, decimali, arrotonda, true};
}

NumberLimits ImportoScaglione(int decimali, bool arrotonda)
{
    return NumberLimits{0, ImportoMassimoScaglione, decimali, arrotonda, true};
}

NumberLimits Tasso(int decimali)
{
    return NumberLimits{0, TassoMassimo, decimali, false, false};
}

// The top depends on the number of decimals, so a caller that asks for more decimals also accepts
// slightly higher rates.
NumberLimits TassoPratica(int decimali)
{
    // 999,999 with three decimals, 999,9999 with four: one unit of the last
    // decimal under 1000, as exact as the literal.
    const double scala = std::pow(10.0, std::max(0, decimali));
    return NumberLimits{0, (1000.0 * scala - 1) / scala, decimali, false, false};
}

NumberLimits TassoTabelle(int decimali)
{
    return NumberLimits{0, TassoMassimoTabelle, decimali, false, false};
}

NumberLimits Indice()
{
    return NumberLimits{0, IndiceMassimo, DecimaliIndice, false, false};
}

NumberLimits Intero(double massimo)
{
    return NumberLimits{0, massimo, 0, false, false};
}

// Both ends are included, and NaN and infinity are refused. Only the range is tested: a value with
// more decimals than the limits name still passes.
bool Ammesso(double valore, const NumberLimits &l)
{
    return std::isfinite(valore) && valore >= l.minimum && valore <= l.maximum;
}

bool ImportoAmmesso(double importo)
{
    return Ammesso(importo, Importo(2));
}

bool TassoAmmesso(double tasso)
{
    return Ammesso(tasso, Tasso());
}

// The default number of decimals also fixes the highest rate accepted here.
bool TassoPraticaAmmesso(double tasso)
{
    return Ammesso(tasso, TassoPratica());
}

bool TassoTabelleAmmesso(double tasso)
{
    return Ammesso(tasso, TassoTabelle());
}

bool IndiceAmmesso(double indice)
{
    return Ammesso(indice, Indice());
}

namespace
{

// Names are compared without regard to case, so the spelling of a table or field may vary in its
// capitals.
bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool unoDi(const QString &campo, std::initializer_list<const char *> nomi)
{
    for (const char *n : nomi)
        if (is(campo, n))
            return true;
    return false;
}

} // namespace

// An empty result means that no box is defined for that table and field, so callers have to handle
// it.
std::optional<CasellaDelCampo> CasellaCampo(const QString &tabella, const QString &campo)
{
    const CasellaDelCampo data{GenereCasella::Data, {}};
    const CasellaDelCampo importo{GenereCasella::Importo, Importo(2)};
    // A case's own rates and its movements' rates: what their form holds.
    const CasellaDelCampo tasso{GenereCasella::Tasso, TassoPratica()};
    // A bracket's rate box stops at 100.
    const CasellaDelCampo tassoScaglione{GenereCasella::Tasso, Tasso()};
    // The usury threshold a case copies from the tables, with four decimals.
    const CasellaDelCampo soglia{GenereCasella::Tasso,
                                 NumberLimits{0, TassoMassimoPratica, DecimaliTasso, false, false}};
    if (is(tabella, "Dati")) {
        if (unoDi(campo, {"CapitaleE", "PrecettoE"}))
            return importo;
        // These fields hold whole amounts, with rounding to no decimals switched on, while their
        // counterparts ending in E keep two.
        if (unoDi(campo, {"Capitale", "Precetto"}))
            return CasellaDelCampo{GenereCasella::Importo, Importo(0, true), true};
        if (unoDi(campo, {"TassoConvenzionale", "VariazioneTasso", "TassoMinimo", "TassoConvenzionale_Deb",
                          "VariazioneTasso_Deb", "TassoMinimo_Deb"}))
            return tasso;
        if (is(campo, "TassoUsura"))
            return soglia;
        if (unoDi(campo, {"DataInizio", "DataFine", "FineCapitalizzazione", "UltimaModifica"}))
            return data;
        return std::nullopt;
    }
    if (is(tabella, "ScalTot")) {
        // Typed without sign, kept with the sign of the movement's type.
        NumberLimits movimento = Importo(2);
        // Makes the range symmetric, since Importo starts at zero and would refuse the negative
        // movements.
        movimento.minimum = -movimento.maximum;
        if (is(campo, "AnticipoE"))
            return CasellaDelCampo{GenereCasella::Importo, movimento};
        if (is(campo, "Anticipo")) {
            // Changes the local copy only, after the minimum has been set, so "Anticipo" has the
            // same signed range as "AnticipoE" but whole amounts.
            movimento.decimals = 0;
            movimento.roundsDecimals = true;
            return CasellaDelCampo{GenereCasella::Importo, movimento, true};
        }
        if (unoDi(campo, {"Tasso", "Tasso_Deb"}))
            return tasso;
        if (is(campo, "TassoSoglia"))
            return soglia;
        if (is(campo, "Data"))
            return data;
        return std::nullopt;
    }
    if (is(tabella, "Scaglioni")) {
        // The bracket's limits in lire are kept as typed, in the same box.
        if (unoDi(campo, {"ImportoMinimo", "ImportoMassimo", "ImportoMinimoE", "ImportoMassimoE"}))
            return CasellaDelCampo{GenereCasella::Importo, ImportoScaglione(2)};
        if (is(campo, "Tasso"))
            return tassoScaglione;
        // An unknown field of this table falls through to the same empty result as an unknown
        // table.
        if (unoDi(campo, {"DataInizio", "DataFine"}))
            return data;
    }
    return std::nullopt;
}

} // namespace limiti
