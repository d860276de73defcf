// The main window's own commands: preferences and their check marks, the
// user's data, the archive password, the summary manual, the Internet pages,
// the recovery tool, the update check and the case-file roads.

#include "mainwindow/ui/MDIMain.h"

#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Guida.h"
#include "common/ui/Messaggi.h"
#include "mainwindow/Aggiornamenti.h"
#include "mainwindow/Internet.h"
#include "mainwindow/Password.h"
#include "mainwindow/PreferenzeUtente.h"
#include "mainwindow/ui/DialoghiPassword.h"
#include "mainwindow/ui/DialoghiPreferenze.h"
#include "mainwindow/ui/DialoghiUtente.h"
#include "platform/sys/Desktop.h"
#include "startup/avvio/Avvio.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// Holds the function that opens a web address. It is a local static returned by reference, so a
// caller can both run it and replace it, and all main windows share the one value.
std::function<bool(const QString &)> &apriIndirizzo()
{
    static std::function<bool(const QString &)> f = [](const QString &u) { return sys::openUrl(u); };
    return f;
}

// Same pattern for running a program. The default, QProcess::execute, blocks until the program has
// ended, so the window handles no events meanwhile.
std::function<void(const QString &)> &eseguiEAttendi()
{
    static std::function<void(const QString &)> f = [](const QString &programma) {
        QProcess::execute(programma, {});
    };
    return f;
}

// Check-mark items and their fields.
const std::pair<const char *, const char *> spunte[] = {
    {"itmPrefPulsantiAiuto", "MostraPulsantiAiuto"},
    {"itmPrefAggiornamentoOnLine", "AvvisoAggiornamentoOnLine"},
    {"itmPrefInfoInsDatiGiuridiciUsura", "InfoInsDatiGiuridiciUsura"},
    {"itmPrefInfoInsPagamentiUsura", "InfoInsPagamentiUsura"},
    {"itmPrefInfoCambioArrotondamentoCoefficienti", "InfoCambioArrotondamentoCoefficienti"},
};

const char *vociInternet[] = {"itmInternetSitoTolvane", "itmInternetPaginaRivalutazione",
                              "itmInternetPaginaDanno", "itmInternetPaginaTassi",
                              "itmInternetNovita",      "itmInternetSAT",
                              "itmElencoAgenzie"};

} // namespace

// Replaces the opener used by the Internet commands from then on. An empty function restores the
// default instead of being stored, so the later calls, which don't test it, never run an empty
// std::function.
void MDIMain::ImpostaApriIndirizzo(std::function<bool(const QString &)> apri)
{
    apriIndirizzo() = apri ? std::move(apri) : [](const QString &u) { return sys::openUrl(u); };
}

void MDIMain::ImpostaEseguiEAttendi(std::function<void(const QString &)> esegui)
{
    eseguiEAttendi() = esegui ? std::move(esegui) : [](const QString &p) { QProcess::execute(p, {}); };
}

void MDIMain::MostraPreferenzeStampa(QWidget *padre)
{
    Pref_Stampe d(padre);
    EseguiDialogo(d);
}

// Binds the menu items to their handlers. Voce() is called here for the check-mark items and its
// pointers are kept, so those actions must exist before this runs and outlive the handlers.
void MDIMain::registraComandiPropri()
{
    RegistraComando(QStringLiteral("itmPrefSimboloEuro"), [this] {
        {
            // The inner braces destroy the dialog before the program-wide copy is read again. The
            // reading happens however the dialog was closed.
            Pref_SimboloEuro d(this);
            EseguiDialogo(d);
        }
        AggiornaSimboloEuro();
    });
    RegistraComando(QStringLiteral("itmPrefFinestre"), [this] {
        {
            Pref_Finestre d(this);
            EseguiDialogo(d);
        }
        AllineaBarra(BarraInAlto());
        AggiornaMemorizzaFinestre();
    });
    RegistraComando(QStringLiteral("itmPrefStampe"), [this] { MostraPreferenzeStampa(this); });
    RegistraComando(QStringLiteral("itmPrefArrotondamentoISTAT"), [this] {
        Pref_ArrotondamentoISTAT d(this);
        EseguiDialogo(d);
    });
    for (const auto &[voce, campo] : spunte) {
        // One handler for each pair, with the action and the field name captured by value.
        // Example: the mark is on and the user clicks, so isChecked() is now false; the handler
        // passes !false = true as the current mark, and the value returned becomes the mark shown.
        QAction *a = Voce(QString::fromLatin1(voce));
        const QString c = QString::fromLatin1(campo);
        // The action has already flipped its mark when the handler runs.
        RegistraComando(QString::fromLatin1(voce),
                        [a, c] { a->setChecked(InvertiPreferenza(c, !a->isChecked())); });
    }
    RegistraComando(QStringLiteral("itmFinestre"), [] { DimenticaPosizioniFinestre(); });
    RegistraComando(QStringLiteral("itmModDatiUtente"), [this] { datiUtente(); });
    RegistraComando(QStringLiteral("itmProteggiAccesso"), [this] { protezione(); });
    RegistraComando(QStringLiteral("itmManualeSintesi"), [this] { manualeSintesi(); });
    RegistraComando(QStringLiteral("itmRecovery"), [this] { recovery(); });
    for (const char *v : vociInternet) {
        const QString voce = QString::fromLatin1(v);
        // An item without an address gets no command here. The agency list is told apart because
        // it may test the connection first, while the others go straight to the opener.
        if (IndirizzoVoceInternet(voce).isEmpty())
            continue;
        if (voce == QLatin1String("itmElencoAgenzie"))
            RegistraComando(voce, [this] { elencoAgenzie(); });
        else
            RegistraComando(voce, [this, voce] { apriVoceInternet(voce); });
    }
}

// Moves the bar inside the central widget's layout, which must be a QVBoxLayout because the cast
// isn't checked. removeWidget neither deletes nor hides the bar, so the same widget goes back in:
// at index 0 it is above the first remaining item, at index 1 just below it.
void MDIMain::AllineaBarra(bool inAlto)
{
    m_inAlto = inAlto;
    auto *v = static_cast<QVBoxLayout *>(centralWidget()->layout());
    v->removeWidget(m_barra);
    v->insertWidget(m_inAlto ? 0 : 1, m_barra);
}

// Brings the window in line with the stored preferences. The marks of the information notices are
// refreshed only when the caller asks for them.
void MDIMain::ApplicaPreferenze(bool ancheInformazioni)
{
    AllineaBarra(BarraInAlto());
    aggiornaSpunteAiutoEAggiornamenti();
    if (ancheInformazioni)
        aggiornaSpunteInformazioni();
}

void MDIMain::AggiornaUtente()
{
    m_utente->setText(NomeUtente());
    m_utente->setToolTip(m_utente->text());
}

void MDIMain::datiUtente()
{
    {
        // The action and the two stored values are set before Carica() is called. The status bar
        // is refreshed after the dialog is gone, whatever closed it.
        DatiUtente d(this);
        d.strAzione = QStringLiteral("Modifica");
        const DatiUtenteMemorizzati m = LeggiDatiUtenteMemorizzati();
        d.strUserName = m.nome;
        d.strUserCompany = m.societa;
        d.Carica();
        EseguiDialogo(d);
    }
    AggiornaUtente();
}

// Has two roads, chosen by ChiediPasswordPerCambiare(). On the first, the user must answer the
// password dialog and SpegniProtezione gets the old mark and the outcome; on the second, the user
// chooses between protected and free access. On both, the mark shown at the end is the value the
// Password function returns.
void MDIMain::protezione()
{
    QAction *a = Voce(QStringLiteral("itmProteggiAccesso"));
    // The mark changes only by what follows, not by the click itself.
    const bool spunta = !a->isChecked();
    a->setChecked(spunta);
    if (ChiediPasswordPerCambiare()) {
        // Cleared first so that a result left by an earlier login can't be taken for this one.
        // frmLogin writes its answer here, since this window is passed as its caller.
        bLoginOK = false;
        {
            frmLogin login(this, this, QStringLiteral("Richiesta password"));
            EseguiDialogo(login);
        }
        a->setChecked(SpegniProtezione(spunta, bLoginOK));
        return;
    }
    // Starts from 1, free access, until the dialog writes the user's choice.
    intAzione = 1;
    {
        msgChiediPassword d(this, this);
        EseguiDialogo(d);
    }
    a->setChecked(ImpostaProtezione(intAzione));
}

void MDIMain::manualeSintesi()
{
    // The summary is the operating manual itself, from its start.
    MostraGuida();
}

void MDIMain::recovery()
{
    const int r = Messaggio(QStringLiteral("Questa procedura riallinea i parametri di funzionamento\rdel "
                                           "programma.\rAl termine dell'esecuzione i problemi di "
                                           "malfunzionamento\rdovrebbero essere superati"),
                            strTitoloMessaggi, 4, true, 0, true,
                            {QStringLiteral("Prosegui"), QStringLiteral("Annulla")});
    // 0 is the first button, "Prosegui"; any other answer runs nothing.
    if (r == 0)
        eseguiEAttendi()(PercorsoRecovery());
}

void MDIMain::apriVoceInternet(const QString &voce)
{
    const QString indirizzo = IndirizzoVoceInternet(voce);
    if (!indirizzo.isEmpty())
        apriIndirizzo()(indirizzo);
}

// ---------------------------------------------------------------------------

void MDIMain::RegistraAperturaPratiche(FinestrePratica f)
{
    // The login and the missing-case question are filled in only when the caller left them empty,
    // so a caller can supply its own. The default login writes its result into the window it is
    // given, not into the main window.
    if (!f.login)
        f.login = [this](Finestra &p) {
            frmLogin login(&p, this);
            EseguiDialogo(login);
        };
    if (!f.chiediPraticaMancante)
        f.chiediPraticaMancante = [](const QString &testo) {
            return Messaggio(testo, strTitoloVersione, 3, true, 0, false,
                             {QStringLiteral("&Seleziona"), QStringLiteral("&Correggi numero"),
                              QStringLiteral("&Nuova pratica"), QStringLiteral("&Annulla")});
        };
    // The three handlers share this one object, which lives as long as one of them holds it. Each
    // command builds its own AperturaPratiche on it.
    auto finestre = std::make_shared<FinestrePratica>(std::move(f));
    RegistraComando(QStringLiteral("itmNuovaPratica"),
                    [this, finestre] { AperturaPratiche(*this, *finestre).NuovaPratica(); });
    RegistraComando(QStringLiteral("itmModificaPratica"),
                    [this, finestre] { AperturaPratiche(*this, *finestre).ApriPraticaEsistente(); });
    RegistraComando(QStringLiteral("itmSelezionaPratica"),
                    [this, finestre] { AperturaPratiche(*this, *finestre).SelezionaPraticaDaArchivio(); });
}

// With a page loader the connection is tried first on the update server's
// test page: a load that ends on that very page means no connection. Without
// one the page goes straight to the browser, which reports its own failures.
void MDIMain::elencoAgenzie()
{
    const QString indirizzo = IndirizzoVoceInternet(QStringLiteral("itmElencoAgenzie"));
    if (!m_naviga) {
        apriIndirizzo()(indirizzo);
        return;
    }
    const QString test = PaginaTestConnessione();
    // The page may finish loading after the window has been destroyed. The QPointer becomes null
    // then, and the callback leaves without touching it.
    QPointer<MDIMain> io(this);
    m_naviga(test, [io, test, indirizzo](const QString &raggiunto) {
        if (!io || raggiunto == QLatin1String("http:///"))
            return;
        if (raggiunto == test) {
            QMessageBox box(QMessageBox::Warning, strTitoloMessaggi,
                            QStringLiteral("Non è stata rilevata la connessione ad Internet"),
                            QMessageBox::Retry | QMessageBox::Cancel, io);
            // Retry starts again from the beginning, with a new load of the test page and a new
            // callback; Cancel ends without opening the list.
            if (EseguiDialogo(box) == QMessageBox::Retry)
                io->elencoAgenzie();
            return;
        }
        apriIndirizzo()(indirizzo);
    });
}

// Sets up the online update check around the given page loader, which elencoAgenzie() uses too.
// With an empty loader nothing is registered, and the agency list keeps opening directly in the
// browser.
void MDIMain::RegistraVerificaAggiornamenti(Navigatore naviga)
{
    if (!naviga)
        return;
    m_naviga = naviga;
    m_verifica = std::make_shared<VerificaAggiornamenti>();
    // The checker stores the function below, so a shared pointer captured in it would make the
    // checker own itself and never be freed. With a weak one, an answer that arrives after the
    // checker is gone is dropped.
    std::weak_ptr<VerificaAggiornamenti> debole = m_verifica;
    m_verifica->naviga = [naviga, debole](bool test, const QString &url) {
        naviga(url, [debole, test](const QString &raggiunto) {
            // The flag given with the request decides which step receives the page reached: the
            // connection test or the reading of the dates.
            if (auto v = debole.lock())
                test ? v->TestCompletato(raggiunto) : v->DateCompletate(raggiunto);
        });
    };
    m_verifica->risultato = [this](const StatoAggiornamenti &s) {
        mostraAggiornamenti(s.indici, s.programma);
    };
    RegistraComando(QStringLiteral("itmInternetAggGlobale"), [this] { m_verifica->Avvia(); });
}

void MDIMain::mostraAggiornamenti(bool indici, bool programma)
{
    {
        msgAggiornamento d(this, indici, programma, this);
        EseguiDialogo(d);
    }
    // Only the value "Aggiorna" opens the update page; with any other, nothing more happens.
    if (strAzione == QLatin1String("Aggiorna"))
        apriIndirizzo()(PaginaAggiornamento());
}
