#pragma once

// Drives as the program knows them (roots with a type) on a system of mount
// points: every mounted volume is a "drive" whose root is its mount point.

#include <QList>
#include <QString>

namespace sys {

// The drive types of the Windows drive API, with the same numbers.
enum class DriveType : int {
    Unknown = 0,    // type cannot be determined
    NoRootDir = 1,  // root does not exist
    Removable = 2,
    Fixed = 3,
    Remote = 4,     // network
    CdRom = 5,
    RamDisk = 6,
};

struct Drive
{
    QString root; // mount point ("/", "/media/usb")
    DriveType type = DriveType::Unknown;
};

// Mounted volumes that are real storage (devices, network shares, optical
// media), the root file system first, then by mount point.
QList<Drive> drives();

// Type of the volume that holds `root`; NoRootDir when the path does not exist.
DriveType driveType(const QString &root);

// The classification behind driveType, apart for tests: file-system type,
// device node and whether the system marks the device removable.
DriveType classifyDrive(const QString &fsType, const QString &device, bool removableFlag);

// Free bytes for the user on the volume of `root`; -1 when unknown.
qint64 freeSpace(const QString &root);

} // namespace sys
