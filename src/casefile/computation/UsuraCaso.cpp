#include "casefile/computation/UsuraCaso.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/SogliaUsura.h"
#include "common/core/TestoTasso.h"

namespace usura
{

using calcolo::InizioTrimestre;
using calcolo::TestoData;
using calcolo::TestoTrimestre;

namespace
{

// The rates as every report prints them, to the four decimals they are
// computed with: an agreed rate and a threshold that decide the finding
// never print as the same figure.
QString tasso(double t)
{
    return TestoTassoStampato(t) + QStringLiteral("%");
}

QString importo(const QString &simbolo, double v)
{
    return simbolo + QStringLiteral(" ") + calcolo::FormattaImporto(v);
}

// "13", "50-58", "13, 15-17".
QString elencoMovimenti(QList<int> n)
{
    std::sort(n.begin(), n.end());
    QStringList parti;
    for (qsizetype i = 0; i < n.size();) {
        qsizetype j = i;
        while (j + 1 < n.size() && n.at(j + 1) == n.at(j) + 1)
            ++j;
        parti << (j == i ? QString::number(n.at(i))
                         : QStringLiteral("%1-%2").arg(n.at(i)).arg(n.at(j)));
        i = j + 1;
    }
    return (n.size() == 1 ? QStringLiteral("movimento ") : QStringLiteral("movimenti ")) +
           parti.join(QStringLiteral(", "));
}

// Consecutive quarters make one stretch: "nel 1° trimestre 2011 (movimento
// 13)", "dal 2° trimestre 2020 al 2° trimestre 2022 (movimenti 50-58)".
QString elencoTrimestri(const QList<TrimestreSuperato> &trimestri)
{
    QStringList tratti;
    for (qsizetype i = 0; i < trimestri.size();) {
        qsizetype j = i;
        QList<int> movimenti = trimestri.at(i).movimenti;
        while (j + 1 < trimestri.size() &&
               trimestri.at(j + 1).inizio == trimestri.at(j).inizio.addMonths(3)) {
            ++j;
            movimenti += trimestri.at(j).movimenti;
        }
        const QString quando =
            j == i ? QStringLiteral("nel ") + TestoTrimestre(trimestri.at(i).inizio)
                   : QStringLiteral("dal %1 al %2")
                         .arg(TestoTrimestre(trimestri.at(i).inizio), TestoTrimestre(trimestri.at(j).inizio));
        tratti << quando + QStringLiteral(" (") + elencoMovimenti(movimenti) + QStringLiteral(")");
        i = j + 1;
    }
    if (tratti.size() == 1)
        return tratti.first();
    const QString ultimo = tratti.takeLast();
    return tratti.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

int numeroRisultati(const QVector<RisultatoMovimento> &movimenti)
{
    return std::max(0, LimiteSuperiore(movimenti));
}

} // namespace

QList<TrimestreSuperato> TrimestriSuperati(const QVector<RisultatoMovimento> &movimenti)
{
    QList<TrimestreSuperato> trimestri;
    for (int i = 0; i < numeroRisultati(movimenti); ++i) {
        const RisultatoMovimento &m = movimenti.at(i);
        if (!m.SogliaSuperata)
            continue;
        // The threshold of a period is the one in force on its first day,
        // the day after the row that starts it.
        const QDate q = InizioTrimestre(m.DataInizioPeriodo.addDays(1));
        if (trimestri.isEmpty() || trimestri.last().inizio != q)
            trimestri.append({q, {}});
        trimestri.last().movimenti << m.NumeroMovimento;
    }
    return trimestri;
}

double InteressiTolti(const QVector<RisultatoMovimento> &movimenti)
{
    double tolti = 0;
    for (int i = 0; i < numeroRisultati(movimenti); ++i) {
        const RisultatoMovimento &m = movimenti.at(i);
        if (m.SogliaSostituita)
            tolti += m.InteressiPeriodo - m.InteressiTassoSoglia;
    }
    return RoundHalfAwayFromZero(tolti, 2);
}

QStringList Avvisi(const Stipula &stipula, const QVector<RisultatoMovimento> &movimenti, bool sostituzione,
                   double interessiTotali, double residuoFinale, const QStringList &nonControllati,
                   const QString &simboloEuro)
{
    QStringList avvisi;
    QString alla = QStringLiteral("Tasso alla stipula (%1) %2").arg(TestoData(stipula.data), tasso(stipula.tasso));
    if (!stipula.soglia) {
        avvisi << alla + QStringLiteral(": tasso-soglia della categoria non disponibile per quel giorno, "
                                        "usura originaria non verificata.");
    } else if (!stipula.usuraria()) {
        avvisi << alla + QStringLiteral(" — soglia %1: nessuna usura originaria.").arg(tasso(*stipula.soglia));
    } else {
        // What is due once the interest is taken out: the computation's
        // total less every interest it added (capitalised interest included).
        const double senzaInteressi = RoundHalfAwayFromZero(residuoFinale - interessiTotali, 2);
        QString t = alla + QStringLiteral(" — soglia %1: usura originaria: art. 1815 c. 2 c.c., non sono "
                                          "dovuti interessi. Senza gli interessi calcolati (%2) ")
                               .arg(tasso(*stipula.soglia), importo(simboloEuro, interessiTotali));
        if (senzaInteressi >= 0)
            t += QStringLiteral("il dovuto alla data finale è %1.").arg(importo(simboloEuro, senzaInteressi));
        else
            t += QStringLiteral("i pagamenti superano il capitale di %1, da restituire.")
                     .arg(importo(simboloEuro, -senzaInteressi));
        avvisi << t;
    }

    const QList<TrimestreSuperato> superati = TrimestriSuperati(movimenti);
    if (superati.isEmpty()) {
        QString t = QStringLiteral("Nessun superamento del tasso-soglia nei periodi controllati");
        if (!nonControllati.isEmpty())
            t += QStringLiteral(" (non controllati: %1)").arg(nonControllati.join(QStringLiteral(", ")));
        avvisi << t + QStringLiteral(".");
        return avvisi;
    }
    // With the substitution the breaches say what it did to the interest,
    // never that the agreed interest stays due.
    const QString sostituito =
        sostituzione ? QStringLiteral(" Il tasso convenzionale è stato sostituito con il tasso-soglia: gli "
                                      "interessi sono ridotti di %1.")
                           .arg(importo(simboloEuro, InteressiTolti(movimenti)))
                     : QString();
    if (stipula.usuraria())
        avvisi << QStringLiteral("Il tasso applicato supera il tasso-soglia anche ") + elencoTrimestri(superati) +
                      QStringLiteral(".") + sostituito;
    else if (sostituzione)
        avvisi << QStringLiteral("Usura sopravvenuta: il tasso applicato supera il tasso-soglia ") +
                      elencoTrimestri(superati) + QStringLiteral(".") + sostituito;
    else
        avvisi << QStringLiteral("Usura sopravvenuta: il tasso applicato supera il tasso-soglia ") +
                      elencoTrimestri(superati) +
                      QStringLiteral(". L'usura sopravvenuta non rende nulla la pattuizione degli interessi "
                                     "(Cass. SU 24675/2017): restano dovuti gli interessi convenzionali.");
    return avvisi;
}

Stipula StipulaDelCaso(ContestoCalcolo &ctx)
{
    Stipula s;
    s.data = calcolo::LeggiData(ctx.txtDataInizio);
    const QVector<RisultatoMovimento> &movimenti = *ctx.movimenti;
    if (!movimenti.isEmpty()) {
        s.tasso = movimenti.first().TassoApplicato;
        // The threshold in force on the agreement day itself (the lookup
        // takes the day after the date it is given).
        if (s.data.isValid() &&
            CategoriaInVigore(ctx.lngIDCategoriaOperazione, s.data) == VigenzaCategoria::InVigore)
            s.soglia = TassiSogliaUsura(ctx, s.data.addDays(-1), movimenti.first().CapitaleResiduo,
                                        ctx.lngIDCategoriaOperazione);
    }
    return s;
}

void AggiungiAvvisiUsura(ContestoCalcolo &ctx)
{
    if (!ctx.bTassoUsura || ctx.bCategoriaAssente || ctx.lngIDCategoriaOperazione < 0 || !ctx.movimenti)
        return;
    const QVector<RisultatoMovimento> &movimenti = *ctx.movimenti;
    const int n = numeroRisultati(movimenti);
    const double residuo = n > 0 ? movimenti.at(n - 1).ResiduoComplessivo : 0.0;
    const QStringList avvisi = Avvisi(StipulaDelCaso(ctx), movimenti, ctx.intSuperamentoSoglia != 0,
                                      ctx.dblTotInt, residuo, ctx.trimestriSenzaSoglia, ctx.strSimboloEuro);
    // Said first: the agreement decides the remedy. They name their rates
    // to four decimals in the window too; the warnings after them keep
    // their printed twins.
    ElencoAvvisi tutti;
    AggiungiAvvisi(tutti, avvisi);
    AggiungiAvvisi(tutti, ctx.avvisi);
    ctx.avvisi = tutti;
}

} // namespace usura
