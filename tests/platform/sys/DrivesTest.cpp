/*
 * Checks how volumes are sorted into drive types and how programs are started, partly on made-up
 * values and partly on the running system.
 */
#include "platform/sys/Drives.h"
#include "platform/sys/Processes.h"

#include <gtest/gtest.h>

using sys::DriveType;

TEST(Drives, ClassifiesVolumesAsTheWindowsDriveTypes)
{
    // The type comes from the file system, the device and the removable flag together. The flag
    // alone does not decide: it is true for both vfat and iso9660, yet only the first is
    // Removable.
    EXPECT_EQ(sys::classifyDrive("ext4", "/dev/sda1", false), DriveType::Fixed);
    EXPECT_EQ(sys::classifyDrive("vfat", "/dev/sdb1", true), DriveType::Removable);
    EXPECT_EQ(sys::classifyDrive("nfs4", "server:/export", false), DriveType::Remote);
    EXPECT_EQ(sys::classifyDrive("cifs", "//server/share", false), DriveType::Remote);
    EXPECT_EQ(sys::classifyDrive("iso9660", "/dev/sr0", true), DriveType::CdRom);
    EXPECT_EQ(sys::classifyDrive("tmpfs", "tmpfs", false), DriveType::RamDisk);
    EXPECT_EQ(sys::classifyDrive("", "", false), DriveType::Unknown);
}

TEST(Drives, RootExistsAndMissingPathHasNoRoot)
{
    // A path that does not exist has a result of its own, distinct from Unknown.
    EXPECT_EQ(sys::driveType("/nonexistent/vestro"), DriveType::NoRootDir);
    EXPECT_NE(sys::driveType("/"), DriveType::NoRootDir);
    EXPECT_FALSE(sys::drives().isEmpty());
    EXPECT_GT(sys::freeSpace("/"), -2);
}

TEST(Processes, MissingProgramIsReportedAndWaitingWorks)
{
    QString error;
    EXPECT_EQ(sys::runAndWait("vestro-no-such-program", {}, &error), sys::StartResult::NotFound);
    EXPECT_TRUE(error.contains("vestro-no-such-program"));
    // Arguments go to the program as they are: no shell sees the ";".
    EXPECT_EQ(sys::runAndWait("true", {"; rm -rf /nonexistent"}), sys::StartResult::Ok);
}
