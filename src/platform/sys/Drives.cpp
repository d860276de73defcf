/*
 * Lists mounted volumes and sorts them into drive types. drives() filters what the system reports
 * through isStorage, while driveType looks up the volume of one given path; both then pass file
 * system type, device name and the removable mark to classifyDrive. That function touches no
 * hardware and decides from its arguments alone, so the order of its tests settles the cases where
 * several would fit.
 */
#include "platform/sys/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace sys {

namespace {

const QStringList &networkTypes()
{
    static const QStringList t{QStringLiteral("nfs"),   QStringLiteral("nfs4"),    QStringLiteral("cifs"),
                               QStringLiteral("smb3"),  QStringLiteral("smbfs"),   QStringLiteral("sshfs"),
                               QStringLiteral("fuse.sshfs"), QStringLiteral("davfs"), QStringLiteral("fuse.davfs2"),
                               QStringLiteral("9p"),    QStringLiteral("afs"),     QStringLiteral("ncpfs")};
    return t;
}

// The block device behind a partition node: /dev/sdb1 -> sdb, /dev/mmcblk0p1 -> mmcblk0.
QString blockDevice(const QString &device)
{
    QString name = QFileInfo(device).fileName();
    static const QRegularExpression part(QStringLiteral("^(.*\\d)p\\d+$"));
    auto m = part.match(name);
    // The greedy group keeps the disk's own number: "nvme0n1p2" gives "nvme0n1".
    if (m.hasMatch() && (name.startsWith(QLatin1String("mmcblk")) || name.startsWith(QLatin1String("nvme"))))
        return m.captured(1);
    // Plain names lose their closing digits, "sdb12" giving "sdb"; a whole "mmcblk0" or "nvme0n1"
    // ends in a digit that belongs to the disk and must stay.
    while (!name.isEmpty() && name.back().isDigit() && !name.startsWith(QLatin1String("mmcblk"))
           && !name.startsWith(QLatin1String("nvme")))
        name.chop(1);
    return name;
}

bool systemMarksRemovable(const QString &device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    const QString dev = blockDevice(device);
    QFile f(QStringLiteral("/sys/block/") + dev + QStringLiteral("/removable"));
    if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1")
        return true;
    // USB disks often report 0 but sit on a USB bus.
    const QString target = QFileInfo(QStringLiteral("/sys/block/") + dev).canonicalFilePath();
    // The entry under /sys/block is a link whose resolved path shows the bus. A missing entry
    // resolves to an empty path and so gives false.
    return target.contains(QLatin1String("/usb"));
}

bool isStorage(const QStorageInfo &s)
{
    const QString type = QString::fromLatin1(s.fileSystemType());
    const QString device = QString::fromLatin1(s.device());
    // Keeps the root whatever its type, and network sources by form as well as by type:
    // "server:/export" or "//server/share". A tmpfs whose device is just "tmpfs" is left out
    // unless it is the root.
    return s.isRoot() || device.startsWith(QLatin1String("/dev/")) || networkTypes().contains(type)
           || device.contains(QLatin1String(":/")) || device.startsWith(QLatin1String("//"));
}

} // namespace

DriveType classifyDrive(const QString &fsType, const QString &device, bool removableFlag)
{
    const QString type = fsType.toLower();
    if (networkTypes().contains(type) || device.startsWith(QLatin1String("//")) || device.contains(QLatin1String(":/")))
        return DriveType::Remote;
    // Discs are tested before the removable mark, so that /dev/sr0 on a USB drive is a CdRom and
    // not Removable.
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf") || device.startsWith(QLatin1String("/dev/sr"))
        || device.startsWith(QLatin1String("/dev/cdrom")))
        return DriveType::CdRom;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return DriveType::RamDisk;
    if (removableFlag)
        return DriveType::Removable;
    // A non-empty type is enough for Fixed, so Unknown remains only for an empty type on a device
    // outside /dev/.
    if (device.startsWith(QLatin1String("/dev/")) || type == QLatin1String("overlay") || !type.isEmpty())
        return DriveType::Fixed;
    return DriveType::Unknown;
}

QList<Drive> drives()
{
    QList<Drive> out;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !isStorage(s))
            continue;
        const QString device = QString::fromLatin1(s.device());
        out.append({s.rootPath(), classifyDrive(QString::fromLatin1(s.fileSystemType()), device,
                                                systemMarksRemovable(device))});
    }
    // The root "/" comes first, the rest follow by path; two equal roots compare as not less, as
    // std::sort requires.
    std::sort(out.begin(), out.end(), [](const Drive &a, const Drive &b) {
        if ((a.root == QLatin1String("/")) != (b.root == QLatin1String("/")))
            return a.root == QLatin1String("/");
        return a.root < b.root;
    });
    return out;
}

DriveType driveType(const QString &root)
{
    if (root.isEmpty() || !QFileInfo::exists(root))
        return DriveType::NoRootDir;
    // The path need not be a mount point: QStorageInfo finds the volume that holds it.
    QStorageInfo s(root);
    if (!s.isValid())
        return DriveType::Unknown;
    const QString device = QString::fromLatin1(s.device());
    return classifyDrive(QString::fromLatin1(s.fileSystemType()), device, systemMarksRemovable(device));
}

qint64 freeSpace(const QString &root)
{
    QStorageInfo s(root);
    // Counts the bytes this user may still write, which can be fewer than those free on the
    // volume; -1 keeps an unreadable volume apart from a full one, which gives 0.
    return s.isValid() ? s.bytesAvailable() : -1;
}

} // namespace sys
