/*
 * Builds the update server's addresses and works out, from the address its dates page leads to,
 * whether the indexes or the program are out of date. A check moves forward through the loaders'
 * callbacks: Avvia asks for the test page, TestCompletato for the dates page, and DateCompletate
 * compares the dates and reports. A step without a usable answer simply ends the check, so a
 * missing call to risultato means "unknown", not "up to date".
 */
#include "mainwindow/Aggiornamenti.h"

#include "common/globals/Globals.h"
#include "platform/sys/Settings.h"
#include "common/globals/StatoProgramma.h"

#include <QRegularExpression>

namespace
{
// The n-th field of a text cut at a separator; the rest after the last one
// found when there are fewer.
QString estraiCampo(const QString &testo, const QString &separatore, int n)
{
    // Fields count from 1: field 2 of "Indici=01-02-2006" cut at "=" is "01-02-2006". A text
    // without the separator comes back whole.
    int inizio = 0;
    for (int i = 1; i < n; ++i) {
        const int p = testo.indexOf(separatore, inizio);
        if (p < 0)
            return testo.mid(inizio);
        inizio = p + separatore.size();
    }
    const int fine = testo.indexOf(separatore, inizio);
    return fine < 0 ? testo.mid(inizio) : testo.mid(inizio, fine - inizio);
}
} // namespace

QString IndirizzoBaseAggiornamenti()
{
    QString cartella = strCartellaAggiornamenti;
    while (cartella.startsWith(QLatin1Char('/')))
        cartella.remove(0, 1);
    return QStringLiteral("http://") + strServerAggiornamenti + QLatin1Char('/') + cartella;
}

QString PaginaTestConnessione()
{
    return IndirizzoBaseAggiornamenti() + QStringLiteral("/vestro_test_connessione.asp");
}

QString PaginaDateAggiornamento()
{
    return IndirizzoBaseAggiornamenti() + QStringLiteral("/vestro_datediaggiornamento.asp");
}

QString PaginaAggiornamento()
{
    // The edition appears twice and the updates folder is not used: edition "x" gives
    // "/x2006~globale/agg_x.html".
    return QStringLiteral("http://") + strServerAggiornamenti + QLatin1Char('/') + strEdizione +
           QStringLiteral("2006~globale/agg_") + strEdizione + QStringLiteral(".html");
}

std::optional<DateServer> LeggiIndirizzoDate(const QString &indirizzo)
{
    const QString prefisso = IndirizzoBaseAggiornamenti() + QStringLiteral("/datediaggiornamento.html");
    if (!indirizzo.startsWith(prefisso))
        return std::nullopt;
    if (!indirizzo.contains(QLatin1Char('?')))
        return std::nullopt;
    const QString q = estraiCampo(indirizzo, QStringLiteral("?"), 2);
    const QStringList pezzi = q.split(QLatin1Char('&'));
    // Only the order of the pairs matters: their names are not checked, and pairs after the second
    // are ignored.
    if (pezzi.size() < 2)
        return std::nullopt;
    DateServer d;
    d.indici = estraiCampo(pezzi[0], QStringLiteral("="), 2);
    d.programma = estraiCampo(pezzi[1], QStringLiteral("="), 2);
    // Needed because estraiCampo returns a piece without "=" whole, which would pass for a value.
    if (!pezzi[0].contains(QLatin1Char('=')) || !pezzi[1].contains(QLatin1Char('=')))
        return std::nullopt;
    return d;
}

std::optional<QDate> LeggiDataAggiornamento(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})\\s*$"));
    const auto m = forma.match(testo);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern checks only the digits: 31-02-2006 matches it but is no real day.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<bool> DaAggiornare(const QString &memorizzata, const QString &server)
{
    // The server's date is read first, so an unreadable one gives no answer even when nothing is
    // stored.
    const auto s = LeggiDataAggiornamento(server);
    if (!s)
        return std::nullopt;
    if (memorizzata.isEmpty())
        return true;
    const auto m = LeggiDataAggiornamento(memorizzata);
    // A stored value that is no date cannot prove the data current.
    if (!m)
        return true;
    // Equal dates count as current; only an earlier stored date asks for an update.
    return *m < *s;
}

std::optional<StatoAggiornamenti> ConfrontaAggiornamenti(const QString &indirizzo)
{
    const auto d = LeggiIndirizzoDate(indirizzo);
    if (!d)
        return std::nullopt;
    const auto i =
        DaAggiornare(GetSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici")), d->indici);
    const auto p =
        DaAggiornare(GetSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Programma")), d->programma);
    // Both comparisons are needed: one unreadable server date discards the other's result too.
    if (!i || !p)
        return std::nullopt;
    return StatoAggiornamenti{*i, *p};
}

void VerificaAggiornamenti::Avvia()
{
    if (naviga)
        naviga(true, PaginaTestConnessione());
}

void VerificaAggiornamenti::TestCompletato(const QString &indirizzo)
{
    // An address with no host ends the check here, before the dates page is asked for.
    if (indirizzo == QLatin1String("http:///"))
        return;
    if (naviga)
        naviga(false, PaginaDateAggiornamento());
}

void VerificaAggiornamenti::DateCompletate(const QString &indirizzo)
{
    const auto stato = ConfrontaAggiornamenti(indirizzo);
    if (stato && risultato)
        risultato(*stato);
}
