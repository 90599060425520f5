#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "history/export.h"
#include "history/runstore.h"
#include "platform/text/text.h"
#include "support/history/samplerun.h"
#include "support/files/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class ExportTest : public ::testing::Test {
  protected:
    ExportTest() { fileName_ = (dir_ / "history.db").string(); }

    static TRun Run(const std::string& player, int64_t finishedAt, int32_t pace, int32_t mistypes) {
        TRun run = SampleRun(player, finishedAt, [pace](int32_t i) { return i * pace; });
        run.Mistypes = mistypes;
        return run;
    }
    static std::string Letters(int32_t pace) {
        std::string text;
        for (int32_t i = 1; i < 26; ++i)
            text += "," + std::to_string(i * pace);
        return text;
    }

    int Export(const std::optional<std::string>& name) {
        out_.str("");
        err_.str("");
        return ExportRuns(fileName_, name, out_, err_);
    }

    TScratchFolder scratch_{"zv-export"};
    fs::path dir_ = scratch_.Path();
    std::string fileName_;
    std::ostringstream out_, err_;
};

const char* const kHeader =
    "player,finished_at,run_ms,mistypes,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z\n";

TEST_F(ExportTest, EveryRunOldestFirstOrOnlyTheNamedPlayersAsUtf8Csv) {
    {
        TRunStore store(fileName_, 1000);
        store.Append(Run(Cp932("山田,\"太郎\""), 1765540800123, 200, 3));
        store.Append(Run("Taro", 1765540000000, 100, 0));
        store.Append(Run("Taro", 1797076800999, 150, 1));
    }
    ASSERT_EQ(Export(std::nullopt), 0);
    EXPECT_EQ(out_.str(),
              std::string(kHeader) + "Taro,2025-12-12T11:46:40.000Z,2500,0" + Letters(100) + "\n" +
                  "\"山田,\"\"太郎\"\"\",2025-12-12T12:00:00.123Z,5000,3" + Letters(200) + "\n" +
                  "Taro,2026-12-12T12:00:00.999Z,3750,1" + Letters(150) + "\n");
    ASSERT_EQ(Export("山田,\"太郎\""), 0);
    EXPECT_EQ(out_.str(), std::string(kHeader) + "\"山田,\"\"太郎\"\"\",2025-12-12T12:00:00.123Z," +
                              "5000,3" + Letters(200) + "\n");
    EXPECT_TRUE(err_.str().empty());
}

TEST_F(ExportTest, NoFileGivesTheHeaderAndARefusedFileAnErrorBothLeavingTheFolderAsItWas) {
    ASSERT_EQ(Export(std::nullopt), 0);
    EXPECT_EQ(out_.str(), kHeader);
    EXPECT_FALSE(fs::exists(fileName_));

    std::ofstream(fileName_) << "not a history";
    EXPECT_EQ(Export(std::nullopt), 1);
    EXPECT_NE(err_.str().find(fileName_), std::string::npos);
    EXPECT_EQ(fs::file_size(fileName_), 13u);

    EXPECT_EQ(Export("\xF0\x9F\x98\x80"), 1) << "a name no player can have";
    EXPECT_NE(err_.str().find("name"), std::string::npos);
}

} // namespace
