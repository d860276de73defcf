#include "archive/restore/LetturaCopia.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/IndexCheck.h"
#include "platform/sys/FilePrivati.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using dao::DaoError;

namespace archivio::copia
{

namespace
{

// "la tabella Dati è danneggiata: le sue righe non corrispondono al suo
// indice": a table whose rows disagree with its own index.
QString testoIndiceDiscorde(const QString &tabella)
{
    return QStringLiteral("la tabella %1 è danneggiata: le sue righe non corrispondono al suo indice").arg(tabella);
}

// The backup's file copied into the working copy's place, the user's alone
// and made there, never through a link.
void copiaIn(const QString &file, const CopiaDiLavoro &copia)
{
    if (!sys::copiaFilePrivato(file, copia.percorso))
        throw DaoError(dao::err::EngineError, QStringLiteral("Impossibile creare la copia di lavoro in '%1'.")
                                                  .arg(QDir::toNativeSeparators(QDir::tempPath())));
}

} // namespace

dao::DatabasePtr conICampiDiOgniStruttura(const QString &file, dao::DatabasePtr db, PerditeCopia *perdite)
{
    if (!mancaUnCampo(*db, OrigineStruttura::Nostra))
        return db;
    // Refused as it is, before a work copy is made for nothing.
    if (!perdite || !CampiMancanti(*db, QStringLiteral("Dati"), OrigineStruttura::Nostra).isEmpty()) {
        try {
            controllaCampi(*db, OrigineStruttura::Nostra, nullptr);
        } catch (...) {
            db->close();
            throw;
        }
    }
    db->close();
    db.reset();
    auto copia = std::make_shared<CopiaDiLavoro>();
    copiaIn(file, *copia);
    copia->db = ApriArchivio(copia->percorso);
    controllaCampi(*copia->db, OrigineStruttura::Nostra, perdite);
    perdite->praticheLette = ContaRecord(*copia->db, QStringLiteral("Dati"));
    return dao::DatabasePtr(copia, copia->db.get());
}

QStringList tabelleConIndiceDiscorde(dao::Database &db)
{
    QStringList lette;
    for (const QString &t : dao::tablesOutOfStepWithIndexes(db))
        if (tabelleLette().contains(t, Qt::CaseInsensitive))
            lette << t;
    return lette;
}

dao::DatabasePtr leggiPerRighe(const QString &file, PerditeCopia &perdite, const dao::FileCheck &controllo,
                               const QStringList &discordi)
{
    const auto motivo = [&] {
        return discordi.isEmpty() ? motivoDalControllo(controllo) : testoIndiceDiscorde(discordi.first());
    };
    auto copia = std::make_shared<CopiaDiLavoro>();
    dao::SalvageReport r;
    try {
        r = dao::salvage(file, copia->percorso, ChiaveDatabase());
    } catch (const DaoError &) {
        throw CopiaNonLeggibile(motivo());
    }
    QList<DannoTabella> danni;
    bool persoSoloAltrove = !r.tablesWithLosses.isEmpty();
    for (const QString &t : std::as_const(r.tablesWithLosses)) {
        // The layer's own tables are no tables of the user's: a loss
        // there is named by the page check, below.
        if (t.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive)) {
            persoSoloAltrove = false;
            continue;
        }
        // A table no restore reads (the supplied rates of a whole
        // archive used as a copy, which every archive holds) costs
        // the restore nothing.
        if (!tabelleLette().contains(t, Qt::CaseInsensitive))
            continue;
        persoSoloAltrove = false;
        DannoTabella d{t, QStringLiteral("la tabella %1 è danneggiata: alcune sue righe non si possono leggere").arg(t),
                       std::nullopt};
        if (r.counted.contains(t)) {
            d.totali = r.counted.value(t);
            // The rows its index says it holds: the ledger of the copy weighs
            // those read against them (PerditePerPratica).
            perdite.attese.insert(t, *d.totali);
            jet::RigheIlleggibili conto;
            conto.tabella = t;
            conto.totali = *d.totali;
            conto.illeggibili = *d.totali - r.copied.value(t);
            if (conto.illeggibili > 0)
                d.frase = conto.motivo();
        }
        danni << d;
    }
    copia->db = dao::Database::open(copia->percorso, ChiaveDatabase());
    // A table whose rows disagree with its index lost no row: each was read
    // by the table's own pages, and the cases it holds are as many as read.
    for (const QString &t : discordi) {
        if (r.tablesWithLosses.contains(t, Qt::CaseInsensitive))
            continue;
        DannoTabella d{t, testoIndiceDiscorde(t), std::nullopt};
        if (eDati(t) && copia->db->hasTable(t))
            d.totali = ContaRecord(*copia->db, t);
        danni << d;
    }
    descriviPerdite(*copia->db, danni, r.lost, perdite);
    controllaCampi(*copia->db, OrigineStruttura::Nostra, &perdite);
    // Damage where no row was lost (an index, the list of fields)
    // is named all the same: the copy was not whole.
    if (perdite.isEmpty() && !persoSoloAltrove)
        perdite.tabelle << motivo();
    return dao::DatabasePtr(copia, copia->db.get());
}

dao::DatabasePtr apriNostra(const QString &file, PerditeCopia *perdite, const dao::FileCheck &controllo)
{
    switch (controllo.state) {
    case dao::FileState::Sound:
    case dao::FileState::Plain:
    case dao::FileState::Unchecked:
        break;
    case dao::FileState::Missing:
        throw DaoError(dao::err::FileNotFound,
                       QStringLiteral("Impossibile trovare il file '%1'.").arg(QDir::toNativeSeparators(file)));
    case dao::FileState::Damaged:
        if (perdite && controllo.firstPageSound)
            return leggiPerRighe(file, *perdite, controllo, {});
        throw CopiaNonLeggibile(motivoDalControllo(controllo));
    default:
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, DaoError(dao::err::NotADatabase, QString())));
    }
    dao::DatabasePtr db;
    try {
        db = ApriArchivio(file, true);
    } catch (const DaoError &e) {
        throw CopiaNonLeggibile(MotivoCopiaIlleggibile(file, e));
    }
    // Every page passes its check, yet a page of rows may have been written
    // without the pages of its index: a read through the index would take
    // one case's rows for another's, and stop the merge on an engine error
    // that says nothing of the copy. Such a copy is read by its rows.
    const QStringList discordi = tabelleConIndiceDiscorde(*db);
    if (!discordi.isEmpty()) {
        db->close();
        db.reset();
        if (!perdite)
            throw CopiaNonLeggibile(testoIndiceDiscorde(discordi.first()));
        return leggiPerRighe(file, *perdite, controllo, discordi);
    }
    return conICampiDiOgniStruttura(file, db, perdite);
}

bool conGiornale(const QString &file)
{
    return QFileInfo::exists(file + QStringLiteral("-journal"));
}

std::shared_ptr<CopiaDiLavoro> copiaSenzaGiornale(const QString &file)
{
    auto copia = std::make_shared<CopiaDiLavoro>();
    copiaIn(file, *copia);
    return copia;
}

dao::DatabasePtr tenendo(std::shared_ptr<CopiaDiLavoro> appoggio, dao::DatabasePtr db)
{
    struct Tenuta {
        std::shared_ptr<CopiaDiLavoro> appoggio;
        dao::DatabasePtr db;
        ~Tenuta()
        {
            if (db && db->isOpen())
                db->close();
            db.reset();
        }
    };
    auto t = std::make_shared<Tenuta>();
    t->appoggio = std::move(appoggio);
    t->db = std::move(db);
    return dao::DatabasePtr(t, t->db.get());
}

} // namespace archivio::copia
