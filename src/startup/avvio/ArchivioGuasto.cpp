#include "startup/avvio/ArchivioGuasto.h"

#include "platform/dao/Database.h"
#include "platform/dao/FileCheck.h"
#include "platform/sys/FilePrivati.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace
{

QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

DiagnosiArchivio diagnosi(GuastoArchivio g, const QString &percorso, const QString &descrizione, bool recuperabile = false)
{
    DiagnosiArchivio d;
    d.guasto = g;
    d.percorso = percorso;
    d.descrizione = descrizione;
    d.recuperabile = recuperabile;
    return d;
}

// What the check of the pages says, and the tables of a file that reads.
DiagnosiArchivio leggiTabelle(const QString &percorso, const QString &chiave, bool cifrato)
{
    try {
        auto db = dao::Database::open(percorso, chiave, true);
        const bool pratiche = ContieneTabellePratiche(*db);
        db->close();
        if (!pratiche)
            return diagnosi(GuastoArchivio::NonArchivio, percorso,
                            QStringLiteral("Il file \"%1\" non è un archivio delle pratiche di questo programma: non "
                                           "contiene le tabelle delle pratiche. Non è stato modificato.")
                                .arg(nativo(percorso)));
        if (!cifrato)
            return diagnosi(GuastoArchivio::NonCifrato, percorso,
                            QStringLiteral("L'archivio \"%1\" non è cifrato: chiunque legga il file vede le "
                                           "pratiche. Il programma lo usa solo dopo averlo cifrato con la chiave "
                                           "dell'archivio.")
                                .arg(nativo(percorso)));
        return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
    } catch (const dao::DaoError &e) {
        // Every page passed, yet the engine refuses the file: its end is missing.
        if (e.number() == dao::err::Damaged)
            return diagnosi(GuastoArchivio::Incompleto, percorso, e.description(), true);
        if (e.number() == dao::err::NotADatabase)
            return diagnosi(GuastoArchivio::NonArchivio, percorso, e.description());
        // In use, no permission, a disk error: no fault of the file itself.
        return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
    }
}

} // namespace

namespace
{
std::function<bool(const QString &)> &provaScrittura()
{
    static std::function<bool(const QString &)> p;
    return p;
}

bool scrivibile(const QString &percorso)
{
    if (provaScrittura())
        return provaScrittura()(percorso);
    const QFileInfo info(percorso);
    if (info.isDir()) {
        QTemporaryFile prova(QDir(percorso).filePath(QStringLiteral(".vestro-prova-XXXXXX")));
        return prova.open();
    }
    QFile f(percorso);
    return f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}
} // namespace

void ImpostaProvaScrittura(std::function<bool(const QString &percorso)> prova)
{
    provaScrittura() = std::move(prova);
}

bool ArchivioScrivibile(const QString &percorso, bool *cartella)
{
    const QString dir = QFileInfo(percorso).absolutePath();
    const bool cartellaOk = scrivibile(dir);
    if (cartella)
        *cartella = !cartellaOk;
    return cartellaOk && scrivibile(percorso);
}

DiagnosiArchivio DiagnosiSolaLettura(const QString &percorso, bool cartella)
{
    const QString cosa = cartella ? QStringLiteral("La cartella dei dati \"%1\"").arg(nativo(QFileInfo(percorso).absolutePath()))
                                  : QStringLiteral("L'archivio \"%1\"").arg(nativo(percorso));
    return diagnosi(GuastoArchivio::SolaLettura, percorso,
                    cosa + QStringLiteral(" è di sola lettura (per esempio una cartella condivisa in sola lettura o "
                                          "copiata da un CD), mentre il programma deve potervi scrivere le pratiche "
                                          "e il loro scalare di lavoro. Per lavorare sulle pratiche copiare la "
                                          "cartella dove si possa scrivere, oppure renderla scrivibile, e riavviare "
                                          "il programma. Il file non è stato modificato."));
}

bool ContieneTabellePratiche(dao::Database &db)
{
    for (const char *t : {"Dati", "ScalTot", "Preferenze"})
        if (!db.hasTable(QString::fromLatin1(t)))
            return false;
    return true;
}

DiagnosiArchivio DiagnosticaArchivio(const QString &percorso, const QString &chiave)
{
    return DiagnosiDaControllo(dao::checkFile(percorso, chiave), percorso, chiave);
}

DiagnosiArchivio DiagnosiDaControllo(const dao::FileCheck &c, const QString &percorso, const QString &chiave)
{
    const QString descrizione = dao::describeFileCheck(c, nativo(percorso));
    switch (c.state) {
    case dao::FileState::Missing:
        return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
    case dao::FileState::NotADatabase:
        return diagnosi(GuastoArchivio::NonArchivio, percorso,
                        descrizione + QStringLiteral(" Non è un archivio delle pratiche e non è stato modificato."));
    case dao::FileState::WrongKey:
        return diagnosi(GuastoArchivio::ChiaveDiversa, percorso,
                        descrizione + QStringLiteral(" Se la chiave dell'archivio è stata cambiata o le impostazioni "
                                                     "del programma sono andate perdute, rimettere la chiave giusta "
                                                     "e riavviare il programma: il file non è stato modificato."));
    case dao::FileState::Damaged:
        return diagnosi(GuastoArchivio::Danneggiato, percorso, descrizione, c.firstPageSound);
    case dao::FileState::Truncated:
        return diagnosi(GuastoArchivio::Incompleto, percorso, descrizione, c.firstPageSound);
    case dao::FileState::Plain:
        return leggiTabelle(percorso, chiave, false);
    case dao::FileState::Sound:
    case dao::FileState::Unchecked:
        return leggiTabelle(percorso, chiave, true);
    }
    return diagnosi(GuastoArchivio::Nessuno, percorso, QString());
}

QList<RimedioArchivio> RimediPossibili(const DiagnosiArchivio &d)
{
    switch (d.guasto) {
    case GuastoArchivio::Nessuno:
        return {};
    case GuastoArchivio::NonCifrato:
        return {RimedioArchivio::Cifra, RimedioArchivio::Esci};
    case GuastoArchivio::SolaLettura:
        return {RimedioArchivio::SolaLettura, RimedioArchivio::Esci};
    case GuastoArchivio::NonArchivio:
        return {RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio, RimedioArchivio::Esci};
    case GuastoArchivio::ChiaveDiversa:
        return {RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio, RimedioArchivio::Esci};
    case GuastoArchivio::Danneggiato:
    case GuastoArchivio::Incompleto:
        if (d.recuperabile)
            return {RimedioArchivio::Recupera, RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio,
                    RimedioArchivio::Esci};
        return {RimedioArchivio::Ripristina, RimedioArchivio::NuovoArchivio, RimedioArchivio::Esci};
    }
    return {RimedioArchivio::Esci};
}

QString EtichettaRimedio(RimedioArchivio r)
{
    switch (r) {
    case RimedioArchivio::Recupera:
        return QStringLiteral("Recupera i dati leggibili");
    case RimedioArchivio::Ripristina:
        return QStringLiteral("Ripristina da un salvataggio");
    case RimedioArchivio::NuovoArchivio:
        return QStringLiteral("Nuovo archivio vuoto");
    case RimedioArchivio::Cifra:
        return QStringLiteral("Cifra l'archivio");
    case RimedioArchivio::SolaLettura:
        return QStringLiteral("Apri in sola lettura");
    case RimedioArchivio::Esci:
        break;
    }
    return QStringLiteral("Esci");
}

QString SpiegazioneRimedio(RimedioArchivio r)
{
    switch (r) {
    case RimedioArchivio::Recupera:
        return QStringLiteral("copia in un nuovo archivio le pratiche che si possono ancora leggere; il file "
                              "danneggiato viene conservato con un altro nome.");
    case RimedioArchivio::Ripristina:
        return QStringLiteral("conserva il file con un altro nome, crea un nuovo archivio e apre la finestra di "
                              "ripristino per riprendere le pratiche da un salvataggio.");
    case RimedioArchivio::NuovoArchivio:
        return QStringLiteral("conserva il file con un altro nome e comincia con un archivio vuoto.");
    case RimedioArchivio::Cifra:
        return QStringLiteral("cifra il file con la chiave dell'archivio e prosegue.");
    case RimedioArchivio::SolaLettura:
        return QStringLiteral("le pratiche si possono consultare, stampare e salvare in una copia, ma non "
                              "modificare.");
    case RimedioArchivio::Esci:
        break;
    }
    return QStringLiteral("chiude il programma senza toccare nulla.");
}

QString TestoDomandaRimedio(const DiagnosiArchivio &d)
{
    QString t = QStringLiteral("Non è possibile usare l'archivio delle pratiche.\n\n") + d.descrizione +
                QStringLiteral("\n\nCome procedere?\n");
    for (RimedioArchivio r : RimediPossibili(d))
        t += QStringLiteral("\n• ") + EtichettaRimedio(r) + QStringLiteral(": ") + SpiegazioneRimedio(r);
    return t;
}

QString NomeMessoDaParte(const QString &percorso, GuastoArchivio guasto)
{
    QString motivo;
    switch (guasto) {
    case GuastoArchivio::Danneggiato:
        motivo = QStringLiteral("danneggiato");
        break;
    case GuastoArchivio::Incompleto:
        motivo = QStringLiteral("incompleto");
        break;
    case GuastoArchivio::ChiaveDiversa:
        motivo = QStringLiteral("altra-chiave");
        break;
    case GuastoArchivio::NonArchivio:
        motivo = QStringLiteral("non-archivio");
        break;
    case GuastoArchivio::NonCifrato:
    case GuastoArchivio::SolaLettura:
    case GuastoArchivio::Nessuno:
        motivo = QStringLiteral("messo-da-parte");
        break;
    }
    // Not ending in ".mdb": no search for archives or backups takes it for one.
    const QString base = percorso + QLatin1Char('.') + motivo + QLatin1Char('-') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nome = base;
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = base + QLatin1Char('-') + QString::number(n);
    return nome;
}

QString MettiDaParte(const QString &percorso, GuastoArchivio guasto)
{
    const QString nuovo = NomeMessoDaParte(percorso, guasto);
    if (!QFile::rename(percorso, nuovo))
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile rinominare il file \"%1\" in \"%2\": il file è rimasto dov'era.")
                                .arg(nativo(percorso), nativo(nuovo)));
    // A journal left by a write that never finished belongs to the old file.
    const QString giornale = percorso + QStringLiteral("-journal");
    if (QFileInfo::exists(giornale))
        QFile::rename(giornale, nuovo + QStringLiteral("-journal"));
    return nuovo;
}

EsitoRecupero RecuperaArchivio(const QString &percorso, const QString &chiave)
{
    const QString provvisorio = sys::nomeProvvisorio(percorso);
    EsitoRecupero esito;
    dao::SalvageReport r;
    try {
        r = dao::salvage(percorso, provvisorio, chiave);
    } catch (...) {
        sys::rimuoviProvvisori(percorso);
        throw;
    }
    esito.righe = r.rows;
    esito.tabelleConPerdite = r.tablesWithLosses;
    esito.messoDaParte = MettiDaParte(percorso, dao::checkFile(percorso, chiave).state == dao::FileState::Truncated
                                                    ? GuastoArchivio::Incompleto
                                                    : GuastoArchivio::Danneggiato);
    if (!QFile::rename(provvisorio, percorso)) {
        QFile::rename(esito.messoDaParte, percorso);
        QFile::remove(provvisorio);
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile dare all'archivio recuperato il nome \"%1\".").arg(nativo(percorso)));
    }
    return esito;
}

void CifraArchivio(const QString &percorso, const QString &chiave)
{
    const QString provvisorio = sys::nomeProvvisorio(percorso);
    try {
        // Read-write: a file attached to a read-only connection is read-only too.
        auto db = dao::Database::open(percorso, QString());
        db->CompactTo(provvisorio, chiave);
        db->close();
        if (dao::checkFile(provvisorio, chiave).state != dao::FileState::Sound)
            throw dao::DaoError(dao::err::Damaged,
                                QStringLiteral("La copia cifrata dell'archivio non si rilegge: l'archivio è rimasto com'era."));
    } catch (...) {
        sys::rimuoviProvvisori(percorso);
        throw;
    }
    // The encrypted copy takes the plain file's place; the plain one goes,
    // or the cases would stay readable in the clear beside it.
    const QString vecchio = NomeMessoDaParte(percorso, GuastoArchivio::NonCifrato);
    if (!QFile::rename(percorso, vecchio)) {
        QFile::remove(provvisorio);
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile sostituire l'archivio \"%1\" con la sua copia cifrata.")
                                .arg(nativo(percorso)));
    }
    if (!QFile::rename(provvisorio, percorso)) {
        QFile::rename(vecchio, percorso);
        QFile::remove(provvisorio);
        throw dao::DaoError(dao::err::NoPermission,
                            QStringLiteral("Impossibile sostituire l'archivio \"%1\" con la sua copia cifrata.")
                                .arg(nativo(percorso)));
    }
    QFile::remove(vecchio);
}

QString TestoEsitoRecupero(const EsitoRecupero &e)
{
    QString t = QStringLiteral("Le pratiche che si potevano leggere sono state copiate in un nuovo archivio.");
    if (!e.tabelleConPerdite.isEmpty())
        t += QStringLiteral("\n\nAlcune righe non si sono potute leggere nelle tabelle: %1. Controllare le pratiche e, se "
                            "necessario, riprenderle da un salvataggio (menu File, Ripristina l'archivio delle pratiche).")
                 .arg(e.tabelleConPerdite.join(QStringLiteral(", ")));
    t += QStringLiteral("\n\nIl file danneggiato è stato conservato come:\n%1").arg(nativo(e.messoDaParte));
    return t;
}
