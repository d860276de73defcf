/*
 * Carries out the backup command, from the check on connected users to the closing message, and
 * builds the values a Backup object is loaded with: path, table list, version text and password
 * form. EseguiSalvataggioArchivio closes the shared dbArchivio, lets the Backup object pick a
 * folder and copy the file, destroys that object and only then opens dbArchivio again. Questions
 * and messages go out through the callbacks of InterlocutoreBackup. The two password functions
 * come from outside by registration; a copy made before that carries no protection.
 */
#include "archive/backup/ComandoBackup.h"

#include "archive/backup/Backup.h"
#include "archive/restore/Riferimenti.h"
#include "common/core/Agganci.h"
#include "common/core/Cursore.h"
#include "common/core/File.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"

#include <QRegularExpression>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

using dao::DaoError;

namespace archivio
{

const char *const kCartellaSalvataggi = "Backup Vestro Zuzovirez e Rivalutazione";
const char *const kTabelleSalvataggio = "Dati|Preferenze|RaccoltaInformazioni|Scaglioni|ScalTot";
const char *const kTabellaProtezione = "ProtezioneSalvataggio";

namespace
{

struct PasswordSalvataggi {
    std::function<QString()> impronta;
    std::function<bool(const QString &, const QString &)> verifica;
};

PasswordSalvataggi &passwordSalvataggi()
{
    // Built on the first call, so code that registers during static initialisation finds the pair
    // ready whatever the order in which source files are initialised.
    static PasswordSalvataggi p;
    return p;
}

// The variable exists only for the call that initialises it. The lambda looks at the pair when it
// runs, so a registration made later than this line still counts.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("archivio: password dei salvataggi"), [] { return bool(passwordSalvataggi().impronta); }},
});

} // namespace

QString TabelleDelSalvataggio()
{
    return QString::fromUtf8(kTabelleSalvataggio) + QLatin1Char('|') +
           TabelleRiferimentoSalvate().join(QLatin1Char('|'));
}

void RegistraPasswordSalvataggi(std::function<QString()> impronta,
                                std::function<bool(const QString &, const QString &)> verifica)
{
    passwordSalvataggi() = {std::move(impronta), std::move(verifica)};
}

QString ImprontaPerSalvataggio()
{
    return passwordSalvataggi().impronta ? passwordSalvataggi().impronta() : QString();
}

bool PasswordDelSalvataggio(const QString &impronta, const QString &digitata)
{
    // With no check registered the answer is false: no typed password matches.
    return passwordSalvataggi().verifica && passwordSalvataggi().verifica(impronta, digitata);
}

QString VersioneProgramma()
{
    // The number must close the title, after a space and "v": a title ending in " v2.10.3" gives
    // "2.10.3", while " v2.10" does not match. Trailing blanks are allowed.
    static const QRegularExpression re(QStringLiteral(" v(\\d+)\\.(\\d+)\\.(\\d+)\\s*$"));
    const auto m = re.match(strTitoloVersione);
    if (!m.hasMatch())
        return QStringLiteral("0.0.0");
    return m.captured(1) + QLatin1Char('.') + m.captured(2) + QLatin1Char('.') + m.captured(3);
}

QString PercorsoArchivio()
{
    if (dbArchivio && dbArchivio->isOpen())
        return dbArchivio->path();
    return strCartellaDati + QLatin1Char('/') + strNomeDatabase;
}

EsitoBackup EseguiSalvataggioArchivio(const InterlocutoreBackup &io)
{
    auto avvisa = [&io](const QString &t) {
        if (io.attenzione)
            io.attenzione(t);
    };
    // The user who saves is counted too, so 2 is the first count with someone else in.
    if (ContaFileUtenti() >= 2) {
        avvisa(QStringLiteral("Questa operazione può essere effettuata quando nessun\r"
                              "utente è collegato al database (tranne, ovviamente,\r"
                              "l'utente che effettua il salvataggio)"));
        return EsitoBackup::UtentiCollegati;
    }

    // Path, mode and notice are taken here because they are lost once dbArchivio is reset, and
    // riapri needs them.
    const QString percorso = PercorsoArchivio();
    // An archive the start opened read-only opens again as it was.
    const bool solaLettura = dbArchivio && dbArchivio->isReadOnly();
    const QString avviso = dbArchivio ? dbArchivio->readOnlyNotice() : QString();
    // riapri acts only while chiuso is true, so both the normal path and the catch block may call
    // it. If ApriArchivio throws, chiuso stays true and a later call tries again.
    bool chiuso = false;
    auto riapri = [&] {
        if (chiuso) {
            dbArchivio = ApriArchivio(percorso, solaLettura);
            dbArchivio->setReadOnlyNotice(avviso);
            chiuso = false;
        }
    };
    std::unique_ptr<Backup> oggetto;
    try {
        if (dbArchivio) {
            dbArchivio->close();
            dbArchivio.reset();
        }
        // Set even when no archive was open on entry, so riapri opens one in that case as well.
        chiuso = true;
        oggetto = std::make_unique<Backup>();
        objBackup = oggetto.get();
        oggetto->setTable(QStringLiteral("Salvataggi"));
        oggetto->dbPassword(ChiaveDatabase());
        oggetto->setDB(percorso);
        // The copy is taken from the file that is open as the archive, also
        // in a network installation.
        oggetto->sourceFile(percorso);
        oggetto->setRestore(false);
        oggetto->sfogliaCartella = io.sfoglia;

        // Browsing repeats until a folder is set or the user gives up. A missing rinuncia counts
        // as giving up, or the loop would never end without a folder.
        for (;;) {
            oggetto->selectBaseFolder();
            if (!oggetto->baseFolder().isEmpty())
                break;
            if (!io.rinuncia || io.rinuncia())
                break;
        }
        if (oggetto->baseFolder().isEmpty()) {
            oggetto.reset();
            riapri();
            return EsitoBackup::Rinuncia;
        }

        oggetto->backupFolder(QString::fromUtf8(kCartellaSalvataggi));
        oggetto->backupFile(strNomeDatabase);
        oggetto->versione(VersioneProgramma());
        oggetto->backupTables(TabelleDelSalvataggio());
        oggetto->protezione(ImprontaPerSalvataggio());
        oggetto->dbPassword(ChiaveDatabase());
        // The copy and its compaction take a while on a large archive: they
        // run apart while the window shows that they do. Nothing else uses
        // the archive meanwhile (it is closed) and the copy cannot be stopped
        // half-way, so no stop is offered.
        CursoreAttesa();
        if (io.attendi) {
            // The thread writes to these two locals by reference, so they must outlive it: the
            // join below comes before the block ends.
            std::atomic<bool> finito{false};
            std::exception_ptr errore;
            Backup *b = oggetto.get();
            std::thread lavoro([b, &finito, &errore] {
                // An exception that left the thread function would end the program, so it is
                // stored first and finito is set last, on success and failure alike.
                try {
                    b->execBackup();
                } catch (...) {
                    errore = std::current_exception();
                }
                finito = true;
            });
            io.attendi(QStringLiteral("Salvataggio dell'archivio delle pratiche in corso: copia e compattazione "
                                      "dell'archivio..."),
                       [&finito] { return finito.load(); });
            // finito can be true a moment before the thread has ended, hence the join. The stored
            // error then reaches the catch block below as if the copy had run on this thread.
            lavoro.join();
            if (errore)
                std::rethrow_exception(errore);
        } else {
            oggetto->execBackup();
        }
        CursoreNormale();
        const bool ok = oggetto->ok();
        const QString errore = oggetto->errorMessage();
        const QDateTime data = oggetto->Data();
        const QString base = oggetto->percorso();
        const long pratiche = oggetto->Pratiche();
        // The object's connection goes before the archive opens again.
        oggetto.reset();
        riapri();
        if (ok) {
            if (io.informazione)
                io.informazione(
                    QStringLiteral("Il salvataggio è stato eseguito con successo.\r\rData: ") +
                    data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("\rCartella: ") +
                    base + QStringLiteral("\rNumero di pratiche: ") + QString::number(pratiche) +
                    QStringLiteral("\r\rPer un futuro agevole ripristino di tali dati nel programma\r"
                                   "è stata memorizzata la cartella di salvataggio"));
            return EsitoBackup::Eseguito;
        }
        avvisa(QStringLiteral(
                   "Il salvataggio non è stato eseguito correttamente\ra causa del seguente errore:\r") +
               errore);
        return EsitoBackup::Fallito;
    } catch (const DaoError &e) {
        // The object is destroyed here so that its connection is gone before riapri; the error is
        // shown first, then the archive is opened.
        CursoreNormale();
        oggetto.reset();
        avvisa(
            QStringLiteral("Il salvataggio non è stato eseguito correttamente\ra causa del seguente errore:\r"
                           "Errore #") +
            QString::number(e.number()) + QStringLiteral(" - ") + e.description());
        try {
            riapri();
        } catch (const DaoError &e2) {
            avvisa(QStringLiteral("Errore #") + QString::number(e2.number()) + QStringLiteral(" - ") +
                   e2.description());
        }
        return EsitoBackup::Fallito;
    }
}

} // namespace archivio
