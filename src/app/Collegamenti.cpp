/*
 * Ties the menu commands and callbacks of the main window to the functions that open the
 * calculators, archive tools, tables and case windows. CollegaFinestre runs four functions, one
 * for each area; they only register, and the lambdas do their work later, when a command is chosen
 * or a window calls its hook. Through these hooks a window reaches another area without calling it
 * directly, as the case data window does with the Euribor options of the tables. Commands that
 * expose or move case data first pass through SbloccaDatiPratiche.
 */
#include "app/Collegamenti.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/restore/Ripristino.h"
#include "archive/ui/ComandiArchivio.h"
#include "calculators/ui/Calcolatori.h"
#include "calculators/ui/SupportoFinestre.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/management/elenco/TestataPratica.h"
#include "casefile/management/ui/Gestione.h"
#include "casefile/management/ui/SupportoGestione.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/results/ui/RegistraReportWord.h"
#include "casefile/results/ui/RisultatiPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Messaggi.h"
#include "mainwindow/Password.h"
#include "mainwindow/ui/DialoghiPassword.h"
#include "mainwindow/ui/MDIMain.h"
#include "printouts/ui/FinestreStampeTabelle.h"
#include "printouts/ui/RegistraTabelleWord.h"
#include "printouts/ui/StampaCalcolatoriWord.h"
#include "tables/ui/SupportoTabelle.h"
#include "tables/ui/Tabelle.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace
{

// Looks through all widgets of the application for the object name. A hidden one does not count,
// and the search goes on past it in case another with the same name is visible.
bool finestraAperta(const QString &nome)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == nome && w->isVisible())
            return true;
    return false;
}

void collegaCalcolatori(MDIMain *m)
{
    m->RegistraComando(QStringLiteral("itmInteressi"), [m] { ApriRivalutazioneRapida(m); });
    m->RegistraComando(QStringLiteral("itmDevalutazione"), [m] { ApriDevalutazione(m); });
    m->RegistraComando(QStringLiteral("itmAmmortamento"), [m] { ApriAmmortamento(m); });
    m->RegistraComando(QStringLiteral("itmConversione"), [m] { ApriConversione(m); });
    RegistraConvertitore(m);
    // The same print preferences function is also given to the tables and to the case data window,
    // so all three areas lead to one place.
    calcolatori::RegistraPreferenzeStampa(&MDIMain::MostraPreferenzeStampa);
    // The word-processor reports of the results; without the word processor
    // preference the user is told that the printout is not available.
    calcolatori::RegistraStampaCalcolatoriWord();
}

void collegaArchivio(MDIMain *m)
{
    // Backups and restores move the case data: past the archive password.
    m->RegistraComando(QStringLiteral("itmSalvataggio"), [m] {
        // The check is made each time the command is chosen, not at registration; when it returns
        // false the command ends without doing anything.
        if (SbloccaDatiPratiche(m))
            archivio::EseguiBackup(m);
    });
    m->RegistraComando(QStringLiteral("itmRipNuovo"), [m] {
        if (SbloccaDatiPratiche(m))
            archivio::ApriRipristino(m);
    });
    m->RegistraComando(QStringLiteral("itmRipVecchio"), [m] {
        if (SbloccaDatiPratiche(m))
            archivio::RipristinaDaVecchiSalvataggi(m);
    });
    // Functions are handed over rather than values, so the password is consulted when a backup or
    // restore needs it, not as it stood at start.
    archivio::RegistraPasswordSalvataggi(ImprontaPerCopia, PasswordCorrettaPerImpronta);
    // Captures nothing and looks the main window up when called; with no window there is nothing
    // to apply and the call is ignored.
    archivio::RegistraApplicazionePreferenze([](bool ancheInformazioni) {
        if (MDIMain *p = MDIMain::Istanza())
            p->ApplicaPreferenze(ancheInformazioni);
    });
}

void collegaTabelle(MDIMain *m)
{
    // The code arrives with each call and is passed on unchanged, so one registration serves all
    // the rate tables; the indices work the same way.
    m->RegistraManutenzioneTassi([m](int codice) { tabelle::ApriManutenzioneTassi(m, codice); });
    m->RegistraManutenzioneIndici([m](int codice) { tabelle::ApriInserimentoIndici(m, codice); });
    m->RegistraComando(QStringLiteral("itmAggiornamentoUsura"), [m] { tabelle::ApriManutenzioneUsura(m); });
    m->RegistraComando(QStringLiteral("itmVisualizzazioneTassi"),
                       [m] { tabelle::ApriVisualizzazioneTassi(m); });
    m->RegistraComando(QStringLiteral("itmVisualizzazioneEuribor"),
                       [m] { tabelle::ApriVisualizzazioneEuribor(m); });
    m->RegistraComando(QStringLiteral("itmVisualizzazioneISTAT"),
                       [m] { tabelle::ApriVisualizzazioneIndici(m); });
    m->RegistraComando(QStringLiteral("itmVisualizzazioneUsura"),
                       [m] { tabelle::ApriVisTassoUsura(m, false); });
    tabelle::RegistraTabelle();
    tabelle::RegistraPreferenzeStampa(&MDIMain::MostraPreferenzeStampa);
    // The printouts of the tables, with the word-processor reports in front
    // of the preview when the preference asks for them.
    stampe::RegistraStampeTabelle();
    tabelle::RegistraStampaTabelleWord();
    // The first callback tells whether the widget belongs to a case window, the second opens the
    // brackets there for creditor or debtor. The second looks the window up again and does nothing
    // when there is none.
    tabelle::RegistraScaglioni([](QWidget *padre) { return FinestraPraticaDi(padre) != nullptr; },
                               [](QWidget *padre, bool debitore) {
                                   if (DatiPratica *f = FinestraPraticaDi(padre))
                                       f->ApriScaglioni(debitore);
                               });
}

void collegaPratiche(MDIMain *m)
{
    gestione::RegistraFinestraPratica(
        [](QWidget *padre, const QString &stato, const QString &chiave, bool stampaDirettamente) {
            ApriPratica(padre, stato, chiave, stampaDirettamente);
        });
    // These hooks belong to the class, not to one window: a single assignment serves every case
    // data window, and each passes itself as the parent.
    AgganciDatiPratica::rivalutazioneModale = [](QWidget *w) { ApriRivalutazioneModale(w); };
    AgganciDatiPratica::devalutazioneModale = [](QWidget *w) { ApriDevalutazioneModale(w); };
    AgganciDatiPratica::preferenzeStampe = &MDIMain::MostraPreferenzeStampa;
    AgganciDatiPratica::opzioniEuribor = [](QWidget *w, bool debitore, const QDate &inizio,
                                            RecordOpzioniEuribor &opzioni) {
        // The hook receives the start date before the options, the function takes them the other
        // way round. The options travel by reference, so changes made to them there reach the
        // caller.
        return tabelle::ApriOpzioniEuribor(w, debitore, opzioni, inizio);
    };
    AgganciDatiPratica::annotazioni = [](QWidget *w) { gestione::MostraAnnotazioni(w); };
    // Closing the category notice without its buttons does not confirm.
    AgganciDatiPratica::messaggioCategorie = [](QWidget *w, const QString &html) {
        // Reduces the answer to two values: 0 stays 0 and anything else, such as 2 or -1, becomes
        // 1.
        return gestione::MostraMessaggioCategorieUsura(w, html) == 0 ? 0 : 1;
    };
    AgganciDatiPratica::riepilogoPratica = [](DatiPratica &f) {
        // The rounding preference is read when the summary is shown, so a change made during the
        // session counts from the next opening.
        gestione::MostraRiepilogoDatiPratica(&f, VociRiepilogoPratica(f), bytArrotondamentoISTAT != 0);
    };
    RegistraRisultatiPratica();
    RegistraReportWord();
    MDIMain::RegistraInformazioniArrotondamento([m] { gestione::MostraInformazioniCambioArrotondamento(m); });
    // The closing list shows every case's parties.
    m->RegistraComando(QStringLiteral("itmElimina"), [m] {
        if (SbloccaDatiPratiche(m))
            gestione::ApriEliminaPratiche(m);
    });

    // Gathers what the main window needs to lead the user through choosing, creating and opening a
    // case. All members are set before the structure is moved away at the end, after which f must
    // not be used.
    FinestrePratica f;
    f.chiudiElenco = [] { gestione::ChiudiRicercaPratiche(); };
    f.visTassoUsuraAperto = [] { return finestraAperta(QStringLiteral("VisTassoUsura")); };
    f.azzeraPratica = [] { AzzeraDatiPratica(false); };
    f.selezionaPratica = [m](Finestra &p) { gestione::ApriSelezionaPratica(m, &p); };
    f.testata = [m](Finestra &p, const QString &stato, const QString &chiave, const QString &numero,
                    const QString &anno, const QString &progressivo) {
        return gestione::MostraTestataPratica(m, p, stato, chiave, numero, anno, progressivo);
    };
    f.pratica = [m](const QString &stato, const QString &chiave) { ApriPratica(m, stato, chiave); };
    f.elenco = [m](const QString &criterio) { gestione::ApriRicercaPratiche(m, criterio); };
    f.primoProgressivo = [](long numero, long anno) {
        // The archive is reached at the time of the call, so it must be open by then. The year is
        // narrowed to 16 bits, which hold up to 32,767.
        return int(gestione::PrimoProgressivo(*dbArchivio, qint32(numero), qint16(anno)));
    };
    m->RegistraAperturaPratiche(std::move(f));
}

} // namespace

// The callbacks keep the bare pointer, so the main window must exist before this call and outlive
// every use of them.
void CollegaFinestre(MDIMain *principale)
{
    collegaCalcolatori(principale);
    collegaArchivio(principale);
    collegaTabelle(principale);
    collegaPratiche(principale);
}
