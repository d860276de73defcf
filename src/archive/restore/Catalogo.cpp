/*
 * Finds backup copies on disk and keeps their rows in the Salvataggi table. A search walks the
 * folders under a base and returns those whose backup folder holds a copy; registration takes that
 * list, lists the copies of each folder again, skips those already catalogued, has the rest
 * counted and only then inserts their rows. Copies that cannot be counted, or only in part, come
 * back with their reasons, which a separate function turns into the message for the user. Nothing
 * is kept between calls: the state is in the database and on disk.
 */
#include "archive/restore/Catalogo.h"

#include "archive/backup/ComandoBackup.h"
#include "archive/restore/CopiaSalvata.h"
#include "archive/restore/Ripristino.h"
#include "common/core/File.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

using dao::Params;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

bool EsisteSalvataggio(dao::Database &archivio, const QString &cartella)
{
    // The path is bound as a parameter, so an apostrophe in a folder name cannot break the query.
    auto rs = archivio.OpenRecordset(QStringLiteral("SELECT * FROM Salvataggi WHERE Percorso = ?;"),
                                     RecordsetType::Snapshot, Params{Variant(cartella)});
    return !rs->eof();
}

namespace
{

QString relativoCopia()
{
    return QString::fromUtf8(kCartellaSalvataggi) + QLatin1Char('/') + strNomeDatabase;
}

// Returns false only when `continua` asked to stop, and each level passes that up at once; a
// folder that is skipped or holds nothing returns true, so its siblings are still searched.
bool cerca(const QString &cartella, QStringList &trovate, const std::function<bool()> &continua)
{
    QString c = cartella;
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    // The length counts the trailing slash: with a relative path of 21 characters, a folder path
    // of 229 is searched (250) and one of 230 is not (251).
    if ((c + relativoCopia()).size() >= 251)
        return true;
    if (!CopieNellaCartella(c + QString::fromUtf8(kCartellaSalvataggi)).isEmpty()) {
        // The slash added above is taken off again, except for the root, which would become an
        // empty path.
        QString trovata = c;
        if (trovata.size() > 1)
            trovata.chop(1);
        trovate << trovata;
    }
    const QFileInfoList voci = QDir(c).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    // All the names are gathered before the first descent, so `continua` has run for every entry
    // of this folder before any subfolder is opened.
    QStringList sotto;
    for (const QFileInfo &v : voci) {
        sotto << v.fileName();
        if (continua && !continua())
            return false;
    }
    for (const QString &s : std::as_const(sotto))
        if (!cerca(c + s, trovate, continua))
            return false;
    return true;
}

} // namespace

QStringList CopieNellaCartella(const QString &cartellaBackup)
{
    QStringList copie;
    const QString nuova = cartellaBackup + QLatin1Char('/') + strNomeDatabase;
    if (QFileInfo(nuova).isFile())
        copie << nuova;
    // The stem, a number written without leading zeros, the extension.
    const QString stem = strNomeDatabase.left(strNomeDatabase.size() - 4);
    const QString ext = strNomeDatabase.right(4);
    // Both parts are escaped, so the dot matches only a dot. With VestroRiv.mdb, VestroRiv12.mdb
    // matches, while VestroRiv01.mdb and VestroRiv0.mdb do not; nor does VestroRiv.mdb, which is
    // thus not listed twice.
    const QRegularExpression numerata(QStringLiteral("^%1([1-9][0-9]*)%2$")
                                          .arg(QRegularExpression::escape(stem), QRegularExpression::escape(ext)),
                                      QRegularExpression::CaseInsensitiveOption);
    // The map sorts by numeric key: VestroRiv2.mdb comes before VestroRiv10.mdb, which name order
    // would reverse.
    QMap<qint64, QString> numerate;
    for (const QFileInfo &f : QDir(cartellaBackup).entryInfoList(QDir::Files | QDir::Hidden)) {
        const auto m = numerata.match(f.fileName());
        if (m.hasMatch())
            numerate.insert(m.captured(1).toLongLong(), f.filePath());
    }
    return copie + numerate.values();
}

QStringList CercaCopieSalvate(const QString &base, const std::function<bool()> &continua)
{
    QStringList trovate;
    // The result is dropped: a stopped search still returns the folders found until then.
    cerca(base, trovate, continua);
    return trovate;
}

EsitoRegistrazione RegistraCopieTrovate(dao::Database &archivio, const QStringList &trovate,
                                        const jet::Continua &continua)
{
    // Every copy is counted before the first row is written, so a search
    // stopped while a copy is read registers nothing.
    struct Da {
        // What goes into Percorso, which for the newest copy is a folder; the file is kept beside
        // it because the date is taken from the file.
        QString percorso;
        QString file;
        long pratiche;
    };
    QList<Da> nuove;
    EsitoRegistrazione esito;
    for (const QString &f : trovate) {
        const QString cartella = f + QLatin1Char('/') + QString::fromUtf8(kCartellaSalvataggi);
        for (const QString &file : CopieNellaCartella(cartella)) {
            // The newest copy is catalogued by its folder, an older one by its own file.
            const QString percorso =
                QFileInfo(file).fileName() == strNomeDatabase ? cartella : file;
            // Asked before the count, so a copy already catalogued is not read again.
            if (EsisteSalvataggio(archivio, percorso))
                continue;
            const ConteggioCopia conteggio = ContaPraticheCopia(file, continua);
            // Tests for a missing count, not for zero: a readable copy with no cases is registered
            // with 0.
            if (!conteggio.pratiche) {
                esito.illeggibili << CopiaIlleggibile{file, conteggio.motivo};
                continue;
            }
            if (!conteggio.motivo.isEmpty())
                esito.danneggiate << CopiaIlleggibile{file, conteggio.motivo};
            nuove << Da{percorso, file, *conteggio.pratiche};
        }
    }
    for (const Da &n : std::as_const(nuove)) {
        // Asked for inside the loop, after the previous row is in, so that each new id can take it
        // into account.
        const long id = ProssimoID(archivio, QStringLiteral("Salvataggi"), QStringLiteral("IDBackup"));
        archivio.Execute(
            QStringLiteral("INSERT INTO Salvataggi (IDBackup, Data, Percorso, Pratiche, Versione_Major, "
                           "Versione_Minor, Versione_Revision) VALUES (?, ?, ?, ?, 0, 0, 0)"),
            Params{Variant(qint64(id)), Variant(DataFile(n.file)), Variant(n.percorso),
                   Variant(qint64(n.pratiche))},
            true);
        ++esito.registrate;
    }
    return esito;
}

QString TestoCopieIlleggibili(const QList<CopiaIlleggibile> &illeggibili, const QList<CopiaIlleggibile> &danneggiate)
{
    QString testo;
    // Each copy adds a blank line, its path, and its reason in brackets on the next line.
    auto elenca = [&testo](const QList<CopiaIlleggibile> &copie) {
        for (const CopiaIlleggibile &c : copie)
            testo += QStringLiteral("\r\r") + QDir::toNativeSeparators(c.file) + QStringLiteral("\r(") + c.motivo +
                     QLatin1Char(')');
    };
    if (!illeggibili.isEmpty()) {
        testo = illeggibili.size() == 1
                    ? QStringLiteral("La seguente copia è stata trovata ma non può essere ripristinata:")
                    : QStringLiteral("Le seguenti copie sono state trovate ma non possono essere ripristinate:");
        elenca(illeggibili);
    }
    if (!danneggiate.isEmpty()) {
        // The blank line parts the two lists, so it is added only when the first one is there.
        if (!testo.isEmpty())
            testo += QStringLiteral("\r\r");
        testo += danneggiate.size() == 1
                     ? QStringLiteral("La seguente copia è danneggiata: è elencata con le sole pratiche che si "
                                      "possono leggere, e il ripristino chiederà conferma:")
                     : QStringLiteral("Le seguenti copie sono danneggiate: sono elencate con le sole pratiche che "
                                      "si possono leggere, e il ripristino chiederà conferma:");
        elenca(danneggiate);
    }
    return testo;
}

void EliminaRigaCatalogo(dao::Database &archivio, long idBackup)
{
    // The row is matched by IDBackup alone; an id that no row has deletes nothing.
    archivio.Execute(QStringLiteral("DELETE * FROM Salvataggi WHERE IDBackup = ?;"),
                     Params{Variant(qint64(idBackup))}, true);
}

} // namespace archivio
