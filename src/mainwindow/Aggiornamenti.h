#pragma once

// The on-line update notice without its windows: the addresses of the update
// server, the reading of the dates address to which the server's dates page
// redirects, and the comparison with the dates installed here. The program
// reads only the address a page led to, never its content, and downloads or
// runs nothing: "Aggiorna ora" opens the update page in the user's browser.
//
// How pages are loaded is injected (VerificaAggiornamenti::naviga). Without a
// loader the check cannot run and the main window keeps its commands
// unavailable.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// "http://" + strServerAggiornamenti + "/" + strCartellaAggiornamenti (the
// folder's leading "/" is not doubled).
QString IndirizzoBaseAggiornamenti();
QString PaginaTestConnessione();
QString PaginaDateAggiornamento();
QString PaginaAggiornamento();

struct DateServer {
    QString indici;    // the first value of the query
    QString programma; // the second
};
// The two values of a dates address; nothing for an address that does not
// match B + "/datediaggiornamento.html*", or whose query lacks the second pair.
std::optional<DateServer> LeggiIndirizzoDate(const QString &indirizzo);

// A date written "dd-mm-yyyy" (or with "/" or "."), day first.
std::optional<QDate> LeggiDataAggiornamento(const QString &testo);
// The stored date is empty, or earlier than the server's. A server value
// that is no date gives nothing (no answer).
std::optional<bool> DaAggiornare(const QString &memorizzata, const QString &server);

struct StatoAggiornamenti {
    bool indici = false;
    bool programma = false;
};
// Compares the dates address with the settings "Indici" and "Programma" of
// "Aggiornamento"; nothing when the address is no answer.
std::optional<StatoAggiornamenti> ConfrontaAggiornamenti(const QString &indirizzo);

// The conversation of one check, as the two page loaders report it.
class VerificaAggiornamenti
{
  public:
    // Loader of a page: `test` true for the connection-test loader.
    std::function<void(bool test, const QString &indirizzo)> naviga;
    // Called once a dates address is read.
    std::function<void(const StatoAggiornamenti &)> risultato;

    void Avvia();
    // Completed navigation of the test loader.
    void TestCompletato(const QString &indirizzo);
    // Completed navigation of the dates loader.
    void DateCompletate(const QString &indirizzo);
};
