/*
 * Tests the record screen: the slide-in position arithmetic, the fixed-column ranking line in
 * Japanese and English, and the stepped animation driven by the fixture's clock. The window tests
 * write a data file, confirm the stored player and open the record screen from the menu. They then
 * tick the clock until a given step has been drawn. Each expected frame is drawn by BackgroundWith
 * from the lines LinesAt places, and must match the off-screen bitmap with zero differing pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/recordlines.h"
#include "platform/text/text.h"
#include "support/language/languagescope.h"
#include "support/game/screens.h"
#include "support/mainwin/window_fixture.h"

using namespace screentest;

namespace {

// A line starts at rest + 400 and moves left 75 pixels per step after its entry step, stopping at
// rest. For rest 8, step 5 gives 408 - 375 = 33; step 6 would give -42, so it rests at 8.
TEST(SlideInX, SixMovesOf75PixelsFromBeyondTheRightEdgeThenRest) {
    const int32_t name[] = {408, 333, 258, 183, 108, 33, 8, 8, 8};
    const int32_t entry[] = {416, 341, 266, 191, 116, 41, 16, 16, 16};
    for (int32_t moves = 0; moves < 9; ++moves) {
        EXPECT_EQ(SlideInX(8, 0, moves), name[moves]) << moves;
        EXPECT_EQ(SlideInX(16, 21, 21 + moves), entry[moves]) << moves;
    }
}

TEST(RankingLine, ColumnsAreBytesOfTheCodePage932Text) {
    struct Case {
        int32_t place;
        std::string name; // utf-8
        std::string seconds;
        int32_t misses;
        std::string expected; // utf-8
    };
    // Going by the expected lines, the place takes two columns, the name is right-aligned in 32
    // byte columns ending at byte 35, and the time is right-aligned in six columns after two more.
    const Case cases[] = {
        // 250.000 is written whole, seven characters in the six-column field
        {1, "no record", "250.000", 0, " 1                        no record  250.000 秒 誤打 0"},
        // a Japanese name of 8 bytes takes 8 of the 32 columns
        {2, "山田太郎", "12.345", 3, " 2                         山田太郎  12.345 秒 誤打 3"},
        {10, "Taro", "9.876", 12, "10                             Taro   9.876 秒 誤打 12"},
    };
    for (const Case& c : cases) {
        const std::string line = RankingLine(c.place, Cp932(c.name), c.seconds, c.misses);
        EXPECT_EQ(Cp932ToUtf8(line), c.expected);
        // The time always ends at byte 43 (or later when longer than six).
        EXPECT_EQ(line.find(c.seconds) + c.seconds.size(),
                  std::max<size_t>(43, 37 + c.seconds.size()));
    }
}

// The font is fixed-pitch per byte, so width follows byte count, not character count.
TEST(RankingLine, EntriesLineUpInTheFixedPitchFont) {
    // Names of the same number of bytes make lines of the same pixel width.
    const std::string japanese = RankingLine(1, Cp932("山田太郎"), "12.345", 3);
    const std::string ascii = RankingLine(1, "Yamada T", "12.345", 3);
    const std::string mixed = RankingLine(1, Cp932("ﾀﾛｳ田中"), "12.345", 3); // 3 + 4 bytes + pad
    TBitmap bitmap(1, 1);
    bitmap.Canvas().Font = ScreenFont();
    EXPECT_EQ(bitmap.Canvas().TextWidth(japanese), bitmap.Canvas().TextWidth(ascii));
    EXPECT_EQ(japanese.size(), ascii.size());
    EXPECT_EQ(bitmap.Canvas().TextWidth(mixed), bitmap.Canvas().TextWidth(ascii));
}

// The English line ends before the right margin of the 400-pixel screen,
// where the entries come to rest at x 16, whatever its figures; the names
// still line up.
TEST(RankingLine, InEnglishEveryEntryEndsOnTheScreen) {
    struct Case {
        int32_t place;
        std::string name;
        std::string seconds;
        int32_t misses;
        std::string expected;
    };
    // The English name is right-aligned to end at byte 26 and the time carries an "s". A count of
    // 1 takes the singular word; the 23-character name fills its field exactly after " 1 ".
    const Case cases[] = {
        {2, "Hanako", "12.345", 1, " 2                  Hanako  12.345s 1 mistype"},
        {10, "no record", "250.000", 0, "10               no record 250.000s 0 mistypes"},
        {1, "KenjiYumiKenjiYumiKenji", "250.000", 99,
         " 1 KenjiYumiKenjiYumiKenji 250.000s 99 mistypes"},
    };
    // Held for the whole test so that RankingLine uses the English layout.
    TLanguageScope english(TLanguage::English);
    TBitmap bitmap(1, 1);
    bitmap.Canvas().Font = ScreenFont();
    for (const Case& c : cases) {
        const std::string line = RankingLine(c.place, c.name, c.seconds, c.misses);
        EXPECT_EQ(line, c.expected);
        // Starting at x 16, the line must end by x 392.
        EXPECT_LE(16 + bitmap.Canvas().TextWidth(line), 392) << line;
        EXPECT_EQ(line.find(c.name) + c.name.size(), 26u) << line;
    }
}

class RecordScreenTest : public WindowTest {
  protected:
    // A stored player confirmed from the list, its game started and then the
    // record screen opened from the menu.
    void OpenRecordScreen(const TPlayerRecord& player,
                          const std::vector<TPlayerRecord>& ranking = DefaultRanking()) {
        // The data file is written before the window is made; the asserts check that confirming
        // the player leads to gsIntro and the menu item to gsRanking.
        WriteDataFile(DataFileOf({player}, ranking));
        MakeWindow();
        Window().PlayerList->SetItemIndex(0);
        Window().Enter->Click();
        ASSERT_EQ(Peer().GameState(), gsIntro);
        Window().mnPlayerInfo->Click();
        ASSERT_EQ(Peer().GameState(), gsRanking);
    }

    // Steps until the step n has been drawn.
    void StepThrough(int32_t n) {
        // Each tick is 51 ms because a step needs more than 50 ms. The guard stops a stalled
        // animation after 100 ticks, and the assert below then reports it.
        for (int guard = 0; Peer().InfoStep() <= n && guard < 100; ++guard)
            Tick(51);
        ASSERT_GT(Peer().InfoStep(), n);
    }

    // The lines of the screen at step n.
    static std::vector<TShownText> LinesAt(int32_t n, const std::vector<std::string>& texts) {
        struct Place {
            int y, enter, rest;
        };
        // Rows are 24 pixels apart from y 8, and line i enters at step 3 * i. The name and heading
        // rest at x 8, the others at 16. The tenth entry enters at step 45 and comes to rest six
        // steps later, at step 51.
        std::vector<Place> places = {{8, 0, 8},   {32, 3, 16},   {56, 6, 16},
                                     {80, 9, 16}, {104, 12, 16}, {128, 15, 8}};
        for (int k = 0; k < 10; ++k)
            places.push_back({152 + 24 * k, 18 + 3 * k, 16});
        std::vector<TShownText> lines;
        // Lines whose entry step has not come yet are left out of the expected picture.
        for (size_t i = 0; i < texts.size(); ++i)
            if (n >= places[i].enter)
                lines.push_back(
                    {texts[i], SlideInX(places[i].rest, places[i].enter, n), places[i].y});
        return lines;
    }

    int DifferingFromExpected(int32_t n, const std::vector<std::string>& texts) {
        return DifferingPixels(Window().OffScreen->Canvas(),
                               BackgroundWith(Window(), LinesAt(n, texts))->Canvas(),
                               Rect(0, 0, 400, 400));
    }

    static std::vector<std::string> DefaultPlayerTexts(const std::string& name) {
        // The default best of 250.000 s gives 250 / 26 = 9.615 s per key and 26 * 60 / 250 = 6.240
        // keys a minute.
        std::vector<std::string> texts = {name,
                                          "プレイ回数：0",
                                          "最短タイム：250.000秒",
                                          "１打平均   ：9.615秒",
                                          "タイプ速度：6.240打/分",
                                          "ランキング"};
        for (int k = 1; k <= 10; ++k)
            texts.push_back(Cp932ToUtf8(RankingLine(k, "no record", "250.000", 0)));
        return texts;
    }
};

TEST_F(RecordScreenTest, ADefaultPlayersRecordAndTheDefaultRankingSlideIn) {
    OpenRecordScreen(MakeRecord("Taro"));
    const auto texts = DefaultPlayerTexts("Taro");
    for (int32_t n : {0, 1, 5, 6, 14, 20, 33, 50, 51}) {
        StepThrough(n);
        EXPECT_EQ(DifferingFromExpected(n, texts), 0) << "step " << n;
    }
    // Drawing step 51 leaves the counter at 52.
    EXPECT_EQ(Peer().InfoStep(), 52);
}

TEST_F(RecordScreenTest, ThePlayAreaReadsEveryLineBeforeTheyHaveSlidIn) {
    OpenRecordScreen(MakeRecord("Taro"));
    StepThrough(0);
    std::vector<std::string> read;
    // ScreenText already lists every line at step 0, before any has moved onto the screen.
    for (const std::string& line : Window().MainScreen->ScreenText())
        read.push_back(Cp932ToUtf8(line));
    EXPECT_EQ(read, DefaultPlayerTexts("Taro"));
}

TEST_F(RecordScreenTest, TheFirstStepShowsOnlyTheBackground) {
    OpenRecordScreen(MakeRecord("Taro"));
    StepThrough(0);
    EXPECT_EQ(DifferingPixels(Window().OffScreen->Canvas(), BackgroundWith(Window(), {})->Canvas(),
                              Rect(0, 0, 400, 400)),
              0)
        << "the name enters at x 408, beyond the edge";
}

TEST_F(RecordScreenTest, StepsComeOnlyAfterMoreThan50MsAndStopAfterStep51) {
    OpenRecordScreen(MakeRecord("Taro"));
    // 50 ms is not enough for a step; the 51st millisecond is.
    Tick(50);
    EXPECT_EQ(Peer().InfoStep(), 0);
    Tick(1);
    EXPECT_EQ(Peer().InfoStep(), 1);
    StepThrough(51);
    const uint32_t lastStep = Peer().LastStepTick();
    // Once the last step is drawn, further ticks neither advance the step nor move the last step
    // tick.
    for (int i = 0; i < 5; ++i)
        Tick(1000);
    EXPECT_EQ(Peer().InfoStep(), 52);
    EXPECT_EQ(Peer().LastStepTick(), lastStep);
    EXPECT_EQ(DifferingFromExpected(51, DefaultPlayerTexts("Taro")), 0);
}

TEST_F(RecordScreenTest, RankingEntriesShowTheirNamesTimesAndMistypes) {
    std::vector<TPlayerRecord> ranking = DefaultRanking();
    ranking[0] = MakeRecord("山田太郎", 4, 12345, 3, true, true, false, 123456);
    ranking[1] = MakeRecord("Taro", 9, 98765, 12);
    OpenRecordScreen(MakeRecord("山田太郎", 4, 12345, 3), ranking);
    // The figures show truncation, not rounding: 12.345 / 26 = 0.4748 shows as 0.474, and 1560 /
    // 12.345 = 126.3669 shows as 126.366.
    std::vector<std::string> texts = {"山田太郎",
                                      "プレイ回数：4",
                                      "最短タイム：12.345秒",
                                      "１打平均   ：0.474秒",
                                      "タイプ速度：126.366打/分",
                                      "ランキング",
                                      " 1                         山田太郎  12.345 秒 誤打 3",
                                      " 2                             Taro  98.765 秒 誤打 12"};
    for (int k = 3; k <= 10; ++k)
        texts.push_back(Cp932ToUtf8(RankingLine(k, "no record", "250.000", 0)));
    StepThrough(51);
    EXPECT_EQ(DifferingFromExpected(51, texts), 0);
}

TEST_F(RecordScreenTest, ABestRunOfNoTimeShowsNoSpeed) {
    // A best time of zero gives an average of 0.000, and the speed, which would divide by that
    // time, shows "---".
    OpenRecordScreen(MakeRecord("Taro", 1, 0));
    StepThrough(51);
    auto texts = DefaultPlayerTexts("Taro");
    texts[1] = "プレイ回数：1";
    texts[2] = "最短タイム：0.000秒";
    texts[3] = "１打平均   ：0.000秒";
    texts[4] = "タイプ速度：---打/分";
    EXPECT_EQ(DifferingFromExpected(51, texts), 0);
}

} // namespace
