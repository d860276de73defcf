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

using dao::Params;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

bool EsisteSalvataggio(dao::Database &archivio, const QString &cartella)
{
    auto rs = archivio.OpenRecordset(QStringLiteral("SELECT * FROM Salvataggi WHERE Percorso = ?;"),
                                     RecordsetType::Snapshot, Params{Variant(cartella)});
    return !rs->eof();
}

namespace
{

bool cerca(const QString &cartella, const QString &relativo, QStringList &trovate,
           const std::function<bool()> &continua)
{
    QString c = cartella;
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    if ((c + relativo).size() >= 251)
        return true;
    if (QFileInfo(c + relativo).isFile()) {
        QString trovata = c;
        if (trovata.size() > 1)
            trovata.chop(1);
        trovate << trovata;
    }
    const QFileInfoList voci = QDir(c).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    QStringList sotto;
    for (const QFileInfo &v : voci) {
        sotto << v.fileName();
        if (continua && !continua())
            return false;
    }
    for (const QString &s : std::as_const(sotto))
        if (!cerca(c + s, relativo, trovate, continua))
            return false;
    return true;
}

} // namespace

QStringList CercaCopieSalvate(const QString &base, const std::function<bool()> &continua)
{
    QStringList trovate;
    cerca(base, QString::fromUtf8(kCartellaSalvataggi) + QLatin1Char('/') + strNomeDatabase, trovate,
          continua);
    return trovate;
}

EsitoRegistrazione RegistraCopieTrovate(dao::Database &archivio, const QStringList &trovate)
{
    EsitoRegistrazione esito;
    for (const QString &f : trovate) {
        const QString cartella = f + QLatin1Char('/') + QString::fromUtf8(kCartellaSalvataggi);
        const QString file = cartella + QLatin1Char('/') + strNomeDatabase;
        if (EsisteSalvataggio(archivio, cartella))
            continue;
        const ConteggioCopia conteggio = ContaPraticheCopia(file);
        if (!conteggio.pratiche) {
            esito.illeggibili << CopiaIlleggibile{file, conteggio.motivo};
            continue;
        }
        const long id = ProssimoID(archivio, QStringLiteral("Salvataggi"), QStringLiteral("IDBackup"));
        archivio.Execute(
            QStringLiteral("INSERT INTO Salvataggi (IDBackup, Data, Percorso, Pratiche, Versione_Major, "
                           "Versione_Minor, Versione_Revision) VALUES (?, ?, ?, ?, 0, 0, 0)"),
            Params{Variant(qint64(id)), Variant(DataFile(file)), Variant(cartella),
                   Variant(qint64(*conteggio.pratiche))},
            true);
        ++esito.registrate;
    }
    return esito;
}

QString TestoCopieIlleggibili(const QList<CopiaIlleggibile> &illeggibili)
{
    if (illeggibili.isEmpty())
        return QString();
    QString testo = illeggibili.size() == 1
                        ? QStringLiteral("La seguente copia è stata trovata ma non può essere ripristinata:")
                        : QStringLiteral("Le seguenti copie sono state trovate ma non possono essere ripristinate:");
    for (const CopiaIlleggibile &c : illeggibili)
        testo += QStringLiteral("\r\r") + QDir::toNativeSeparators(c.file) + QStringLiteral("\r(") + c.motivo +
                 QLatin1Char(')');
    return testo;
}

void EliminaRigaCatalogo(dao::Database &archivio, long idBackup)
{
    archivio.Execute(QStringLiteral("DELETE * FROM Salvataggi WHERE IDBackup = ?;"),
                     Params{Variant(qint64(idBackup))}, true);
}

} // namespace archivio
