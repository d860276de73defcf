#include "archive/restore/CopiaSalvata.h"

#include "archive/backup/ComandoBackup.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/Recordset.h"
#include "platform/jet/LettoreJet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

using dao::DaoError;

namespace archivio
{

namespace
{

// What the merge reads of a backup: the tables a copy keeps, the bands of
// the older copies, and the catalogue when the copy is a case database itself.
const QStringList &tabelleSalvate()
{
    static const QStringList t = QString::fromUtf8(kTabelleSalvataggio).split(QLatin1Char('|')) +
                                 QStringList{QStringLiteral("TassiDebitori"), QStringLiteral("Salvataggi")};
    return t;
}

// Owns the work copy: closes it and removes its file when the last handle goes.
struct CopiaDiLavoro {
    dao::DatabasePtr db;
    QString percorso;
    ~CopiaDiLavoro()
    {
        if (db && db->isOpen())
            db->close();
        db.reset();
        QFile::remove(percorso);
    }
};

QString nuovoPercorsoDiLavoro()
{
    QTemporaryFile segnaposto(QDir::temp().filePath(QStringLiteral("vestro-copia-XXXXXX.db")));
    if (!segnaposto.open())
        throw DaoError(dao::err::EngineError,
                       QStringLiteral("Impossibile creare la copia di lavoro in '%1'.")
                           .arg(QDir::toNativeSeparators(QDir::tempPath())));
    const QString percorso = segnaposto.fileName();
    segnaposto.remove();
    return percorso;
}

// The page check of one of our files as the reason of a list that names the
// file already: "il file è danneggiato: ...".
QString motivoDalControllo(const dao::FileCheck &controllo)
{
    QString perche = dao::describeFileCheck(controllo, QString());
    if (perche.isEmpty())
        return perche;
    perche[0] = perche[0].toLower();
    if (perche.endsWith(QLatin1Char('.')))
        perche.chop(1);
    return perche;
}

const QString kSenzaPratiche = QStringLiteral("l'archivio non contiene la tabella delle pratiche");

dao::DatabasePtr apriJet(const QString &file, QStringList *perdite)
{
    auto copia = std::make_shared<CopiaDiLavoro>();
    copia->percorso = nuovoPercorsoDiLavoro();
    QList<jet::RigheIlleggibili> perse;
    try {
        // The work copy holds case files: it is kept under the archive's own key.
        jet::CopiaTabelle(file, copia->percorso, ChiaveDatabase(), tabelleSalvate(), {}, perdite ? &perse : nullptr);
    } catch (const jet::ErroreLettura &e) {
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, e), e.perdita().has_value());
    }
    // Losses of the tables read in part.
    for (const jet::RigheIlleggibili &p : std::as_const(perse))
        *perdite << TestoRigheIlleggibili(p);
    copia->db = dao::Database::open(copia->percorso, ChiaveDatabase());
    return dao::DatabasePtr(copia, copia->db.get());
}

dao::DatabasePtr apriNostra(const QString &file, QStringList *perdite)
{
    // Checked before it is read: a damaged page met halfway through the
    // merge would stop it with an engine error that says nothing of the file.
    const dao::FileCheck controllo = dao::checkFile(file, ChiaveDatabase());
    switch (controllo.state) {
    case dao::FileState::Sound:
    case dao::FileState::Plain:
    case dao::FileState::Unchecked:
        break;
    case dao::FileState::Missing:
        throw DaoError(dao::err::FileNotFound,
                       QStringLiteral("Impossibile trovare il file '%1'.").arg(QDir::toNativeSeparators(file)));
    case dao::FileState::Damaged:
        if (perdite && controllo.firstPageSound) {
            auto copia = std::make_shared<CopiaDiLavoro>();
            copia->percorso = nuovoPercorsoDiLavoro();
            dao::SalvageReport r;
            try {
                r = dao::salvage(file, copia->percorso, ChiaveDatabase());
            } catch (const DaoError &) {
                throw CopiaNonLeggibile(motivoDalControllo(controllo), false);
            }
            for (const QString &t : std::as_const(r.tablesWithLosses))
                *perdite << QStringLiteral("la tabella %1 è danneggiata: alcune sue righe non si possono leggere")
                                .arg(t);
            // Damage where no row was lost (an index, the list of fields)
            // is named all the same: the copy was not whole.
            if (perdite->isEmpty())
                *perdite << motivoDalControllo(controllo);
            copia->db = dao::Database::open(copia->percorso, ChiaveDatabase());
            return dao::DatabasePtr(copia, copia->db.get());
        }
        throw CopiaNonLeggibile(motivoDalControllo(controllo), controllo.firstPageSound);
    default:
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, DaoError(dao::err::NotADatabase, QString())), false);
    }
    try {
        return ApriArchivio(file, true);
    } catch (const DaoError &e) {
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, e), false);
    }
}

} // namespace

CopiaNonLeggibile::CopiaNonLeggibile(const QString &motivo, bool inParte)
    : DaoError(dao::err::Damaged, motivo), m_motivo(motivo), m_inParte(inParte)
{
}

dao::DatabasePtr ApriDatabaseSalvato(const QString &file, QStringList *perdite)
{
    if (jet::FileJet(file))
        return apriJet(file, perdite);
    return apriNostra(file, perdite);
}

QString TestoRigheIlleggibili(const jet::RigheIlleggibili &p)
{
    if (p.tabella.compare(QStringLiteral("Dati"), Qt::CaseInsensitive) != 0 || p.illeggibili <= 0)
        return p.motivo();
    return QStringLiteral("la tabella %1 è danneggiata: ").arg(p.tabella) +
           (p.illeggibili == 1 ? QStringLiteral("1 pratica su %1 non si può leggere").arg(p.totali)
                               : QStringLiteral("%1 pratiche su %2 non si possono leggere")
                                     .arg(p.illeggibili)
                                     .arg(p.totali));
}

QString MotivoCopiaIlleggibile(const QString &file, const DaoError &errore)
{
    if (const auto *c = dynamic_cast<const CopiaNonLeggibile *>(&errore))
        return c->motivo();
    if (const auto *j = dynamic_cast<const jet::ErroreLettura *>(&errore)) {
        // Rows of a table lost, the rest readable: the loss is the reason.
        if (j->perdita())
            return TestoRigheIlleggibili(*j->perdita());
        return QStringLiteral("il file del programma per Windows è danneggiato o illeggibile: ") + j->motivo();
    }
    if (QFileInfo(file).isFile() && QFileInfo(file).size() == 0)
        return QStringLiteral("il file è vuoto");
    if (jet::FileJet(file))
        return errore.number() == dao::err::FileNotFound
                   ? errore.description()
                   : QStringLiteral("il file del programma per Windows è danneggiato o illeggibile");
    const dao::FileCheck controllo = dao::checkFile(file, ChiaveDatabase());
    switch (controllo.state) {
    case dao::FileState::Missing:
        return QStringLiteral("il file non esiste più");
    case dao::FileState::WrongKey:
        return QStringLiteral("l'archivio è protetto da una chiave diversa da quella di questo programma");
    case dao::FileState::NotADatabase:
        return QStringLiteral("il file non è un archivio di pratiche leggibile");
    case dao::FileState::Damaged:
    case dao::FileState::Truncated: {
        const QString perche = motivoDalControllo(controllo);
        return perche.isEmpty() ? QStringLiteral("il file è danneggiato") : perche;
    }
    // A folder, a device or another user's file: the file check's own words,
    // as the start says them of the archive.
    case dao::FileState::NotAFile:
    case dao::FileState::Unreadable:
        return motivoDalControllo(controllo);
    default:
        break;
    }
    // The file itself is sound: what was raised says what is missing.
    switch (errore.number()) {
    case dao::err::NotValidPassword:
        return QStringLiteral("l'archivio è protetto da una chiave diversa da quella di questo programma");
    case dao::err::NotADatabase:
        return QStringLiteral("il file non è un archivio di pratiche leggibile");
    case dao::err::TableNotFound:
        return kSenzaPratiche;
    default:
        return QStringLiteral("il file non si può leggere come archivio di pratiche (%1)").arg(errore.description());
    }
}

ConteggioCopia ContaPraticheCopia(const QString &file, const jet::Continua &continua)
{
    ConteggioCopia c;
    try {
        if (QFileInfo(file).isFile() && QFileInfo(file).size() == 0) {
            c.motivo = QStringLiteral("il file è vuoto");
            return c;
        }
        if (jet::FileJet(file)) {
            const qint64 n = jet::ContaRighe(file, QStringLiteral("Dati"), continua);
            if (n < 0)
                c.motivo = kSenzaPratiche;
            else
                c.pratiche = long(n);
            return c;
        }
        auto db = ApriArchivio(file, true);
        if (!db->hasTable(QStringLiteral("Dati"))) {
            db->close();
            // A damaged list of tables hides tables that are there.
            c.motivo = MotivoCopiaIlleggibile(file, DaoError(dao::err::TableNotFound, QString()));
            return c;
        }
        auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) as NumeroPratiche FROM Dati;"),
                                    dao::RecordsetType::Snapshot);
        c.pratiche = long(dao::nzLong(rs->Fields(QStringLiteral("NumeroPratiche"))));
        rs.reset();
        db->close();
    } catch (const jet::ErroreLettura &e) {
        c.motivo = MotivoCopiaIlleggibile(file, e);
        // The cases that can be read are counted: the copy may still be
        // restored in part, and the reason tells what it lacks.
        if (e.perdita() && e.perdita()->tabella.compare(QStringLiteral("Dati"), Qt::CaseInsensitive) == 0 &&
            e.perdita()->illeggibili > 0)
            c.pratiche = long(e.perdita()->totali - e.perdita()->illeggibili);
    } catch (const DaoError &e) {
        c.motivo = MotivoCopiaIlleggibile(file, e);
    }
    return c;
}

} // namespace archivio
