/*
 * Tests that player saves stay correct when several processes share one player file. A killed save
 * must leave one whole save, old or new, and no temporary file. Two copies registering at once
 * must keep every player, and a save must wait for a held TFileLock. A file the user may not write
 * gets an error and stays unchanged, saves of the same player from two copies merge, and a
 * termination signal ends a lock wait with nothing saved. The fixture gives a scratch folder, the
 * file path, a default ranking and helpers that rebuild a save's exact bytes, so tests compare the
 * file byte for byte. Child processes run the ZV_SAVE_LOOP program through fork and execl.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/files/filestream.h"
#include "platform/process/exception.h"
#include "platform/process/signals.h"
#include "platform/text/text.h"
#include "players/defaults.h"
#include "players/names.h"
#include "players/playerstore.h"
#include "support/files/scratchfolder.h"
#include "support/process/otheruser.h"
#include "support/process/readall.h"

namespace {

namespace fs = std::filesystem;

class SharedFileTest : public ::testing::Test {
  protected:
    SharedFileTest() {
        // Set in the body because dir_ must already hold the scratch folder's path.
        fileName_ = (dir_ / "userdata.dat").string();
        for (TPlayerRecord& entry : ranking_)
            entry = DefaultRankingEntry();
    }

    // The record save-loop stores for a play count.
    static TPlayerRecord Looper(int32_t playCount) {
        TPlayerRecord player = {};
        SetName(player, "looper");
        player.PlayCount = playCount;
        // Ticks depend on the play count, so each count gives different bytes: count 3 gives ticks
        // 78 to 103.
        for (int32_t i = 0; i < 26; ++i)
            player.Ticks[i] = playCount * 26 + i;
        return player;
    }

    std::vector<uint8_t> FileBytes() const {
        std::ifstream in(fileName_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The bytes one whole save of Looper(playCount) leaves.
    std::vector<uint8_t> SavedBytes(int32_t playCount) const {
        // A four-byte header whose lowest byte is 1, read elsewhere as an int32 player count, so
        // here one player.
        std::vector<uint8_t> bytes(4, 0);
        bytes[0] = 1;
        auto append = [&](const TPlayerRecord& r) {
            // Raw struct bytes, padding included; Looper zero-fills with = {} so the padding bytes
            // are predictable.
            const auto* p = reinterpret_cast<const uint8_t*>(&r);
            bytes.insert(bytes.end(), p, p + sizeof r);
        };
        append(Looper(playCount));
        for (const TPlayerRecord& entry : ranking_)
            append(entry);
        return bytes;
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Declared before dir_ so dir_ reads the path of a folder that already exists; swapping the
    // two would break this.
    TScratchFolder scratch_{"zv-share"};
    fs::path dir_ = scratch_.Path();
    std::string fileName_;
    TPlayerRecord ranking_[RankingPlaces];
};

// A child that saves in a loop; gives its id once its first save is done.
pid_t StartSaveLoop(const std::string& dir, int32_t base) {
    const std::string baseText = std::to_string(base);
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        // The loop program's first byte on stdout marks its first finished save.
        dup2(ready[1], STDOUT_FILENO);
        execl(ZV_SAVE_LOOP, ZV_SAVE_LOOP, dir.c_str(), baseText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Closing the parent's write end lets read see end-of-file if the child dies before writing,
    // instead of blocking.
    close(ready[1]);
    char byte = 0;
    // A failed fork (-1) or a child that never wrote both yield -1.
    const bool started = child > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started ? child : -1;
}

TEST_F(SharedFileTest, KilledSavesLeaveTheOldOrTheNewFileAndTheNextSaveNoTemporaryFile) {
    // A fixed seed makes the 200 kill points the same on every run.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> pause(0, 4000);
    int32_t stored = 1;
    StorePlayer(fileName_, Looper(stored), ranking_);
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t child = StartSaveLoop(dir_.string(), stored);
        ASSERT_GT(child, 0) << "the saving child did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // Exactly what one save wrote: this one's before the child, or one of the child's.
        const std::vector<uint8_t> bytes = FileBytes();
        ASSERT_EQ(bytes.size(), SavedBytes(0).size());
        int32_t playCount = 0;
        // PlayCount sits 32 bytes into the player record, which starts after the four-byte header.
        std::memcpy(&playCount, bytes.data() + 4 + 32, sizeof playCount);
        // The file can never be older than the save made before this child started.
        ASSERT_GE(playCount, stored);
        ASSERT_EQ(bytes, SavedBytes(playCount));

        // This save must find and clear any temporary file the killed child left behind; the
        // directory check below proves it did.
        stored = playCount + 1;
        StorePlayer(fileName_, Looper(stored), ranking_);
        ASSERT_EQ(Files(), std::vector<std::string>{"userdata.dat"});
    }
}

TEST_F(SharedFileTest, TwoCopiesRegisteringAtOnceKeepEveryPlayer) {
    pid_t copies[2];
    const char* const prefixes[2] = {"a", "b"};
    for (int c = 0; c < 2; ++c) {
        copies[c] = fork();
        if (copies[c] == 0) {
            // Each copy registers 128 players under its own prefix, so 256 players means neither
            // save dropped the other's additions.
            execl(ZV_SAVE_LOOP, ZV_SAVE_LOOP, dir_.c_str(), "register", prefixes[c], "128",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(copies[c], 0);
    }
    for (const pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<uint8_t> bytes = FileBytes();
    ASSERT_GE(bytes.size(), 4u);
    int32_t count = 0;
    std::memcpy(&count, bytes.data(), sizeof count);
    EXPECT_EQ(count, 256);
    // 256 player records plus 10 ranking records of 148 bytes each, after the header.
    EXPECT_EQ(bytes.size(), 4u + 148u * (256u + 10u));
    EXPECT_EQ(Files(), std::vector<std::string>{"userdata.dat"});
}

TEST_F(SharedFileTest, ASaveWaitsWhileAnotherHoldsTheLock) {
    StorePlayer(fileName_, Looper(1), ranking_);
    bool saved = false;
    std::thread other;
    {
        // While this lock is held, the thread's save must block.
        TFileLock held(fileName_);
        other = std::thread([&] {
            TPlayerRecord ranking[RankingPlaces];
            // The thread saves from its own copy, so it never touches ranking_, which SavedBytes
            // reads at the same time.
            std::copy(std::begin(ranking_), std::end(ranking_), std::begin(ranking));
            StorePlayer(fileName_, Looper(2), ranking);
            saved = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // After 300 ms the file must still hold the first save.
        EXPECT_EQ(FileBytes(), SavedBytes(1));
    }
    // The lock was released when held left scope; join also makes saved safe to read.
    other.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(FileBytes(), SavedBytes(2));
    EXPECT_EQ(Files(), std::vector<std::string>{"userdata.dat"});
}

TEST_F(SharedFileTest, AFileTheUserMayNotWriteIsKeptInAFolderTheUserMayWrite) {
    // Only root can start a child as nobody, a user other than the file's owner.
    if (geteuid() != 0)
        GTEST_SKIP() << "the save must run as another user than the file's owner";
    StorePlayer(fileName_, Looper(1), ranking_); // root's, rw-r--r--
    fs::permissions(fileName_, fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read);
    // The folder is writable by all, so the file's own permissions are the only thing stopping the
    // save from replacing it.
    fs::permissions(dir_, fs::perms::all);
    const std::vector<uint8_t> before = FileBytes();
    int error[2];
    ASSERT_EQ(pipe(error), 0);
    const pid_t child = RunAsNobody(ZV_SAVE_LOOP, {dir_.string(), "register", "p", "1"}, error[1]);
    close(error[1]);
    // The pipe is drained before waitpid, so a long message cannot block the child on a full pipe.
    const std::string message = ReadAllAndClose(error[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Cp932ToUtf8(message),
              "ﾌｧｲﾙ " + fileName_ + " を作成できません（ファイルは書き込み禁止になっています）");
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"userdata.dat"});
}

// A's record: plays, and a best run of ms.
TPlayerRecord PlayerA(int32_t plays, int32_t ms) {
    TPlayerRecord a = {};
    SetName(a, "A");
    a.PlayCount = plays;
    a.Misses = ms % 7;
    for (int32_t i = 0; i < 26; ++i)
        a.Ticks[i] = 100000 + i * ms / 25;
    return a;
}

struct SamePlayerCase {
    const char* what;
    TPlayerRecord stored;  // what the file holds at this copy's save
    TPlayerOrigin origin;  // what this copy loaded
    TPlayerRecord player;  // this copy's record
    TPlayerRecord written; // what the save stores
};

TEST_F(SharedFileTest, ASaveKeepsWhatAnotherCopyPlayedWithTheSamePlayer) {
    // Each case stores `stored`, then saves `player` with `origin` and expects `written`. In the
    // first case the file has 2 plays at 399 and this copy 2 plays at 2490, so 3 plays at 399 are
    // written.
    const SamePlayerCase cases[] = {
        {"another copy's better run and play stay",
         PlayerA(2, 399),
         {true, 1},
         PlayerA(2, 2490),
         PlayerA(3, 399)},
        {"this copy's better run wins",
         PlayerA(2, 2490),
         {true, 1},
         PlayerA(2, 399),
         PlayerA(3, 399)},
        {"one copy writes its own record",
         PlayerA(1, 4128),
         {true, 1},
         PlayerA(3, 399),
         PlayerA(3, 399)},
        {"a new registration replaces the record",
         PlayerA(5, 399),
         {},
         PlayerA(0, 250000),
         PlayerA(0, 250000)},
        {"a reset by another copy keeps only this copy's plays",
         PlayerA(0, 250000),
         {true, 3},
         PlayerA(5, 2000),
         PlayerA(2, 2000)},
    };
    for (const SamePlayerCase& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlayer(fileName_, c.stored, ranking_);
        TPlayerRecord player = c.player;
        TPlayerOrigin origin = c.origin;
        StorePlayer(fileName_, player, origin, ranking_);
        const std::vector<uint8_t> bytes = FileBytes();
        ASSERT_EQ(bytes.size(), 4u + 148u * 11u);
        EXPECT_EQ(std::memcmp(bytes.data() + 4, &c.written, sizeof c.written), 0);
        // The save also updates the caller's record in place to match what it wrote.
        EXPECT_EQ(std::memcmp(&player, &c.written, sizeof player), 0);

        // Saved again with nothing played since: nothing counted twice.
        StorePlayer(fileName_, player, origin, ranking_);
        EXPECT_EQ(FileBytes(), bytes);
    }
}

// In a child process, since a signal once caught stays caught: a save waits
// for the lock another holds; once the busy cursor shows, `signal` comes.
// Exits 0 when the wait ended without saving and the cursor is back.
void SaveUntilSignalled(int signal, const std::string& fileName,
                        TPlayerRecord (&ranking)[RankingPlaces], const std::vector<uint8_t>& before,
                        const std::function<std::vector<uint8_t>()>& bytes) {
    // A no-op handler keeps the signal from ending the process, so StorePlayer must notice it and
    // throw EAbort.
    CatchTerminationSignals([](int) {});
    TFileLock held(fileName);
    // Polls up to 500 × 10 ms for the wait cursor, then sends the signal even if the cursor never
    // showed.
    std::thread signaller([signal] {
        for (int i = 0; i < 500; ++i) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            if (cursor && cursor->shape() == Qt::WaitCursor)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(getpid(), signal);
    });
    signaller.detach();
    // 1 remains if the save returned normally, meaning it saved.
    int status = 1;
    try {
        TPlayerRecord player = {};
        SetName(player, "late");
        StorePlayer(fileName, player, ranking);
    } catch (const EAbort&) {
        // 0 only if the file is unchanged and no override cursor is left; 2 otherwise, and 3 for
        // any other exception.
        status = bytes() == before && !QGuiApplication::overrideCursor() ? 0 : 2;
    } catch (...) {
        status = 3;
    }
    _exit(status);
}

TEST_F(SharedFileTest, ATerminationSignalEndsTheWaitForTheLockWithNothingSaved) {
    // The threadsafe style re-executes the test binary for each child, so the child starts without
    // the parent's threads or caught signals.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StorePlayer(fileName_, Looper(1), ranking_);
    const auto before = FileBytes();
    // Each signal runs in its own child, because a caught signal stays caught.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            SaveUntilSignalled(signal, fileName_, ranking_, before, [this] { return FileBytes(); }),
            testing::ExitedWithCode(0), "")
            << strsignal(signal);
    }
}

} // namespace
