#include "startup/avvio/ArchivioLavoro.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/FileCheck.h"
#include "platform/sys/FilePrivati.h"
#include "startup/avvio/FileProvvisorio.h"
#include "startup/avvio/ArchivioGuasto.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

struct Giudizio {
    GuastoArchivio guasto = GuastoArchivio::Nessuno;
    QString perche;      // in the user's words
    dao::DatabasePtr db; // open, when the file is sound
};

QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// Looks at the file before the engine opens it: the engine reports alike a
// damaged first page, a file cut short and another key ("not a database"),
// and finds a damaged page elsewhere only when a computation reads it.
Giudizio giudica(const QString &percorso, const QString &chiave)
{
    Giudizio g;
    const dao::FileCheck accesso = dao::checkAccess(percorso);
    if (accesso.state == dao::FileState::NotAFile) {
        g.guasto = GuastoArchivio::NonArchivio;
        g.perche = describeFileCheck(accesso, percorso);
        return g;
    }
    if (accesso.state == dao::FileState::Unreadable) {
        g.guasto = GuastoArchivio::NonLeggibile;
        g.perche = describeFileCheck(accesso, percorso);
        return g;
    }
    if (ProvaScritturaArchivio(percorso) == CausaSolaLettura::File) {
        g.guasto = GuastoArchivio::SolaLettura;
        g.perche = QStringLiteral("Il file \"%1\" è di sola lettura.").arg(nativo(percorso));
        return g;
    }
    const dao::FileCheck controllo = dao::checkFile(percorso, chiave);
    switch (controllo.state) {
    case dao::FileState::Sound:
    case dao::FileState::Unchecked:
        break;
    case dao::FileState::Damaged:
        g.guasto = GuastoArchivio::Danneggiato;
        break;
    case dao::FileState::Truncated:
        g.guasto = GuastoArchivio::Incompleto;
        break;
    case dao::FileState::WrongKey:
        g.guasto = GuastoArchivio::ChiaveDiversa;
        break;
    default:
        g.guasto = GuastoArchivio::NonArchivio;
        break;
    }
    if (g.guasto != GuastoArchivio::Nessuno) {
        g.perche = describeFileCheck(controllo, percorso);
        if (g.perche.isEmpty())
            g.perche = QStringLiteral("Il file \"%1\" non è un archivio di lavoro del programma.")
                           .arg(nativo(percorso));
        return g;
    }
    try {
        g.db = dao::Database::open(percorso, chiave);
        if (g.db->isReadOnly()) {
            g.guasto = GuastoArchivio::SolaLettura;
            g.perche = QStringLiteral("Il file \"%1\" è di sola lettura.").arg(nativo(percorso));
        } else if (!g.db->hasTable(QStringLiteral("Scal")) || !g.db->hasTable(QStringLiteral("Temp"))) {
            g.guasto = GuastoArchivio::NonArchivio;
            g.perche = QStringLiteral("Il file \"%1\" non contiene le tabelle di lavoro del programma.")
                           .arg(nativo(percorso));
        }
    } catch (const dao::DaoError &e) {
        g.guasto = GuastoArchivio::Danneggiato;
        g.perche = e.description();
    }
    if (g.guasto != GuastoArchivio::Nessuno && g.db) {
        g.db->close();
        g.db.reset();
    }
    return g;
}

// Built under a scratch name and given its name only once whole: a start
// killed while it makes the file leaves a scratch file, which the next start
// removes, never a half-made work database with its journal.
dao::DatabasePtr creaArchivioLavoro(const QString &percorso, const QString &chiave)
{
    const QString provvisorio = sys::nomeProvvisorio(percorso);
    FaiSottoNomeProvvisorio(percorso, provvisorio, [&] {
        auto nuovo = dao::Database::create(provvisorio, chiave);
        CreaTabelleLavoro(*nuovo);
        nuovo->close();
    });
    // Only where nothing took the name meanwhile, never through a link.
    QString perche;
    if (!sys::daiNome(provvisorio, percorso, &perche)) {
        sys::rimuoviProvvisori(percorso);
        throw dao::DaoError(dao::err::NotUpdatable, perche);
    }
    return dao::Database::open(percorso, chiave);
}

// The work database where its folder can be written.
dao::DatabasePtr apri(const QString &percorso, const QString &chiave, QString *avviso)
{
    // What a start stopped while it made the file left: this workstation's
    // program folder is its own.
    sys::rimuoviProvvisori(percorso);
    const QFileInfo info(percorso);
    if (!info.exists() && !info.isSymLink())
        return creaArchivioLavoro(percorso, chiave);
    // A link in its place, to nothing or to a file elsewhere, sound or not,
    // is never used: the program would write its scratch figures where the
    // link points, outside this folder. It goes aside as itself.
    Giudizio g;
    if (info.isSymLink()) {
        g.guasto = GuastoArchivio::Collegamento;
        g.perche = QStringLiteral("Al posto del file \"%1\" %2.").arg(nativo(percorso), sys::cosaStaAlPosto(percorso));
    } else {
        g = giudica(percorso, chiave);
    }
    if (g.guasto == GuastoArchivio::Nessuno)
        return std::move(g.db);
    // Kept for a look, as every file the program gives up; a file that cannot
    // even be renamed stops the start with the reason, as before.
    QString messo;
    try {
        messo = MettiDaParte(percorso, g.guasto);
    } catch (const std::exception &) {
        throw dao::DaoError(dao::err::Damaged,
                            g.perche + QStringLiteral("\n\nIl file di lavoro non si può mettere da parte: "
                                                      "spostarlo o cancellarlo e riavviare il programma. "
                                                      "Contiene solo i conti provvisori dei calcoli, che il "
                                                      "programma rifà."));
    }
    dao::DatabasePtr db = creaArchivioLavoro(percorso, chiave);
    if (g.guasto == GuastoArchivio::Collegamento) {
        const QFileInfo collegamento(messo);
        *avviso = g.perche +
                  QStringLiteral("\n\nIn quel posto va l'archivio di lavoro di questa postazione, che contiene solo "
                                 "i conti provvisori dei calcoli e nessuna pratica: il programma non lo scrive dove "
                                 "porta un collegamento. Ne è stato creato uno nuovo nella cartella \"%1\"; il "
                                 "collegamento è stato conservato come:\n%2")
                      .arg(nativo(info.absolutePath()), nativo(messo));
        if (collegamento.exists())
            *avviso += QStringLiteral("\n\nIl file \"%1\" non è stato toccato.")
                           .arg(nativo(collegamento.symLinkTarget()));
        return db;
    }
    *avviso =
        g.perche +
        QStringLiteral("\n\nQuel file è l'archivio di lavoro di questa postazione: contiene solo i conti "
                       "provvisori dei calcoli, che il programma rifà, e nessuna pratica. Al suo posto ne "
                       "è stato creato uno nuovo; il file è stato conservato come:\n%1")
            .arg(nativo(messo));
    return db;
}

} // namespace

dao::DatabasePtr ApriArchivioLavoro(const QString &percorso, QString *avviso,
                                    const std::function<QString()> &cartellaPropria)
{
    avviso->clear();
    const QString chiave = ChiaveDatabase();
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (sys::scrivibile(cartella))
        return apri(percorso, chiave, avviso);
    // Whatever lies in a folder that cannot be written (sound, damaged or
    // missing) is left as it is: the engine could not write beside it, nor
    // could the file be set aside.
    const QString propria = cartellaPropria ? cartellaPropria() : QString();
    if (propria.isEmpty() || QFileInfo(propria).absoluteFilePath() == cartella)
        throw dao::DaoError(dao::err::NotUpdatable,
                            QStringLiteral("Impossibile creare l'archivio di lavoro di questa postazione: la "
                                           "cartella \"%1\" è di sola lettura, e non si può scrivere nemmeno "
                                           "nella cartella temporanea \"%2\".")
                                .arg(nativo(cartella), nativo(QDir::tempPath())));
    return apri(QDir(propria).filePath(QFileInfo(percorso).fileName()), chiave, avviso);
}
