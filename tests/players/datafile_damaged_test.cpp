// Data files this program did not write, or that cannot be read: refused before anything changes.
#include "support/players/datafile.h"

namespace datafile_tests {

// A named byte image of a data file with one thing wrong.
struct DamagedCase {
    const char* what;
    Bytes bytes;
};

// Overwrites the leading count bytes with CountBytes(count), so the count no longer matches the
// records that follow it.
Bytes WithCount(Bytes file, int32_t count) {
    const Bytes n = CountBytes(count);
    std::copy(n.begin(), n.end(), file.begin());
    return file;
}

// Truncates the image, or pads it with zero bytes, to exactly size bytes.
Bytes Resized(Bytes file, size_t size) {
    file.resize(size, 0);
    return file;
}

// Each image breaks one size rule: the file needs four bytes of count, a count that is not
// negative, and a length that matches the count, 148 bytes per record and the ranking exactly. A
// count of 257 is refused even with all of its records present.
std::vector<DamagedCase> DamagedFiles() {
    const Bytes two = FileOf(Players(2));
    return {
        {"Empty", {}},
        {"CountCutShort", {1, 0}},
        {"NegativeCount", WithCount(two, -1)},
        {"CountOf257WithAllItsRecords", FileOf(Players(257))},
        {"OneByteShort", Resized(two, two.size() - 1)},
        {"OneByteLong", Resized(two, two.size() + 1)},
        {"CountAboveItsRecords", WithCount(two, 3)},
        {"CountBelowItsRecords", WithCount(two, 1)},
        {"NoRanking", Resized(two, 4 + 2 * 148)},
    };
}

class DamagedFileTest : public DataFileTest, public ::testing::WithParamInterface<DamagedCase> {
  protected:
    // Starts on a sound file, then the file is damaged from outside.
    void StartThenDamage() {
        StartWith({Record("P0", 0), Record("P1", 1)});
        WriteDataFile(GetParam().bytes);
    }

    // A refusal must throw the damaged-file message to the caller without showing a box. It must
    // leave the file's bytes, the directory listing and the current player as they were.
    template <class Operation> void ExpectRefused(Operation operation) {
        // The current player is captured before the operation so it can be compared byte for byte
        // afterwards.
        const TPlayerRecord before = Peer().Player();
        try {
            operation();
            FAIL() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は壊れています");
        }
        EXPECT_EQ(ReadDataFile(), GetParam().bytes);
        EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
        EXPECT_EQ(BytesOf(Peer().Player()), BytesOf(before));
        EXPECT_TRUE(fakes.boxes.empty());
    }
};

// At start-up the damaged file makes MakeWindow throw, and the bytes on disk stay exactly as
// written.
TEST_P(DamagedFileTest, StartUpRefusesIt) {
    WriteDataFile(GetParam().bytes);
    try {
        MakeWindow();
        FAIL() << "the window started";
    } catch (const Exception& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は壊れています");
    }
    EXPECT_EQ(ReadDataFile(), GetParam().bytes);
}

TEST_P(DamagedFileTest, SaveRefusesIt) {
    StartThenDamage();
    SetPlayer(Record("P1", 5));
    ExpectRefused([&] { Peer().SavePlayer(); });
}

TEST_P(DamagedFileTest, LoadRefusesIt) {
    StartThenDamage();
    ExpectRefused([&] { Peer().LoadPlayer("P0"); });
    // The load fails before it applies anything, so mnSound stays checked and mnShowTimeN
    // unchecked.
    EXPECT_TRUE(Window().mnSound->Checked());
    EXPECT_FALSE(Window().mnShowTimeN->Checked());
}

TEST_P(DamagedFileTest, DeleteRefusesIt) {
    StartThenDamage();
    ExpectRefused([&] { Peer().DeletePlayer("P0"); });
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(DamagedFiles()), ByWhat());

class StartUpDeathTest : public DataFileTest {
  protected:
    // Runs the whole start-up; true when it returned 1 (a failed start) after one error report.
    bool StartEndsWithTheReport(const std::string& utf8Text) {
        char name[] = "zorvik-vexo";
        char* argv[] = {name, nullptr};
        const int rc = RunZorvikVexo(1, argv);
        // The box text carries a full stop after the exception's message. The check also requires
        // exactly one box, with the program caption and the error icon.
        return rc == 1 && fakes.boxes.size() == 1 && fakes.boxes[0].Utf8Text() == utf8Text &&
               fakes.boxes[0].Utf8Caption() == "Zorvik Vexo" &&
               fakes.boxes[0].icon == TBoxIcon::Error;
    }
};

// EXPECT_EXIT runs the whole start-up in a child process. std::_Exit ends that child at once, with
// 0 only when the start returned 1 after the one error box, and it runs no exit handlers.
TEST_F(StartUpDeathTest, ADamagedFileEndsTheStartWithTheErrorReport) {
    const Bytes damaged = WithCount(FileOf(Players(1)), -5);
    WriteDataFile(damaged);
    EXPECT_EXIT(std::_Exit(StartEndsWithTheReport("ﾌｧｲﾙ userdata.dat は壊れています.") ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    // The parent process then finds the damaged file unchanged.
    EXPECT_EQ(ReadDataFile(), damaged);
}

// Each read failure raises EReadError from the call itself. The file, the current player and the
// menu state stay as they were.
TEST_F(DataFileTest, AShortReadStopsTheOperationBeforeAnythingChanges) {
    const std::vector<TPlayerRecord> stored = {Record("Ann", 1), Record("Bob", 2, 0, 0, 1)};
    const Bytes before = FileOf(stored);
    auto& w = StartWith(stored);
    SetPlayer(Record("Ann", 5));

    FailNextFileOp(TFileOp::Read); // saves read the whole file at once
    EXPECT_THROW(Peer().SavePlayer(), EReadError);
    FailNextFileOp(TFileOp::Read, 2); // the count, Ann, then Bob comes short
    EXPECT_THROW(Peer().LoadPlayer("Bob"), EReadError);
    FailNextFileOp(TFileOp::Read); // and so do deletions
    EXPECT_THROW(Peer().DeletePlayer("Ann"), EReadError);

    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_EQ(BytesOf(Peer().Player()), BytesOf(Record("Ann", 5)));
    EXPECT_TRUE(w.mnSound->Checked());
}

TEST_F(DataFileTest, AFifoAsTheDataFileEndsTheStartAtOnce) {
    ASSERT_EQ(mkfifo(DataFile().c_str(), 0600), 0);
    // A writer with a count in the pipe: a reader that took the FIFO for a file
    // would get on as far as the length check instead of hanging here.
    const int writer = ::open(DataFile().c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "\0\0\0\0", 4), 4);
    try {
        MakeWindow();
        // ADD_FAILURE, unlike FAIL, does not return, so the writer end below is closed in every
        // outcome.
        ADD_FAILURE() << "the window started";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は開けません");
    } catch (const std::exception& e) {
        ADD_FAILURE() << Utf8Message(e);
    }
    ::close(writer);
}

// A failed open of an existing, sound file still ends start-up with EFOpenError and the
// cannot-open message.
TEST_F(DataFileTest, AFileThatCannotBeOpenedEndsTheStart) {
    WriteDataFile(FileOf({Record("Ann", 1)}));
    FailNextFileOp(TFileOp::Open);
    try {
        MakeWindow();
        FAIL() << "the window started";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(Utf8Message(e), "ﾌｧｲﾙ userdata.dat は開けません");
    }
}

} // namespace datafile_tests
