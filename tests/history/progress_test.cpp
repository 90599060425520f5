/*
 * Checks what LoadProgress, RunRows, PlayersWithRuns and ExportRuns read back from a TRunStore:
 * the time line of runs, best and average times, per-interval medians, the slowest intervals,
 * mistype confusions and pages of run rows. Each test fills a store in a scratch folder in one of
 * three ways: through Append with runs from SampleRunOfIntervals, through raw SQL on the store's
 * database, or through a file in an older schema that the store upgrades when it opens it. The
 * results are then compared with numbers worked out by hand. A test resets the fixture's store
 * before it removes or reopens a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "history/export.h"
#include "history/progress.h"
#include "history/runstore.h"
#include "platform/text/text.h"
#include "support/history/oldschema.h"
#include "support/history/samplerun.h"
#include "support/files/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder and a TRunStore on history.db in it; tests that need
// another file or an empty one reset store_ first.
class ProgressTest : public ::testing::Test {
  protected:
    ProgressTest() { store_ = std::make_unique<TRunStore>((dir_ / "history.db").string(), 1000); }
    // Resetting store_ closes the database before the members, the scratch folder among them, are
    // destroyed.
    ~ProgressTest() override { store_.reset(); }

    // Run n of 30: every interval 100 ms, Q->R `slow` ms, each run 10 ms
    // faster than the one before on C->D.
    static TRun Run(int n, int32_t slow) {
        // The callback gets the index of the letter an interval ends on, so 17 is Q->R and 3 is
        // C->D; the medians read back index the same intervals from 0, as [16] and [2]. For run
        // 29, C->D is 400 - 290 = 110 ms.
        return SampleRunOfIntervals("Taro", 1000 + n, [n, slow](int32_t i) {
            if (i == 17)
                return slow;
            if (i == 3)
                return 400 - 10 * n;
            return 100;
        });
    }

    // Declared before dir_, which is initialized from it; store_ is opened in the constructor
    // body, once both exist.
    TScratchFolder scratch_{"zv-progress"};
    fs::path dir_ = scratch_.Path();
    std::unique_ptr<TRunStore> store_;
};

TEST_F(ProgressTest, TheTimeLineBestAverageMediansSlowestIntervalsConfusionsAndRuns) {
    // The first 10 runs take 900 ms on Q->R and the rest 300 ms. Runs 0, 10 and 20 get E->R and
    // M->N, and runs 5, 15 and 25 get E->R alone, so Taro has E->R 6 times and M->N 3 times.
    for (int n = 0; n < 30; ++n) {
        TRun run = Run(n, n < 10 ? 900 : 300);
        if (n % 10 == 0) {
            run.Mistakes = {{'E', 'R', 400}, {'M', 'N', 900}};
            run.Mistypes = 2;
        } else if (n % 5 == 0) {
            run.Mistakes = {{'E', 'R', 400}};
            run.Mistypes = 1;
        }
        store_->Append(run);
    }
    // Jiro's run is slower and has its own E->R, and none of it may reach Taro's numbers.
    TRun other = Run(0, 5000);
    other.Player = "Jiro";
    other.Mistakes = {{'E', 'R', 400}};
    store_->Append(other);

    // With 10 passed, the average at the newest point covers runs 20 to 29.
    const TProgress progress = LoadProgress(*store_, "Taro", 10);
    EXPECT_EQ(progress.RunCount, 30);
    // Runs 0, 4, ..., 28 make eight points, and run 29 is added as the newest, which makes nine.
    ASSERT_EQ(progress.Points.size(), 9u) << "every fourth run and the newest";
    EXPECT_EQ(progress.Points.front().FinishedAt, 1000);
    EXPECT_EQ(progress.Points[1].FinishedAt, 1004);
    // Run 29: 23 x 100 + 300 + (400 - 290); its best is itself, its average of runs 20 to 29.
    EXPECT_EQ(progress.Points.back().FinishedAt, 1029);
    EXPECT_EQ(progress.Points.back().RunMs, 2710);
    EXPECT_EQ(progress.Points.back().BestMs, 2710);
    // Runs 20 to 29 take 3000 - 10n ms each, so their mean is 3000 - 10 x 24.5 = 2755.
    EXPECT_DOUBLE_EQ(progress.Points.back().AverageMs, 2755);
    EXPECT_EQ(progress.Points[0].Mistypes, 2);

    // Runs 10 to 29 all have a Q->R of 300. Over all 30 runs, twenty of 300 against ten of 900
    // leave the median at 300.
    EXPECT_EQ(progress.RecentMedian[16], 300) << "Q->R over the last 20";
    EXPECT_EQ(progress.AllMedian[16], 300);
    // C->D of runs 10 to 29 goes from 300 down to 110, and the tenth and eleventh of the 20 sorted
    // values are 200 and 210. Over all 30 runs, from 110 to 400, the fifteenth and sixteenth are
    // 250 and 260.
    EXPECT_EQ(progress.RecentMedian[2], (200 + 210) / 2) << "C->D of runs 10 to 29";
    EXPECT_EQ(progress.AllMedian[2], (250 + 260) / 2);
    EXPECT_EQ(progress.ReachMedian[17], 300) << "reaching R";
    EXPECT_EQ(progress.ReachMedian[0], NoMedian);
    // The three slowest are Q->R at 300 and C->D at 205, then A→B, the first among the intervals
    // tied at 100 ms.
    EXPECT_EQ(Cp932ToUtf8(SlowestText(progress)), "遅い区間: Q→R, C→D, A→B");

    ASSERT_EQ(progress.Confusions.size(), 2u);
    EXPECT_EQ(progress.Confusions[0].Expected, 'E');
    EXPECT_EQ(progress.Confusions[0].Pressed, 'R');
    EXPECT_EQ(progress.Confusions[0].Count, 6) << "only Taro's";
    EXPECT_EQ(progress.Confusions[1].Count, 3);

    // Rows are bounded by progress.LastId, so the run appended next is not read. With 28 and 5
    // passed, only the two oldest of the 30 rows are left.
    const std::vector<TRunRow> runs = RunRows(*store_, "Taro", progress.LastId, 0, 100);
    ASSERT_EQ(runs.size(), 30u);
    EXPECT_EQ(runs[0].FinishedAt, 1029) << "newest first";
    store_->Append(Run(30, 300));
    const std::vector<TRunRow> page = RunRows(*store_, "Taro", progress.LastId, 28, 5);
    ASSERT_EQ(page.size(), 2u) << "a page, and no run written since";
    EXPECT_EQ(page[0].FinishedAt, 1001);
    EXPECT_EQ(page[1].FinishedAt, 1000);
    // The names come back sorted, Jiro before Taro.
    EXPECT_EQ(PlayersWithRuns(*store_), (std::vector<std::string>{"Jiro", "Taro"}));
}

// A file as an older release left it: the first schema, and from version 2
// the players' and runs' indexes. Player i's runs have the intervals
// values[i][run] + interval, and every run one E->R mistype.
void WriteOldFile(const std::string& fileName, int version,
                  const std::vector<std::vector<int32_t>>& values) {
    TDatabase old(fileName, TOpenMode::ReadWriteCreate, 1000);
    CreateOldSchema(old, version);
    // Run ids count on across every player, so each INSERT gets its own.
    int64_t id = 0;
    for (size_t player = 0; player < values.size(); ++player)
        for (const int32_t value : values[player]) {
            const std::string run = std::to_string(++id);
            // Each run starts at 0 ms, and interval i, which ends on letter i, lasts value + i - 1
            // ms. For a value of 250 the intervals are 250, 251, ..., 274, so each interval's
            // median is the case's median plus the interval's index.
            std::string times = ", 0";
            for (int32_t i = 1, at = 0; i < 26; ++i)
                times += ", " + std::to_string(at += value + i - 1);
            // The mistype row gives every run one E->R, 69 and 82 being the character codes of E
            // and R.
            old.Execute("INSERT INTO runs VALUES(" + run + ", CAST('p" + std::to_string(player) +
                        "' AS BLOB), " + run + ", 1, 0, 0, 0" + times + ");" +
                        "INSERT INTO mistypes VALUES(" + run + ", 69, 82, 10)");
        }
    // Marks the file with the history application id and the old version. TRunStore upgrades it to
    // version 3 when it opens the file, as the test checks.
    old.Execute("PRAGMA application_id=" + std::to_string(HistoryApplicationId) +
                "; PRAGMA user_version=" + std::to_string(version));
}

TEST_F(ProgressTest, MediansOverAllRunsComeFromKeptCountsAsExactAsSortingTheRuns) {
    struct Case {
        const char* what;
        std::vector<int32_t> values;
        int32_t median;
    };
    // {101, 100} averages to 100.5, and the half is dropped. In {90, 150, 400, 150} both middle
    // values sit in the one count of 150. In {200, 100, 200, 100, 100, 200} the third and fourth
    // sorted values are the last 100 and the first 200, which gives 150.
    const std::vector<Case> cases = {
        {"one run", {250}, 250},
        {"an odd count", {300, 100, 200}, 200},
        {"an even count: the mean of the two middle", {100, 400, 200, 300}, 250},
        {"a mean's half millisecond dropped", {101, 100}, 100},
        {"the two middle counted together", {90, 150, 400, 150}, 150},
        {"the two middle in neighbouring counts", {200, 100, 200, 100, 100, 200}, 150},
        {"all alike", {120, 120, 120, 120, 120}, 120},
    };
    std::vector<std::vector<int32_t>> values;
    for (const Case& c : cases)
        values.push_back(c.values);
    // Both old versions go through the upgrade and must give the same medians and confusion
    // counts.
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        // The fixture's store is closed; this test works on its own v1.db and v2.db.
        store_.reset();
        const std::string fileName = (dir_ / ("v" + std::to_string(version) + ".db")).string();
        WriteOldFile(fileName, version, values);
        TRunStore store(fileName, 1000);
        store.Database().Execute("PRAGMA synchronous=OFF"); // the syncs are not tested here
        // A separate read-only connection reads the version that the open store left in the file.
        EXPECT_EQ(
            TDatabase(fileName, TOpenMode::ReadOnly, 1000).QueryInteger("PRAGMA user_version"), 3);

        for (size_t p = 0; p < cases.size(); ++p) {
            SCOPED_TRACE(cases[p].what);
            const std::string player = "p" + std::to_string(p);
            TProgress progress = LoadProgress(store, player, 100);
            EXPECT_EQ(progress.RunCount, static_cast<int64_t>(cases[p].values.size()));
            ASSERT_EQ(progress.Confusions.size(), 1u);
            // Each old run had one E->R mistype, so after the upgrade the confusion count equals
            // the number of runs.
            EXPECT_EQ(progress.Confusions[0].Count, progress.RunCount);
            for (int32_t i = 0; i < 25; ++i) {
                EXPECT_EQ(progress.AllMedian[i], cases[p].median + i) << i;
                // Up to 20 runs, the newest 20 are all, and those are sorted.
                EXPECT_EQ(progress.AllMedian[i], progress.RecentMedian[i]) << i;
            }
            // A run written now is counted in its own transaction.
            TRun run = Run(0, 5000);
            run.Player = player;
            run.Mistakes = {{'E', 'R', 10}};
            // The appended run must be added to the kept interval and confusion counts; otherwise
            // the all-runs medians would drift from the newest-20 ones and the confusion count
            // from RunCount.
            store.Append(run);
            progress = LoadProgress(store, player, 100);
            EXPECT_EQ(progress.Confusions[0].Count, progress.RunCount);
            for (int32_t i = 0; i < 25; ++i)
                EXPECT_EQ(progress.AllMedian[i], progress.RecentMedian[i]) << i;
        }

        // A deleted player's counts go with the runs: a new run stands alone.
        store.DeletePlayer("p1");
        // p1 had four runs, three old ones and one appended; after the deletion none are read, and
        // its medians are empty.
        EXPECT_EQ(LoadProgress(store, "p1", 100).AllMedian[0], NoMedian);
        EXPECT_EQ(PlayersWithRuns(store).size(), cases.size() - 1);
        TRun again = Run(0, 5000);
        again.Player = "p1";
        store.Append(again);
        const TProgress progress = LoadProgress(store, "p1", 100);
        EXPECT_EQ(progress.RunCount, 1);
        // Only the new run counts: its Q->R of 5000 is the median, and since it has no mistakes
        // there is no confusion.
        EXPECT_EQ(progress.AllMedian[16], 5000);
        EXPECT_TRUE(progress.Confusions.empty());
    }
}

TEST_F(ProgressTest, APlayerWithoutRunsHasNothingToShow) {
    const TProgress progress = LoadProgress(*store_, "Nobody", 100);
    EXPECT_EQ(progress.RunCount, 0);
    EXPECT_TRUE(progress.Points.empty());
    EXPECT_EQ(progress.RecentMedian[0], NoMedian);
    EXPECT_EQ(SlowestText(progress), "");
    // 186 comes back as キー followed by the number.
    EXPECT_EQ(Cp932ToUtf8(KeyName(186)), "キー 186");
}

// Rows no game can have written, beside one run of Taro: each is left out
// of what the runs are read for (the runs, the time line, the medians, the
// confusions, the runs' table, the export), with no overflow on the way.
TEST_F(ProgressTest, ValuesNoRunCanHoldAreLeftOutOfEverythingRead) {
    const TRun good = Run(1, 300);
    // A run of Taro as the game writes it, with `column` set to `value`.
    const auto run = [](const char* column, const char* value) {
        // Letters a to z hold 0, 100, ..., 2500, a valid run with 100 ms intervals, and the UPDATE
        // then spoils one column. last_insert_rowid still names the inserted run after the UPDATE,
        // so the mistype row goes to that same run.
        std::string columns = "player, finished_at, mistypes, sound, time_shown, needle";
        std::string values = "CAST('Taro' AS BLOB), 5000, 0, 1, 1, 1";
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            columns += std::string(", ") + letter;
            values += ", " + std::to_string((letter - 'a') * 100);
        }
        const std::string set = std::string(column) + " = " + value;
        return "INSERT INTO runs(" + columns + ") VALUES(" + values + ");" + "UPDATE runs SET " +
               set + " WHERE id = last_insert_rowid();" +
               "INSERT INTO mistypes VALUES(last_insert_rowid(), 69, 82, 100)";
    };
    struct Case {
        const char* what;
        std::string sql;
    };
    // The last three cases write straight into the kept counts: a count of the largest 64-bit
    // value beside the good run's own count, a time of the smallest 64-bit value, and a negative
    // confusion count.
    const std::vector<Case> cases = {
        {"the earliest moment 64 bits hold", run("finished_at", "-9223372036854775808")},
        {"the latest moment 64 bits hold", run("finished_at", "9223372036854775807")},
        {"a moment in year 10000", run("finished_at", "253402300800000")},
        {"a moment in words", run("finished_at", "'soon'")},
        {"a run time beyond 32 bits", run("z", "9223372036854775807")},
        {"a run time below 32 bits", run("z", "-9223372036854775808")},
        {"negative mistypes", run("mistypes", "-1")},
        {"mistypes beyond 32 bits", run("mistypes", "4294967296")},
        {"an interval counted more often than 64 bits hold",
         "INSERT INTO interval_counts VALUES(CAST('Taro' AS BLOB), 0, 101,"
         " 9223372036854775807)"},
        {"an interval of a negative time", "INSERT INTO interval_counts VALUES(CAST('Taro' AS "
                                           "BLOB), 3, -9223372036854775808, 1)"},
        {"a confusion counted negatively",
         "INSERT INTO confusion_counts VALUES(CAST('Taro' AS BLOB), 69, 82, -7)"},
    };
    const std::string fileName = (dir_ / "history.db").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new file, so one bad row cannot hide the effect of another.
        store_.reset();
        fs::remove(fileName);
        store_ = std::make_unique<TRunStore>(fileName, 1000);
        store_->Append(good);
        store_->Database().Execute(c.sql);

        // Runs must return the good run unchanged, and the medians must be its own intervals,
        // whatever the bad row holds.
        const std::vector<TRun> runs = store_->Runs("Taro");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], good);
        const TProgress progress = LoadProgress(*store_, "Taro", 100);
        EXPECT_EQ(progress.RunCount, 1);
        ASSERT_EQ(progress.Points.size(), 1u);
        EXPECT_EQ(progress.Points[0].FinishedAt, good.FinishedAt);
        EXPECT_EQ(progress.Points[0].RunMs, good.RunMs());
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(progress.RecentMedian[i], good.Times[i + 1] - good.Times[i]) << i;
            EXPECT_EQ(progress.AllMedian[i], good.Times[i + 1] - good.Times[i]) << i;
        }
        EXPECT_TRUE(progress.Confusions.empty());
        EXPECT_EQ(RunRows(*store_, "Taro", progress.LastId, 0, 10).size(), 1u);

        std::ostringstream out, err;
        // The CSV holds a header line and the good run's line, so two line ends.
        EXPECT_EQ(ExportRuns(fileName, std::nullopt, out, err), TExportResult::Written);
        const std::string csv = out.str();
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << csv;
    }
}

} // namespace
