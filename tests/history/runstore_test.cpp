/*
 * Exercises the run history from the file up. TRunStore appends runs to a database file and reads
 * them back. TDatabase gives raw SQL access, both to check a file and to build damaged, foreign or
 * older ones. THistory keeps runs in memory and writes them at each Flush. RunStoreTest gives each
 * test a scratch folder with one history.db path and helpers to read or overwrite its bytes, and
 * HistoryKeepingTest adds fakes that record each message box. Several tests fork children (the
 * ZV_RUN_LOOP program, a process running as another user, or a death-test child) and then check
 * the file from the parent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "history/export.h"
#include "history/history.h"
#include "history/runstore.h"
#include "platform/process/signals.h"
#include "platform/text/text.h"
#include "support/fakes.h"
#include "support/history/oldschema.h"
#include "support/history/samplerun.h"
#include "support/process/otheruser.h"
#include "support/process/readall.h"
#include "support/files/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class RunStoreTest : public ::testing::Test {
  public: // the tables of cases set the file up through these
    // Only the path is set here; no file exists until a store, a database or WriteFile creates it,
    // so each test decides how the file first appears.
    RunStoreTest() { fileName_ = (dir_ / "history.db").string(); }

    // Reads the whole file as raw bytes; a missing file leaves the stream unopened, so the
    // iterator range is empty and the result is an empty string.
    std::string FileBytes() const {
        std::ifstream in(fileName_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the file's contents with exactly these bytes, creating it if needed; the temporary
    // stream flushes and closes at the end of the statement.
    void WriteFile(const std::string& bytes) const {
        std::ofstream(fileName_, std::ios::binary) << bytes;
    }

    // Per-slot times follow i * 311 + i % 4, so slot 2 gives 624. Mistypes, SoundOn, NeedleOn and
    // Mistakes get non-default values so that a round trip dropping any of them fails. TimeOn is
    // not set here.
    static TRun SampleRun(const std::string& player, int64_t finishedAt) {
        TRun run = ::SampleRun(player, finishedAt, [](int32_t i) { return i * 311 + i % 4; });
        run.Mistypes = 2;
        run.SoundOn = true;
        run.NeedleOn = true;
        run.Mistakes = {{69, 82, 1245}, {81, 87, 5000}};
        return run;
    }

    // Declared before dir_ because members initialise in declaration order, and dir_ is taken from
    // the folder's path.
    TScratchFolder scratch_{"zv-history"};
    fs::path dir_ = scratch_.Path();
    std::string fileName_;
};

// Writes two runs under the Cp932-encoded name and one for Taro, closes that store, then reopens
// the file, so every check reads what reached the file and nothing held by the first store.
TEST_F(RunStoreTest, ARunIsReadBackFieldByFieldAndOnlyTheNamedPlayersRuns) {
    const std::string hanako = Cp932("花子");
    {
        TRunStore store(fileName_, 1000);
        store.Append(SampleRun(hanako, 1765540800123));
        store.Append(SampleRun("Taro", 1765540800000));
        TRun plain = SampleRun(hanako, 1765540900000);
        plain.Mistakes.clear();
        plain.Mistypes = 0;
        plain.SoundOn = false;
        plain.TimeOn = true;
        store.Append(plain);
    }
    TRunStore store(fileName_, 1000);
    const std::vector<TRun> runs = store.Runs(hanako);
    ASSERT_EQ(runs.size(), 2u);
    const TRun& first = runs[0];
    EXPECT_EQ(first.Player, hanako);
    EXPECT_EQ(first.FinishedAt, 1765540800123);
    // Each of the 26 times is compared with a freshly built sample's; the index is streamed so a
    // mismatch names its slot.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(first.Times[i], SampleRun("", 0).Times[i]) << i;
    EXPECT_EQ(first.Mistypes, 2);
    EXPECT_TRUE(first.SoundOn);
    EXPECT_FALSE(first.TimeOn);
    EXPECT_TRUE(first.NeedleOn);
    EXPECT_EQ(first.Mistakes, (std::vector<TMistypeEntry>{{69, 82, 1245}, {81, 87, 5000}}));
    EXPECT_FALSE(runs[1].SoundOn);
    EXPECT_TRUE(runs[1].TimeOn);
    EXPECT_TRUE(runs[1].Mistakes.empty());

    // nullopt asks for every player's runs; Taro's run has the smallest FinishedAt, so it must
    // come first in the oldest-first order.
    const std::vector<TRun> all = store.Runs(std::nullopt);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Player, "Taro") << "oldest first";
    EXPECT_EQ(store.CountRuns(hanako), 2);

    // Deleting a player must also remove that player's mistype rows: the raw count of 2 afterwards
    // is Taro's two entries, the deleted player's first run having had two more.
    store.DeletePlayer(hanako);
    EXPECT_EQ(store.CountRuns(hanako), 0);
    EXPECT_EQ(store.Runs(std::nullopt).size(), 1u);
    TDatabase db(fileName_, TOpenMode::ReadOnly, 1000);
    EXPECT_EQ(db.QueryInteger("SELECT count(*) FROM mistypes"), 2) << "only Taro's mistypes stay";
}

// Two copies of the run-loop program append 200 runs each, for their own player, to one file at
// the same time. A total of 400, and 200 distinct moments per player, show that no append was lost
// or merged under contention.
TEST_F(RunStoreTest, TwoProcessesAppendingAtOnceKeepEveryRun) {
    // A temporary store creates the file and its schema before either child opens it.
    TRunStore(fileName_, 1000);
    pid_t copies[2];
    const char* const players[2] = {"a", "b"};
    for (int c = 0; c < 2; ++c) {
        copies[c] = fork();
        if (copies[c] == 0) {
            // exec does not return on success; 127 marks a failed exec so the parent's exit-status
            // check fails.
            execl(ZV_RUN_LOOP, ZV_RUN_LOOP, fileName_.c_str(), players[c], "200",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(copies[c], 0);
    }
    for (pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TRunStore store(fileName_, 1000);
    EXPECT_EQ(store.Runs(std::nullopt).size(), 400u);
    for (const char* player : players) {
        std::set<int64_t> moments;
        for (const TRun& run : store.Runs(player))
            moments.insert(run.FinishedAt);
        EXPECT_EQ(moments.size(), 200u) << player;
    }
}

// Runs 25 random rounds. In each, a child appends runs for player k without end and reports each
// commit as one byte on the pipe. The parent reads 0 to 6 of those bytes, waits up to 3000
// microseconds, and kills the child with SIGKILL, so no cleanup of any kind runs.
TEST_F(RunStoreTest, AWriterKilledAtAnyMomentLeavesEveryCommittedRunAndAFileThatOpens) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> commits(0, 6);
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        // Each round starts with no file, so the expected moments restart at 1.
        fs::remove(fileName_);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        if (child == 0) {
            // The child's stdout becomes the pipe, which is how the run loop reports each commit.
            dup2(out[1], STDOUT_FILENO);
            execl(ZV_RUN_LOOP, ZV_RUN_LOOP, fileName_.c_str(), "k", "forever",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent closes its own write end so that reading ends with EOF once the killed
        // child's end is gone.
        close(out[1]);
        ASSERT_GT(child, 0);
        // Wait for a few commits, then kill somewhere inside the next one.
        const int wanted = commits(random);
        int committed = 0;
        char byte = 0;
        while (committed < wanted && read(out[0], &byte, 1) == 1)
            ++committed;
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Bytes still in the pipe were written for commits that finished before the kill, so they
        // count too.
        while (read(out[0], &byte, 1) == 1)
            ++committed;
        close(out[0]);

        TRunStore store(fileName_, 1000);
        const std::vector<TRun> runs = store.Runs("k");
        // Every reported commit must be present, plus at most one more: the kill can land after a
        // commit finished but before its byte was written.
        ASSERT_GE(runs.size(), static_cast<size_t>(committed));
        ASSERT_LE(runs.size(), static_cast<size_t>(committed) + 1);
        // Moments must read 1, 2, 3 and so on with no gap, so no committed run went missing from
        // the middle.
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].FinishedAt, static_cast<int64_t>(i) + 1);
        TDatabase db(fileName_, TOpenMode::ReadOnly, 1000);
        // integrity_check returns one row reading ok on a sound file; any other text reports
        // damage.
        TStatement check = db.Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Blob(0), "ok");
    }
}

// Each case builds a file the store must not use. Opening it must throw NotADatabase, leave the
// bytes unchanged and create nothing else in the folder.
TEST_F(RunStoreTest, ADamagedOrForeignFileIsRefusedAndLeftUntouched) {
    struct Case {
        const char* what;
        std::function<void(RunStoreTest&)> make;
    };
    const std::vector<Case> cases = {
        {"not a database", [](RunStoreTest& t) { t.WriteFile(std::string(5000, 'x')); }},
        {"a damaged header",
         [](RunStoreTest& t) {
             TRunStore(t.fileName_, 1000).Append(SampleRun("a", 1));
             std::string bytes = t.FileBytes();
             // Overwrites the start of the file, where SQLite keeps its header string, with other
             // text so the header no longer matches.
             bytes.replace(0, 16, "SQLite format 2");
             t.WriteFile(bytes);
         }},
        {"another program's database",
         [](RunStoreTest& t) {
             // A valid database that only holds a notes table: SQLite opens it, but the store must
             // refuse it.
             TDatabase(t.fileName_, TOpenMode::ReadWriteCreate, 1000)
                 .Execute("CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')");
         }},
        {"a later schema",
         [](RunStoreTest& t) {
             TRunStore(t.fileName_, 1000).Append(SampleRun("a", 1));
             // Setting user_version one past HistorySchemaVersion makes the file look like one
             // written by a newer schema.
             TDatabase(t.fileName_, TOpenMode::ReadWriteCreate, 1000)
                 .Execute("PRAGMA user_version=" + std::to_string(HistorySchemaVersion + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(fileName_);
        c.make(*this);
        const std::string before = FileBytes();
        try {
            TRunStore store(fileName_, 1000);
            ADD_FAILURE() << "opened";
        } catch (const EStoreError& e) {
            EXPECT_EQ(e.Fault(), TStoreFault::NotADatabase);
        }
        EXPECT_EQ(FileBytes(), before);
        // history.db itself must be the only entry in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
            << "nothing written beside it";
    }
}

// For old versions 1 and 2, builds the old tables by hand with one run and one mistype row, then
// stamps the game's application id and the old version. The store must read the old run, accept a
// new one, and leave the file at the current version with two indexes.
TEST_F(RunStoreTest, AFileOfAnOlderVersionIsMigratedAndKeepsItsRuns) {
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        fs::remove(fileName_);
        {
            TDatabase old(fileName_, TOpenMode::ReadWriteCreate, 1000);
            CreateOldSchema(old, version);
            std::string values;
            // Builds the trailing 26 values 0, 100, … 2500, each preceded by a comma, so Times[25]
            // reads back as 2500.
            for (int i = 0; i < 26; ++i)
                values += ", " + std::to_string(i * 100);
            // The player is stored as a BLOB; the store must still find it by the plain name Taro.
            old.Execute("INSERT INTO runs VALUES(1, CAST('Taro' AS BLOB), 42, 1, 1, 1, 0" + values +
                        ");"
                        "INSERT INTO mistypes VALUES(1, 67, 86, 250);"
                        "PRAGMA application_id=" +
                        std::to_string(HistoryApplicationId) +
                        "; PRAGMA user_version=" + std::to_string(version));
        }
        TRunStore store(fileName_, 1000);
        const std::vector<TRun> runs = store.Runs("Taro");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].FinishedAt, 42);
        EXPECT_EQ(runs[0].Times[25], 2500);
        EXPECT_EQ(runs[0].Mistakes, (std::vector<TMistypeEntry>{{67, 86, 250}}));
        store.Append(SampleRun("Taro", 43));
        EXPECT_EQ(store.CountRuns("Taro"), 2);

        TDatabase db(fileName_, TOpenMode::ReadOnly, 1000);
        EXPECT_EQ(db.QueryInteger("PRAGMA user_version"), HistorySchemaVersion);
        EXPECT_EQ(db.QueryInteger("SELECT count(*) FROM sqlite_master WHERE type = 'index'"), 2);
    }
}

// The history as the game uses it: runs wait in memory while the file cannot
// take them, and the user hears of it once.
class HistoryKeepingTest : public RunStoreTest {
  protected:
    // boxes collects one entry per message box the code under test shows, so tests can count and
    // read them.
    Fakes fakes;
};

// Each trouble makes writes fail while it lasts and returns a function that ends it. THistory must
// keep runs 2 and 3 pending, tell the user only once, and write both at the first Flush after the
// trouble ends.
TEST_F(HistoryKeepingTest, RunsTheFileCannotTakeWaitInMemoryUntilALaterWrite) {
    struct Trouble {
        const char* what;
        std::function<std::function<void()>(RunStoreTest&)> begin; // returns its end
    };
    const std::vector<Trouble> troubles = {
        {"another copy holds the lock",
         [](RunStoreTest& t) -> std::function<void()> {
             // A second connection takes an exclusive lock; the shared_ptr lets the returned end
             // keep that connection alive until it commits.
             auto other = std::make_shared<TDatabase>(t.fileName_, TOpenMode::ReadWriteCreate, 0);
             other->Execute("BEGIN EXCLUSIVE");
             return [other] { other->Execute("COMMIT"); };
         }},
        {"the file may not grow (a full disk)",
         [](RunStoreTest&) -> std::function<void()> {
             rlimit old{};
             getrlimit(RLIMIT_FSIZE, &old);
             // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
             // the process; a file size limit of 0 then stops the file from growing at all.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit none = old;
             none.rlim_cur = 0;
             setrlimit(RLIMIT_FSIZE, &none);
             // Restores the saved limit and the default signal action, so later cases and tests
             // write as before.
             return [old] {
                 setrlimit(RLIMIT_FSIZE, &old);
                 std::signal(SIGXFSZ, SIG_DFL);
             };
         }},
    };
    for (const Trouble& trouble : troubles) {
        SCOPED_TRACE(trouble.what);
        fs::remove(fileName_);
        fakes.boxes.clear();
        {
            THistory history(fileName_, 20);
            history.Keep(SampleRun("Taro", 1));
            // Run 1 is written while nothing is wrong, so the file exists and nothing is pending
            // when the trouble starts.
            history.Flush();
            ASSERT_EQ(history.Pending(), 0u);

            const std::function<void()> end = trouble.begin(*this);
            history.Keep(SampleRun("Taro", 2));
            history.Flush();
            history.Keep(SampleRun("Taro", 3));
            history.Flush();
            EXPECT_EQ(history.Pending(), 2u);
            // Two failed flushes must produce only one message box.
            ASSERT_EQ(fakes.boxes.size(), 1u) << "told once";
            // The message must name the file and contain the phrase the test expects about runs
            // waiting.
            EXPECT_NE(fakes.boxes[0].Utf8Text().find("history.db"), std::string::npos);
            EXPECT_NE(fakes.boxes[0].Utf8Text().find("メモリー"), std::string::npos);

            end();
            history.Flush();
            EXPECT_EQ(history.Pending(), 0u);
        }
        // After the history is destroyed, the file must hold all three runs in order, each equal
        // to its sample, and the successful flush must have told the user nothing more.
        TRunStore store(fileName_, 1000);
        const std::vector<TRun> runs = store.Runs("Taro");
        ASSERT_EQ(runs.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(runs[i], SampleRun("Taro", i + 1));
        EXPECT_EQ(fakes.boxes.size(), 1u);
    }
}

// Needs root. Root sets the folder and file modes, and a child then drops to another user while
// keeping root as its saved id. The child plays two runs that cannot be written, regains root to
// make the folder or file writable for everybody, and flushes again as the player.
TEST_F(HistoryKeepingTest, AFolderOrFileThePlayerMayNotWriteKeepsTheRunsUntilItIsFixed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the history must be written as another user than the folder's owner";
    // Only the owner, root here, may write; everyone else may read and enter the folder.
    constexpr auto readOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
    // Read and write for owner, group and others, used for the file in the third case.
    constexpr auto writable = fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::group_write |
                              fs::perms::others_read | fs::perms::others_write;
    struct Case {
        const char* what;
        std::optional<fs::perms> file; // a file of root's with run 1, in this mode
        fs::perms folder;              // the folder's mode while the player plays
        const char* fixed;             // what the user makes writable for everybody
    };
    // In the second case the file loses owner_exec while the folder is fully open, so only the
    // file stands in the player's way.
    const Case cases[] = {
        {"a folder the player may not write, no file yet", std::nullopt, readOnly, "folder"},
        {"a file the player may not write", readOnly & ~fs::perms::owner_exec, fs::perms::all,
         "file"},
        {"a writable file in a folder the player may not write", writable, readOnly, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(fileName_);
        if (c.file) {
            TRunStore(fileName_, 1000).Append(SampleRun("Taro", 1));
            fs::permissions(fileName_, *c.file);
        }
        fs::permissions(dir_, c.folder);
        // The path the user makes writable: the file itself or the folder.
        const fs::path fixed = c.fixed == std::string("file") ? fs::path(fileName_) : dir_;

        // The player is someone else; the root's saved id lets the child fix
        // the folder or file as the user would, then play on as the player.
        int report[2];
        // The child sends the text of its failed checks through this pipe, because gtest
        // assertions in a forked child never reach the parent's results.
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            std::string failures;
            // Collects every failed check's text instead of stopping at the first, so one child
            // run reports every failure.
            const auto check = [&](bool ok, const char* what) {
                if (!ok)
                    failures += std::string(what) + "\n";
            };
            // 126 marks a failed switch to the other user, kept apart from exit code 1 for failed
            // checks.
            if (!BecomeNobody(true))
                _exit(126);
            {
                THistory history(fileName_, 20);
                history.Keep(SampleRun("Taro", 2));
                history.Flush();
                history.Keep(SampleRun("Taro", 3));
                history.Flush();
                check(history.Pending() == 2, "both runs wait in memory");
                check(fakes.boxes.size() == 1, "told once");
                check(!fakes.boxes.empty() &&
                          fakes.boxes[0].Utf8Text().find("history.db") != std::string::npos &&
                          fakes.boxes[0].Utf8Text().find("メモリー") != std::string::npos,
                      "the message names the file and says the runs wait in memory");
                // The saved id lets the effective id return to 0; the child then fixes the
                // permissions and switches back to 65534 to play on.
                check(seteuid(0) == 0, "root again");
                fs::permissions(fixed, fs::perms::all);
                check(seteuid(65534) == 0, "the player again");
                // This Flush keeps nothing new; it must write both pending runs.
                history.Flush();
                check(history.Pending() == 0, "written at the next write");
                check(fakes.boxes.size() == 1, "nothing more told");
            }
            // The write's result is ignored because the exit code alone already reports failure.
            [[maybe_unused]] const ssize_t written =
                write(report[1], failures.data(), failures.size());
            // _exit skips the atexit handlers and gtest teardown that the forked copy inherited
            // from the parent.
            _exit(failures.empty() ? 0 : 1);
        }
        close(report[1]);
        ASSERT_GT(child, 0);
        const std::string failures = ReadAllAndClose(report[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << failures;
        // Gives the folder back to its owner so that the checks below can open the file.
        fs::permissions(dir_, fs::perms::owner_all);

        TRunStore store(fileName_, 1000);
        const std::vector<TRun> runs = store.Runs("Taro");
        // Run 1 exists only when the case made the file beforehand, so three runs in that case and
        // two otherwise; the last run is run 3 either way.
        ASSERT_EQ(runs.size(), c.file ? 3u : 2u);
        EXPECT_EQ(runs.back(), SampleRun("Taro", 3));
    }
}

// A file that is not a database gets one message naming it and is left untouched. Once it is
// renamed away, the next flushes create a new history holding all three runs without a second
// message.
TEST_F(HistoryKeepingTest, ARefusedFileIsToldOnceByNameAndRunsFollowOnceItIsMovedAside) {
    WriteFile("not a history");
    THistory history(fileName_, 20);
    history.Keep(SampleRun("Taro", 1));
    history.Flush();
    history.Keep(SampleRun("Taro", 2));
    history.Flush();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_NE(fakes.boxes[0].Utf8Text().find(fileName_), std::string::npos);
    EXPECT_NE(fakes.boxes[0].Utf8Text().find("別の名前"), std::string::npos);
    EXPECT_EQ(FileBytes(), "not a history");

    fs::rename(fileName_, fileName_ + ".old");
    // This Flush writes runs 1 and 2 into a new file at the old path.
    history.Flush();
    history.Keep(SampleRun("Taro", 3));
    history.Flush();
    EXPECT_EQ(history.Pending(), 0u);
    EXPECT_EQ(TRunStore(fileName_, 1000).CountRuns("Taro"), 3);
    EXPECT_EQ(fakes.boxes.size(), 1u);
}

// A file the game did not write as it is: refused before anything is written
// into it, the user told once by the file's name, the runs kept in memory,
// the file left as it was and nothing made beside it; the export refuses it too.
TEST_F(HistoryKeepingTest, AFileThatIsNotWhatTheGameWritesIsRefusedByNameAndLeftAsItWas) {
    // A 200-run file, then what someone else made of it.
    const auto runsFile = [](RunStoreTest& t) {
        TRunStore store(t.fileName_, 1000);
        // synchronous=OFF skips waiting for the disk on each of the 200 commits.
        store.Database().Execute("PRAGMA synchronous=OFF");
        for (int n = 1; n <= 200; ++n)
            store.Append(SampleRun("Taro", n));
    };
    // Returns a case maker that builds the normal 200-run file and then runs the given SQL on it
    // through a raw connection.
    const auto changed = [runsFile](std::string sql) {
        return [runsFile, sql](RunStoreTest& t) {
            runsFile(t);
            TDatabase(t.fileName_, TOpenMode::ReadWriteCreate, 1000).Execute(sql);
        };
    };
    std::string columns;
    // Builds ", 0 AS a" through ", 0 AS z", giving the fake view 26 more zero columns after its
    // seven named ones.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        columns += std::string(", 0 AS ") + letter;
    // A recursive CTE with no stopping condition, yielding 1, 2, 3 and so on; any view built on it
    // has no last row.
    const std::string endless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ";
    struct Case {
        const char* what;
        std::function<void(RunStoreTest&)> make;
    };
    const std::vector<Case> cases = {
        {"a leaf page of runs overwritten with random bytes",
         [runsFile](RunStoreTest& t) {
             runsFile(t);
             std::string bytes = t.FileBytes();
             // A table's leaf (type 13) holding a player's name is one of runs.
             const size_t page = 4096;
             // The first page holds the database header, so the search starts at the second page
             // and steps 4096 bytes at a time.
             size_t at = page;
             // Stops at the first page whose first byte is 13 and that contains the name Taro.
             while (at + page <= bytes.size() &&
                    !(bytes[at] == 13 && bytes.substr(at, page).find("Taro") != std::string::npos))
                 at += page;
             // Fails the case when no such page lies wholly before the end of the file.
             ASSERT_LT(at + page, bytes.size());
             std::mt19937 random(23);
             // The fixed seed makes the overwritten bytes the same on every run.
             for (size_t i = at; i < at + page; ++i)
                 bytes[i] = static_cast<char>(random());
             t.WriteFile(bytes);
         }},
        {"a view of endless rows in place of runs",
         changed("DROP TABLE runs; CREATE VIEW runs AS " + endless +
                 "SELECT x AS id, CAST('Taro' AS BLOB) AS player, x AS finished_at, 0 AS mistypes,"
                 " 0 AS sound, 0 AS time_shown, 0 AS needle" +
                 columns + " FROM c")},
        {"a view of endless rows in place of interval_counts",
         changed(
             "DROP TABLE interval_counts; CREATE VIEW interval_counts AS " + endless +
             "SELECT CAST('Taro' AS BLOB) AS player, 0 AS interval, x AS ms, 1 AS runs FROM c")},
        {"a trigger that deletes the other runs",
         changed("CREATE TRIGGER keep_one AFTER INSERT ON runs BEGIN"
                 " DELETE FROM runs WHERE id <> new.id; END")},
        {"a table of its own", changed("CREATE TABLE notes(text)")},
        {"an index of its own", changed("CREATE INDEX runs_by_moment ON runs(finished_at)")},
        {"a table of the game's name made otherwise",
         changed("DROP TABLE confusion_counts; CREATE TABLE confusion_counts(player, expected,"
                 " pressed, mistypes, PRIMARY KEY(player, expected, pressed)) WITHOUT ROWID")},
        {"a FIFO", [](RunStoreTest& t) { ASSERT_EQ(mkfifo(t.fileName_.c_str(), 0600), 0); }},
        {"a FIFO as its journal",
         [runsFile](RunStoreTest& t) {
             runsFile(t);
             // Puts a FIFO at the journal's path next to a valid file; opening a FIFO for reading
             // waits until a writer appears.
             ASSERT_EQ(mkfifo((t.fileName_ + "-journal").c_str(), 0600), 0);
         }},
    };
    // What the folder holds: each file's name, and the bytes of a regular one.
    const auto folder = [this] {
        // Snapshots the names and contents of the folder for the before-and-after comparison; a
        // FIFO is listed by name only, because reading it would block.
        std::string state;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            state += entry.path().filename().string() + ":";
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                state += std::string(std::istreambuf_iterator<char>(in), {});
            }
            state += "\n";
        }
        return state;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the whole folder because a case can leave a journal FIFO beside the file.
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove(entry.path());
        fakes.boxes.clear();
        c.make(*this);
        const std::string before = folder();
        {
            THistory history(fileName_, 20);
            history.Keep(SampleRun("Taro", 201));
            history.Flush();
            history.Keep(SampleRun("Taro", 202));
            history.Flush();
            EXPECT_EQ(history.Pending(), 2u);
            // Reader() must stay null for a refused file.
            EXPECT_EQ(history.Reader(), nullptr);
            ASSERT_EQ(fakes.boxes.size(), 1u) << "told once";
            EXPECT_NE(fakes.boxes[0].Utf8Text().find(fileName_), std::string::npos);
            EXPECT_NE(fakes.boxes[0].Utf8Text().find("別の名前"), std::string::npos);
        }
        std::ostringstream out, err;
        // The export must refuse the same file and name it on the error stream.
        EXPECT_EQ(ExportRuns(fileName_, std::nullopt, out, err), TExportResult::Failed);
        EXPECT_NE(err.str().find(fileName_), std::string::npos);
        EXPECT_EQ(folder(), before) << "left as it was, nothing beside it";
    }
}

// In a child process, since a signal once caught stays caught: a statement
// without end runs until `signal` comes, then gives way.
void QueryUntilSignalled(int signal, const std::string& fileName) {
    // If the statement never gives way, SIGALRM ends the child after 20 seconds, and the exit-code
    // check in the parent reports the failure.
    alarm(20); // a statement that never gives way fails the test, not the suite
    // Installs the termination handlers with a handler that does nothing, so the signal does not
    // end the process and only the running statement has to notice it.
    CatchTerminationSignals([](int) {});
    // A detached thread sends the signal to this process after 200 ms, giving the endless count
    // time to start.
    std::thread([signal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(getpid(), signal);
    }).detach();
    try {
        TDatabase db(fileName, TOpenMode::ReadWriteCreate, 1000);
        db.QueryInteger("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
                        " SELECT count(*) FROM c");
    } catch (const EStoreError& e) {
        // Exits 0 only for the Interrupted fault, 2 for any other fault, and 3 if the endless
        // query returned.
        _exit(e.Fault() == TStoreFault::Interrupted ? 0 : 2);
    }
    _exit(3);
}

TEST_F(RunStoreTest, AStatementGivesWayToATerminationSignalTheEventLoopCannotSee) {
    // The threadsafe style re-executes the test binary for each death test, so the handlers and
    // the thread exist only in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EXIT(QueryUntilSignalled(signal, fileName_), testing::ExitedWithCode(0), "")
            << strsignal(signal);
}

} // namespace
