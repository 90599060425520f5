/*
 * Drives the main window through the fixture: it registers players, types letters at a set pace on
 * the fake clock and clicks menu items. It then checks the runs in history.db through its own
 * TRunStore, the message boxes shown, and the bytes of the players' file. The tests cover which
 * games are kept, deleting a player with runs, a history locked by another connection, a history
 * that cannot be written, and a refused save of the players' file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "history/history.h"
#include "history/runstore.h"
#include "platform/files/filestream.h"
#include "platform/forms/keys.h"
#include "platform/text/text.h"
#include "support/mainwin/window_fixture.h"

namespace {

class HistoryTest : public WindowTest {
  protected:
    std::string HistoryFile() const { return (Dir() / "history.db").string(); }

    // Each case of a table from no files at all, Taro registered and ready.
    void StartAfresh() {
        // Both files are removed and the boxes cleared, so each case of a table starts with no
        // players and no runs.
        std::filesystem::remove(DataFile());
        std::filesystem::remove(HistoryFile());
        fakes.boxes.clear();
        MakeWindow();
        Register("Taro");
    }

    void Register(const std::string& utf8) {
        Window().NewEntry->SetTextUtf8(utf8);
        Window().Enter->Click();
        ReachReady();
    }
    void ReachReady() {
        // Six ticks of 51 ms, 306 ms in all, must bring the game from the countdown to gsReady.
        for (int i = 0; i < 6; ++i)
            Tick(51);
        ASSERT_EQ(Peer().GameState(), gsReady);
    }
    // Types A to `last`, one key every `pace` ms; a wrong key `wrong` before
    // the letter `before` when given.
    void Type(char last, uint32_t pace, char before = 0, char wrong = 0) {
        for (char letter = 'A'; letter <= last; ++letter) {
            fakes.clock.Advance(pace);
            // The wrong key takes a pace step of its own, so every later letter lands one pace
            // later.
            if (letter == before) {
                Key(VkLetter(wrong));
                fakes.clock.Advance(pace);
            }
            Key(VkLetter(letter));
        }
    }
    void NextGame() {
        Window().mnStartVexo->Click();
        ReachReady();
    }
    std::vector<TRun> StoredRuns() { return TRunStore(HistoryFile(), 1000).Runs(std::nullopt); }
    std::string Bytes(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(HistoryTest, EveryFinishedGameIsKeptWithItsTimesMistypesAndOptionsButNotAnAbandonedOne) {
    MakeWindow();
    Register("花子");
    Window().mnShowTimeN->Click();
    fakes.wallClock = 1765540800123;
    // A comes at 120 ms and G at 720 ms, so the mistake is stored at 600 ms after A, and F to Z
    // are shifted by one pace.
    Type('Z', 120, 'F', 'G'); // G at 6 * 120 ms, F at 7 * 120 ms
    NextGame();
    Type('M', 100);
    // Changing the player in the middle of a game stores nothing, and neither does closing during
    // a game, so only the first game is stored.
    Window().mnChangePlayer->Click(); // abandoned: not a run
    Window().PlayerList->SetItemIndex(0);
    Window().Enter->Click();
    ReachReady();
    Type('Q', 100); // abandoned by the close box

    const std::vector<TRun> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    const TRun& run = runs[0];
    EXPECT_EQ(run.Player, Cp932("花子"));
    EXPECT_EQ(run.FinishedAt, 1765540800123);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(run.Times[i], i * 120 + (i >= 5 ? 120 : 0)) << i;
    EXPECT_EQ(run.Mistypes, 1);
    EXPECT_EQ(run.Mistakes, (std::vector<TMistypeEntry>{{'F', 'G', 600}}));
    EXPECT_TRUE(run.SoundOn);
    EXPECT_TRUE(run.TimeOn);
    EXPECT_TRUE(run.NeedleOn);
}

TEST_F(HistoryTest, DeletingAPlayerWithRunsAsksFirstAndYesDeletesTheRunsToo) {
    struct Case {
        const char* what;
        int games;
        std::vector<TBoxAnswer> answers;
        bool asked;
        bool deleted;
    };
    const std::vector<Case> cases = {
        {"runs, Yes", 2, {TBoxAnswer::Yes}, true, true},
        {"runs, the default", 2, {}, true, false},
        {"runs, No", 1, {TBoxAnswer::No}, true, false},
        {"no runs", 0, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        for (int game = 0; game < c.games; ++game) {
            Type('Z', 100);
            NextGame();
        }
        Window().mnChangePlayer->Click();
        Window().NewEntry->SetTextUtf8("Jiro");
        Window().Enter->Click();
        ReachReady();
        Type('Z', 100);
        // A fresh window reloads the list, so Taro is item 0 and Jiro item 1.
        MakeWindow(); // the list shows the players the file holds at start
        const std::string before = Bytes(DataFile());

        // With no answer queued the box takes its default, No, so the runs are kept.
        fakes.answers.assign(c.answers.begin(), c.answers.end());
        ASSERT_EQ(Window().PlayerList->Item(0), "Taro");
        Window().PlayerList->SetItemIndex(0);
        Window().Delete->Click();

        if (c.asked) {
            ASSERT_EQ(fakes.boxes.size(), 1u);
            EXPECT_TRUE(fakes.boxes[0].question);
            EXPECT_EQ(fakes.boxes[0].Utf8Text(),
                      "「Taro」と記録 " + std::to_string(c.games) + " 回分を削除しますか？");
            EXPECT_EQ(fakes.boxes[0].defaultAnswer, TBoxAnswer::No);
        } else {
            EXPECT_TRUE(fakes.boxes.empty());
        }
        TRunStore store(HistoryFile(), 1000);
        EXPECT_EQ(store.CountRuns("Taro"), c.deleted ? 0 : c.games);
        EXPECT_EQ(store.CountRuns("Jiro"), 1);
        // Deleting removes Taro from the list; when nothing is deleted, the players' file keeps
        // its bytes.
        EXPECT_EQ(Window().PlayerList->Count(), c.deleted ? 1 : 2);
        if (!c.deleted) {
            EXPECT_EQ(Bytes(DataFile()), before);
        }
    }
}

TEST_F(HistoryTest, AHistoryLockedByAnotherCopyDeletesNeitherThePlayerNorHisRuns) {
    struct Case {
        const char* what;
        const char* lock;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"the runs cannot even be counted", "BEGIN EXCLUSIVE", false},
        {"counted, asked, then not deleted", "BEGIN IMMEDIATE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        Type('Z', 100);
        MakeWindow();
        // A wait of 50 ms for the lock keeps the locked attempts short.
        Peer().History() = std::make_unique<THistory>(HistoryFileName, 50); // not 2 s a wait
        const std::string before = Bytes(DataFile());
        fakes.boxes.clear();
        fakes.answers = {TBoxAnswer::Yes};

        TDatabase other(HistoryFile(), TOpenMode::ReadWriteCreate, 0);
        // EXCLUSIVE blocks even the count of runs, so only the error box shows; IMMEDIATE allows
        // the count and the question, and the delete that follows fails.
        other.Execute(c.lock);
        Window().PlayerList->SetItemIndex(0);
        Window().Delete->Click();
        other.Execute("COMMIT");

        ASSERT_EQ(fakes.boxes.size(), c.asked ? 2u : 1u);
        EXPECT_EQ(fakes.boxes[0].question, c.asked);
        // Whichever way it fails, the last box names the file and says the player was kept; the
        // list, the players' file and Taro's run stay as they were.
        EXPECT_EQ(fakes.boxes.back().Utf8Text(),
                  "「Taro」の記録を「history.db」から削除できません（ほかのプログラムによるロック、"
                  "フォルダーの書き込み許可、ディスクの空きを確かめてください）。"
                  "プレイヤーは削除していません。");
        EXPECT_EQ(Window().PlayerList->Count(), 1);
        EXPECT_EQ(Bytes(DataFile()), before);
        EXPECT_EQ(TRunStore(HistoryFile(), 1000).CountRuns("Taro"), 1);
    }
}

TEST_F(HistoryTest, AHistoryThatCannotBeWrittenHoldsNothingBackAndTheExitCommandWritesIt) {
    MakeWindow();
    Register("Taro");
    const std::string refused = "not a history";
    // A file that is not a database refuses the run, and the box names history.db while the file's
    // bytes are left as they were.
    std::ofstream(HistoryFile(), std::ios::binary) << refused;
    Type('Z', 100);
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_NE(fakes.boxes[0].Utf8Text().find("history.db"), std::string::npos);
    EXPECT_EQ(Bytes(HistoryFile()), refused);
    EXPECT_FALSE(Bytes(DataFile()).empty()) << "the players' file is saved all the same";

    NextGame();
    Type('Z', 90);
    // The second run is also held back without a second box; with the bad file renamed away, the
    // exit command writes both held runs.
    EXPECT_EQ(fakes.boxes.size(), 1u) << "told once";
    std::filesystem::rename(HistoryFile(), HistoryFile() + ".old");
    Window().mnEnd->Click();
    EXPECT_EQ(StoredRuns().size(), 2u);
}

// The save of the players' file may be refused (a read-only userdata.dat):
// the runs reach history.db all the same, and the save's error is told.
TEST_F(HistoryTest, ARefusedSaveOfThePlayersFileKeepsTheRunsAllTheSame) {
    struct Case {
        const char* what;
        bool atExit; // else at the end of the game
    };
    const Case cases[] = {
        {"the save at the end of a game", false},
        {"the save of the exit command, with a run held back", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        fakes.boxes.clear();
        // Here the history refuses the run first so it is held back; then the history is removed,
        // and the exit's save of userdata.dat fails.
        if (c.atExit) {
            std::ofstream(HistoryFile(), std::ios::binary) << "not a history";
            Type('Z', 100);
            std::filesystem::remove(HistoryFile());
            FailNextFileOp(TFileOp::Create, 0, EACCES);
            Window().mnEnd->Click();
        } else {
            FailNextFileOp(TFileOp::Create, 0, EACCES);
            Type('Z', 100);
        }
        ASSERT_FALSE(fakes.boxes.empty());
        // In both cases the last box names userdata.dat, yet history.db holds the one run.
        EXPECT_NE(fakes.boxes.back().Utf8Text().find("userdata.dat"), std::string::npos);
        EXPECT_EQ(StoredRuns().size(), 1u);
        // File faults are cleared so the next case starts without them.
        ClearFileFaults();
    }
}

} // namespace
