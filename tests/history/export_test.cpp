/*
 * Checks ExportRuns, which reads the run history file and writes it as UTF-8 CSV with CRLF line
 * ends to one stream and its errors to another. The fixture owns a scratch folder, the history
 * file's path in it, and both streams, which are cleared before each export. Runs are appended
 * through TRunStore with letter times i × pace, and Letters builds the matching tail of each CSV
 * line. The tests cover ordering and filtering by player, cells that look like formulas, a player
 * without runs, files that are missing or refused, and a file left by a crash in the middle of a
 * commit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "history/export.h"
#include "history/runstore.h"
#include "platform/store/database.h"
#include "platform/text/text.h"
#include "support/files/scratchfolder.h"
#include "support/history/samplerun.h"

namespace {

namespace fs = std::filesystem;

class ExportTest : public ::testing::Test {
  protected:
    ExportTest() { fileName_ = (dir_ / "history.db").string(); }

    static TRun Run(const std::string& player, int64_t finishedAt, int32_t pace, int32_t mistypes) {
        // Letter i is typed at i × pace ms, so the run's time is 25 × pace: 2500 ms for a pace of
        // 100.
        TRun run = SampleRun(player, finishedAt, [pace](int32_t i) { return i * pace; });
        run.Mistypes = mistypes;
        return run;
    }
    static std::string Letters(int32_t pace) {
        // Only B to Z are written, matching the header's columns; A is always at 0.
        std::string text;
        for (int32_t i = 1; i < 26; ++i)
            text += "," + std::to_string(i * pace);
        return text;
    }

    TExportResult Export(const std::optional<std::string>& name) {
        // Emptying both streams first means each result holds the output of this one call.
        out_.str("");
        err_.str("");
        return ExportRuns(fileName_, name, out_, err_);
    }

    // Each file's name and bytes.
    static std::string FolderBytes(const fs::path& folder) {
        std::string bytes;
        // Concatenates name and bytes of each file, so two calls on an unchanged folder can be
        // compared as strings.
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes += entry.path().filename().string() + ":" +
                     std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
        }
        return bytes;
    }

    TScratchFolder scratch_{"zv-export"};
    fs::path dir_ = scratch_.Path();
    std::string fileName_;
    std::ostringstream out_, err_;
};

const char* const kHeader =
    "player,finished_at,run_ms,mistypes,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z\r\n";

TEST_F(ExportTest, EveryRunOldestFirstOrOnlyTheNamedPlayersAsUtf8Csv) {
    {
        TRunStore store(fileName_, 1000);
        // The name is stored in code page 932 and comes out in UTF-8; because it holds a comma and
        // quotes, it is quoted, with each quote doubled.
        store.Append(Run(Cp932("山田,\"太郎\""), 1765540800123, 200, 3));
        store.Append(Run("Taro", 1765540000000, 100, 0));
        store.Append(Run("Taro", 1797076800999, 150, 1));
    }
    ASSERT_EQ(Export(std::nullopt), TExportResult::Written);
    // Runs come out sorted by finish time, not in order of appending: Taro's 1765540000000 comes
    // before the earlier appended run.
    EXPECT_EQ(out_.str(),
              std::string(kHeader) + "Taro,2025-12-12T11:46:40.000Z,2500,0" + Letters(100) +
                  "\r\n" + "\"山田,\"\"太郎\"\"\",2025-12-12T12:00:00.123Z,5000,3" + Letters(200) +
                  "\r\n" + "Taro,2026-12-12T12:00:00.999Z,3750,1" + Letters(150) + "\r\n");
    ASSERT_EQ(Export("山田,\"太郎\""), TExportResult::Written);
    EXPECT_EQ(out_.str(), std::string(kHeader) + "\"山田,\"\"太郎\"\"\",2025-12-12T12:00:00.123Z," +
                              "5000,3" + Letters(200) + "\r\n");
    EXPECT_TRUE(err_.str().empty());
}

TEST_F(ExportTest, NoFileGivesTheHeaderAndARefusedFileAnErrorBothLeavingTheFolderAsItWas) {
    ASSERT_EQ(Export(std::nullopt), TExportResult::Written);
    EXPECT_EQ(out_.str(), kHeader);
    EXPECT_FALSE(fs::exists(fileName_));

    // A 13-byte file that is not a database makes the export fail, names the file in the error and
    // leaves its size as it was.
    std::ofstream(fileName_) << "not a history";
    EXPECT_EQ(Export(std::nullopt), TExportResult::Failed);
    EXPECT_NE(err_.str().find(fileName_), std::string::npos);
    EXPECT_EQ(fs::file_size(fileName_), 13u);

    EXPECT_EQ(Export("\xF0\x9F\x98\x80"), TExportResult::Failed) << "a name no player can have";
    EXPECT_NE(err_.str().find("name"), std::string::npos);
}

// A spreadsheet would take these names for formulas: each is written as text
// behind an apostrophe, quoted where CSV needs it; every other cell as it is.
TEST_F(ExportTest, ANameThatBeginsLikeAFormulaIsWrittenAsText) {
    struct Case {
        const char* name;
        const char* cell;
    };
    const Case cases[] = {
        {"=1+2", "'=1+2"},
        {"@SUM(1,2)", "\"'@SUM(1,2)\""},
        {"+1-1", "'+1-1"},
        {"-2+3", "'-2+3"},
        {"=HYPERLINK(\"http://x.io\",\"a\")", "\"'=HYPERLINK(\"\"http://x.io\"\",\"\"a\"\")\""},
        {"\tTab", "'\tTab"},
        {"\rReturn", "\"'\rReturn\""},
        {"Taro-1", "Taro-1"},
        {"a=b", "a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file gives each case a history with its own run alone.
        fs::remove(fileName_);
        TRunStore(fileName_, 1000).Append(Run(c.name, 1765540000000, 100, 2));
        ASSERT_EQ(Export(std::nullopt), TExportResult::Written);
        // A leading =, @, +, - or tab gets an apostrophe; quoting is added only where the cell
        // holds a comma, a quote or a carriage return.
        EXPECT_EQ(out_.str(), std::string(kHeader) + c.cell + ",2025-12-12T11:46:40.000Z,2500,2" +
                                  Letters(100) + "\r\n");
    }
}

TEST_F(ExportTest, ANamedPlayerWithoutRunsIsSaidSoAndIsNotASuccess) {
    // The header is still written, but the result is NoRuns, both with no file at all and with
    // runs of other players only.
    EXPECT_EQ(Export("Taro"), TExportResult::NoRuns) << "no file yet";
    EXPECT_EQ(out_.str(), kHeader);
    EXPECT_NE(err_.str().find("no runs of \"Taro\""), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(fileName_));

    TRunStore(fileName_, 1000).Append(Run("Jiro", 1765540000000, 100, 0));
    EXPECT_EQ(Export("Taro"), TExportResult::NoRuns);
    EXPECT_EQ(out_.str(), kHeader);
    EXPECT_NE(err_.str().find("no runs of \"Taro\""), std::string::npos) << err_.str();
    EXPECT_EQ(Export(std::nullopt), TExportResult::Written) << "every player's runs";
    EXPECT_TRUE(err_.str().empty());
}

// A game killed in the middle of its commit leaves the file and its journal as
// they are copied here: the export reads the runs as they were committed.
TEST_F(ExportTest, AfterACrashInTheMiddleOfACommitTheExportReadsWhatWasCommitted) {
    {
        TRunStore store(fileName_, 1000);
        // Turning synchronous off makes the 300 appends skip the syncs to disk.
        store.Database().Execute("PRAGMA synchronous=OFF");
        for (int n = 0; n < 300; ++n)
            store.Append(Run("Taro", 1765540000000 + n, 100, 1));
    }
    ASSERT_EQ(Export(std::nullopt), TExportResult::Written);
    const std::string committed = out_.str();

    const fs::path crashed = dir_ / "crashed";
    fs::create_directory(crashed);
    {
        // A small cache: the change reaches the file before its commit.
        TDatabase writer(fileName_, TOpenMode::ReadWriteCreate, 1000);
        // The open transaction has changed pages in the file while the journal holds their
        // originals.
        writer.Execute("PRAGMA cache_size=2; BEGIN IMMEDIATE;"
                       " UPDATE runs SET mistypes = mistypes + 1, z = z + 1");
        // Copying both files while the transaction is still open yields the pair that a crash at
        // this point would leave behind.
        for (const char* name : {"history.db", "history.db-journal"})
            fs::copy_file(dir_ / name, crashed / name);
        // The rollback leaves the live file as committed; only the copies keep the interrupted
        // state.
        writer.Execute("ROLLBACK");
    }
    // A second copy of the crashed pair is kept for the reader without write permission below.
    fs::copy(crashed, dir_ / "copy");
    fileName_ = (crashed / "history.db").string();
    ASSERT_EQ(Export(std::nullopt), TExportResult::Written) << err_.str();
    EXPECT_EQ(out_.str(), committed);
    // The reader that may write rolls the journal back, so its output equals the committed runs
    // and the journal is gone.
    EXPECT_FALSE(fs::exists(crashed / "history.db-journal")) << "rolled back";

    // The same pair read by a user who may not write it: read from a copy.
    if (geteuid() != 0)
        GTEST_SKIP() << "the export must run as a user who may not write the file";
    fileName_ = (dir_ / "copy" / "history.db").string();
    const std::string pair = FolderBytes(dir_ / "copy");
    // Others may pass through the folder but not list it or write in it, so the child cannot
    // delete or rewrite the journal.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec);
    const pid_t child = fork();
    if (child == 0) {
        // The group is switched before the user, since once the user has changed the process can
        // no longer change its group; 126 reports a failed switch.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(126);
        const bool read = Export(std::nullopt) == TExportResult::Written && out_.str() == committed;
        _exit(read ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Equal bytes show that the export read the runs without rolling back the journal in place.
    EXPECT_EQ(FolderBytes(dir_ / "copy"), pair) << "the file and its journal left as they were";
}

} // namespace
