/*
 * Drives the progress window through the main window the way a player does, with the fixture's
 * fakes supplying the clock, the wall clock, save-file names and message-box answers. Games are
 * played key by key, and each run takes 25 intervals of its pace, so a pace of 80 ms gives a 2.000
 * s run. The tests then read the window's cells, accessible texts, chosen row and top row. They
 * cover where the menu command sits and when it is enabled, screen-reader access, CSV export,
 * replaying a run, a run kept while the window is open, deleting players, the player box and
 * keyboard use of the runs table.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "history/runstore.h"
#include "platform/charts/progresswindow.h"
#include "platform/forms/keys.h"
#include "platform/text/text.h"
#include "support/history/samplerun.h"
#include "support/mainwin/window_fixture.h"

namespace {

// The desktop's time zone for one test.
class TimeZone {
  public:
    // The old TZ is copied, because the pointer getenv returns may not survive the setenv that
    // follows. The destructor puts the old value back, or unsets TZ if there was none.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
    }
    ~TimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
    }

  private:
    std::optional<std::string> old_;
};

class ProgressWindowTest : public WindowTest {
  protected:
    // Six ticks of 51 ms, 306 ms in all, must bring the game to gsReady; the assert ends the test
    // if they do not.
    void ReachReady() {
        for (int i = 0; i < 6; ++i)
            Tick(51);
        ASSERT_EQ(Peer().GameState(), gsReady);
    }
    // A to Z, one key every `pace` ms, a wrong `wrong` before `before` when given.
    void Play(uint32_t pace, char before = 0, char wrong = 0) {
        // The clock moves before every letter, A included, so 26 keys give 25 intervals of the
        // pace: a pace of 100 ms makes a 2.500 s run. A wrong key is pressed at the same moment as
        // the letter it precedes.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            fakes.clock.Advance(pace);
            if (letter == before)
                Key(VkLetter(wrong));
            Key(VkLetter(letter));
        }
    }
    // Registers the player and plays a game at each pace.
    void PlayAs(const char* name, std::initializer_list<uint32_t> paces) {
        Window().NewEntry->SetTextUtf8(name);
        Window().Enter->Click();
        for (uint32_t pace : paces) {
            ReachReady();
            // On the wall clock each run finishes a minute after the one before, so their moments
            // differ and can be ordered newest first.
            fakes.wallClock += 60000;
            Play(pace);
            Window().mnStartVexo->Click();
        }
    }
    // A control of the open progress window, as a player reaches it.
    template <class T> static T* InTheWindow() {
        // Returns nullptr when no visible window has that title, or when it has no child of that
        // type.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == QString::fromUtf8("成績グラフ"))
                return top->findChild<T*>();
        return nullptr;
    }
    void ChooseInTheList(const std::string& name) {
        // Every match is chosen in turn, so with duplicate names the last one wins.
        for (int i = 0; i < Window().PlayerList->Count(); ++i)
            if (Window().PlayerList->Item(i) == name)
                Window().PlayerList->SetItemIndex(i);
    }
};

TEST_F(ProgressWindowTest, TheMenuCommandFollowsTheVersionAndIsEnabledWithThePlayerCommands) {
    auto& w = MakeWindow();
    const QList<QAction*> actions = w.mnMenu->Action()->menu()->actions();
    // The progress command must come right after the version command in the menu.
    const auto version = actions.indexOf(w.mnVersionInfo->Action());
    ASSERT_GE(version, 0);
    EXPECT_EQ(actions.indexOf(w.mnProgress->Action()), version + 1);
    // The command is disabled while no player is entered, enabled after Enter, and disabled again
    // once the player is changed.
    EXPECT_FALSE(w.mnProgress->Enabled());
    w.NewEntry->SetTextUtf8("Taro");
    w.Enter->Click();
    EXPECT_TRUE(w.mnProgress->Enabled());
    w.mnChangePlayer->Click();
    EXPECT_FALSE(w.mnProgress->Enabled());
}

TEST_F(ProgressWindowTest, AScreenReaderFindsItAsAWindowOfItsName) {
    auto& w = MakeWindow();
    w.NewEntry->SetTextUtf8("Taro");
    w.Enter->Click();
    w.mnProgress->Click();
    QWidget* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QString::fromUtf8("成績グラフ"))
            shown = top;
    ASSERT_NE(shown, nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8("成績グラフ"));
}

TEST_F(ProgressWindowTest, ShowsThePlayersRunsAndReplaysAChosenOneOnTheResultsScreen) {
    // Tokyo is nine hours ahead of UTC with no daylight saving, so the table's time and the CSV's
    // time differ by exactly nine hours.
    const TimeZone tokyo("Asia/Tokyo");
    auto& w = MakeWindow();
    w.NewEntry->SetTextUtf8("Taro");
    w.Enter->Click();
    // Paces of 100, 80 and 120 ms give runs of 2.500, 2.000 and 3.000 s. The 80 ms game also
    // presses G before F, which is one mistype.
    const uint32_t paces[3] = {100, 80, 120};
    for (int game = 0; game < 3; ++game) {
        ReachReady();
        fakes.wallClock += 60000;
        if (game == 1)
            Play(paces[game], 'F', 'G');
        else
            Play(paces[game]);
        w.mnStartVexo->Click();
    }
    w.mnProgress->Click();
    TProgressWindow* window = Peer().ProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());

    ASSERT_EQ(window->RowCount(), 3);
    // Rows come newest first: the 120 ms run, then the 80 ms run with its mistype, then the first
    // run.
    const char* const newestFirst[3][2] = {{"3.000", "0"}, {"2.000", "1"}, {"2.500", "0"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(window->Cell(row, 1), newestFirst[row][0]) << row;
        EXPECT_EQ(window->Cell(row, 2), newestFirst[row][1]) << row;
    }
    EXPECT_EQ(window->Cell(0, 0), "2025-12-12 21:03") << "on the desktop's clock";
    // 26 keys in 2.000 s are 13 a second, or 780 a minute.
    EXPECT_EQ(window->Cell(1, 3), "780.000") << "keys per minute";
    // AccessibleText(0) to (3) hold the run count, the slowest intervals, the per-letter times and
    // the confusions, where F was expected and G was pressed once.
    EXPECT_NE(window->AccessibleText(0).find("3 回"), std::string::npos);
    EXPECT_NE(window->AccessibleText(1).find("遅い区間: "), std::string::npos);
    EXPECT_NE(window->AccessibleText(2).find("Q: 0.100 秒"), std::string::npos);
    EXPECT_EQ(window->AccessibleText(3), "F > G: 1\n");

    w.mnProgress->Click();
    EXPECT_EQ(Peer().ProgressWindow(), window) << "one window, raised again";

    const std::string csv = (Dir() / "taro.csv").string();
    // The next save dialog answers with this path.
    fakes.saveFileNames.push_back(csv);
    window->Export();
    std::ifstream in(csv);
    std::string line, newest;
    int lines = 0;
    // Only the player's rows start with "Taro,". The last of them is kept as the newest, because
    // the CSV lists runs oldest first.
    while (std::getline(in, line))
        if (line.rfind("Taro,", 0) == 0) {
            ++lines;
            newest = line;
        }
    EXPECT_EQ(lines, 3) << "CSV に書き出す writes the player's runs";
    EXPECT_EQ(newest.substr(0, 30), "Taro,2025-12-12T12:03:00.000Z,") << "in UTC";
    // A folder as the save path makes the export fail, and a single message box reports it.
    fakes.saveFileNames.push_back(Dir().string()); // a folder: cannot be written
    window->Export();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_NE(fakes.boxes[0].Utf8Text().find("書き出せません"), std::string::npos);

    // Row 1 is the 80 ms run. Replaying it puts that run's own times on the results screen, not
    // those of a new game.
    window->ReplayRow(1);
    EXPECT_EQ(Peer().GameState(), gsResults);
    const std::vector<std::string> said = w.MainScreen->ScreenText();
    ASSERT_EQ(said.size(), 30u) << "a screen reader reads the replayed run, whole from its start";
    EXPECT_EQ(Cp932ToUtf8(said[0]), "クリアタイム：2.000秒(誤打1)");
    EXPECT_EQ(said[4], "B 0.080 >0.080");
    EXPECT_EQ(said[28], "Z 2.000 >0.080");
    EXPECT_EQ(Peer().MissCount(), 1);
    // The replayed hit ticks keep the run's 80 ms steps.
    for (int i = 1; i < 26; ++i)
        EXPECT_EQ(Peer().HitTick()[i] - Peer().HitTick()[i - 1], 80u) << i;
    // Forty ticks of 100 ms, 4 s in all, outlast the run's 2.000 s.
    for (int i = 0; i < 40; ++i)
        Tick(100);
    EXPECT_EQ(Peer().RevealCount(), 26) << "revealed at the run's own pace";
    Key(VK_SPACE);
    EXPECT_EQ(Peer().GameState(), gsIntro);

    // Once the selection panel is back, ReplayRow leaves the game state alone.
    w.mnChangePlayer->Click();
    window->ReplayRow(0);
    EXPECT_EQ(Peer().GameState(), gsEntry) << "no replay on the selection panel";
    EXPECT_TRUE(w.EntryPanel->Visible());
}

TEST_F(ProgressWindowTest, AnOpenWindowShowsARunTheMomentItIsKeptAndKeepsTheChosenRun) {
    auto& w = MakeWindow();
    PlayAs("Taro", {100, 80});
    w.mnProgress->Click();
    TProgressWindow* window = Peer().ProgressWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->RowCount(), 2);
    // Row 1 is the 100 ms run, which takes 2.500 s.
    window->ChooseRow(1);

    // No menu command follows this game, so finishing it alone must update the open window.
    ReachReady();
    Play(120, 'F', 'G');
    EXPECT_TRUE(window->Visible());
    ASSERT_EQ(window->RowCount(), 3) << "the run just kept is in the table";
    EXPECT_EQ(window->Cell(0, 1), "3.000");
    EXPECT_EQ(window->Cell(0, 2), "1");
    // The 2.500 s run was chosen at row 1 and is at row 2 once the new run takes row 0.
    EXPECT_EQ(window->ChosenRow(), 2) << "the chosen run stays chosen, a row down";
    EXPECT_EQ(window->Cell(2, 1), "2.500");
    EXPECT_NE(window->AccessibleText(0).find("3 回"), std::string::npos);
    EXPECT_EQ(window->AccessibleText(3), "F > G: 1\n");
    EXPECT_TRUE(fakes.boxes.empty());
}

TEST_F(ProgressWindowTest, ADeletedPlayerLeavesTheOpenWindowsChoiceAndTheLastOneClosesIt) {
    MakeWindow();
    PlayAs("Taro", {100});
    Window().mnChangePlayer->Click();
    PlayAs("Hanako", {80, 90});
    auto& w = MakeWindow(); // the list shows the players the file holds at start
    ChooseInTheList("Hanako");
    w.Enter->Click();
    w.mnProgress->Click();
    TProgressWindow* window = Peer().ProgressWindow();
    ASSERT_NE(window, nullptr);
    // Both players with runs are offered.
    ASSERT_EQ(window->Players(), (std::vector<std::string>{"Hanako", "Taro"}));

    w.mnChangePlayer->Click();
    ChooseInTheList("Hanako");
    // The deletion asks first, and the queued Yes answers the question.
    fakes.answers = {TBoxAnswer::Yes};
    w.Delete->Click();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Players(), std::vector<std::string>{"Taro"});
    // With Hanako gone, the window switches to Taro and his one 2.500 s run.
    ASSERT_EQ(window->RowCount(), 1) << "the first player left is shown";
    EXPECT_EQ(window->Cell(0, 1), "2.500");
    // A choice naming a player no longer in the file is ignored, and no error box is shown.
    window->OnPlayerChosen("Hanako"); // as the choice offered before the deletion
    EXPECT_EQ(window->Players(), std::vector<std::string>{"Taro"});
    EXPECT_EQ(fakes.boxes.size(), 1u) << "only the question, no error";

    ChooseInTheList("Taro");
    fakes.answers = {TBoxAnswer::Yes};
    w.Delete->Click();
    // Deleting the last player with runs hides the window.
    EXPECT_FALSE(window->Visible()) << "no player left to show";
}

TEST_F(ProgressWindowTest, ARunKeptWhileTheWindowIsOpenKeepsTheRunsInViewWhereTheyWere) {
    struct Case {
        const char* player;
        int scrolledTo; // chosen first, to scroll the table there
        int chosen;
        bool atTop; // the newest run comes into view there
    };
    // Taro keeps the top row chosen, so the table stays at its top. Jiro scrolls to row 50 first
    // and then chooses 45, which leaves the top row below 0.
    for (const Case& c : {Case{"Taro", 0, 0, true}, Case{"Jiro", 50, 45, false}}) {
        SCOPED_TRACE(c.player);
        {
            // The store is filled in its own scope and closed before the window opens the file.
            TRunStore store((Dir() / "history.db").string(), 1000);
            // Sixty runs finish an hour before the wall clock, a millisecond apart, with every
            // interval 100 + n ms, so each new game is newer than all of them.
            for (int n = 0; n < 60; ++n) {
                store.Append(SampleRunOfIntervals(c.player, fakes.wallClock - 3600000 + n,
                                                  [n](int32_t) { return 100 + n; }));
            }
        }
        auto& w = MakeWindow();
        // An empty list of paces only enters the player.
        PlayAs(c.player, {});
        w.mnProgress->Click();
        TProgressWindow* window = Peer().ProgressWindow();
        ASSERT_NE(window, nullptr);
        window->ChooseRow(c.scrolledTo);
        window->ChooseRow(c.chosen);
        const int top = window->TopRow();
        ASSERT_EQ(top == 0, c.atTop);

        ReachReady();
        Play(100);
        ASSERT_EQ(window->RowCount(), 61);
        EXPECT_EQ(window->ChosenRow(), c.chosen + 1) << "the same run stays chosen";
        // When the table is scrolled, the top row also moves down one, so the same runs stay in
        // view; when it is at the top, the new run is shown there.
        EXPECT_EQ(window->TopRow(), c.atTop ? 0 : top + 1);
    }
}

// The current player has no runs: choosing another drops him from the list,
// and the chosen one moves up a place. Every view shows the one chosen.
enum class By { Keyboard, Popup };
class PlayerBoxTest : public ProgressWindowTest, public ::testing::WithParamInterface<By> {};

TEST_P(PlayerBoxTest, EveryViewShowsThePlayerChosenInTheBoxWhenTheListShiftsUnderIt) {
    MakeWindow();
    // Kenji has two runs, KenjiYumi has one of 90 ms, and Nobu has none.
    PlayAs("Kenji", {100, 80});
    Window().mnChangePlayer->Click();
    PlayAs("KenjiYumi", {90});
    Window().mnChangePlayer->Click();
    PlayAs("Nobu", {});
    Window().mnProgress->Click();
    TProgressWindow* window = Peer().ProgressWindow();
    ASSERT_NE(window, nullptr);
    // Nobu, the current player without runs, comes first, ahead of the players with runs.
    ASSERT_EQ(window->Players(), (std::vector<std::string>{"Nobu", "Kenji", "KenjiYumi"}));
    auto* box = InTheWindow<QComboBox>();
    ASSERT_NE(box, nullptr);
    // End chooses the last entry from the keyboard; the popup path picks index 2 in the list view
    // and confirms it with Return.
    if (GetParam() == By::Keyboard) {
        QTest::keyClick(box, Qt::Key_End);
    } else {
        box->showPopup();
        box->view()->setCurrentIndex(box->model()->index(2, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
    }

    // Dropping Nobu moves KenjiYumi from index 2 to index 1, and the box, the table, the texts,
    // the export and the replay must all follow KenjiYumi.
    EXPECT_EQ(box->currentText().toStdString(), "KenjiYumi");
    EXPECT_EQ(window->Players(), (std::vector<std::string>{"Kenji", "KenjiYumi"}));
    EXPECT_NE(window->AccessibleText(0).find("1 回"), std::string::npos)
        << window->AccessibleText(0);
    ASSERT_EQ(window->RowCount(), 1);
    // 25 intervals of 90 ms give 2.250 s.
    EXPECT_EQ(window->Cell(0, 1), "2.250");
    const std::string csv = (Dir() / "chosen.csv").string();
    fakes.saveFileNames.push_back(csv);
    window->Export();
    std::ifstream in(csv);
    std::string line;
    std::vector<std::string> players;
    while (std::getline(in, line))
        players.push_back(line.substr(0, line.find(',')));
    // Only the header, whose first field is player, and KenjiYumi's row are written.
    EXPECT_EQ(players, (std::vector<std::string>{"player", "KenjiYumi"}));
    window->ReplayRow(0);
    ASSERT_EQ(Peer().GameState(), gsResults);
    EXPECT_EQ(Cp932ToUtf8(Window().MainScreen->ScreenText()[0]), "クリアタイム：2.250秒(誤打0)");
}

INSTANTIATE_TEST_SUITE_P(ProgressWindow, PlayerBoxTest, ::testing::Values(By::Keyboard, By::Popup),
                         [](const ::testing::TestParamInfo<By>& param) {
                             // Names the two instances Keyboard and Popup.
                             return param.param == By::Keyboard ? "Keyboard" : "Popup";
                         });

TEST_F(ProgressWindowTest, TheRunsTableIsOneTabStopAndEnterOrADoubleClickReplaysItsRow) {
    MakeWindow();
    PlayAs("Taro", {100, 80, 120});
    Window().mnProgress->Click();
    TProgressWindow* window = Peer().ProgressWindow();
    ASSERT_NE(window, nullptr);
    window->ChooseRow(0);
    auto* table = InTheWindow<QTableView>();
    auto* tabs = InTheWindow<QTabWidget>();
    ASSERT_NE(table, nullptr);
    QWidget* top = table->window();
    // Focus starts on the table, with row 0 chosen.
    table->setFocus();
    ASSERT_EQ(top->focusWidget(), table);

    // Tab goes round every control of the tab once; Shift+Tab goes back.
    std::vector<QWidget*> visited;
    // The loop stops after at most 8 presses, so it ends even if Tab never comes back to the
    // table.
    for (int i = 0; i < 8 && (visited.empty() || visited.back() != table); ++i) {
        QTest::keyClick(top->focusWidget(), Qt::Key_Tab);
        visited.push_back(top->focusWidget());
    }
    ASSERT_EQ(visited.back(), table) << "Tab comes back to the table";
    std::vector<QString> reached;
    for (QWidget* w : visited)
        if (auto* button = qobject_cast<QPushButton*>(w))
            reached.push_back(button->text());
    // The two buttons are reached in this order, with the player box among the other stops; the
    // table is passed as a single stop.
    EXPECT_EQ(reached, (std::vector<QString>{QString::fromUtf8("CSV に書き出す"),
                                             QString::fromUtf8("再生")}));
    EXPECT_TRUE(std::find(visited.begin(), visited.end(), InTheWindow<QComboBox>()) !=
                visited.end());
    QTest::keyClick(table, Qt::Key_Backtab);
    EXPECT_NE(top->focusWidget(), table);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(window->ChosenRow(), 1) << "the arrows move the row";
    // The table's tab is the last one, since Ctrl+Tab from it wraps to index 0.
    QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0) << "Ctrl+Tab goes to the next tab";
    // This shows the table's tab again, so the rows have a place on screen for the clicks below.
    tabs->setCurrentIndex(4);

    struct Case {
        const char* how;
        int row;
        const char* said;
    };
    // Row 1 is the 80 ms run and row 2 is the 100 ms run, neither with mistypes.
    for (const Case& c : {Case{"Enter", 1, "クリアタイム：2.000秒(誤打0)"},
                          Case{"double-click", 2, "クリアタイム：2.500秒(誤打0)"}}) {
        SCOPED_TRACE(c.how);
        // After the first case the results screen is showing; Space and ReachReady bring the game
        // back to gsReady, as it was before the first replay.
        if (Peer().GameState() == gsResults) {
            Key(VK_SPACE);
            ReachReady();
        }
        window->ChooseRow(c.row);
        table->setFocus();
        if (std::string(c.how) == "Enter")
            QTest::keyClick(table, Qt::Key_Return);
        else {
            // As a mouse sends it: a click, then the second press as a double-click.
            const QPoint at = table->visualRect(table->model()->index(c.row, 1)).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        }
        ASSERT_EQ(Peer().GameState(), gsResults);
        EXPECT_EQ(Cp932ToUtf8(Window().MainScreen->ScreenText()[0]), c.said);
    }
}

} // namespace
