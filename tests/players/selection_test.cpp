/*
 * Drives the main window's player selection panel through its controls and checks the data file,
 * the current player, the menus and the game state after each step. The fixture's fakes record
 * every message box and supply queued answers. WriteDataFile prepares the file before MakeWindow,
 * whose window lists the stored players. Confirmations runs each check once for every control path
 * that confirms a choice. FocusedSelectionTest sends real Qt key events to the shown window, so
 * focus and key preview take part. Refused input and failed file operations are checked to leave
 * the file byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/filestream.h"
#include "platform/forms/keys.h"
#include "platform/text/text.h"
#include "support/game/screens.h"
#include "support/language/languagescope.h"
#include "support/mainwin/window_fixture.h"

using namespace screentest;

namespace {

class SelectionTest : public WindowTest {
  protected:
    // The four ways a user confirms on the selection panel.
    struct Confirmation {
        const char* how;
        std::function<void(TMainWindow&)> run;
    };
    // Each entry pairs a label printed on failure with the action that confirms. KeyPress takes
    // character codes, so 13 is Enter and 32 is space.
    static std::vector<Confirmation> Confirmations() {
        return {
            {"the button", [](TMainWindow& w) { w.Enter->Click(); }},
            {"Enter in the edit box", [](TMainWindow& w) { w.NewEntry->KeyPress(13); }},
            {"Enter in the list", [](TMainWindow& w) { w.PlayerList->KeyPress(13); }},
            {"space in the list", [](TMainWindow& w) { w.PlayerList->KeyPress(32); }},
            {"a double click", [](TMainWindow& w) { w.PlayerList->DblClick(); }},
        };
    }

    // Sets the edit box from UTF-8. The tests then read Text() back as code page 932 bytes.
    void Type(const std::string& utf8) { Window().NewEntry->SetTextUtf8(utf8); }
    void Confirm() { Window().Enter->Click(); }

    // The four commands are checked together: all disabled while the panel is up, all enabled once
    // a game has started.
    void ExpectPlayerCommandsEnabled(bool enabled) {
        auto& w = Window();
        EXPECT_EQ(w.mnStartVexo->Enabled(), enabled);
        EXPECT_EQ(w.mnPlayerInfo->Enabled(), enabled);
        EXPECT_EQ(w.mnChangePlayer->Enabled(), enabled);
        EXPECT_EQ(w.mnVersionInfo->Enabled(), enabled);
    }

    void ExpectStillSelecting() {
        EXPECT_EQ(Peer().GameState(), gsEntry);
        EXPECT_TRUE(Window().EntryPanel->Visible());
        ExpectPlayerCommandsEnabled(false);
    }

    void ExpectGameStarted() {
        EXPECT_EQ(Peer().GameState(), gsIntro);
        EXPECT_FALSE(Window().EntryPanel->Visible());
        EXPECT_TRUE(Window().GamePanel->Visible());
        ExpectPlayerCommandsEnabled(true);
    }

    // Compares the name through RecordName and each of the 26 ticks on its own. Pad and bytes
    // after the name are not compared.
    void ExpectRecord(const TPlayerRecord& actual, const TPlayerRecord& expected) {
        EXPECT_EQ(RecordName(actual), RecordName(expected));
        EXPECT_EQ(actual.PlayCount, expected.PlayCount);
        EXPECT_EQ(actual.Misses, expected.Misses);
        for (int i = 0; i < 26; ++i)
            EXPECT_EQ(actual.Ticks[i], expected.Ticks[i]) << i;
        EXPECT_EQ(actual.SoundOn, expected.SoundOn);
        EXPECT_EQ(actual.TimeOn, expected.TimeOn);
        EXPECT_EQ(actual.NeedleOn, expected.NeedleOn);
    }
};

TEST_F(SelectionTest, ConfirmingWithNoNameAndNoSelectionAsksForAPlayer) {
    // The file is never written here, so each confirmation path meets an empty list and an empty
    // edit box. Each path must show exactly one box and must leave no data file behind.
    for (const Confirmation& c : Confirmations()) {
        fakes.boxes.clear();
        MakeWindow();
        c.run(Window());
        ASSERT_EQ(fakes.boxes.size(), 1u) << c.how;
        EXPECT_EQ(fakes.boxes[0].Utf8Text(), "プレイヤーを選択してください");
        EXPECT_EQ(fakes.boxes[0].Utf8Caption(), "エントリー");
        EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::None);
        ExpectStillSelecting();
        EXPECT_FALSE(std::filesystem::exists(DataFile()));
    }
}

// The first click has nothing to confirm. Thirty-two single-byte letters are one byte over the
// limit, so the second click shows the too-long box.
TEST_F(SelectionTest, InEnglishTheBoxesAreEnglish) {
    TLanguageScope english(TLanguage::English);
    auto& w = MakeWindow();
    w.Enter->Click();
    w.NewEntry->SetText(std::string(32, 'a'));
    w.Enter->Click();
    ASSERT_EQ(fakes.boxes.size(), 2u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), "Please choose a player");
    EXPECT_EQ(fakes.boxes[1].Utf8Text(),
              "The name is too long: use at most 31 single-width (15 double-width) characters");
    for (const auto& box : fakes.boxes)
        EXPECT_EQ(box.Utf8Caption(), "Entry");
    ExpectStillSelecting();
}

// Tab and a letter in the list, and a space or letter in the edit box, must open no box and start
// no game.
TEST_F(SelectionTest, OtherKeysConfirmNothing) {
    WriteDataFile(DataFileOf({MakeRecord("Hanako")}, DefaultRanking()));
    auto& w = MakeWindow();
    w.PlayerList->SetItemIndex(0);
    w.PlayerList->KeyPress('a');
    w.PlayerList->KeyPress(9);
    w.NewEntry->KeyPress(32); // a space belongs to the name being typed
    w.NewEntry->KeyPress('a');
    EXPECT_TRUE(fakes.boxes.empty());
    ExpectStillSelecting();
}

TEST_F(SelectionTest, ATypedNameRegistersAFreshPlayerWithTheWindowsOptions) {
    auto& w = MakeWindow();
    // After this click all three options are on, and a fresh record must take them from the
    // window.
    w.mnShowTimeN->Click(); // options of the window: sound, time and needle on
    Type("Taro");
    w.NewEntry->KeyPress(13);

    // Play count 0, a run of 250000 and no misses: the same fresh values that FreshPlayerRecord
    // gives.
    const TPlayerRecord fresh = MakeRecord("Taro", 0, 250000, 0, true, true, true);
    const auto file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 1u);
    ExpectRecord(file.players[0], fresh);
    ExpectRecord(Peer().Player(), fresh);
    EXPECT_TRUE(w.mnShowTimeN->Checked());
    EXPECT_EQ(w.NewEntry->Text(), "Taro") << "the text stays";
    // Registration saves the file but does not refresh the list. The new name appears only in a
    // window made later.
    EXPECT_EQ(w.PlayerList->Count(), 0) << "listed from the next start";
    ExpectGameStarted();
}

// The selected stored player is neither loaded nor changed. The typed name is appended as a second
// record, and the window's sound option stays on because the stored player's sound-off is never
// applied.
TEST_F(SelectionTest, TypedTextWinsOverTheListSelection) {
    for (const Confirmation& c : Confirmations()) {
        WriteDataFile(
            DataFileOf({MakeRecord("Hanako", 3, 50000, 1, false, false, true)}, DefaultRanking()));
        auto& w = MakeWindow();
        w.PlayerList->SetItemIndex(0);
        Type("Taro");
        c.run(w);
        const auto file = ParseDataFile(ReadDataFile());
        ASSERT_EQ(file.players.size(), 2u) << c.how;
        EXPECT_EQ(RecordName(file.players[0]), "Hanako");
        EXPECT_EQ(RecordName(file.players[1]), "Taro");
        EXPECT_EQ(RecordName(Peer().Player()), "Taro") << c.how;
        EXPECT_TRUE(w.mnSound->Checked()) << "Hanako's options were not loaded";
        ExpectGameStarted();
    }
}

// The stored player's flags are sound off and both time options on. Choosing it loads them into
// the menus, and the file bytes must not change.
TEST_F(SelectionTest, ASelectedNameLoadsThatPlayersRecordAndOptions) {
    for (const Confirmation& c : Confirmations()) {
        const TPlayerRecord hanako = MakeRecord("Hanako", 3, 50000, 1, false, true, true);
        const auto bytes = DataFileOf({MakeRecord("Taro"), hanako}, DefaultRanking());
        WriteDataFile(bytes);
        auto& w = MakeWindow();
        w.PlayerList->SetItemIndex(1);
        c.run(w);
        ExpectRecord(Peer().Player(), hanako);
        EXPECT_FALSE(w.mnSound->Checked()) << c.how;
        EXPECT_TRUE(w.mnShowTime->Checked());
        EXPECT_TRUE(w.mnShowTimeN->Checked());
        EXPECT_EQ(ReadDataFile(), bytes) << "choosing a player saves nothing";
        EXPECT_TRUE(fakes.boxes.empty());
        ExpectGameStarted();
    }
}

// Answering yes rewrites the first record as a fresh one at the same index. The second player's
// record keeps its count.
TEST_F(SelectionTest, RegisteringAStoredNameAgainResetsItInPlace) {
    WriteDataFile(
        DataFileOf({MakeRecord("Taro", 7, 12000, 2), MakeRecord("Hanako", 3)}, DefaultRanking()));
    MakeWindow();
    Type("Taro");
    fakes.answers = {TBoxAnswer::Yes};
    Confirm();
    const auto file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 2u);
    ExpectRecord(file.players[0], MakeRecord("Taro"));
    ExpectRecord(file.players[1], MakeRecord("Hanako", 3));
}

// With no queued answer, the fake takes the box's default, so the first two cases take the same
// path. A game starts whatever the answer. On yes, the window's options are kept; on no, the
// stored player's record and options are loaded.
TEST_F(SelectionTest, TypingAStoredNameAsksBeforeItsRecordIsReset) {
    struct Case {
        const char* what;
        std::vector<TBoxAnswer> answers;
        bool reset;
    };
    const TPlayerRecord taro = MakeRecord("たろう", 1, 2972, 2, false, true, true);
    for (const Case& c :
         {Case{"Enter takes いいえ", {}, false}, Case{"いいえ", {TBoxAnswer::No}, false},
          Case{"はい", {TBoxAnswer::Yes}, true}}) {
        SCOPED_TRACE(c.what);
        const auto bytes = DataFileOf({taro, MakeRecord("Hanako", 3)}, DefaultRanking());
        WriteDataFile(bytes);
        fakes.boxes.clear();
        fakes.answers = c.answers;
        auto& w = MakeWindow();
        Type("たろう");
        w.NewEntry->KeyPress(13);

        ASSERT_EQ(fakes.boxes.size(), 1u);
        EXPECT_TRUE(fakes.boxes[0].question);
        EXPECT_EQ(fakes.boxes[0].defaultAnswer, TBoxAnswer::No);
        EXPECT_EQ(fakes.boxes[0].Utf8Caption(), "エントリー");
        EXPECT_EQ(fakes.boxes[0].Utf8Text(),
                  "「たろう」は登録済みです。記録を消して登録し直しますか？");
        ExpectGameStarted();
        if (c.reset) {
            const TPlayerRecord fresh = MakeRecord("たろう");
            ExpectRecord(ParseDataFile(ReadDataFile()).players[0], fresh);
            ExpectRecord(Peer().Player(), fresh);
            EXPECT_TRUE(w.mnSound->Checked()) << "the window's options stay";
        } else {
            EXPECT_EQ(ReadDataFile(), bytes);
            ExpectRecord(Peer().Player(), taro);
            EXPECT_FALSE(w.mnSound->Checked()) << "the stored player's options";
            EXPECT_TRUE(w.mnShowTimeN->Checked());
        }
    }
}

TEST_F(SelectionTest, AnEmptyNameInTheListIsChosenLikeAnyOther) {
    // An empty name is a real list item. Confirming it must load the record with count 5 rather
    // than ask for a player.
    WriteDataFile(DataFileOf({MakeRecord("Taro"), MakeRecord("", 5)}, DefaultRanking()));
    auto& w = MakeWindow();
    ASSERT_EQ(w.PlayerList->Count(), 2);
    EXPECT_EQ(w.PlayerList->Item(1), "");
    w.PlayerList->SetItemIndex(1);
    w.PlayerList->KeyPress(13);
    EXPECT_TRUE(fakes.boxes.empty());
    EXPECT_EQ(Peer().Player().PlayCount, 5);
    ExpectGameStarted();
}

TEST_F(SelectionTest, ANameOf31BytesIsStoredAndListedWhole) {
    std::string name;
    // Fifteen double-byte characters plus one letter make 31 bytes, the longest name that still
    // leaves room for the zero at Name[31].
    for (int i = 0; i < 15; ++i)
        name += "あ";
    name += "a";
    ASSERT_EQ(Cp932(name).size(), 31u);
    MakeWindow();
    Type(name);
    Confirm();
    ExpectGameStarted();
    const auto file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 1u);
    EXPECT_EQ(RecordName(file.players[0]), Cp932(name));
    EXPECT_EQ(file.players[0].Name[31], 0);

    auto& next = MakeWindow();
    ASSERT_EQ(next.PlayerList->Count(), 1);
    EXPECT_EQ(next.PlayerList->Item(0), Cp932(name));
}

TEST_F(SelectionTest, NamesThatDoNotFitARecordAreRefusedBeforeAnythingIsSaved) {
    std::string doubleBytes16, doubleBytes15;
    for (int i = 0; i < 16; ++i)
        doubleBytes16 += "あ";
    for (int i = 0; i < 15; ++i)
        doubleBytes15 += "漢";
    struct Case {
        std::string name;
        const char* message;
    };
    const char* tooLong = "名前が長すぎます。半角31文字(全角15文字)までにしてください";
    const char* badCharacter = "名前に使えない文字が含まれています";
    // Three kinds of name are refused. Any 32-byte name is too long. A character without a code
    // page 932 form is named in the box. A control character gets the general message. Every
    // refusal must leave the file, the current player, the text and the panel as they were.
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxyz012345", tooLong},                      // 32 bytes
        {doubleBytes16, tooLong},                                           // 32 bytes
        {doubleBytes15 + "ab", tooLong},                                    // 32 bytes
        {"Taro\xF0\x9F\x98\x80", "「\xF0\x9F\x98\x80」は名前に使えません"}, // an emoji
        {"한글", "「한」は名前に使えません"}, // Hangul has no code page 932 form
        {"𠮷野家", "「𠮷」は名前に使えません"},
        {"ゔぁ", "「ゔ」は名前に使えません"},
        {"Renée", "「é」は名前に使えません"},
        {"\u00A5100", "「\u00A5」は名前に使えません"}, // its bytes read back as a backslash
        {"Ta\tro", badCharacter},
    };
    const auto bytes = DataFileOf({MakeRecord("Hanako")}, DefaultRanking());
    for (const Case& c : cases) {
        WriteDataFile(bytes);
        fakes.boxes.clear();
        auto& w = MakeWindow();
        Type(c.name);
        // Read before confirming so the check below shows that the refusal did not change the edit
        // box.
        const std::string typed = w.NewEntry->Text();
        Confirm();
        ASSERT_EQ(fakes.boxes.size(), 1u) << c.name;
        EXPECT_EQ(fakes.boxes[0].Utf8Text(), c.message) << c.name;
        EXPECT_EQ(fakes.boxes[0].Utf8Caption(), "エントリー");
        EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::None);
        EXPECT_EQ(ReadDataFile(), bytes) << c.name;
        EXPECT_EQ(RecordName(Peer().Player()), "") << c.name;
        EXPECT_EQ(w.NewEntry->Text(), typed) << "the text stays for correction";
        ExpectStillSelecting();
    }
}

TEST_F(SelectionTest, AStoredNameIsChosenAndDeletedByItsOwnBytesEvenWhenTheyDoNotConvert) {
    // A name cut after the lead byte of a double-byte character, as another
    // program may have stored it, beside a player with an empty name.
    TPlayerRecord cut = MakeRecord("", 4);
    // Copying 4 bytes includes the terminating zero, so the stored name is exactly the three bytes
    // ending in a lone lead byte.
    std::memcpy(cut.Name, "ab\x82", 4);
    WriteDataFile(DataFileOf({MakeRecord("", 9), cut}, DefaultRanking()));
    auto& w = MakeWindow();
    ASSERT_EQ(w.PlayerList->Count(), 2);
    EXPECT_EQ(w.PlayerList->Item(1), "ab\x82");

    w.PlayerList->SetItemIndex(1);
    Confirm();
    EXPECT_TRUE(fakes.boxes.empty());
    // Matching by raw bytes must pick the count-4 record. A name that failed to convert and fell
    // back to empty would pick the count-9 one.
    EXPECT_EQ(Peer().Player().PlayCount, 4) << "that player, not the empty-named one";

    // Back on the panel, the same item is deleted by its bytes. The empty-named player with count
    // 9 must be the one left.
    w.mnChangePlayer->Click();
    w.PlayerList->SetItemIndex(1);
    w.Delete->Click();
    const auto file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 1u);
    EXPECT_EQ(file.players[0].PlayCount, 9) << "the empty-named player stays";
}

// With no item selected, Delete must neither change the list or the file nor show a box.
TEST_F(SelectionTest, DeletingWithNoSelectionDoesNothing) {
    const auto bytes = DataFileOf({MakeRecord("A"), MakeRecord("B")}, DefaultRanking());
    WriteDataFile(bytes);
    auto& w = MakeWindow();
    w.Delete->Click();
    EXPECT_EQ(w.PlayerList->Count(), 2);
    EXPECT_EQ(ReadDataFile(), bytes);
    EXPECT_TRUE(fakes.boxes.empty());
}

// Deleting the middle player removes it from both the list and the file in order. Its ranking
// entry at place 0 stays, and no confirmation is asked because this record has no run of its own.
TEST_F(SelectionTest, DeletingRemovesThePlayerFromListAndFileAndKeepsItsRankingEntries) {
    std::vector<TPlayerRecord> ranking = DefaultRanking();
    ranking[0] = MakeRecord("B", 2, 30000, 1);
    WriteDataFile(DataFileOf({MakeRecord("A"), MakeRecord("B", 2), MakeRecord("C")}, ranking));
    auto& w = MakeWindow();
    w.PlayerList->SetItemIndex(1);
    w.Delete->Click();
    ASSERT_EQ(w.PlayerList->Count(), 2);
    EXPECT_EQ(w.PlayerList->Item(0), "A");
    EXPECT_EQ(w.PlayerList->Item(1), "C");
    const auto file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 2u);
    EXPECT_EQ(RecordName(file.players[0]), "A");
    EXPECT_EQ(RecordName(file.players[1]), "C");
    ASSERT_EQ(file.ranking.size(), 10u);
    ExpectRecord(file.ranking[0], ranking[0]);
    EXPECT_TRUE(fakes.boxes.empty());
    ExpectStillSelecting();
}

TEST_F(SelectionTest, ADeletionDeletesOnceAndLeavesNothingSelected) {
    const std::vector<TPlayerRecord> players = {MakeRecord("alice"), MakeRecord("bob"),
                                                MakeRecord("carol")};
    // Runs once for each position. After a deletion the selection must be -1, so a second click
    // does nothing. If the selection moved to a neighbour, that neighbour would be deleted too.
    for (int first : {0, 1, 2}) {
        SCOPED_TRACE(first);
        WriteDataFile(DataFileOf(players, DefaultRanking()));
        fakes.boxes.clear();
        auto& w = MakeWindow();
        w.PlayerList->SetItemIndex(first);
        w.Delete->Click();
        EXPECT_EQ(w.PlayerList->ItemIndex(), -1);
        const auto afterOne = ReadDataFile();
        EXPECT_EQ(ParseDataFile(afterOne).players.size(), 2u);

        w.Delete->Click();
        EXPECT_EQ(ReadDataFile(), afterOne) << "a second click deleted a neighbour";
        EXPECT_EQ(w.PlayerList->Count(), 2);

        // With nothing selected, Enter in the list must ask for a player, not start a game with a
        // stale record.
        w.PlayerList->KeyPress(13); // Enter in the list right after the deletion
        ASSERT_EQ(fakes.boxes.size(), 1u);
        EXPECT_EQ(fakes.boxes[0].Utf8Text(), "プレイヤーを選択してください");
        EXPECT_EQ(RecordName(Peer().Player()), "");
        ExpectStillSelecting();
    }
}

TEST_F(SelectionTest, NamesTypedInJisFormsAreStoredAsTheCodePage932FormsThatReadBackAsOthers) {
    // Japanese input methods type these characters; code page 932 holds their
    // bytes but reads them back as the second form, which names the same player.
    struct Case {
        const char* typed;
        const char* listed;
        const char* bytes;
    };
    const Case cases[] = {
        {"ゆき\u301C", "ゆき\uFF5E", "\x82\xE4\x82\xAB\x81\x60"}, // wave dash, full-width tilde
        {"a\u2016b", "a\u2225b",
         "a\x81\x61"
         "b"}, // double vertical line, parallel to
        {"a\u2212b", "a\uFF0Db",
         "a\x81\x7C"
         "b"},                            // minus sign, full-width hyphen-minus
        {"\u00A2", "\uFFE0", "\x81\x91"}, // cent sign, full-width cent sign
        {"\u00A3", "\uFFE1", "\x81\x92"}, // pound sign, full-width pound sign
        {"\u00AC", "\uFFE2", "\x81\xCA"}, // not sign, full-width not sign
        {"a\u2014b", "a\u2015b",
         "a\x81\x5C"
         "b"}, // em dash, horizontal bar
    };
    // The file is removed each time, so every case registers its player as the only record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        std::filesystem::remove(DataFile());
        fakes.boxes.clear();
        MakeWindow();
        Type(c.typed);
        Confirm();
        EXPECT_TRUE(fakes.boxes.empty());
        const auto file = ParseDataFile(ReadDataFile());
        ASSERT_EQ(file.players.size(), 1u);
        EXPECT_EQ(RecordName(file.players[0]), c.bytes);
        ExpectGameStarted();

        auto& next = MakeWindow();
        ASSERT_EQ(next.PlayerList->Count(), 1);
        EXPECT_EQ(Cp932ToUtf8(next.PlayerList->Item(0)), c.listed);
        // Typing the listed form must give the same bytes, so both forms name one player. An empty
        // CharacterWithoutCp932Form means every character converted.
        Type(c.listed); // the same bytes: the same player's name
        EXPECT_EQ(next.NewEntry->Text(), c.bytes);
        EXPECT_EQ(next.NewEntry->CharacterWithoutCp932Form(), "");
    }
}

TEST_F(SelectionTest, AStoredNameWithNoZeroIsOneNameInListFileAndDeletion) {
    // 16 double-byte characters fill all 32 bytes: the name is the first 15.
    std::string full, kept;
    for (int i = 0; i < 16; ++i)
        full += Cp932("漢");
    kept = full.substr(0, 30);
    // The raw field has no zero. The list, the saves and the deletion must all treat it as the
    // 30-byte name, not as a separate player.
    TPlayerRecord unended = MakeRecord("");
    std::memcpy(unended.Name, full.data(), 32);
    WriteDataFile(DataFileOf({MakeRecord("Taro"), unended}, DefaultRanking()));

    auto& w = MakeWindow();
    ASSERT_EQ(w.PlayerList->Count(), 2);
    EXPECT_EQ(w.PlayerList->Item(1), kept);
    w.PlayerList->SetItemIndex(1);
    Confirm();
    ExpectGameStarted();
    // Six ticks of 51 bring the game from intro to ready, as RunIntro does below.
    for (int i = 0; i < 6; ++i)
        Tick(51);
    ASSERT_EQ(Peer().GameState(), gsReady);
    // The letters A to Z with 100 of fake clock between keys finish one run. That run is counted
    // as the player's first play and ranks first ahead of the 250000 entries.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        fakes.clock.Advance(100);
        Key(VkLetter(letter));
    }
    auto file = ParseDataFile(ReadDataFile());
    // The save after the run must update the stored record found by its read name instead of
    // appending a new one.
    ASSERT_EQ(file.players.size(), 2u) << "the game's save made a second record";
    EXPECT_EQ(RecordName(file.players[1]), kept);
    EXPECT_EQ(file.players[1].PlayCount, 1);
    EXPECT_EQ(RecordName(file.ranking[0]), kept);

    w.mnEnd->Click();
    file = ParseDataFile(ReadDataFile());
    EXPECT_EQ(file.players.size(), 2u) << "the exit command's save made a second record";

    auto& next = MakeWindow();
    ASSERT_EQ(next.PlayerList->Count(), 2);
    next.PlayerList->SetItemIndex(1);
    // A player with a run asks before deletion, so a yes is queued for that box.
    fakes.answers.push_back(TBoxAnswer::Yes); // the player has a run: asked first
    next.Delete->Click();
    file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 1u) << "the deletion did not reach the file";
    EXPECT_EQ(RecordName(file.players[0]), "Taro");
}

TEST_F(SelectionTest, ARegistrationRefusedByAFullTableLeavesEverythingAsItWas) {
    std::vector<TPlayerRecord> players;
    // 256 records fill the table, so one more registration must be refused.
    for (int i = 0; i < 256; ++i)
        players.push_back(MakeRecord("P" + std::to_string(i)));
    const auto full = DataFileOf(players, DefaultRanking());
    WriteDataFile(full);
    auto& w = MakeWindow();
    w.PlayerList->SetItemIndex(7);
    Confirm(); // P7 plays, then comes back to register someone new
    w.mnChangePlayer->Click();
    // Turns sound off for P7, the current player, so the check below shows the refused
    // registration neither saved nor reloaded anything.
    w.mnSound->Click();
    const TPlayerRecord before = Peer().Player();
    w.PlayerList->SetItemIndex(-1);
    Type("Newcomer");
    Confirm();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), "これ以上プレイヤーを登録できません（最大 256 人）.");
    ExpectStillSelecting();
    // The whole record is compared byte for byte, so any change to the current player fails.
    EXPECT_EQ(std::memcmp(&Peer().Player(), &before, sizeof before), 0);
    EXPECT_FALSE(w.mnSound->Checked());
    EXPECT_EQ(ReadDataFile(), full);

    w.mnEnd->Click(); // saves P7 with the option changed
    // End saves P7 without showing another box. Its record stays at index 7 with sound off.
    EXPECT_EQ(fakes.boxes.size(), 1u) << fakes.boxes.back().Utf8Text();
    const auto file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 256u);
    EXPECT_EQ(RecordName(file.players[7]), "P7");
    EXPECT_EQ(file.players[7].SoundOn, 0);
}

TEST_F(SelectionTest, ChangingPlayerDuringAGameDropsIt) {
    auto& w = MakeWindow();
    Type("Taro");
    Confirm();
    const auto saved = ReadDataFile();
    // Intro to ready, then three letters start play.
    for (int i = 0; i < 6; ++i)
        Tick(51);
    ASSERT_EQ(Peer().GameState(), gsReady);
    for (char letter : {'A', 'B', 'C'})
        Key(VkLetter(letter));
    ASSERT_EQ(Peer().GameState(), gsPlaying);

    // Changing player mid-game drops the run. The count stays 0, nothing is saved, and the typed
    // name is still in the edit box.
    w.mnChangePlayer->Click();
    ExpectStillSelecting();
    EXPECT_FALSE(w.GamePanel->Visible());
    EXPECT_EQ(w.NewEntry->Text(), "Taro");
    EXPECT_EQ(Peer().Player().PlayCount, 0);
    EXPECT_EQ(ReadDataFile(), saved);

    // Back on the panel, the keys and the timer do nothing.
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        Key(VkLetter(letter));
    // A long tick while on the panel must not move the state.
    Tick(1000);
    EXPECT_EQ(Peer().GameState(), gsEntry);
    EXPECT_EQ(ReadDataFile(), saved);
}

TEST_F(SelectionTest, AStoredNameMissingFromTheFileIsToldAndTheGameStartsAllTheSame) {
    WriteDataFile(DataFileOf({MakeRecord("Taro", 4)}, DefaultRanking()));
    auto& w = MakeWindow();
    // The list was filled from the first file, but the file is replaced before confirming, so the
    // listed name is no longer stored.
    WriteDataFile(DataFileOf({MakeRecord("Hanako")}, DefaultRanking())); // changed from outside
    w.PlayerList->SetItemIndex(0);
    Confirm();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].Utf8Text(), "プレイヤーデータが見つかりません");
    // No record is loaded, so the player has an empty name, yet a game starts.
    EXPECT_EQ(RecordName(Peer().Player()), "");
    ExpectGameStarted();
}

TEST_F(SelectionTest, AFailedLoadOrSaveStartsNoGame) {
    WriteDataFile(DataFileOf({MakeRecord("Taro")}, DefaultRanking()));
    auto& w = MakeWindow();
    const auto bytes = ReadDataFile();

    // The file open is made to fail while loading the selected player. It must show an error box
    // and start no game.
    FailNextFileOp(TFileOp::Open);
    w.PlayerList->SetItemIndex(0);
    Confirm();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    ExpectStillSelecting();

    fakes.boxes.clear();
    // The file create is made to fail while registering. It must show an error box and must leave
    // the file bytes unchanged.
    FailNextFileOp(TFileOp::Create);
    w.PlayerList->SetItemIndex(-1);
    Type("Hanako");
    Confirm();
    ASSERT_EQ(fakes.boxes.size(), 1u);
    EXPECT_EQ(fakes.boxes[0].icon, TBoxIcon::Error);
    ExpectStillSelecting();
    EXPECT_EQ(ReadDataFile(), bytes);
    // Clears any fault still pending so it cannot reach a later test.
    ClearFileFaults();
}

// Keys as a user types them into the shown window: through the key preview
// to the window's handler and then to whatever control has the focus.
class FocusedSelectionTest : public SelectionTest {
  protected:
    // Sends the event to the window's handle so Qt routes it like real input: through key preview,
    // the window's handler, and the focused control.
    void Press(int qtKey, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Window().Window()->windowHandle(), &press);
    }
    // Brings a started game from intro to ready and fails the test if it does not get there.
    void RunIntro() {
        for (int i = 0; i < 6; ++i)
            Tick(51);
        ASSERT_EQ(Peer().GameState(), gsReady);
    }
};

TEST_F(FocusedSelectionTest, TheListHasTheFocusAndDownThenEnterPlaysTheFirstName) {
    // Runs once with Return and once with space. After Show the list has the focus, and Down
    // selects the first item.
    for (auto [qtKey, text] : {std::pair{Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}}) {
        WriteDataFile(DataFileOf({MakeRecord("alice", 2), MakeRecord("bob", 5)}, DefaultRanking()));
        auto& w = MakeWindow();
        w.Show();
        EXPECT_EQ(w.Window()->focusWidget(), w.PlayerList->Widget());
        Press(Qt::Key_Down, "");
        EXPECT_EQ(w.PlayerList->ItemIndex(), 0);
        Press(qtKey, text);
        EXPECT_EQ(RecordName(Peer().Player()), "alice");
        ExpectGameStarted();

        w.mnChangePlayer->Click();
        // Changing player must give the focus back to the list so keys select again.
        EXPECT_EQ(w.Window()->focusWidget(), w.PlayerList->Widget()) << "back on the panel";
    }
}

TEST_F(FocusedSelectionTest, TabLeadsANewPlayerToTheEditBox) {
    auto& w = MakeWindow();
    w.Show();
    Press(Qt::Key_Tab, "\t");
    EXPECT_EQ(w.Window()->focusWidget(), w.NewEntry->Widget());
}

TEST_F(FocusedSelectionTest, EnterAndSpaceClickAFocusedButton) {
    struct Case {
        const char* button;
        int qtKey;
        const char* text;
        bool release; // the space bar clicks when it comes up, as a mouse button does
    };
    // Key_Enter covers the keypad Enter. Space cases also send a release, because a focused button
    // clicks on the release.
    const Case cases[] = {
        {"Enter", Qt::Key_Return, "\r", false}, {"Enter", Qt::Key_Enter, "\r", false},
        {"Enter", Qt::Key_Space, " ", true},    {"Delete", Qt::Key_Return, "\r", false},
        {"Delete", Qt::Key_Space, " ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.qtKey));
        WriteDataFile(DataFileOf({MakeRecord("alice"), MakeRecord("bob")}, DefaultRanking()));
        auto& w = MakeWindow();
        w.Show();
        w.PlayerList->SetItemIndex(1);
        // Selection is set to the second item first, so Enter must start that player's game and
        // Delete must remove it.
        TButton* button = std::string(c.button) == "Enter" ? w.Enter : w.Delete;
        button->Widget()->setFocus();
        Press(c.qtKey, c.text);
        if (c.release) {
            QKeyEvent up(QEvent::KeyRelease, c.qtKey, Qt::NoModifier, c.text);
            QCoreApplication::sendEvent(w.Window()->windowHandle(), &up);
        }
        if (button == w.Enter) {
            EXPECT_EQ(RecordName(Peer().Player()), "bob");
            ExpectGameStarted();
        } else {
            const auto file = ParseDataFile(ReadDataFile());
            ASSERT_EQ(file.players.size(), 1u);
            EXPECT_EQ(RecordName(file.players[0]), "alice");
        }
    }
}

TEST_F(FocusedSelectionTest, F10OpensTheMenu) {
    auto& w = MakeWindow();
    w.Show();
    Press(Qt::Key_F10, "");
    auto* bar = w.Window()->menuBar();
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QString::fromUtf8("メニュー"));
    EXPECT_TRUE(bar->activeAction()->menu()->isVisible());
    // Closing the opened menu keeps it from staying visible after the test.
    bar->activeAction()->menu()->close();
}

TEST_F(FocusedSelectionTest, AGameStartedFromTheListTakesTheSpaceBarForItsOwn) {
    WriteDataFile(DataFileOf({MakeRecord("Taro", 3)}, DefaultRanking()));
    auto& w = MakeWindow();
    w.Show();
    w.PlayerList->Widget()->setFocus();
    w.PlayerList->SetItemIndex(0);
    // Space on the focused list starts the game. The hidden list keeps the focus.
    Press(Qt::Key_Space, " ");
    ExpectGameStarted();
    RunIntro();
    // After the intro, space must go to the game and move it to gsRanking, not reach the list and
    // confirm a second time.
    Press(Qt::Key_Space, " ");
    EXPECT_EQ(Peer().GameState(), gsRanking) << "the hidden list must not confirm again";
}

// The game starts from the edit box, which may keep the focus. The two letters must be played, and
// the Return counted as a miss, with no new registration, no save and no change to the typed name.
TEST_F(FocusedSelectionTest, KeysOfAGameStartedFromTheEditBoxStayOutOfIt) {
    auto& w = MakeWindow();
    w.Show();
    w.NewEntry->Widget()->setFocus();
    Type("Taro");
    Press(Qt::Key_Return, "\r");
    ExpectGameStarted();
    const auto saved = ReadDataFile();
    RunIntro();
    Press(Qt::Key_A, "a");
    Press(Qt::Key_B, "b");
    Press(Qt::Key_Return, "\r"); // a mistype, not a new registration
    EXPECT_EQ(Peer().GameState(), gsPlaying);
    EXPECT_EQ(Peer().MissCount(), 1);
    EXPECT_EQ(w.NewEntry->Text(), "Taro");
    EXPECT_EQ(ReadDataFile(), saved);
}

} // namespace
