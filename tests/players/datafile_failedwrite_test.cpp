// Saves that fail on the way: the old file is kept and the user told why.
#include "support/players/datafile.h"

namespace datafile_tests {

// The file operation to fail, how many operations of that kind pass before it fails, and the text
// the error box must show.
struct FaultCase {
    const char* what;
    TFileOp op;
    int skip;
    const char* message;
};

const char* const CreateText = "ﾌｧｲﾙ userdata.dat を作成できません";
const char* const WriteText = "ﾌｧｲﾙ userdata.dat に書き込めません";

// Every save and deletion takes the lock, then writes the whole file in one
// write, of which a failure moves half.
std::vector<FaultCase> WriteFaults() {
    // A failed lock, create or rename gives the cannot-create text. A failed write or flush gives
    // the cannot-write text.
    return {
        {"TakingTheLock", TFileOp::Lock, 0, CreateText},
        {"CreatingTheFile", TFileOp::Create, 0, CreateText},
        {"WritingTheFile", TFileOp::Write, 0, WriteText},
        {"FlushingToTheDisk", TFileOp::Flush, 0, WriteText},
        {"PuttingItInPlace", TFileOp::Rename, 0, CreateText},
    };
}

class FailedWriteTest : public DataFileTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    // Expects the old bytes, no leftover temporary or lock file, and exactly one error box whose
    // text is the case's message plus a full stop.
    void ExpectOldFileAndReport(const Bytes& before) {
        EXPECT_EQ(ReadDataFile(), before);
        EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
        ASSERT_EQ(fakes.boxes.size(), 1u);
        EXPECT_EQ(fakes.boxes[0].Utf8Text(), std::string(GetParam().message) + ".");
        EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    }
};

// A failed save on exit is reported in a box and cancels the close, so OnClosed never runs and the
// window stays visible.
TEST_P(FailedWriteTest, ExitKeepsTheOldFileReportsItAndStaysOpen) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    auto& w = StartWith(stored);
    bool closed = false;
    w.OnClosed = [&] { closed = true; };
    w.Show();
    SetPlayer(Record("Bob", 2));
    FailNextFileOp(GetParam().op, GetParam().skip);
    w.mnEnd->Click();
    ExpectOldFileAndReport(FileOf(stored));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.Visible());
}

TEST_P(FailedWriteTest, DeleteKeepsTheOldFile) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1), Record("Bob", 2),
                                               Record("Cid", 3)};
    StartWith(stored);
    FailNextFileOp(GetParam().op, GetParam().skip);
    // Run through Dispatch, the deletion's failure ends in a box rather than reaching the test as
    // an exception.
    Application->Dispatch([&] { Peer().DeletePlayer("Cid"); });
    ExpectOldFileAndReport(FileOf(stored));
}

// With no data file before it, a failed first save leaves no file behind, and no temporary or lock
// file either.
TEST_P(FailedWriteTest, FirstSaveLeavesNoFile) {
    MakeWindow();
    SetPlayer(Record("Ann", 1));
    FailNextFileOp(GetParam().op, GetParam().skip);
    Application->Dispatch([&] { Peer().SavePlayer(); });
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    ASSERT_EQ(fakes.boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedWriteTest, ::testing::ValuesIn(WriteFaults()), ByWhat());

struct ReasonCase {
    const char* what;
    TFileOp op;
    int errnum;
    const char* message;
};

// Known errno values add a reason in brackets after the platform's text. EACCES and EPERM share
// the same reason. An errno with no text of its own gets the system's strerror wording inside the
// system-error reason.
std::vector<ReasonCase> Reasons() {
    return {
        {"FullDisk", TFileOp::Write, ENOSPC,
         "ﾌｧｲﾙ userdata.dat に書き込めません（ディスクの空き容量が足りません）"},
        {"Quota", TFileOp::Flush, EDQUOT,
         "ﾌｧｲﾙ userdata.dat に書き込めません（ディスクの使用量の上限を超えています）"},
        {"NoPermission", TFileOp::Create, EACCES,
         "ﾌｧｲﾙ userdata.dat を作成できません（アクセスが拒否されました）"},
        {"NotPermitted", TFileOp::Lock, EPERM,
         "ﾌｧｲﾙ userdata.dat を作成できません（アクセスが拒否されました）"},
        {"ReadOnlyFileSystem", TFileOp::Rename, EROFS,
         "ﾌｧｲﾙ userdata.dat を作成できません（読み取り専用のファイルシステムです）"},
        {"InputOutputError", TFileOp::Flush, EIO,
         "ﾌｧｲﾙ userdata.dat に書き込めません（入出力エラーが発生しました）"},
        {"NameTooLong", TFileOp::Create, ENAMETOOLONG,
         "ﾌｧｲﾙ userdata.dat を作成できません（ファイル名が長すぎます）"},
        {"NotADirectory", TFileOp::Lock, ENOTDIR,
         "ﾌｧｲﾙ userdata.dat を作成できません（パスの途中にフォルダーでないものがあります）"},
        {"OtherCauseInTheSystemsWords", TFileOp::Create, ENOTRECOVERABLE, nullptr},
    };
}

class FailedWriteReasonTest : public DataFileTest,
                              public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(FailedWriteReasonTest, TheReportSaysWhyAfterThePlatformText) {
    const ReasonCase& c = GetParam();
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    auto& w = StartWith(stored);
    SetPlayer(Record("Bob", 2));
    // The third argument is the errno that the failing operation reports.
    FailNextFileOp(c.op, 0, c.errnum);
    w.mnEnd->Click();
    EXPECT_EQ(ReadDataFile(), FileOf(stored));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    ASSERT_EQ(fakes.boxes.size(), 1u);
    // When a case gives no message, the expected text is built from strerror for the same errno,
    // so it matches whatever wording the system uses.
    const std::string expected = c.message
                                     ? std::string(c.message)
                                     : "ﾌｧｲﾙ userdata.dat を作成できません（システムのエラー：" +
                                           std::string(std::strerror(c.errnum)) + "）";
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), expected + ".");
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedWriteReasonTest, ::testing::ValuesIn(Reasons()), ByWhat());

// The file is made read-only from outside. The save on exit and the deletion are both refused with
// the write-protected reason. The mode is still read-only afterwards, so neither operation changes
// it to get a write through.
TEST_F(DataFileTest, AWriteProtectedFileIsRefusedAndKeptAsItIs) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    auto& w = StartWith(stored);
    namespace fs = std::filesystem;
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(DataFile(), readOnly);
    SetPlayer(Record("Bob", 2));
    w.mnEnd->Click();
    Application->Dispatch([&] { Peer().DeletePlayer("Ann"); });
    EXPECT_EQ(ReadDataFile(), FileOf(stored));
    EXPECT_EQ(fs::status(DataFile()).permissions(), readOnly);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    ASSERT_EQ(fakes.boxes.size(), 2u);
    for (const ShownBox& box : fakes.boxes)
        EXPECT_EQ(box.Utf8Text(),
                  "ﾌｧｲﾙ userdata.dat を作成できません（ファイルは書き込み禁止になっています）.");
}

// What may stand under the names a save needs beside the file.
struct InTheWayCase {
    const char* what;
    // Creates the obstacle in the data file's directory before the save runs.
    void (*make)(const std::filesystem::path& dir);
    const char* reason; // after the platform's text
};

// Each obstacle sits at the temporary name or the lock name: a folder, a symbolic link, a FIFO, or
// a hard link to another file.
std::vector<InTheWayCase> ThingsInTheWay() {
    namespace fs = std::filesystem;
    return {
        {"AFolderAsTheTemporaryFile",
         [](const fs::path& dir) { fs::create_directory(dir / "userdata.dat.tmp"); },
         "userdata.dat.tmp はフォルダーです。別の場所へ移すか削除してください"},
        {"AFolderAsTheLock",
         [](const fs::path& dir) { fs::create_directory(dir / "userdata.dat.lock"); },
         "userdata.dat.lock はフォルダーです。別の場所へ移すか削除してください"},
        {"ALinkAsTheLock",
         [](const fs::path& dir) { fs::create_symlink("elsewhere", dir / "userdata.dat.lock"); },
         "userdata.dat.lock はシンボリックリンクです。別の場所へ移すか削除してください"},
        {"AFifoAsTheTemporaryFile",
         [](const fs::path& dir) {
             ASSERT_EQ(mkfifo((dir / "userdata.dat.tmp").c_str(), 0600), 0);
         },
         "userdata.dat.tmp は通常のファイルではありません。別の場所へ移すか削除してください"},
        {"AHardLinkAsTheLock",
         [](const fs::path& dir) {
             // The link target is readable and writable by its owner only, and the test checks
             // afterwards that this mode is unchanged.
             std::ofstream(dir / "secret") << "private";
             fs::permissions(dir / "secret", fs::perms::owner_read | fs::perms::owner_write);
             fs::create_hard_link(dir / "secret", dir / "userdata.dat.lock");
         },
         "userdata.dat.lock はほかのファイルへのリンクです。別の場所へ移すか削除してください"},
    };
}

class InTheWayTest : public DataFileTest, public ::testing::WithParamInterface<InTheWayCase> {};

TEST_P(InTheWayTest, ASaveNamesWhatIsInTheWayAndLeavesEverythingAsItWas) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1)};
    StartWith(stored);
    GetParam().make(Dir());
    // Both listings are sorted, because only which files exist matters. The save must neither
    // remove the obstacle nor leave anything new.
    std::vector<std::string> before = StrayFiles();
    std::sort(before.begin(), before.end());
    SetPlayer(Record("Bob", 2));
    Application->Dispatch([&] { Peer().SavePlayer(); });
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(),
              "ﾌｧｲﾙ userdata.dat を作成できません（" + std::string(GetParam().reason) + "）.");
    EXPECT_EQ(ReadDataFile(), FileOf(stored));
    std::vector<std::string> after = StrayFiles();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    // Only the hard-link case creates secret.
    if (std::filesystem::exists(Dir() / "secret")) {
        EXPECT_EQ(std::filesystem::status(Dir() / "secret").permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, InTheWayTest, ::testing::ValuesIn(ThingsInTheWay()), ByWhat());

// Called directly and not through Dispatch, a save whose open fails throws EFOpenError to the
// caller, and it leaves the file and the directory untouched.
TEST_F(DataFileTest, SaveThatCannotOpenTheFileWritesNothing) {
    const Bytes before = FileOf({Record("Ann", 1)});
    StartWith({Record("Ann", 1)});
    SetPlayer(Record("Bob", 2));
    FailNextFileOp(TFileOp::Open);
    EXPECT_THROW(Peer().SavePlayer(), EFOpenError);
    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
}

} // namespace datafile_tests
