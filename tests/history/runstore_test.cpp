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
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "history/history.h"
#include "history/runstore.h"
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
    RunStoreTest() { fileName_ = (dir_ / "history.db").string(); }

    std::string FileBytes() const {
        std::ifstream in(fileName_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::string& bytes) const {
        std::ofstream(fileName_, std::ios::binary) << bytes;
    }

    static TRun SampleRun(const std::string& player, int64_t finishedAt) {
        TRun run = ::SampleRun(player, finishedAt, [](int32_t i) { return i * 311 + i % 4; });
        run.Mistypes = 2;
        run.SoundOn = true;
        run.NeedleOn = true;
        run.Mistakes = {{69, 82, 1245}, {81, 87, 5000}};
        return run;
    }

    TScratchFolder scratch_{"zv-history"};
    fs::path dir_ = scratch_.Path();
    std::string fileName_;
};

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

    const std::vector<TRun> all = store.Runs(std::nullopt);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Player, "Taro") << "oldest first";
    EXPECT_EQ(store.CountRuns(hanako), 2);

    store.DeletePlayer(hanako);
    EXPECT_EQ(store.CountRuns(hanako), 0);
    EXPECT_EQ(store.Runs(std::nullopt).size(), 1u);
    TDatabase db(fileName_, TOpenMode::ReadOnly, 1000);
    EXPECT_EQ(db.QueryInteger("SELECT count(*) FROM mistypes"), 2) << "only Taro's mistypes stay";
}

TEST_F(RunStoreTest, TwoProcessesAppendingAtOnceKeepEveryRun) {
    TRunStore(fileName_, 1000);
    pid_t copies[2];
    const char* const players[2] = {"a", "b"};
    for (int c = 0; c < 2; ++c) {
        copies[c] = fork();
        if (copies[c] == 0) {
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

TEST_F(RunStoreTest, AWriterKilledAtAnyMomentLeavesEveryCommittedRunAndAFileThatOpens) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> commits(0, 6);
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        fs::remove(fileName_);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            execl(ZV_RUN_LOOP, ZV_RUN_LOOP, fileName_.c_str(), "k", "forever",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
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
        while (read(out[0], &byte, 1) == 1)
            ++committed;
        close(out[0]);

        TRunStore store(fileName_, 1000);
        const std::vector<TRun> runs = store.Runs("k");
        ASSERT_GE(runs.size(), static_cast<size_t>(committed));
        ASSERT_LE(runs.size(), static_cast<size_t>(committed) + 1);
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].FinishedAt, static_cast<int64_t>(i) + 1);
        TDatabase db(fileName_, TOpenMode::ReadOnly, 1000);
        TStatement check = db.Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Blob(0), "ok");
    }
}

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
             bytes.replace(0, 16, "SQLite format 2");
             t.WriteFile(bytes);
         }},
        {"another program's database",
         [](RunStoreTest& t) {
             TDatabase(t.fileName_, TOpenMode::ReadWriteCreate, 1000)
                 .Execute("CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')");
         }},
        {"a later schema",
         [](RunStoreTest& t) {
             TRunStore(t.fileName_, 1000).Append(SampleRun("a", 1));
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
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
            << "nothing written beside it";
    }
}

TEST_F(RunStoreTest, AFileOfVersionOneIsMigratedAndKeepsItsRuns) {
    {
        TDatabase old(fileName_, TOpenMode::ReadWriteCreate, 1000);
        CreateOldSchema(old, 1);
        std::string values;
        for (int i = 0; i < 26; ++i)
            values += ", " + std::to_string(i * 100);
        old.Execute("INSERT INTO runs VALUES(1, CAST('Taro' AS BLOB), 42, 1, 1, 1, 0" + values +
                    ");"
                    "INSERT INTO mistypes VALUES(1, 67, 86, 250);"
                    "PRAGMA application_id=" +
                    std::to_string(HistoryApplicationId) + "; PRAGMA user_version=1;");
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

// The history as the game uses it: runs wait in memory while the file cannot
// take them, and the user hears of it once.
class HistoryKeepingTest : public RunStoreTest {
  protected:
    Fakes fakes;
};

TEST_F(HistoryKeepingTest, RunsTheFileCannotTakeWaitInMemoryUntilALaterWrite) {
    struct Trouble {
        const char* what;
        std::function<std::function<void()>(RunStoreTest&)> begin; // returns its end
    };
    const std::vector<Trouble> troubles = {
        {"another copy holds the lock",
         [](RunStoreTest& t) -> std::function<void()> {
             auto other = std::make_shared<TDatabase>(t.fileName_, TOpenMode::ReadWriteCreate, 0);
             other->Execute("BEGIN EXCLUSIVE");
             return [other] { other->Execute("COMMIT"); };
         }},
        {"the file may not grow (a full disk)",
         [](RunStoreTest&) -> std::function<void()> {
             rlimit old{};
             getrlimit(RLIMIT_FSIZE, &old);
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit none = old;
             none.rlim_cur = 0;
             setrlimit(RLIMIT_FSIZE, &none);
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
            history.Flush();
            ASSERT_EQ(history.Pending(), 0u);

            const std::function<void()> end = trouble.begin(*this);
            history.Keep(SampleRun("Taro", 2));
            history.Flush();
            history.Keep(SampleRun("Taro", 3));
            history.Flush();
            EXPECT_EQ(history.Pending(), 2u);
            ASSERT_EQ(fakes.boxes.size(), 1u) << "told once";
            EXPECT_NE(fakes.boxes[0].Utf8Text().find("history.db"), std::string::npos);
            EXPECT_NE(fakes.boxes[0].Utf8Text().find("メモリー"), std::string::npos);

            end();
            history.Flush();
            EXPECT_EQ(history.Pending(), 0u);
        }
        TRunStore store(fileName_, 1000);
        const std::vector<TRun> runs = store.Runs("Taro");
        ASSERT_EQ(runs.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(runs[i], SampleRun("Taro", i + 1));
        EXPECT_EQ(fakes.boxes.size(), 1u);
    }
}

TEST_F(HistoryKeepingTest, AFolderOrFileThePlayerMayNotWriteKeepsTheRunsUntilItIsFixed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "the history must be written as another user than the folder's owner";
    constexpr auto readOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
    constexpr auto writable = fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::group_write |
                              fs::perms::others_read | fs::perms::others_write;
    struct Case {
        const char* what;
        std::optional<fs::perms> file; // a file of root's with run 1, in this mode
        fs::perms folder;              // the folder's mode while the player plays
        const char* fixed;             // what the user makes writable for everybody
    };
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
        const fs::path fixed = c.fixed == std::string("file") ? fs::path(fileName_) : dir_;

        // The player is someone else; the root's saved id lets the child fix
        // the folder or file as the user would, then play on as the player.
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            std::string failures;
            const auto check = [&](bool ok, const char* what) {
                if (!ok)
                    failures += std::string(what) + "\n";
            };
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
                check(seteuid(0) == 0, "root again");
                fs::permissions(fixed, fs::perms::all);
                check(seteuid(65534) == 0, "the player again");
                history.Flush();
                check(history.Pending() == 0, "written at the next write");
                check(fakes.boxes.size() == 1, "nothing more told");
            }
            [[maybe_unused]] const ssize_t written =
                write(report[1], failures.data(), failures.size());
            _exit(failures.empty() ? 0 : 1);
        }
        close(report[1]);
        ASSERT_GT(child, 0);
        const std::string failures = ReadAllAndClose(report[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << failures;
        fs::permissions(dir_, fs::perms::owner_all);

        TRunStore store(fileName_, 1000);
        const std::vector<TRun> runs = store.Runs("Taro");
        ASSERT_EQ(runs.size(), c.file ? 3u : 2u);
        EXPECT_EQ(runs.back(), SampleRun("Taro", 3));
    }
}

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
    history.Flush();
    history.Keep(SampleRun("Taro", 3));
    history.Flush();
    EXPECT_EQ(history.Pending(), 0u);
    EXPECT_EQ(TRunStore(fileName_, 1000).CountRuns("Taro"), 3);
    EXPECT_EQ(fakes.boxes.size(), 1u);
}

} // namespace
