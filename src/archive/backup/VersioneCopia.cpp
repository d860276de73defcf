#include "archive/backup/VersioneCopia.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/jet/FormatoJet.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace archivio
{

const char *const kProprietaVersione = "VersioneSalvataggio";

namespace
{
const QString kTabella = QStringLiteral("Dati");
const QString kCampo = QStringLiteral("Chiave");
} // namespace

std::optional<NumeriVersione> NumeriDellaVersione(const QString &versione)
{
    const QStringList parti = versione.split(QLatin1Char('.'));
    if (parti.size() != 3)
        return std::nullopt;
    NumeriVersione n{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[i] = parti[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return n;
}

QString TestoVersione(const NumeriVersione &numeri)
{
    return QString::number(numeri[0]) + QLatin1Char('.') + QString::number(numeri[1]) + QLatin1Char('.') +
           QString::number(numeri[2]);
}

void ScriviVersioneCopia(dao::Database &copia, const QString &versione)
{
    const auto numeri = NumeriDellaVersione(versione);
    // The catalogue keeps each number in a byte: a copy keeps what its row can.
    if (!numeri || std::any_of(numeri->begin(), numeri->end(), [](int n) { return n < 0 || n > 255; }))
        return;
    try {
        copia.CreateProperty(kTabella, kCampo, QString::fromUtf8(kProprietaVersione), dao::JetType::Text,
                             dao::Variant(TestoVersione(*numeri)));
    } catch (const dao::DaoError &) {
        // The mark is worth less than the copy: without it the copy reads as
        // one of unknown version.
    }
}

NumeriVersione VersioneDellaCopia(const QString &file)
{
    // The Windows program's copies carry no version; nor does an empty file.
    if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0 || jet::FileJet(file))
        return kVersioneIgnota;
    try {
        auto db = ApriArchivio(file, true);
        // Reading a property the copy lacks raises 3270: no version.
        const auto n = NumeriDellaVersione(
            dao::nzString(db->fieldProperty(kTabella, kCampo, QString::fromUtf8(kProprietaVersione))));
        return n ? *n : kVersioneIgnota;
    } catch (...) {
        // A copy whose version cannot be read is listed all the same.
        return kVersioneIgnota;
    }
}

} // namespace archivio
