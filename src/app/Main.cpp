#include "app/Main.h"

#include "app/BloccoIstanza.h"
#include "app/Collegamenti.h"
#include "casefile/management/RaccoltaInformazioni.h"
#include "common/core/COpSysInfo.h"
#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Programmi.h"
#include "mainwindow/PreferenzeUtente.h"
#include "mainwindow/ui/DialoghiUtente.h"
#include "mainwindow/ui/MDIMain.h"
#include "platform/dao/DaoError.h"
#include "platform/sys/FilePrivati.h"
#include "startup/avvio/Avvio.h"
#include "startup/avvio/ui/About.h"
#include "startup/costanti/Costanti.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <memory>

#ifndef VESTRO_VERSIONE_MAGGIORE
#define VESTRO_VERSIONE_MAGGIORE 1
#define VESTRO_VERSIONE_MINORE 0
#define VESTRO_VERSIONE_REVISIONE 0
#endif

namespace
{

const QString EventoMain = QStringLiteral("Pratizo_usura.Funzioni.Main");

std::unique_ptr<QLockFile> &blocco()
{
    static std::unique_ptr<QLockFile> b;
    return b;
}

QString descrizioneErrore(std::exception_ptr p)
{
    try {
        std::rethrow_exception(p);
    } catch (const dao::DaoError &e) {
        return QStringLiteral("Errore %1: %2").arg(e.number()).arg(e.description());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Errore sconosciuto");
    }
}

void mostraPrincipale()
{
    try {
        const bool nuova = !MDIMain::Istanza();
        MDIMain *m = MDIMain::Mostra();
        if (nuova)
            CollegaFinestre(m);
    } catch (...) {
        RegistraErroreFatale(descrizioneErrore(std::current_exception()),
                             QStringLiteral("Sedrano.MDIMain.MDIForm_Load"), 0);
    }
}

// A box of the start before any window of this program is up: it comes in
// front of whatever is on the screen (the start window of a program already
// running stays above other windows).
int casellaInPrimoPiano(QMessageBox &box)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return EseguiDialogo(box);
}

// Another computer holds the archive's lock: who and since when, then
// "Apri comunque" (after the warning) or "Esci". True when the start goes
// on: with the lock ours, or, in a folder that cannot be written, with the
// lock left as it is (this start cannot write there either, so the warning
// about two programs writing does not hold).
bool chiediAperturaComunque(EsitoBlocco &esito, const QString &file)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Warning, TitoloProgramma(), TestoBloccoAltroComputer(esito), QMessageBox::NoButton);
    box.setObjectName(QStringLiteral("BloccoAltroComputer"));
    QPushButton *apri = box.addButton(QStringLiteral("Apri comunque"), QMessageBox::AcceptRole);
    apri->setObjectName(QStringLiteral("apriComunque"));
    QPushButton *esci = box.addButton(QStringLiteral("Esci"), QMessageBox::RejectRole);
    esci->setObjectName(QStringLiteral("esci"));
    box.setDefaultButton(esci);
    box.setEscapeButton(esci);
    casellaInPrimoPiano(box);
    if (box.clickedButton() != apri)
        return false;
    if (!esito.cartellaScrivibile)
        return true;
    QMessageBox avviso(QMessageBox::Question, TitoloProgramma(), TestoAvvisoAperturaComunque(),
                       QMessageBox::Yes | QMessageBox::No);
    avviso.setObjectName(QStringLiteral("AvvisoAperturaComunque"));
    avviso.setDefaultButton(QMessageBox::No);
    avviso.setEscapeButton(QMessageBox::No);
    if (casellaInPrimoPiano(avviso) != QMessageBox::Yes)
        return false;
    if (PrendiBloccoAltrui(esito, file))
        return true;
    // Taken meanwhile by a program of this computer, or the folder refuses.
    QMessageBox no(QMessageBox::Information, strTitoloMessaggi, QStringLiteral("L'applicazione è già in esecuzione"),
                   QMessageBox::Ok);
    casellaInPrimoPiano(no);
    return false;
}

// Takes the single-instance lock; false (after telling the user) when this
// start must end.
bool prendiBlocco(const QString &fileBlocco)
{
    // A folder where no lock can be made (read-only, whatever lock of a
    // program that is gone it keeps) hands over to the next; only a lock
    // held by another program stops the start.
    const QStringList candidati =
        fileBlocco.isEmpty() ? QStringList{FileBloccoPredefinito(), FileBloccoRiserva()} : QStringList{fileBlocco};
    for (const QString &file : candidati) {
        if (fileBlocco.isEmpty() && file == candidati.first())
            sys::creaCartellaPrivata(QFileInfo(file).absolutePath());
        EsitoBlocco esito = ProvaBlocco(file);
        switch (esito.stato) {
        case EsitoBlocco::Preso:
            blocco() = std::move(esito.blocco);
            return true;
        case EsitoBlocco::AltroProgramma: {
            QApplication::beep();
            QMessageBox box(QMessageBox::Information, strTitoloMessaggi,
                            QStringLiteral("L'applicazione è già in esecuzione"), QMessageBox::Ok);
            casellaInPrimoPiano(box);
            return false;
        }
        case EsitoBlocco::AltroComputer:
            if (!chiediAperturaComunque(esito, file))
                return false;
            if (!esito.blocco)
                break;
            blocco() = std::move(esito.blocco);
            return true;
        case EsitoBlocco::NonPossibile:
            break;
        }
    }
    return true;
}

} // namespace

bool ConsegnaProtetta(const std::function<bool()> &consegna)
{
    try {
        return consegna();
    } catch (...) {
        RegistraErroreFatale(descrizioneErrore(std::current_exception()),
                             QStringLiteral("Vestro.Applicazione.notify"), 0);
        return false;
    }
}

bool ApplicazioneVestro::notify(QObject *destinatario, QEvent *evento)
{
    return ConsegnaProtetta([&] { return QApplication::notify(destinatario, evento); });
}

bool ChiedeDatiUtente(const QStringList &argomenti)
{
    for (int i = 1; i < argomenti.size(); ++i)
        if (argomenti[i].trimmed().compare(QLatin1String("cud"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString FileBloccoPredefinito()
{
    // Beside the archive, so that the lock holds for whatever starts the
    // program on it, whatever its runtime folder. A network installation
    // shares its archive by design (the users-connected check guards it):
    // there the lock sits beside this workstation's work database.
    const QString cartella = LeggiModalitaRete() ? CartellaProgramma() : CartellaDatiPredefinita();
    return cartella + QLatin1Char('/') + strNomeDatabase + QStringLiteral(".lock");
}

QString FileBloccoRiserva()
{
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (cartella.isEmpty())
        cartella = QDir::tempPath();
    return cartella + QStringLiteral("/vestro-interessi.lock");
}

void RilasciaBloccoIstanza()
{
    blocco().reset();
}

int Main(const QString &fileBlocco)
{
    int riga = 100;
    try {
        // One instance: a second start says so and ends, touching nothing.
        if (!blocco()) {
            riga = 110;
            if (!prendiBlocco(fileBlocco))
                return 1;
        }

        riga = 210;
        ImpostaNomiProgramma(VESTRO_VERSIONE_MAGGIORE, VESTRO_VERSIONE_MINORE, VESTRO_VERSIONE_REVISIONE);
        riga = 250;
        RinominaGuida(CartellaRisorse());
        // The application title is strTitoloVersione, which the windows that
        // need it put in their own captions (TitoloProgramma): no display
        // name for the window system, which would add it to every caption
        // once more.
        riga = 510;
        riga = 520;
        bRete = LeggiModalitaRete();
        riga = 570;
        if (!objSistemaOperativo)
            objSistemaOperativo = new COpSysInfo;
        ImpostaServerAggiornamenti();

        riga = 1680;
        // Started with "cud": the user's data are asked for first, with the
        // stored values.
        if (ChiedeDatiUtente(QCoreApplication::arguments())) {
            DatiUtente dati;
            const DatiUtenteMemorizzati m = LeggiDatiUtenteMemorizzati();
            dati.strUserName = m.nome;
            dati.strUserCompany = m.societa;
            dati.Carica();
            EseguiDialogo(dati);
        }
        riga = 1690;
        About::RegistraMostraPrincipale(mostraPrincipale);
        RegistraRicostruzioneTestiPratiche([](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
        About avvio;
        avvio.Carica();
        EseguiDialogo(avvio);
        riga = 1700;
    } catch (const AvvioAnnullato &) {
        // The user would not have a new archive made: nothing to report.
        return 1;
    } catch (...) {
        RegistraErroreFatale(descrizioneErrore(std::current_exception()), EventoMain, riga);
        return 1;
    }
    return 0;
}
