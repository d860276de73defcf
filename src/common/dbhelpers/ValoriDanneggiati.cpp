#include "common/dbhelpers/ValoriDanneggiati.h"

#include "common/core/LimiteDate.h"
#include "common/core/LimitiCampi.h"
#include "common/globals/Globals.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace
{

enum class Genere { Importo, Tasso, Data };

struct Limite {
    Genere genere;
    double massimo = 0; // amounts and rates, in magnitude
    bool lire = false;  // the lire of an euro amount
};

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

// The kind of box each figure of a case's tables is typed in. An amount in
// lire is kept beside its euro (and an euro one beside its lire): the lire
// of the largest euro amount are as much a figure the program wrote.
std::optional<Limite> limite(const QString &tabella, const QString &campo)
{
    const Limite data{Genere::Data};
    const Limite importo{Genere::Importo, limiti::ImportoMassimo};
    const Limite lire{Genere::Importo, limiti::ImportoMassimo * LIRE_PER_EURO, true};
    if (is(tabella, "Dati")) {
        if (unoDi(campo, {"CapitaleE", "PrecettoE"}))
            return importo;
        if (unoDi(campo, {"Capitale", "Precetto"}))
            return lire;
        if (unoDi(campo, {"TassoConvenzionale", "VariazioneTasso", "TassoMinimo", "TassoConvenzionale_Deb",
                          "VariazioneTasso_Deb", "TassoMinimo_Deb", "TassoUsura"}))
            return Limite{Genere::Tasso, limiti::TassoMassimoPratica};
        if (unoDi(campo, {"DataInizio", "DataFine", "FineCapitalizzazione", "UltimaModifica"}))
            return data;
        return std::nullopt;
    }
    if (is(tabella, "ScalTot")) {
        if (is(campo, "AnticipoE"))
            return importo;
        if (is(campo, "Anticipo"))
            return lire;
        if (unoDi(campo, {"Tasso", "Tasso_Deb", "TassoSoglia"}))
            return Limite{Genere::Tasso, limiti::TassoMassimoPratica};
        if (is(campo, "Data"))
            return data;
        return std::nullopt;
    }
    if (is(tabella, "Scaglioni")) {
        if (unoDi(campo, {"ImportoMinimo", "ImportoMassimo", "ImportoMinimoE", "ImportoMassimoE"}))
            return Limite{Genere::Importo, limiti::ImportoMassimoScaglione};
        if (is(campo, "Tasso"))
            return Limite{Genere::Tasso, limiti::TassoMassimo};
        if (unoDi(campo, {"DataInizio", "DataFine"}))
            return data;
    }
    return std::nullopt;
}

} // namespace

bool ValoreDanneggiato(const QString &tabella, const QString &campo, const dao::Variant &valore)
{
    const std::optional<Limite> l = limite(tabella, campo);
    if (!l || valore.isNull() || valore.isEmpty())
        return false;
    if (l->genere == Genere::Data) {
        if (!valore.isDate() && !valore.isNumeric())
            return false;
        const double giorni = valore.isDate() ? valore.toDateSerial() : valore.toDouble();
        // Any moment of the last usable day is within.
        return !std::isfinite(giorni) || giorni >= dao::toJetSerial(UltimaDataDeiCalcoli().addDays(1));
    }
    if (!valore.isNumeric())
        return false;
    const double v = valore.toDouble();
    // The last bits of the storage aside: the lire of the largest euro
    // amount, worked out and rounded in binary, may pass the limit by them.
    return !std::isfinite(v) ||
           std::fabs(v) > l->massimo + l->massimo * 4 * std::numeric_limits<double>::epsilon();
}

QString TestoValoreDanneggiato(const QString &tabella, const QString &campo, const QString &nome)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const std::optional<Limite> l = limite(tabella, campo);
    QString dove;
    if (is(tabella, "ScalTot"))
        dove = QStringLiteral(" di un movimento");
    else if (is(tabella, "Scaglioni"))
        dove = QStringLiteral(" di uno scaglione");
    QString fino;
    if (l) {
        switch (l->genere) {
        case Genere::Importo:
        {
            // As the box shows its limit: cents only where the limit has them.
            const auto cifra = [&](double v) { return italiano.toString(v, 'f', v == std::floor(v) ? 0 : 2); };
            fino = l->lire ? QStringLiteral("un importo fino al controvalore in lire di %1 euro")
                                 .arg(cifra(limiti::ImportoMassimo))
                           : QStringLiteral("un importo fino a %1").arg(cifra(l->massimo));
        }
            break;
        case Genere::Tasso:
            fino = QStringLiteral("un tasso fino a %1")
                       .arg(italiano.toString(l->massimo, 'f', l->massimo == std::floor(l->massimo) ? 0 : 4));
            break;
        case Genere::Data:
            fino = QStringLiteral("una data fino al %1")
                       .arg(UltimaDataDeiCalcoli().toString(QStringLiteral("dd/MM/yyyy")));
            break;
        }
    }
    return QStringLiteral(
               "il campo %1%2 ha un valore danneggiato, oltre il limite che il programma accetta%3")
        .arg(nome.isEmpty() ? campo : nome, dove,
             fino.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fino));
}
