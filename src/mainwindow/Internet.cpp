/*
 * Turns the settings of section "Internet" into complete addresses for the menu, and result codes
 * into Italian messages. Each address starts from a host or mail setting that is trimmed and, for
 * hosts, brought to one form before a fixed path is added. An empty string is the common signal
 * for "nothing to offer" or "nothing to show", so a path is not returned without its host.
 */
#include "mainwindow/Internet.h"

#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "platform/sys/Settings.h"

#include <QFile>
#include <QUrl>

namespace
{
// Trimming makes a setting that holds only spaces count as not set.
QString impostazione(const char *chiave)
{
    return GetSetting(QStringLiteral("Internet"), QString::fromLatin1(chiave)).trimmed();
}

QString sito()
{
    QString s = impostazione("SitoWeb");
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    if (!s.isEmpty() && !s.contains(QStringLiteral("://")))
        s.prepend(QStringLiteral("http://"));
    return s;
}
} // namespace

QString IndirizzoVoceInternet(const QString &voce)
{
    const QString s = sito();
    // The text ends with "=", so each page only appends its number. The %5C is an encoded
    // backslash and must reach the address as it stands.
    const QString pagina = QStringLiteral(
        "/servlet/page?_pageid=134&_dad=portal30&_schema=PORTAL30&XSQLFile=ZVQ_XSQL%5Cpagina_rivista."
        "xsql&XPcod_rivista=");
    if (voce == QLatin1String("itmInternetSitoTolvane"))
        return s;
    // Without the test for an empty site the result would be a path with no host, which a caller
    // could not tell from a usable address.
    if (voce == QLatin1String("itmInternetPaginaRivalutazione"))
        return s.isEmpty() ? s : s + pagina + QStringLiteral("729");
    if (voce == QLatin1String("itmInternetPaginaDanno"))
        return s.isEmpty() ? s : s + pagina + QStringLiteral("731");
    if (voce == QLatin1String("itmInternetPaginaTassi"))
        return s.isEmpty() ? s
                           : s + QStringLiteral("/pls/portal30/zvq_portal.zvq_gotopage?p_page=ZVQP_ISTAT");
    if (voce == QLatin1String("itmElencoAgenzie"))
        return s.isEmpty()
                   ? s
                   : s + QStringLiteral("/servlet/page?_pageid=134&_dad=portal30&_schema=PORTAL30&XSQLFile="
                                        "ZVQ_XSQL%5C%5Ccentri.xsql");
    if (voce == QLatin1String("itmInternetNovita")) {
        QString d = impostazione("ServerDownload");
        while (d.endsWith(QLatin1Char('/')))
            d.chop(1);
        if (d.isEmpty())
            return d;
        if (!d.contains(QStringLiteral("://")))
            d.prepend(QStringLiteral("http://"));
        return d + QLatin1Char('/') + strEdizione + QStringLiteral("2006~globale/") + strEdizione +
               QStringLiteral("/novita_") + strEdizione + QStringLiteral(".html");
    }
    if (voce == QLatin1String("itmInternetSAT")) {
        const QString clienti = impostazione("EmailClienti");
        const QString assistenza = impostazione("EmailAssistenza");
        if (clienti.isEmpty())
            return QString();
        // The title is percent-encoded because a space or an "&" in it would break the query of
        // the mailto address. The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
        QString m = QStringLiteral("mailto:") + clienti + QStringLiteral("?subject=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(strTitoloVersione));
        // The copy address is optional: without it the message still goes to the customer address.
        // It follows the subject, hence "&" and not "?".
        if (!assistenza.isEmpty())
            m += QStringLiteral("&cc=") + assistenza;
        return m;
    }
    // An unknown item name gives the same empty result as a missing setting.
    return QString();
}

QString MessaggioAperturaDocumento(int codice, const QString &percorso)
{
    // Long messages are broken with a bare CR, not CR LF; code that splits or compares them must
    // expect that.
    const QChar cr = QLatin1Char('\r');
    switch (codice) {
    case 0:
        return QStringLiteral(
            "La memoria è esaurita, il file eseguibile è danneggiato o le rilocazioni non sono valide");
    case 2:
        // The one message that uses percorso; for the other codes the argument has no effect.
        return QStringLiteral("Non trovo il file \"") + percorso + QLatin1Char('"');
    case 3:
        return QStringLiteral("Percorso non trovato");
    case 5:
        return QStringLiteral("È stato effettuato un tentativo di creare un collegamento ") + cr +
               QStringLiteral("dinamico a un'attività o si è verificato un errore di ") + cr +
               QStringLiteral("condivisione o di protezione della rete");
    case 6:
        return QStringLiteral("La libreria richiede segmenti di dati distinti per ogni attività");
    case 8:
        return QStringLiteral("Memoria insufficiente per avviare l'applicazione");
    case 10:
        return QStringLiteral("Versione del sistema operativo non corretta");
    case 11:
        return QStringLiteral("Il file eseguibile non è valido. Non è un'applicazione di questo sistema ") + cr +
               QStringLiteral("o si è verificato un errore nell'immagine exe");
    case 12:
        return QStringLiteral("Applicazione progettata per un sistema operativo diverso");
    case 13:
        return QStringLiteral("Applicazione progettata per MS-DOS 4.0");
    case 14:
        return QStringLiteral("Il tipo di file eseguibile è sconosciuto");
    case 15:
        return QStringLiteral("Tentativo di caricare un'applicazione in modalità reale ") + cr +
               QStringLiteral("(sviluppata per una versione precedente del sistema operativo)");
    case 16:
        return QStringLiteral("Tentativo di caricare una seconda istanza di un ") + cr +
               QStringLiteral("file eseguibile contenente più segmenti di dati ") + cr +
               QStringLiteral("non di sola lettura");
    case 19:
        return QStringLiteral("Tentativo di caricare un file eseguibile compresso. Il ") + cr +
               QStringLiteral("file deve essere decompresso per poter essere caricato");
    case 20:
        return QStringLiteral("File DDL (Dynamic-Link Library) non valido. Una delle ") + cr +
               QStringLiteral("DLL necessarie per eseguire questa applicazione è danneggiata");
    case 21:
        return QStringLiteral("L'applicazione richiede estensioni a 32 bit del sistema operativo");
    case 31:
        return QStringLiteral("Non esiste alcuna associazione per il tipo di file specificato");
    // Codes without a case of their own, such as 4 or 33, end here, and the caller has no message
    // to show.
    default:
        return QString();
    }
}

QString PercorsoRecovery()
{
    // Only composes the path under CartellaRisorse(); whether the file exists is not checked here.
    return CartellaRisorse() + QStringLiteral("/RecoveryInteressi.exe");
}
