/*
 * Tests the game's main window built by the WindowTest fixture's MakeWindow: its layout, its
 * pictures, its captions in Japanese and English, the option menu items, what a screen reader
 * sees, key preview and the help viewer. Japanese captions are held in CP932 and turned into UTF-8
 * with Cp932ToUtf8 before they are compared. The fixture's fakes record sounds, message boxes and
 * help calls in place of real ones, so the tests check those lists. The help tests put a help file
 * in the working folder and use the real viewer. They check its title, its owner, that it is
 * reused, that Esc closes it, how errors are reported, and that a page loads only its own pictures
 * and never leaves itself.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/helpviewer.h"
#include "platform/text/text.h"
#include "support/language/languagescope.h"
#include "support/game/screens.h"
#include "support/mainwin/window_fixture.h"

namespace {

// Each test builds a fresh window with MakeWindow and inspects it through the fixture's fakes and
// Peer().
class MainWindowTest : public WindowTest {};

TEST_F(MainWindowTest, OpensOnTheSelectionPanelWithTheClientAreaOfThePlayArea) {
    auto& w = MakeWindow();
    // The 402-pixel panels hold the 400-pixel pictures with a one-pixel bevel on each side, on
    // rows and columns 0 and 401.
    EXPECT_EQ(w.ClientWidth(), 402);
    EXPECT_EQ(w.ClientHeight(), 402);
    EXPECT_EQ(w.Caption(), "Zorvik Vexo");
    EXPECT_TRUE(w.EntryPanel->Visible());
    EXPECT_EQ(w.EntryPanel->Left(), 0);
    EXPECT_EQ(w.EntryPanel->Top(), 0);
    EXPECT_EQ(w.EntryPanel->Width(), 402);
    EXPECT_EQ(w.EntryPanel->Height(), 402);
    EXPECT_EQ(w.EntryPanel->Color(), clBlack);
    EXPECT_EQ(Peer().GameState(), gsEntry);
    // Opening the window loads exactly one sound.
    ASSERT_EQ(fakes.wave.opened.size(), 1u);
    EXPECT_EQ(fakes.wave.opened[0], "bomb.wav");
}

TEST_F(MainWindowTest, EveryPictureStoreLiesOutsideTheClientArea) {
    auto& w = MakeWindow();
    // A Left of 402 or more keeps each store beyond the visible client area, so it holds pictures
    // without being seen.
    for (TImage* store : {w.BackgroundImage, w.AlphabetImage, w.BombImage, w.BombMaskImage,
                          w.TargetImage, w.RestoreImage, w.RestoreMaskImage})
        EXPECT_GE(store->Left(), 402);
}

TEST_F(MainWindowTest, ThePicturesHaveTheirSizes) {
    auto& w = MakeWindow();
    const std::tuple<TImage*, int, int> sizes[] = {
        {w.BackgroundImage, 400, 400}, {w.AlphabetImage, 832, 32}, {w.BombImage, 512, 64},
        {w.BombMaskImage, 512, 64},    {w.RestoreImage, 512, 64},  {w.RestoreMaskImage, 512, 64},
        {w.TargetImage, 32, 64},       {w.TitleImage, 250, 150},   {w.OffScreen, 400, 400},
        {w.MainScreen, 400, 400},
    };
    for (auto [image, width, height] : sizes) {
        EXPECT_EQ(image->Canvas().Width(), width);
        EXPECT_EQ(image->Canvas().Height(), height);
        // ClientRect must match the canvas, so a picture is shown at its own size and not
        // stretched.
        EXPECT_EQ(image->ClientRect(), Rect(0, 0, width, height));
    }
    // Loaded pictures, not blank bitmaps of the layout's sizes.
    EXPECT_EQ(w.TargetImage->Canvas().Pixel(0, 0), clBlack);
    // Two different corner colours show that a loaded picture is present and not a flat fill of
    // the right size.
    EXPECT_NE(w.BackgroundImage->Canvas().Pixel(0, 0), w.BackgroundImage->Canvas().Pixel(399, 399));
    EXPECT_EQ(w.TitleImage->Canvas().Pixel(0, 0), clBlack);
}

TEST_F(MainWindowTest, SelectionPanelShowsItsControls) {
    auto& w = MakeWindow();
    EXPECT_EQ(Cp932ToUtf8(w.Label1->Caption()), "プレイヤーを選んでください");
    EXPECT_EQ(Cp932ToUtf8(w.Label2->Caption()), "新規登録：");
    EXPECT_EQ(Cp932ToUtf8(w.Enter->Caption()), "決定");
    EXPECT_EQ(Cp932ToUtf8(w.Delete->Caption()), "削除");
    // No data file is written, so the list starts empty with nothing selected (index -1).
    EXPECT_EQ(w.PlayerList->Count(), 0);
    EXPECT_EQ(w.PlayerList->ItemIndex(), -1);
    EXPECT_EQ(w.NewEntry->Text(), "");
    EXPECT_EQ(w.Anime->Interval(), 1);
    EXPECT_TRUE(w.Anime->Enabled());
}

TEST_F(MainWindowTest, MenuItemsStartAsTheLayoutSays) {
    auto& w = MakeWindow();
    struct Item {
        TMenuItem* item;
        const char* caption;
        bool enabled;
        bool checked;
    };
    // The bars count as enabled. Sound and time start checked and the clock hand does not. The
    // play, ranking, version and change-player entries start disabled.
    const Item items[] = {
        {w.mnStartVexo, "タイムトライアルVexo", false, false},
        {w.mnPlayerInfo, "ランキングVexo", false, false},
        {w.mnBar2, "-", true, false},
        {w.mnSound, "効果音", true, true},
        {w.mnShowTime, "タイム表示", true, true},
        {w.mnShowTimeN, "タイム針表示", true, false},
        {w.mnBar3, "-", true, false},
        {w.mnVersionInfo, "バージョン情報", false, false},
        {w.K1, "ヘルプ", true, false},
        {w.N1, "-", true, false},
        {w.mnChangePlayer, "プレイヤー変更", false, false},
        {w.mnEnd, "終了", true, false},
    };
    EXPECT_EQ(Cp932ToUtf8(w.mnMenu->Caption()), "メニュー");
    for (const Item& i : items) {
        // Names the failing item in the output, because every item is checked by the same lines.
        SCOPED_TRACE(i.caption);
        EXPECT_EQ(Cp932ToUtf8(i.item->Caption()), i.caption);
        EXPECT_EQ(i.item->Enabled(), i.enabled);
        EXPECT_EQ(i.item->Checked(), i.checked);
    }
}

TEST_F(MainWindowTest, InEnglishTheMenuAndThePanelAreEnglishAndEachTextFitsItsControl) {
    // Switches the interface language to English while this object lives, so the window is built
    // with English captions.
    TLanguageScope english(TLanguage::English);
    auto& w = MakeWindow();
    const std::pair<TMenuItem*, const char*> items[] = {
        {w.mnMenu, "Menu"},
        {w.mnStartVexo, "Time trial Vexo"},
        {w.mnPlayerInfo, "Ranking Vexo"},
        {w.mnSound, "Sound effects"},
        {w.mnShowTime, "Show time"},
        {w.mnShowTimeN, "Show clock hand"},
        {w.mnVersionInfo, "System information"},
        {w.K1, "Help"},
        {w.mnChangePlayer, "Change player"},
        {w.mnEnd, "Quit"},
        {w.mnBar2, "-"},
    };
    for (const auto& [item, caption] : items)
        EXPECT_EQ(item->Caption(), caption);
    EXPECT_EQ(w.Caption(), "Zorvik Vexo");

    const std::pair<TControl*, const char*> controls[] = {
        {w.Label1, "Choose a player"},
        {w.Label2, "Name:"},
        {w.Enter, "OK"},
        {w.Delete, "Delete"},
    };
    for (const auto& [control, caption] : controls) {
        QWidget* widget = control->Widget();
        const auto* label = qobject_cast<QLabel*>(widget);
        const auto* button = qobject_cast<QPushButton*>(widget);
        // Stops before the button pointer is used when the control is neither a QLabel nor a
        // QPushButton.
        ASSERT_TRUE(label || button) << caption;
        const QString text = label ? label->text() : button->text();
        EXPECT_EQ(text.toStdString(), caption);
        // Measured in the widget's own font: English text that is wider than its control would be
        // clipped.
        EXPECT_LE(widget->fontMetrics().horizontalAdvance(text), widget->width()) << caption;
    }
}

TEST_F(MainWindowTest, EachOptionMovesItsThreeCopiesTogether) {
    auto& w = MakeWindow();
    struct Option {
        TMenuItem* item;
        bool& field;
        uint8_t& stored;
    };
    // Each option is tied by reference to the peer's flag and to the byte kept in the player
    // record, so all three can be read after a click.
    const Option options[] = {
        {w.mnSound, Peer().SoundOn(), Peer().Player().SoundOn},
        {w.mnShowTime, Peer().TimeOn(), Peer().Player().TimeOn},
        {w.mnShowTimeN, Peer().NeedleOn(), Peer().Player().NeedleOn},
    };
    for (const Option& o : options) {
        const bool before = o.item->Checked();
        // Two clicks bring each option back to its first state, so the options do not disturb each
        // other and the window keeps its defaults.
        o.item->Click();
        EXPECT_EQ(o.item->Checked(), !before);
        EXPECT_EQ(o.field, !before);
        // The player record keeps the flag as 1 or 0 in a uint8_t.
        EXPECT_EQ(o.stored, !before ? 1 : 0);
        o.item->Click();
        EXPECT_EQ(o.item->Checked(), before);
        EXPECT_EQ(o.field, before);
        EXPECT_EQ(o.stored, before ? 1 : 0);
    }
    EXPECT_TRUE(fakes.boxes.empty());
}

TEST_F(MainWindowTest, TheCloseBoxEndsTheWindowWithoutSaving) {
    auto& w = MakeWindow();
    w.Show();
    w.mnSound->Click();  // something a save would store
    w.Window()->close(); // as the close box does
    EXPECT_FALSE(w.Visible());
    // An option was changed just before, yet closing this way writes no data file.
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_TRUE(fakes.boxes.empty());
}

TEST_F(MainWindowTest, HelpOpensTopicOneOfTheHelpFile) {
    auto& w = MakeWindow();
    // The help file name is set before the click because the click passes it to the help call,
    // together with topic (context) 1.
    Application->HelpFile = "Zrkvexo.hlp";
    w.K1->Click();
    ASSERT_EQ(fakes.help.size(), 1u);
    EXPECT_EQ(fakes.help[0].file, "Zrkvexo.hlp");
    EXPECT_EQ(fakes.help[0].context, 1);
    EXPECT_EQ(Peer().GameState(), gsEntry);
}

TEST_F(MainWindowTest, TheSelectionPanelHasTheLoweredBevelOfTheGamePanel) {
    auto& w = MakeWindow();
    // Shown so that the game panel is drawn as it would be on screen for the comparison.
    w.GamePanel->Show();
    const QImage entry = w.EntryPanel->Widget()->grab().toImage();
    const QImage game = w.GamePanel->Widget()->grab().toImage();
    ASSERT_EQ(entry.size(), QSize(402, 402));
    ASSERT_EQ(game.size(), QSize(402, 402));
    for (int i = 0; i < 402; ++i) {
        // Walks all four edges of the 402-pixel square and compares each edge pixel of the two
        // panels.
        for (auto [x, y] : {std::pair{i, 0}, {i, 401}, {0, i}, {401, i}}) {
            ASSERT_EQ(entry.pixel(x, y), game.pixel(x, y)) << x << ", " << y;
        }
    }
    // A lowered bevel is dark along the top and light along the bottom. Row 1 is already inside
    // the black panel.
    EXPECT_NE(entry.pixel(200, 0), entry.pixel(200, 401)) << "dark above, light below";
    EXPECT_EQ(entry.pixel(200, 1), qRgb(0, 0, 0)) << "black inside";
}

TEST_F(MainWindowTest, PlayerListRowsAre12PixelsHighSoEightNamesShow) {
    std::vector<TPlayerRecord> players;
    // Ten players, more than the eight rows the list can show.
    for (int i = 0; i < 10; ++i)
        players.push_back(screentest::MakeRecord("P" + std::to_string(i)));
    // Written before MakeWindow so that the window loads these players into the list.
    WriteDataFile(screentest::DataFileOf(players, screentest::DefaultRanking()));
    auto& w = MakeWindow();
    w.Show();
    auto* list = static_cast<QListWidget*>(w.PlayerList->Widget());
    int shown = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QRect row = list->visualItemRect(list->item(i));
        EXPECT_EQ(row.height(), 12) << i;
        EXPECT_EQ(row.top(), 12 * i) << i;
        // Row i starts at 12*i. Eight rows count as shown when the viewport is 85 to 96 pixels
        // high, because the tops 0 to 84 are inside it and 96 is not.
        if (row.top() < list->viewport()->height())
            ++shown;
    }
    EXPECT_EQ(shown, 8);
}

TEST_F(MainWindowTest, AScreenReaderFindsEachControlByNameAndTheOptionsAsCheckBoxes) {
    auto& w = MakeWindow();
    w.Show();
    struct Control {
        QObject* object;
        QAccessible::Role role;
        const char* name;
        TMenuItem* option; // a check box's own item
    };
    // Menu options have no widget, so they are found through their QAction, which must read as a
    // check box.
    const Control controls[] = {
        {w.PlayerList->Widget(), QAccessible::List, "プレイヤーを選んでください", nullptr},
        {w.NewEntry->Widget(), QAccessible::EditableText, "新規登録：", nullptr},
        {w.Enter->Widget(), QAccessible::Button, "決定", nullptr},
        {w.TitleImage->Widget(), QAccessible::Graphic, "Zorvik Vexo", nullptr},
        {w.EntryPanel->Widget(), QAccessible::Border, "プレイヤー選択", nullptr},
        {w.mnSound->Action(), QAccessible::CheckBox, "効果音", w.mnSound},
        {w.mnShowTime->Action(), QAccessible::CheckBox, "タイム表示", w.mnShowTime},
        {w.mnShowTimeN->Action(), QAccessible::CheckBox, "タイム針表示", w.mnShowTimeN},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.object);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), c.role);
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(c.name));
        if (c.option) {
            EXPECT_TRUE(control->state().checkable);
            EXPECT_EQ(control->state().checked, c.option->Checked());
            // The accessible checked state must follow a click at once, without a refresh.
            c.option->Click();
            EXPECT_EQ(control->state().checked, c.option->Checked());
        }
    }
}

TEST_F(MainWindowTest, ThePlayAreaReadsAsTheTextItIsGiven) {
    auto& w = MakeWindow();
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(w.MainScreen->Widget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->role(), QAccessible::StaticText);
    ASSERT_NE(area->textInterface(), nullptr);
    // The play area starts with no text.
    EXPECT_EQ(area->textInterface()->characterCount(), 0);

    // The lines are given in CP932 and are read back as UTF-8, joined by a newline. The same text
    // serves as the area's Name.
    w.MainScreen->SetScreenText({Cp932("クリアタイム：3.000秒(誤打0)"), "Hit space key."});
    const QString text = QString::fromUtf8("クリアタイム：3.000秒(誤打0)\nHit space key.");
    EXPECT_EQ(area->textInterface()->text(0, area->textInterface()->characterCount()), text);
    EXPECT_EQ(area->text(QAccessible::Name), text);
}

// Uses the real help viewer with the shipped help file copied into the working folder. The
// destructor deletes a viewer that is still open so that it does not outlive the test.
class HelpWindowTest : public WindowTest {
  protected:
    HelpWindowTest() {
        SetHelpHook({}); // the real viewer
        std::filesystem::copy_file(std::string(ZV_ASSETS_DIR) + "/Zrkvexo.hlp", "Zrkvexo.hlp");
        Application->HelpFile = "Zrkvexo.hlp";
    }
    ~HelpWindowTest() override {
        if (QWidget* help = HelpWindow())
            delete help;
    }
    // Sends Esc as a key press, then runs any pending deferred deletions so that the next check
    // sees the state after the window went away.
    static void Esc(QWidget* window) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(HelpWindowTest, IsTitledByItsPageOwnedByTheGameAndClosedByEsc) {
    auto& w = MakeWindow();
    w.Show();
    QApplication::processEvents(); // the game window becomes the active one
    w.K1->Click();
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QString::fromUtf8("Zorvik Vexo ヘルプ"));
    ASSERT_NE(help->windowHandle(), nullptr);
    // The viewer's QWindow is owned by the game window, and its centre must lie within the game
    // window's frame.
    EXPECT_EQ(help->windowHandle()->transientParent(), w.Window()->windowHandle());
    EXPECT_TRUE(w.Window()->frameGeometry().contains(help->frameGeometry().center()))
        << "placed over the game";

    QScrollBar* scroll = static_cast<QTextBrowser*>(help)->verticalScrollBar();
    // The test records where topic 1 sits, then scrolls to the end. A second Help click must reuse
    // the same window and return it to topic 1.
    const int topicOne = scroll->value();
    scroll->setValue(scroll->maximum());
    ASSERT_NE(scroll->value(), topicOne);
    w.K1->Click();
    EXPECT_EQ(HelpWindow(), help) << "the same window again";
    EXPECT_EQ(scroll->value(), topicOne) << "at topic 1";

    Esc(help);
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(fakes.boxes.empty());
}

TEST_F(HelpWindowTest, AMissingFileIsReportedAndTheWindowKeepsItsState) {
    // Removed before the window is built, so Help finds no file. The click shows one message box,
    // no viewer, and leaves the entry state and panel as they were.
    std::filesystem::remove("Zrkvexo.hlp");
    auto& w = MakeWindow();
    w.Show();
    w.K1->Click();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), "ヘルプファイル Zrkvexo.hlp が見つかりません");
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_EQ(Peer().GameState(), gsEntry);
    EXPECT_TRUE(w.EntryPanel->Visible());
}

// One unfit help file: what names the test instance, make puts the file in place, and message is
// the expected error text.
struct HelpFileCase {
    const char* what;
    void (*make)();
    const char* message;
};

// Writes size bytes of 'x' in chunks of 1024. The last chunk is cut to what is left, so 1500 bytes
// are written as 1024 and then 476.
void PutHelpFile(std::streamsize size) {
    std::filesystem::remove("Zrkvexo.hlp");
    std::ofstream help("Zrkvexo.hlp", std::ios::binary);
    const std::string line(1024, 'x');
    for (std::streamsize written = 0; written < size; written += 1024)
        help.write(line.data(), std::min<std::streamsize>(1024, size - written));
}

// Puts a symbolic link to target where the help file was.
void Replace(const char* target) {
    std::filesystem::remove("Zrkvexo.hlp");
    std::filesystem::create_symlink(target, "Zrkvexo.hlp");
}

std::vector<HelpFileCase> UnfitHelpFiles() {
    return {
        {"TooLarge", [] { PutHelpFile(600 * 1024); },
         "ヘルプファイル Zrkvexo.hlp は大きすぎます（512 KB まで）"},
        {"ALinkToADevice", [] { Replace("/dev/zero"); }, "ヘルプファイル Zrkvexo.hlp を開けません"},
        {"AFifo",
         [] {
             std::filesystem::remove("Zrkvexo.hlp");
             // ASSERT_EQ works here because the lambda returns void. A failure ends only this
             // setup.
             ASSERT_EQ(mkfifo("Zrkvexo.hlp", 0600), 0);
         },
         "ヘルプファイル Zrkvexo.hlp を開けません"},
    };
}

// Built on HelpWindowTest, so each make first removes the copied help file and then puts its own
// in its place.
class UnfitHelpFileTest : public HelpWindowTest,
                          public ::testing::WithParamInterface<HelpFileCase> {};

TEST_P(UnfitHelpFileTest, IsToldAtOnceAndNothingIsShown) {
    GetParam().make();
    auto& w = MakeWindow();
    w.Show();
    w.K1->Click();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), GetParam().message);
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    EXPECT_EQ(HelpWindow(), nullptr);
}

// Each instance is named by its case's what field, for example
// Files/UnfitHelpFileTest.IsToldAtOnceAndNothingIsShown/TooLarge.
INSTANTIATE_TEST_SUITE_P(Files, UnfitHelpFileTest, ::testing::ValuesIn(UnfitHelpFiles()),
                         [](const auto& p) { return std::string(p.param.what); });

// A help page beside the help's own picture, a FIFO and a style sheet, with
// the given body; gives the window showing it.
class HelpResourcesTest : public HelpWindowTest {
  protected:
    HelpResourcesTest() {
        // The process id keeps the file outside the working folder apart from the files of other
        // runs.
        const std::string unique = std::to_string(::getpid());
        outside_ = std::filesystem::temp_directory_path() / ("zv-outside-" + unique + ".png");
        QImage(8, 8, QImage::Format_RGB32).save("picture.png");
        QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(outside_.string()));
        // A 5000-by-1 picture beside the page, which the page is expected not to show although it
        // lies next to it.
        QImage(5000, 1, QImage::Format_Mono).save("wide.png");
        // If this sheet were applied, its large font would change how the page is laid out.
        std::ofstream("style.css") << "body { font-size: 40pt }";
        std::ofstream("other.html") << "<html><body>another page</body></html>";
        // A FIFO named like a picture. Opening it to read would block while it has no writer.
        EXPECT_EQ(mkfifo("fifo.png", 0600), 0);
    }
    ~HelpResourcesTest() override { std::filesystem::remove(outside_); }

    // Writes a page whose title is set in its head, puts body after it, closes the page, and opens
    // it through Help. Returns the viewer, or null if none opened.
    QTextBrowser* Show(const std::string& body) {
        std::filesystem::remove("Zrkvexo.hlp");
        std::ofstream("Zrkvexo.hlp") << "<html><head><title>Zorvik Vexo ヘルプ</title>" << body
                                     << "<p>the page</p></body></html>";
        auto& w = MakeWindow();
        w.Show();
        w.K1->Click();
        auto* help = static_cast<QTextBrowser*>(HelpWindow());
        if (help)
            help->grab(); // lays the page out and draws it, pictures and all
        return help;
    }

    std::filesystem::path outside_;
};

// On Linux ru_maxrss is the process's peak resident size in kilobytes. It only ever grows.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(HelpResourcesTest, ThePageShowsItsOwnPicturesAndLoadsNothingElse) {
    struct Case {
        std::string source;
        bool shown;
    };
    // Only picture.png, a small file beside the page, is shown. The copy outside the folder,
    // reached by an absolute path or by "..", is also 8 by 8, so if either came back at that size
    // it would have been loaded.
    const Case pictures[] = {
        {"picture.png", true},
        {outside_.string(), false},
        {"../" + outside_.filename().string(), false},
        {"wide.png", false},
        {"/dev/zero", false},
        {"fifo.png", false},
        {"file:///dev/zero", false},
    };
    // The body starts inside the head with two style sheet links, then closes the head and opens
    // the body.
    std::string body = "<link rel=\"stylesheet\" href=\"style.css\">"
                       "<link rel=\"stylesheet\" href=\"/dev/zero\"></head><body>";
    for (const Case& c : pictures)
        body += "<img src=\"" + c.source + "\">";
    const long peakBefore = PeakResidentKb();
    QTextBrowser* help = Show(body);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QString::fromUtf8("Zorvik Vexo ヘルプ"));
    EXPECT_TRUE(help->toPlainText().contains("the page"));
    EXPECT_TRUE(fakes.boxes.empty());
    QTextDocument* page = help->document();
    for (const Case& c : pictures) {
        const QVariant picture =
            page->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(c.source)));
        // A picture counts as shown only when the document gives back the 8-by-8 image for its
        // source.
        EXPECT_EQ(qvariant_cast<QImage>(picture).size() == QSize(8, 8), c.shown) << c.source;
    }
    // The document gives back no style sheet text for either link, neither for the sheet beside
    // the page nor for the device.
    for (const char* sheet : {"style.css", "/dev/zero"})
        EXPECT_TRUE(
            page->resource(QTextDocument::StyleSheetResource, QUrl(sheet)).toString().isEmpty())
            << sheet;
    // Reading /dev/zero would keep raising the peak. A rise below 64 MB (65536 KB) shows it was
    // not read into memory.
    EXPECT_LT(PeakResidentKb() - peakBefore, 64 * 1024) << "read into memory";
}

TEST_F(HelpResourcesTest, ALinkMovesWithinThePageOnly) {
    QTextBrowser* help = Show("</head><body><a name=\"2\">topic 2</a>");
    ASSERT_NE(help, nullptr);
    const QString page = help->toPlainText();
    // Each link, other pages and special files as well as the #2 anchor inside the page, must
    // leave the shown text exactly as it was.
    for (const char* link : {"other.html", "/dev/zero", "fifo.png", "#2"}) {
        help->setSource(QUrl(link));
        EXPECT_EQ(help->toPlainText(), page) << link;
    }
}

TEST_F(HelpWindowTest, InEnglishTheEnglishHelpIsShownOrElseTheJapaneseOne) {
    TLanguageScope english(TLanguage::English);
    auto& w = MakeWindow();
    w.Show();
    w.K1->Click();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->windowTitle(), QString::fromUtf8("Zorvik Vexo ヘルプ"))
        << "no English help beside it: the Japanese one";
    // Deleted so that the next click has to open a new viewer with the English file now in place.
    delete HelpWindow();

    std::filesystem::copy_file(std::string(ZV_ASSETS_DIR) + "/Zrkvexo.en.hlp", "Zrkvexo.en.hlp");
    w.K1->Click();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->windowTitle(), "Zorvik Vexo Help");
    delete HelpWindow();

    std::filesystem::remove("Zrkvexo.en.hlp");
    std::filesystem::remove("Zrkvexo.hlp");
    // With neither file present, the error is reported in English with an English caption.
    w.K1->Click();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), "The help file Zrkvexo.hlp was not found");
    EXPECT_EQ(fakes.boxes[0].Utf8Caption(), "Help");
}

TEST_F(MainWindowTest, KeyPreviewHandsEveryKeyToTheWindowWhateverHasTheFocus) {
    auto& w = MakeWindow();
    std::vector<uint16_t> seen;
    // Records each key code that reaches the window's OnKeyDown handler.
    w.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back(key); };
    w.Show();
    w.NewEntry->Widget()->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    // Sent to the window's QWindow, so the key takes the usual path towards the focused edit box.
    // With key preview on, the form sees it first, as key code 65 for A.
    QCoreApplication::sendEvent(w.Window()->windowHandle(), &press);
    EXPECT_EQ(seen, std::vector<uint16_t>{65});
    EXPECT_EQ(w.NewEntry->Text(), "A"); // the control still gets the key
}

} // namespace
