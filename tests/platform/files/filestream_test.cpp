/*
 * Tests TFileStream and TFileReplacement on real files in the fixture's working folder.
 * TFileReplacement writes to a temporary file that takes the place of the target on Commit and
 * that disappears when no commit happens. The replaced file keeps its permissions. TFileStream
 * opens only regular files, following links but refusing folders, FIFOs and devices without
 * blocking. Read returns the number of bytes it got, while ReadBuffer and WriteBuffer throw, with
 * CP932 messages that name the file.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/filestream.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"
#include "support/mainwin/window_fixture.h"

namespace {

namespace fs = std::filesystem;

class FileStreamTest : public WindowTest {
  protected:
    static void Put(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    static std::string Get(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts every entry in Dir(), so a temporary file left behind would raise the count above 1.
    size_t FilesInDir() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()));
    }
};

TEST_F(FileStreamTest, AReplacementTakesThePlaceOfTheFileOnlyOnCommit) {
    Put("data", "old");
    {
        TFileReplacement file("data");
        file.WriteBuffer("new content", 11);
        // Before Commit the old content can still be read from the target.
        EXPECT_EQ(Get("data"), "old");
        file.Commit();
    }
    EXPECT_EQ(Get("data"), "new content");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(FileStreamTest, AReplacementLeftWithoutCommitLeavesNoTrace) {
    Put("data", "old");
    {
        TFileReplacement file("data");
        file.WriteBuffer("half", 4);
    }
    EXPECT_EQ(Get("data"), "old");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(FileStreamTest, AReplacementKeepsThePermissionsOfTheFile) {
    Put("data", "old");
    // Mode 0640 must survive, even though the replacement is a newly written file.
    fs::permissions("data", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TFileReplacement file("data");
    file.WriteBuffer("new", 3);
    file.Commit();
    EXPECT_EQ(fs::status("data").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileStreamTest, ADirectoryIsNoFile) {
    fs::create_directory("folder");
    EXPECT_FALSE(FileExists("folder"));
    EXPECT_THROW(TFileStream("folder", fmOpenRead | fmShareDenyNone), EFOpenError);

    // Nothing can be renamed over it; the temporary file goes again.
    {
        TFileReplacement file("folder");
        file.WriteBuffer("x", 1);
        // Commit fails because nothing can be renamed over a folder. The temporary file is still
        // removed when the object goes out of scope.
        EXPECT_THROW(file.Commit(), EFCreateError);
    }
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(FileStreamTest, OnlyRegularFilesAreReadAndNothingWaits) {
    Put("data", "abc");
    fs::create_symlink("data", "link");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    // Held open for writing, so that an open that waits for a writer would not hang here.
    const int writer = ::open("fifo", O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    fs::create_symlink("fifo", "link-to-fifo");
    fs::create_symlink("/dev/zero", "link-to-device");

    // A link to a regular file is followed and reads the file's 3 bytes.
    EXPECT_EQ(TFileStream("link", fmOpenRead | fmShareDenyNone).Size(), 3);
    for (const char* name : {"fifo", "link-to-fifo", "link-to-device"}) {
        try {
            TFileStream file(name, fmOpenRead | fmShareDenyNone);
            ADD_FAILURE() << name << " was opened";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(Cp932ToUtf8(e.what()), "ﾌｧｲﾙ " + std::string(name) + " は開けません");
        }
    }
    ::close(writer);
}

TEST_F(FileStreamTest, ReadsTellWhatMovedAndTheCheckedReadThrows) {
    Put("data", "abcde");
    TFileStream file("data", fmOpenRead | fmShareDenyNone);
    EXPECT_EQ(file.Size(), 5);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3);
    // Only 2 of the 5 bytes are left after the first 3, so Read returns 2 and does not throw.
    EXPECT_EQ(file.Read(buffer, 8), 2);
    try {
        // At the end of the file, ReadBuffer throws EReadError when it cannot get all the bytes it
        // asked for.
        file.ReadBuffer(buffer, 1);
        FAIL() << "read past the end";
    } catch (const EReadError& e) {
        EXPECT_EQ(Cp932ToUtf8(e.what()), "ﾌｧｲﾙ data を読み込めません");
    }
}

TEST_F(FileStreamTest, CreateEmptiesAnExistingFile) {
    Put("data", "old content");
    {
        // fmCreate truncates the file, so only the 2 new bytes remain.
        TFileStream file("data", fmCreate);
        file.WriteBuffer("ab", 2);
    }
    EXPECT_EQ(Get("data"), "ab");
}

TEST_F(FileStreamTest, OpeningAMissingFileNamesIt) {
    try {
        TFileStream file("missing.dat", fmOpenRead | fmShareDenyNone);
        FAIL() << "opened";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Cp932ToUtf8(e.what()), "ﾌｧｲﾙ missing.dat は開けません");
    }
}

TEST_F(FileStreamTest, AWriteTheDeviceRefusesSaysTheDiskIsFull) {
    // /dev/full can be opened, but every write to it fails as if the disk were full, which must
    // give that reason in the message.
    TFileStream file("/dev/full", fmCreate);
    try {
        file.WriteBuffer("abc", 3);
        FAIL() << "written";
    } catch (const EWriteError& e) {
        EXPECT_EQ(Cp932ToUtf8(e.what()),
                  "ﾌｧｲﾙ /dev/full に書き込めません（ディスクの空き容量が足りません）");
    }
}

} // namespace
