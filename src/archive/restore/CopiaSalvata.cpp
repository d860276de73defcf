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

} // namespace

dao::DatabasePtr ApriDatabaseSalvato(const QString &file)
{
    if (!jet::FileJet(file))
        return ApriArchivio(file, true);
    auto copia = std::make_shared<CopiaDiLavoro>();
    copia->percorso = nuovoPercorsoDiLavoro();
    // The work copy holds case files: it is kept under the archive's own key.
    jet::CopiaTabelle(file, copia->percorso, ChiaveDatabase(), tabelleSalvate());
    copia->db = dao::Database::open(copia->percorso, ChiaveDatabase());
    return dao::DatabasePtr(copia, copia->db.get());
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
                c.motivo = QStringLiteral("l'archivio non contiene la tabella delle pratiche");
            else
                c.pratiche = long(n);
            return c;
        }
        auto db = ApriArchivio(file, true);
        if (!db->hasTable(QStringLiteral("Dati"))) {
            c.motivo = QStringLiteral("l'archivio non contiene la tabella delle pratiche");
        } else {
            auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) as NumeroPratiche FROM Dati;"),
                                        dao::RecordsetType::Snapshot);
            c.pratiche = long(dao::nzLong(rs->Fields(QStringLiteral("NumeroPratiche"))));
        }
        db->close();
    } catch (const jet::ErroreLettura &e) {
        c.motivo = QStringLiteral("il file del programma per Windows è danneggiato o illeggibile: ") + e.motivo();
    } catch (const DaoError &e) {
        switch (e.number()) {
        case dao::err::NotValidPassword:
            c.motivo = QStringLiteral("l'archivio è protetto da una chiave diversa da quella di questo programma");
            break;
        case dao::err::NotADatabase:
            c.motivo = jet::FileJet(file)
                           ? QStringLiteral("il file del programma per Windows è danneggiato o illeggibile")
                           : QStringLiteral("il file non è un archivio di pratiche leggibile");
            break;
        case dao::err::Damaged: {
            // The list names the file: the reason says only what is wrong with it.
            QString perche = dao::describeFileCheck(dao::checkFile(file, ChiaveDatabase()), QString());
            if (perche.isEmpty())
                perche = QStringLiteral("Il file è danneggiato");
            perche[0] = perche[0].toLower();
            if (perche.endsWith(QLatin1Char('.')))
                perche.chop(1);
            c.motivo = perche;
            break;
        }
        default:
            c.motivo = e.description();
        }
    }
    return c;
}

} // namespace archivio
