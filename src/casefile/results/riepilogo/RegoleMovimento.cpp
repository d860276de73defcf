/*
 * Chooses the captions, notes and dates of a movement from its computed fields and from the case
 * flags the caller passes. The functions keep no state of their own, so callers may use them in
 * any order. Names of rates and charges are looked up in tabelle by the movement's Natura, and
 * numbers go through the texts of Importi.h, which keeps their format the same in captions and in
 * amount columns.
 */
#include "casefile/results/riepilogo/RegoleMovimento.h"

#include "casefile/results/riepilogo/Importi.h"
#include "startup/costanti/CatalogoTassi.h"
#include "tables/logica/SanzioniCivili.h"
#include "tables/logica/TassoRimborsi.h"

namespace risultati
{

// The order of the tests decides: viaVia wins over metodo, and both are ignored unless the
// interest runs on revalued capital. The tax-refund wording is reached only when it does not.
QString DicituraCapitale(bool suCapitaleRivalutato, bool viaVia, int metodo, bool rimborsi)
{
    if (suCapitaleRivalutato && viaVia)
        return QStringLiteral("(su capitale via via rivalutato)");
    if (suCapitaleRivalutato && metodo != 0)
        return QStringLiteral("(su capitale rivalutato frazionato)");
    if (suCapitaleRivalutato)
        return QStringLiteral("(su capitale integralmente rivalutato)");
    if (rimborsi)
        return QStringLiteral("semestrale ") + tabelle::RiferimentoArt44() + QStringLiteral(" (su capitale residuo)");
    return QStringLiteral("annuo (su capitale residuo)");
}

QString TassoSintetico(const RisultatoMovimento &m, bool rimborsi)
{
    if (rimborsi)
        return tabelle::TassoSemestraleRimborsi(TestoTasso(m.TassoApplicato));
    const QString nome = tabelle::NomeTassoPeriodo(m.Natura);
    return TestoTasso(m.TassoApplicato) + QStringLiteral("%") +
           (nome.isEmpty() ? QString() : QStringLiteral(" (") + nome + QStringLiteral(")"));
}

QString VoceInteressi(const RisultatoMovimento &m, bool maiuscolo)
{
    QString voce = m.CapitaleResiduo > 0 ? tabelle::NomeAddebito(m.Natura) : QStringLiteral("Interessi passivi");
    // Capitals are applied before the bracketed rate name is appended, which is why that name
    // keeps its own case.
    if (maiuscolo)
        voce = voce.toUpper();
    const QString nome = m.CapitaleResiduo > 0 ? tabelle::NomeTassoPeriodo(m.Natura) : QString();
    return nome.isEmpty() ? voce : voce + QStringLiteral(" (") + nome + QStringLiteral(")");
}

QString NomeInteressi(bool sanzioniCivili)
{
    return sanzioniCivili ? QStringLiteral("Sanzioni civili e interessi") : QStringLiteral("Interessi");
}

QString NomeInteressiE(bool sanzioniCivili, const QString &altro)
{
    // These words are spelled out here and not built on NomeInteressi, so a change to the name
    // must be made in both functions.
    return (sanzioniCivili ? QStringLiteral("Sanzioni civili, interessi e ")
                           : QStringLiteral("Interessi e ")) +
           altro;
}

QString ImputazionePagamento(bool aCapitale, bool sanzioniCivili)
{
    if (aCapitale)
        return QStringLiteral("(con imputazione al capitale)");
    return sanzioniCivili
               ? QStringLiteral("(con imputazione a ") + NomeInteressi(true).toLower() + QStringLiteral(")")
               : QStringLiteral("(con imputazione ad interessi ex art. 1194 c.c.)");
}

QString RegolaDelTasso(bool rimborsi)
{
    return rimborsi ? tabelle::RegolaSemestriRimborsi() : QString();
}

QString DicituraCapitaleNegativo(const QString &dicitura)
{
    // replace() edits its string in place, hence the copy of the const argument. A wording without
    // "residuo", such as the ones for revalued capital, comes back unchanged.
    return QString(dicitura).replace(QStringLiteral("residuo"), QStringLiteral("negativo"));
}

QDate InizioPeriodoMostrato(const RisultatoMovimento &m, bool primo)
{
    if (primo)
        return m.DataInizioPeriodo;
    // With a start of 10 March, a movement on 15 March shows 11 March as its first day, while one
    // on 10 March itself falls before 11 March and shows 10 March.
    const QDate giornoDopo = m.DataInizioPeriodo.addDays(1);
    return m.DataMovimento < giornoDopo ? m.DataInizioPeriodo : giornoDopo;
}

QString RigaIstat(const RisultatoMovimento &m, bool rivalutazione)
{
    // Yields are tested before the revaluation flag, so a movement measured on them prints its
    // yield line even when rivalutazione is false.
    if (m.Rendimenti)
        return SerieRendimenti(*m.Rendimenti) + QStringLiteral(" nel periodo = ") +
               TestoEuro(m.RendimentiPeriodo);
    if (!rivalutazione)
        return QStringLiteral("ISTAT: --");
    return QStringLiteral("ISTAT: ") + m.MeseIndiceInizio + QStringLiteral(".") + m.AnnoIndiceInizio +
           QStringLiteral(" = ") + TestoGenerale(m.IndiceInizio) + QStringLiteral(" -- ") + m.MeseIndiceFine +
           QStringLiteral(".") + m.AnnoIndiceFine + QStringLiteral(" = ") + TestoGenerale(m.IndiceFine) +
           QStringLiteral(" -- Coeff. di raccordo = ") + TestoGenerale(m.CoefficienteCorrezione);
}

QString NotaIndiciNonAggiornati(const RisultatoMovimento &m, bool rivalutazione)
{
    if (!rivalutazione || m.Rendimenti || m.IndiceFineAggiornato)
        return QString();
    return QStringLiteral("INDICI ISTAT NON AGGIORNATI. Ultimo indice disponibile utilizzato: ") +
           m.MeseIndiceFine + QStringLiteral(" ") + m.AnnoIndiceFine + QStringLiteral(" = ") +
           TestoGenerale(m.IndiceFine);
}

QString NomeRivalutazione(bool maggiorDanno)
{
    return maggiorDanno ? QStringLiteral("Maggior danno") : QStringLiteral("Rivalutazione");
}

QString NomeRivalutazioneResidua(bool maggiorDanno)
{
    return maggiorDanno ? QStringLiteral("Maggior danno residuo") : QStringLiteral("Rivalutazione residua");
}

double InteressiApplicati(const RisultatoMovimento &m)
{
    return m.SogliaSostituita ? m.InteressiTassoSoglia : m.InteressiPeriodo;
}

} // namespace risultati
