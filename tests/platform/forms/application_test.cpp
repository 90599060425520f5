/*
 * Tests the application layer: an exception thrown from dispatched work or from a control's
 * handler becomes an error box, and the program carries on. It also checks that plain message
 * boxes have no icon, that yes/no questions show Japanese buttons, and that start-up ends cleanly
 * when no sound device opens. The WindowTest fixture supplies MakeWindow and `fakes`, which
 * records each box shown. The question test instead drives a real modal box through the Qt event
 * loop, and VirtualKeyOf is checked against a table of Qt keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "mainwin/startup.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/keymap.h"
#include "platform/text/text.h"
#include "support/mainwin/window_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <Qt>

#include "project.h"

namespace {

class ApplicationTest : public WindowTest {};

TEST_F(ApplicationTest, GuardReportsAnExceptionAndTheProgramGoesOn) {
    Application->Title = "Zorvik Vexo";
    bool after = false;
    // The first dispatch throws and the second still runs, so the guard catches per call and does
    // not end dispatching.
    Application->Dispatch([] { throw EFOpenError("userdata.dat"); });
    Application->Dispatch([&] { after = true; });
    ASSERT_EQ(fakes.boxes.size(), 1u);
    // The box text is the exception message with a full stop appended, as "boom" below is shown as
    // "boom.".
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), "ﾌｧｲﾙ userdata.dat は開けません.");
    // The caption is Application->Title, set above.
    EXPECT_EQ(fakes.boxes[0].caption, "Zorvik Vexo");
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    EXPECT_TRUE(after);
}

TEST_F(ApplicationTest, GuardStandsBetweenEveryControlAndItsHandler) {
    auto& w = MakeWindow();
    Application->Title = "Zorvik Vexo";
    // Click, menu click, timer, double click, key press and form key down each get a throwing
    // handler, so each route to a handler is exercised separately.
    auto fail = [](TObject*) { throw Exception("boom"); };
    w.Enter->OnClick = fail;
    w.mnSound->OnClick = fail;
    w.Anime->OnTimer = fail;
    w.PlayerList->OnDblClick = fail;
    w.NewEntry->OnKeyPress = [](TObject*, char&) { throw Exception("boom"); };
    w.OnKeyDown = [](TObject*, uint16_t&, TShiftState) { throw Exception("boom"); };
    w.Enter->Click();
    w.mnSound->Click();
    w.Anime->Tick();
    w.PlayerList->DblClick();
    w.NewEntry->KeyPress('\r');
    w.KeyDown(65);
    // Six triggers give six boxes: no exception was swallowed, and none stopped the triggers after
    // it.
    ASSERT_EQ(fakes.boxes.size(), 6u);
    for (const ShownBox& box : fakes.boxes)
        EXPECT_EQ(box.text, "boom.");
}

TEST_F(ApplicationTest, MessageBoxHasNoIcon) {
    // MessageBox takes cp932 text, and Utf8Caption converts the recorded caption back for
    // comparison.
    Application->MessageBox(Cp932("プレイヤーを選択してください"), Cp932("エントリー"));
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Caption(), "エントリー");
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::None);
}

// The real question box: its buttons, the one Enter presses, the one Esc presses.
TEST_F(ApplicationTest, AQuestionSaysYesOrNoInJapaneseAndEnterTakesTheDefault) {
    // Clearing the hook makes AskYesNo show the real box that the rest of this test inspects.
    SetQuestionBoxHook({});
    struct Case {
        bool yesByDefault;
        int key;
        bool answer;
    };
    // With "No" as default, Return answers false; with "Yes" as default, Return answers true;
    // Escape answers false even when "Yes" is the default.
    for (const Case& c : {Case{false, Qt::Key_Return, false}, Case{true, Qt::Key_Return, true},
                          Case{true, Qt::Key_Escape, false}}) {
        QStringList buttons;
        QString title;
        // Queued with zero delay, this runs once AskYesNo's modal loop is running: it reads the
        // box's title and button labels, then sends the key that closes the box.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            for (const QPushButton* button : box->findChildren<QPushButton*>())
                buttons << button->text();
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(Application->AskYesNo(Cp932("消しますか？"), Cp932("エントリー"), c.yesByDefault),
                  c.answer);
        QStringList expected = {QString::fromUtf8("はい"), QString::fromUtf8("いいえ")};
        // Both lists are sorted so the check does not depend on the order findChildren returns the
        // buttons.
        buttons.sort();
        expected.sort();
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(title, QString::fromUtf8("エントリー"));
    }
}

TEST_F(ApplicationTest, StartUpWithoutASoundDeviceReportsItAndEndsWithAFailureStatus) {
    // Opening the wave device fails with failText as its message.
    fakes.wave.failOpen = true;
    fakes.wave.failText = "bomb.wav: no such file";
    WriteDataFile({1, 2, 3}); // a damaged file that must not even be read
    char name[] = "zorvik-vexo";
    char* argv[] = {name, nullptr};
    // Exit status 1, one error box with the device's text, no main window and an unchanged data
    // file together show that start-up stops before loading anything.
    EXPECT_EQ(RunZorvikVexo(1, argv), 1);
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].text, "bomb.wav: no such file.");
    EXPECT_EQ(fakes.boxes[0].caption, "Zorvik Vexo");
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    EXPECT_EQ(MainWindow, nullptr);
    EXPECT_EQ(ReadDataFile(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ApplicationTest, StartUpWithoutASoundDeviceCreatesNoDataFile) {
    fakes.wave.failOpen = true;
    char name[] = "zorvik-vexo";
    char* argv[] = {name, nullptr};
    RunZorvikVexo(1, argv);
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

TEST_F(ApplicationTest, StartUpNamesTheGameByItsDesktopId) {
    fakes.wave.failOpen = true;
    // The name is cleared first so the check can only pass if start-up sets it, and cleared again
    // after because it is process-wide.
    QGuiApplication::setDesktopFileName({});
    char name[] = "zorvik-vexo";
    char* argv[] = {name, nullptr};
    RunZorvikVexo(1, argv);
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), ZV_APP_ID);
    QGuiApplication::setDesktopFileName({});
}

TEST(KeyMap, KeysBecomeTheirVirtualKeyCodes) {
    struct Case {
        int qt;
        uint16_t vk;
    };
    // Letters and digits map to their ASCII codes, Return and keypad Enter both give 13, and
    // Key_unknown gives 0.
    const Case cases[] = {
        {Qt::Key_A, 65},       {Qt::Key_Z, 90},        {Qt::Key_0, 48},     {Qt::Key_9, 57},
        {Qt::Key_Space, 32},   {Qt::Key_Return, 13},   {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},      {Qt::Key_F1, 112},   {Qt::Key_F12, 123},
        {Qt::Key_Escape, 27},  {Qt::Key_Backspace, 8}, {Qt::Key_Left, 37},  {Qt::Key_Down, 40},
        {Qt::Key_Minus, 189},  {Qt::Key_unknown, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.qt), c.vk) << std::hex << c.qt;
}

} // namespace
