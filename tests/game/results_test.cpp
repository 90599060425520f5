/*
 * Checks the results screen: the interval colour and keys-per-minute figures as plain functions,
 * then the animated replay inside a window. The fixture puts a window straight into the results
 * state through its peer, with 26 hit stamps built from 25 intervals, A already revealed and every
 * letter at frame 0. Each test then advances the fake clock with ticks, which reveal letters at
 * the player's pace and step the letter frames. It checks the peer's counters, or compares pixels
 * of the off-screen canvas against a background drawn with the expected texts.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "game/figures.h"
#include "platform/forms/keys.h"
#include "support/language/languagescope.h"
#include "support/game/screens.h"
#include "support/mainwin/window_fixture.h"

using namespace screentest;

namespace {

TEST(IntervalColour, SlowKeysAreYellowFastOnesCyanAgainstTheAveragePerKey) {
    struct Case {
        int32_t total, interval;
        TColor colour;
    };
    const Case cases[] = {
        // avg 100: yellow above 150, cyan below 50
        {2600, 151, clYellow},
        {2600, 150, clWhite},
        {2600, 50, clWhite},
        {2600, 49, clAqua},
        // avg 99: yellow above 148.5, cyan below 99 / 2 = 49
        {2599, 149, clYellow},
        {2599, 148, clWhite},
        {2599, 49, clWhite},
        {2599, 48, clAqua},
    };
    // The average is total / 26 in integer division, so 2599 gives 99, not 99.96, and both
    // thresholds follow from 99.
    for (const Case& c : cases)
        EXPECT_EQ(IntervalColour(c.interval, c.total / 26), c.colour)
            << "total " << c.total << ", interval " << c.interval;
}

TEST(KeysPerMinute, IsInThousandthsAndUndefinedForARunOfNoTime) {
    // The values fit 26 keys × 60000 ms × 1000 divided by the run time: 1560000000 / 2600 =
    // 600000, that is 600.000 keys a minute; 0 ms gives no value instead of a division by zero.
    EXPECT_EQ(KeysPerMinute(10000), 156000);
    EXPECT_EQ(KeysPerMinute(250000), 6240);
    EXPECT_EQ(KeysPerMinute(2600), 600000);
    EXPECT_EQ(KeysPerMinute(0), std::nullopt);
}

class ResultsTest : public WindowTest {
  protected:
    // A game just over, as the switch to the results leaves it: stamps made
    // from the 25 intervals between the keys.
    void EnterResults(const std::vector<uint32_t>& intervals, int32_t misses = 0,
                      bool newBest = false, int32_t newRank = -1) {
        // An ASSERT in a void helper only leaves the helper, so the calling test goes on with
        // whatever state it has.
        ASSERT_EQ(intervals.size(), 25u);
        MakeWindow();
        auto& p = Peer();
        // StartGame runs before the fields are overwritten, so its own resets cannot undo the
        // values set below.
        p.StartGame(); // sets up the canvas as for every game
        // A's stamp lies 100000 ms before the fake clock's now, and each later stamp adds the next
        // interval to the one before it.
        p.HitTick()[0] = fakes.clock.now - 100000;
        for (int i = 1; i < 26; ++i)
            p.HitTick()[i] = p.HitTick()[i - 1] + intervals[i - 1];
        p.HitCount() = 26;
        p.MissCount() = misses;
        p.NewBest() = newBest;
        p.NewRank() = newRank;
        p.GameState() = gsResults;
        // A is counted as revealed from the start, and both timers start at now, so the first
        // frame falls due 81 ms later.
        p.RevealCount() = 1;
        p.ResultRows() = 0;
        p.RevealTick() = fakes.clock.now;
        p.LastStepTick() = fakes.clock.now;
        for (int i = 0; i < 26; ++i)
            p.LetterFrame()[i] = 0;
    }

    // One results frame, with the reveal check of its tick.
    void Frame() { Tick(81); }

    // Ticks until the final frame is on the screen; how many frames it took.
    int RunToFinalFrame() {
        int frames = 0;
        // The cap of 1000 frames ends a replay that never reaches frame 9, and the EXPECT below
        // then reports it.
        while (Peer().LetterFrame()[25] != 9 && frames < 1000) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(Peer().LetterFrame()[25], 9);
        return frames;
    }

    const TCanvas& Screen() { return Window().OffScreen->Canvas(); }

    // The region of the record messages and the figure lines, below the rows.
    static TRect FigureLines() { return Rect(0, 328, 400, 400); }
};

std::vector<uint32_t> Intervals(uint32_t each) {
    return std::vector<uint32_t>(25, each);
}

// B-A, C-B, D-C, E-D as given, the rest equal, adding up to total.
std::vector<uint32_t> IntervalsFor(uint32_t total, std::vector<uint32_t> first) {
    const uint32_t rest = total - std::accumulate(first.begin(), first.end(), 0u);
    // For 2600 with {151, 150, 50, 49}: rest = 2600 - 400 = 2200, and each = 2200 / 21 = 104.
    const uint32_t each = rest / static_cast<uint32_t>(25 - first.size());
    uint32_t left = rest;
    // Pushes until there are 24 intervals (20 of 104 in the example, 2080 in all), and the last
    // one takes the remainder, 2200 - 2080 = 120, so the sum is exactly total.
    while (first.size() < 24) {
        first.push_back(each);
        left -= each;
    }
    first.push_back(left);
    return first;
}

TEST_F(ResultsTest, LettersAreRevealedAtThePlayersOwnPace) {
    // A 2 s pause between B and C shows as a 2 s pause in the replay.
    std::vector<uint32_t> intervals = Intervals(100);
    // intervals[1] is the gap from B to C.
    intervals[1] = 2000;
    EnterResults(intervals);
    auto& p = Peer();
    EXPECT_EQ(p.RevealCount(), 1) << "A is revealed with the switch";

    // After exactly 100 ms, B's interval, B is still hidden; one more millisecond reveals it, so
    // the reveal needs strictly more than the interval.
    Tick(100);
    EXPECT_EQ(p.RevealCount(), 1) << "exactly the player's interval is not enough";
    Tick(1);
    EXPECT_EQ(p.RevealCount(), 2);

    Tick(1000);
    Tick(1000);
    EXPECT_EQ(p.RevealCount(), 2) << "C waits out the pause";
    Tick(1);
    EXPECT_EQ(p.RevealCount(), 3);
}

TEST_F(ResultsTest, KeysFasterThanTheTicksAreRevealedOneATick) {
    // With 1 ms intervals every letter is overdue at once, yet each 50 ms tick reveals only one,
    // and after Z the count stays at 26.
    EnterResults(Intervals(1));
    for (int32_t expected = 2; expected <= 26; ++expected) {
        Tick(50);
        EXPECT_EQ(Peer().RevealCount(), expected);
    }
    Tick(50);
    EXPECT_EQ(Peer().RevealCount(), 26);
}

TEST_F(ResultsTest, FramesComeOnlyAfterMoreThan80Ms) {
    // Intervals of 100 s keep B hidden, so only the 80 ms step rule decides whether the frame
    // moves.
    EnterResults(Intervals(100000));
    const uint32_t before = Peer().LastStepTick();
    Tick(80);
    EXPECT_EQ(Peer().LastStepTick(), before);
    EXPECT_EQ(Peer().LetterFrame()[0], 0);
    Tick(1);
    EXPECT_EQ(Peer().LastStepTick(), fakes.clock.now);
    EXPECT_EQ(Peer().LetterFrame()[0], 1);
}

TEST_F(ResultsTest, ALettersRowAppearsFromItsThirdRestoreFrame) {
    EnterResults(Intervals(100000)); // only A is revealed
    // A's row is counted from its third frame onwards, and its restore frame climbs by one per
    // frame until it holds at 8.
    const int32_t rowsAfterFrame[] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    const int32_t restoreFrameAfter[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8};
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        EXPECT_EQ(Peer().ResultRows(), rowsAfterFrame[frame]) << "frame " << frame + 1;
        EXPECT_EQ(Peer().LetterFrame()[0], restoreFrameAfter[frame]) << "frame " << frame + 1;
    }
    EXPECT_EQ(Peer().LetterFrame()[1], 0) << "B is not revealed yet";
}

TEST_F(ResultsTest, FigureLinesAndRecordMessages) {
    struct Case {
        bool newBest;
        int32_t newRank;
        std::vector<TShownText> messages;
    };
    // The rank message ends at x 392, so its left edge is 392 minus its width; newRank 0 is shown
    // as place 1.
    const int rankWidth = ScreenTextWidth("1位にランクイン!!");
    const Case cases[] = {
        {true, 0, {{"** 最短記録更新!! **", 8, 328}, {"1位にランクイン!!", 392 - rankWidth, 328}}},
        {false, -1, {}},
    };
    for (const Case& c : cases) {
        // 25 intervals of 104 ms make 2600 ms: 2600 / 26 = 100 ms a key, and 1560000000 / 2600
        // gives 600.000 keys a minute.
        EnterResults(Intervals(104), 3, c.newBest, c.newRank); // total 2600 ms
        Frame();
        std::vector<TShownText> expected = c.messages;
        expected.push_back({"クリアタイム：2.600秒(誤打3)", 8, 344});
        expected.push_back({"１打平均　　：0.100秒", 8, 360});
        expected.push_back({"タイプ速度　：600.000打/分", 8, 376});
        EXPECT_EQ(
            DifferingPixels(Screen(), BackgroundWith(Window(), expected)->Canvas(), FigureLines()),
            0)
            << "new best " << c.newBest << ", rank " << c.newRank;
    }
}

TEST_F(ResultsTest, FigureLinesAndRecordMessagesInEnglish) {
    TLanguageScope english(TLanguage::English);
    // newRank 9 is shown as No. 10, one more than the stored rank.
    EnterResults(Intervals(104), 3, true, 9); // total 2600 ms
    Frame();
    const std::vector<TShownText> expected = {
        {"** New best time!! **", 8, 328},
        {"Ranked No. 10!!", 392 - ScreenTextWidth("Ranked No. 10!!"), 328},
        {"Clear time: 2.600 s (mistypes 3)", 8, 344},
        {"Per key: 0.100 s", 8, 360},
        {"Speed: 600.000 keys/min", 8, 376},
    };
    EXPECT_EQ(
        DifferingPixels(Screen(), BackgroundWith(Window(), expected)->Canvas(), FigureLines()), 0);
}

TEST_F(ResultsTest, HitSpaceKeyOnlyOnTheFinalFrameWhichThenStays) {
    // 25 / 26 ms shows as 0.000 s a key, and 1560000000 / 25 = 62400000 gives 62400.000 keys a
    // minute.
    EnterResults(Intervals(1)); // total 25 ms
    const std::vector<TShownText> lines = {
        {"クリアタイム：0.025秒(誤打0)", 8, 344},
        {"１打平均　　：0.000秒", 8, 360},
        {"タイプ速度　：62400.000打/分", 8, 376},
    };
    std::vector<TShownText> final = lines;
    final.push_back({"Hit space key.", 392 - ScreenTextWidth("Hit space key."), 376});

    int frames = 0;
    // Up to Z's frame 8 only the three figure lines are drawn; the hint must not show early.
    while (Peer().LetterFrame()[25] < 8) {
        Frame();
        ASSERT_LT(++frames, 100);
        EXPECT_EQ(
            DifferingPixels(Screen(), BackgroundWith(Window(), lines)->Canvas(), FigureLines()), 0)
            << "frame " << frames;
    }
    // The next frame brings Z to 9, counts all 26 rows and adds the hint at the right end of the
    // last line.
    Frame();
    EXPECT_EQ(Peer().LetterFrame()[25], 9);
    EXPECT_EQ(Peer().ResultRows(), 26);
    EXPECT_EQ(DifferingPixels(Screen(), BackgroundWith(Window(), final)->Canvas(), FigureLines()),
              0);

    TBitmap shown(400, 400);
    shown.Canvas().CopyRect(Rect(0, 0, 400, 400), Screen(), Rect(0, 0, 400, 400));
    const uint32_t lastStep = Peer().LastStepTick();
    // Five seconds of ticks after the final frame make no step, and neither the off-screen canvas
    // nor the main screen changes from the snapshot.
    for (int i = 0; i < 5; ++i)
        Tick(1000);
    EXPECT_EQ(Peer().LastStepTick(), lastStep);
    EXPECT_EQ(DifferingPixels(Screen(), shown.Canvas(), Rect(0, 0, 400, 400)), 0);
    EXPECT_EQ(DifferingPixels(Window().MainScreen->Canvas(), shown.Canvas(), Rect(0, 0, 400, 400)),
              0);
}

TEST_F(ResultsTest, IntervalsAreColouredAgainstTheAverageAndAHasNone) {
    // B to E get 151, 150, 50 and 49 ms around an average of 100, and each falls on a different
    // side of a colour threshold.
    EnterResults(IntervalsFor(2600, {151, 150, 50, 49}));
    RunToFinalFrame();
    struct Row {
        int letter;
        const char* time;
        const char* interval;
        TColor colour;
    };
    const Row rows[] = {
        {1, "0.151", ">0.151", clYellow},
        {2, "0.301", ">0.150", clWhite},
        {3, "0.351", ">0.050", clWhite},
        {4, "0.400", ">0.049", clAqua},
    };
    for (const Row& row : rows) {
        // An interval is drawn 50 px right of the end of its time text, on the row at y = 34 ×
        // letter.
        const int x = ScreenTextWidth(row.time) + 50, y = 34 * row.letter;
        const TShownText interval{row.interval, x, y, row.colour};
        const TRect area = Rect(x, y, x + ScreenTextWidth(row.interval), y + 16);
        EXPECT_EQ(DifferingPixels(Screen(), BackgroundWith(Window(), {interval})->Canvas(), area),
                  0)
            << "letter " << row.letter;
    }

    // The row of A: its time 0.000 and nothing to the right of it.
    const TShownText time{"0.000", 42, 16};
    const TRect timeArea = Rect(42, 16, 42 + ScreenTextWidth("0.000"), 33);
    EXPECT_EQ(DifferingPixels(Screen(), BackgroundWith(Window(), {time})->Canvas(), timeArea), 0);
    // The band right of A's time, from 8 px after it to x 133, must equal a plain background.
    EXPECT_EQ(DifferingPixels(Screen(), BackgroundWith(Window(), {})->Canvas(),
                              Rect(42 + ScreenTextWidth("0.000") + 8, 0, 133, 16)),
              0);
}

TEST_F(ResultsTest, ARunOfNoTimeShowsNoSpeedAndTheReplayGoesOn) {
    // A run of 0 ms shows "---" for the speed instead of a number, yet the replay still runs to
    // its end, reveals all 26 letters and returns to the intro on space.
    EnterResults(Intervals(0));
    Frame();
    const std::vector<TShownText> expected = {
        {"クリアタイム：0.000秒(誤打0)", 8, 344},
        {"１打平均　　：0.000秒", 8, 360},
        {"タイプ速度　：---打/分", 8, 376},
    };
    EXPECT_EQ(
        DifferingPixels(Screen(), BackgroundWith(Window(), expected)->Canvas(), FigureLines()), 0);
    RunToFinalFrame();
    EXPECT_EQ(Peer().RevealCount(), 26);
    Key(VK_SPACE);
    EXPECT_EQ(Peer().GameState(), gsIntro);
}

} // namespace
