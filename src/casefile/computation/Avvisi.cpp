/*
 * Collects the warnings of a computation without duplicates and composes several of their Italian
 * sentences. The adders put text into the list in arrival order, and a rate-bearing warning can
 * also leave a printed variant in a hash keyed by its shown text. Reports read that hash back
 * through the list, while the message builder joins the plain entries. The sentence builders
 * return text and add nothing themselves.
 */
#include "casefile/computation/Avvisi.h"

#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"

#include <algorithm>

const QString TitoloAvvisiCalcolo = QStringLiteral("Avvertenze del calcolo");

void AggiungiAvviso(QStringList &avvisi, const QString &testo)
{
    if (!testo.isEmpty() && !avvisi.contains(testo))
        avvisi << testo;
}

// Copies the shown texts alone: an ElencoAvvisi passed here as the source loses its printed twins.
void AggiungiAvvisi(QStringList &avvisi, const QStringList &altri)
{
    for (const QString &t : altri)
        AggiungiAvviso(avvisi, t);
}

void AggiungiAvvisoConTassi(ElencoAvvisi &avvisi, const std::function<QString(FormaTasso)> &testo)
{
    const QString mostrato = testo(FormaTasso::Pratica);
    // Duplicates are judged on the shown form, which is also the hash key, so the printed form is
    // not built for a warning already held.
    if (mostrato.isEmpty() || avvisi.contains(mostrato))
        return;
    avvisi << mostrato;
    const QString stampato = testo(FormaTasso::Stampata);
    if (stampato != mostrato)
        avvisi.m_stampati.insert(mostrato, stampato);
}

void AggiungiAvvisi(ElencoAvvisi &avvisi, const ElencoAvvisi &altri)
{
    for (const QString &t : altri) {
        // Skipping the whole entry leaves the twin already stored for this text untouched.
        if (t.isEmpty() || avvisi.contains(t))
            continue;
        avvisi << t;
        const auto stampato = altri.m_stampati.constFind(t);
        if (stampato != altri.m_stampati.cend())
            avvisi.m_stampati.insert(t, *stampato);
    }
}

QStringList ElencoAvvisi::Stampati() const
{
    QStringList stampati;
    // A text without a stored twin falls back to itself, so the result has one entry per warning.
    for (const QString &t : *this)
        stampati << m_stampati.value(t, t);
    return stampati;
}

namespace
{

QString mese(const QDate &d)
{
    return NomeMese(d.month()).toLower();
}

} // namespace

QString TestoPeriodoMesi(QList<QDate> mesi)
{
    std::sort(mesi.begin(), mesi.end());
    // Unique drops adjacent equals alone, hence the sort first; a repeated month left in would
    // break a run in two.
    mesi.erase(std::unique(mesi.begin(), mesi.end()), mesi.end());
    QStringList tratti;
    for (qsizetype i = 0; i < mesi.size();) {
        qsizetype j = i;
        // Extends the run while the next date is exactly one month later, which relies on
        // first-of-month days. December 2026, January 2027 and March 2027 give "dicembre
        // 2026-gennaio 2027, marzo 2027".
        while (j + 1 < mesi.size() && mesi.at(j + 1) == mesi.at(j).addMonths(1))
            ++j;
        if (j == i)
            tratti << TestoMeseAnno(mesi.at(i));
        else if (mesi.at(i).year() == mesi.at(j).year())
            tratti << mese(mesi.at(i)) + QStringLiteral("-") + TestoMeseAnno(mesi.at(j));
        else
            tratti << TestoMeseAnno(mesi.at(i)) + QStringLiteral("-") + TestoMeseAnno(mesi.at(j));
        i = j + 1;
    }
    return tratti.join(QStringLiteral(", "));
}

namespace
{

// The caller picks the separator: a colon when the series has one fixing, a comma when a colon
// already follows the series name.
QString parteQuotazione(const QuotazioneApplicata &q, const QString &separatore)
{
    // The fixing's month without its year when the months that took it
    // begin in that year.
    const bool stessoAnno =
        !q.mesi.isEmpty() && std::min_element(q.mesi.begin(), q.mesi.end())->year() == q.fixing.year();
    return QStringLiteral("disponibile fino al %1%2per %3 è applicata la quotazione di %4")
        .arg(calcolo::TestoData(q.fixing), separatore, TestoPeriodoMesi(q.mesi),
             stessoAnno ? mese(q.fixing) : TestoMeseAnno(q.fixing));
}

} // namespace

QString AvvisoQuotazionePrecedente(const QString &serie, const QList<QuotazioneApplicata> &usate)
{
    // An empty result is dropped by AggiungiAvviso, so callers need no check of their own.
    if (usate.isEmpty())
        return QString();
    if (usate.size() == 1)
        return serie + QStringLiteral(" ") + parteQuotazione(usate.first(), QStringLiteral(": ")) +
               QStringLiteral(".");
    QStringList parti;
    for (const QuotazioneApplicata &q : usate)
        parti << parteQuotazione(q, QStringLiteral(", "));
    return serie + QStringLiteral(": ") + parti.join(QStringLiteral("; ")) + QStringLiteral(".");
}

QString MessaggioAvvisiCalcolo(const QStringList &avvisi)
{
    if (avvisi.isEmpty())
        return QString();
    QString testo = avvisi.size() == 1 ? QStringLiteral("Il calcolo è stato eseguito con questa avvertenza:")
                                       : QStringLiteral("Il calcolo è stato eseguito con queste avvertenze:");
    for (const QString &a : avvisi)
        testo += QStringLiteral("\r\r- ") + a;
    return testo;
}

QString AvvisoTassoNonPubblicato(const QString &tasso, const QString &periodo, const QString &periodoUsato,
                                 double tassoUsato, FormaTasso forma)
{
    // A net yield's fourth decimal is kept in either form.
    const QString valore = TestoTassoNellaForma(tassoUsato, forma);
    // The last percent sign has no digit after it, so it stays as the literal sign after the rate.
    return QStringLiteral("Il tasso %1 del %2 non è ancora pubblicato: è stato usato quello del %3 (%4%)")
        .arg(tasso, periodo, periodoUsato, valore);
}

QString TestoSemestre(const QDate &giorno)
{
    return QStringLiteral("%1° semestre %2").arg(giorno.month() <= 6 ? 1 : 2).arg(giorno.year());
}
