/*
 * Tests the game window's timer-driven animation through the WindowTest fixture. Each test either
 * registers a player from the entry panel and lets the intro run, or forces a state through
 * Peer(). It then moves the test clock with Tick and checks the step counters, the timer's next
 * wake, or pixels. Pixel checks compare the off-screen canvas with tiles from AlphabetImage or
 * with the background, and compare MainScreen with the off-screen canvas to check that each frame
 * was presented. Register must come before the other helpers, since it builds the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/keys.h"
#include "support/game/screens.h"
#include "support/mainwin/window_fixture.h"

using namespace screentest;

namespace {

class AnimationTest : public WindowTest {
  protected:
    // A new player registered from the panel: the game's intro begins.
    void Register(const std::string& name = "Taro") {
        MakeWindow();
        Window().NewEntry->SetTextUtf8(name);
        // Key code 13 is Enter, which submits the typed name. The assertion stops the test at once
        // if registration did not start the intro.
        Window().NewEntry->KeyPress(13);
        ASSERT_EQ(Peer().GameState(), gsIntro);
    }

    void RunIntro() {
        // Each 51 ms tick is one past the intro's 50 ms pace, so every tick takes one step. The
        // sixth step leaves the intro for gsReady.
        for (int i = 0; i < 6; ++i)
            Tick(51);
        ASSERT_EQ(Peer().GameState(), gsReady);
    }

    // Types A to Z, `interval` ms apart, with a timer tick after each key.
    void TypeAlphabet(uint32_t interval) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            Key(VkLetter(letter));
            // No tick follows Z, so the explosions after Z have not begun when the state is
            // checked.
            if (letter != 'Z')
                Tick(interval);
        }
        ASSERT_EQ(Peer().GameState(), gsFinishing);
    }

    // Pixels of the 32 x 32 tile of letter l at (x, y) of the off-screen image
    // that differ from the letter picture; those under a tile in `above` are skipped.
    int TileDiffers(int x, int y, int l, const std::vector<std::pair<int, int>>& above = {}) {
        const TCanvas& screen = Window().OffScreen->Canvas();
        const TCanvas& letters = Window().AlphabetImage->Canvas();
        int differing = 0;
        for (int dy = 0; dy < 32; ++dy)
            for (int dx = 0; dx < 32; ++dx) {
                const int px = x + dx, py = y + dy;
                // A pixel is covered when it lies inside the 32 x 32 square of any corner in
                // `above`. For example, the corner (218, 44) covers x 218 to 249 and y 44 to 75.
                const bool covered = std::any_of(above.begin(), above.end(), [&](auto corner) {
                    return px >= corner.first && px < corner.first + 32 && py >= corner.second &&
                           py < corner.second + 32;
                });
                // Letter l's picture starts at x = 32 * l in the one-row alphabet strip, so Z (l =
                // 25) spans x 800 to 831.
                if (!covered && screen.Pixel(px, py) != letters.Pixel(32 * l + dx, dy))
                    ++differing;
            }
        return differing;
    }

    int ScreenDiffersFromPresented() {
        // Zero means the off-screen frame has been copied whole to the visible screen.
        return DifferingPixels(Window().OffScreen->Canvas(), Window().MainScreen->Canvas(),
                               Rect(0, 0, 400, 400));
    }
};

TEST_F(AnimationTest, AStepComesOnlyWhenMoreThanItsPaceHasPassed) {
    struct Case {
        TGameState state;
        uint32_t pace;
    };
    const Case cases[] = {
        {gsIntro, 50}, {gsPlaying, 80}, {gsFinishing, 80}, {gsResults, 80}, {gsRanking, 50},
    };
    for (const Case& c : cases) {
        Register();
        auto& p = Peer();
        p.GameState() = c.state;
        // gsFinishing comes only after all 26 letters are hit. The other states are given one hit
        // so that each has a step to take.
        p.HitCount() = c.state == gsFinishing ? 26 : 1;
        p.RevealCount() = 1;
        for (int i = 0; i < 26; ++i)
            p.LetterFrame()[i] = 0;
        // Starting the pace from the current instant makes the tick sizes below exact.
        p.LastStepTick() = fakes.clock.now;
        const uint32_t before = p.LastStepTick();
        Tick(c.pace);
        EXPECT_EQ(p.LastStepTick(), before) << "state " << c.state << ": exactly the pace";
        Tick(1);
        EXPECT_EQ(p.LastStepTick(), fakes.clock.now) << "state " << c.state << ": one more ms";
    }
}

TEST_F(AnimationTest, ThePaceIsMeasuredAcrossAWrapOfTheTickCounter) {
    Register();
    fakes.clock.now = 20;
    Peer().LastStepTick() = 0xFFFFFFF0u; // 36 ms before now
    // The counters wrap, so 20 - 0xFFFFFFF0 = 36 ms. After Tick(14) the gap is 50 ms, which does
    // not exceed the 50 ms intro pace. After Tick(1) it is 51, so the step comes.
    Tick(14);
    EXPECT_EQ(Peer().IntroStep(), 0);
    Tick(1);
    EXPECT_EQ(Peer().IntroStep(), 1);
}

TEST_F(AnimationTest, TheSelectionReadyAndSystemInformationScreensDoNotAnimate) {
    for (TGameState state : {gsEntry, gsReady, gsSystemInfo}) {
        Register();
        Peer().GameState() = state;
        // A copy of the off-screen image taken before the ticks, so any drawing during them would
        // show up as differing pixels.
        TBitmap before(400, 400);
        before.Canvas().CopyRect(Rect(0, 0, 400, 400), Window().OffScreen->Canvas(),
                                 Rect(0, 0, 400, 400));
        const uint32_t lastStep = Peer().LastStepTick();
        for (int i = 0; i < 3; ++i)
            Tick(10000);
        EXPECT_EQ(Peer().LastStepTick(), lastStep) << state;
        EXPECT_EQ(Peer().GameState(), state);
        EXPECT_EQ(
            DifferingPixels(Window().OffScreen->Canvas(), before.Canvas(), Rect(0, 0, 400, 400)), 0)
            << state;
    }
}

TEST_F(AnimationTest, TheFirstIntroFrameShowsOnlyZAtTheCentre) {
    Register();
    Tick(51);
    EXPECT_EQ(Peer().IntroStep(), 1);
    auto expected = BackgroundWith(Window(), {});
    // The centre tile is 32 px, so it spans 184 to 215 on each axis of the 400 px screen. Z's
    // picture is taken from x 800 to 831 of the strip.
    expected->Canvas().CopyRect(Rect(184, 184, 216, 216), Window().AlphabetImage->Canvas(),
                                Rect(25 * 32, 0, 26 * 32, 32));
    EXPECT_EQ(
        DifferingPixels(Window().OffScreen->Canvas(), expected->Canvas(), Rect(0, 0, 400, 400)), 0);
    EXPECT_EQ(ScreenDiffersFromPresented(), 0);
}

TEST_F(AnimationTest, TheLettersSpreadOutStepByStep) {
    Register();
    Tick(51);
    // At radius 36, A's tile starts at y 184 - 36 = 148. The background at x 183 shows that the
    // tile's left edge is exactly x 184.
    Tick(51); // radius 36: A's corner lies above all others
    EXPECT_EQ(Window().OffScreen->Canvas().Pixel(184, 148),
              Window().AlphabetImage->Canvas().Pixel(0, 0));
    EXPECT_EQ(Window().OffScreen->Canvas().Pixel(183, 148),
              Window().BackgroundImage->Canvas().Pixel(183, 148));
    Tick(51);
    Tick(51);
    // At radius 144, A's corner is at y 184 - 144 = 40, matching the first corner listed below.
    // The letters then run clockwise.
    Tick(51); // radius 144: each later letter covers the earlier ones
    EXPECT_EQ(Peer().IntroStep(), 5);
    const std::vector<std::pair<int, int>> corners = {
        {184, 40},  {218, 44},  {250, 56},  {279, 76},  {302, 102}, {318, 132}, {326, 166},
        {326, 201}, {318, 235}, {302, 265}, {279, 291}, {250, 311}, {218, 323}, {184, 328},
        {149, 323}, {117, 311}, {88, 291},  {65, 265},  {49, 235},  {41, 201},  {41, 166},
        {49, 132},  {65, 102},  {88, 76},   {117, 56},  {149, 44}};
    for (int l = 0; l < 26; ++l) {
        // Letters are drawn in order, so only the pixels not covered by a later tile must match
        // letter l.
        const std::vector<std::pair<int, int>> later(corners.begin() + l + 1, corners.end());
        EXPECT_EQ(TileDiffers(corners[l].first, corners[l].second, l, later), 0) << "letter " << l;
    }
    EXPECT_EQ(ScreenDiffersFromPresented(), 0);

    Tick(51);
    EXPECT_EQ(Peer().IntroStep(), 6);
    EXPECT_EQ(Peer().GameState(), gsReady);
    // The sixth step shows the ring of the game at once.
    EXPECT_EQ(TileDiffers(140, 9, 25), 0);
    EXPECT_EQ(ScreenDiffersFromPresented(), 0);
    Tick(10000);
    EXPECT_EQ(Peer().IntroStep(), 6);
}

TEST_F(AnimationTest, TheResultsComeWithTheEighthExplosionStepAfterZAndKeysWaitMeanwhile) {
    Register();
    RunIntro();
    TypeAlphabet(100);
    auto& p = Peer();
    const int32_t misses = p.MissCount();
    Tick(80);
    EXPECT_EQ(p.LetterFrame()[25], 0) << "80 ms are not enough";
    for (int step = 1; step <= 7; ++step) {
        // 80 ms have already passed, so the first step needs just 1 ms more. Each later tick of 81
        // ms exceeds the 80 ms pace once.
        Tick(1 + (step == 1 ? 0 : 80));
        EXPECT_EQ(p.GameState(), gsFinishing) << "step " << step;
        Key(VK_SPACE);
        Key(VkLetter('A'));
        EXPECT_EQ(p.GameState(), gsFinishing) << "keys do nothing meanwhile";
    }
    EXPECT_EQ(p.MissCount(), misses);
    // The eighth step after Z switches to the results. It restarts the reveal at one letter and
    // stamps RevealTick with this tick.
    Tick(81);
    EXPECT_EQ(p.GameState(), gsResults);
    EXPECT_EQ(p.RevealCount(), 1);
    EXPECT_EQ(p.ResultRows(), 0);
    EXPECT_EQ(p.RevealTick(), fakes.clock.now);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(p.LetterFrame()[i], 0) << i;
}

TEST_F(AnimationTest, AWholeGameFromThePanelToHitSpaceKeyAndTheNextGame) {
    Register("Taro");
    RunIntro();
    // 25 gaps of 30 ms give a 750 ms run from A to Z.
    TypeAlphabet(30); // 750 ms
    for (int i = 0; i < 500 && Peer().LetterFrame()[25] != 9; ++i)
        Tick(81);
    ASSERT_EQ(Peer().GameState(), gsResults);
    ASSERT_EQ(Peer().LetterFrame()[25], 9);

    const std::string hit = "Hit space key.";
    // 26 keys in 750 ms give 26 * 60000 / 750 = 2080 keys per minute. The prompt is right-aligned
    // so that it ends at x 392.
    const std::vector<TShownText> bottom = {
        {"タイプ速度　：2080.000打/分", 8, 376},
        {hit, 392 - ScreenTextWidth(hit), 376},
    };
    EXPECT_EQ(DifferingPixels(Window().MainScreen->Canvas(),
                              BackgroundWith(Window(), bottom)->Canvas(), Rect(0, 376, 400, 400)),
              0);

    const auto file = ParseDataFile(ReadDataFile());
    ASSERT_EQ(file.players.size(), 1u);
    EXPECT_EQ(file.players[0].PlayCount, 1);
    // The saved run spans 750 ms from A's stamp to Z's.
    EXPECT_EQ(file.players[0].Ticks[25] - file.players[0].Ticks[0], 750);

    Key(VK_SPACE);
    EXPECT_EQ(Peer().GameState(), gsIntro);
    RunIntro();
}

// The timer wakes only when a tick can act: at the next step of an animated
// screen, never on a screen that waits for the player.
TEST_F(AnimationTest, TheTimerSleepsUntilTheNextStepAndNotAtAllWhileWaiting) {
    struct Case {
        const char* name;
        TGameState state;
        int32_t infoStep;
        int32_t finalFrame;      // LetterFrame[25]
        uint32_t sinceStep;      // ms since the last step
        std::optional<int> wake; // ms until the timer wakes; none: it sleeps
    };
    const Case cases[] = {
        {"selection", gsEntry, 0, 0, 0, std::nullopt},
        {"ring waiting for A", gsReady, 0, 0, 0, std::nullopt},
        {"system information", gsSystemInfo, 0, 0, 0, std::nullopt},
        {"finished record screen", gsRanking, 52, 0, 0, std::nullopt},
        {"final results", gsResults, 0, 9, 0, std::nullopt},
        {"intro", gsIntro, 0, 0, 20, 31},
        {"game", gsPlaying, 0, 0, 30, 51},
        {"explosions after Z", gsFinishing, 0, 0, 80, 1},
        {"record screen sliding in", gsRanking, 10, 0, 0, 51},
        {"results", gsResults, 0, 0, 50, 31},
    };
    for (const Case& c : cases) {
        Register();
        auto& p = Peer();
        p.GameState() = c.state;
        p.InfoStep() = c.infoStep;
        p.HitCount() = 26;
        p.RevealCount() = 26;
        p.LetterFrame()[25] = c.finalFrame;
        // LastStepTick is set sinceStep ms behind the clock. The single Tick below runs without
        // moving the clock, so the wake is measured from that gap.
        p.LastStepTick() = fakes.clock.now - c.sinceStep;
        Window().Anime->Tick();
        ASSERT_EQ(p.GameState(), c.state) << c.name;
        const std::optional<int> wake = Window().Anime->PendingWake();
        EXPECT_TRUE(Window().Anime->Enabled()) << c.name;
        ASSERT_EQ(wake.has_value(), c.wake.has_value()) << c.name;
        if (c.wake) {
            // With a pace of p and s ms already passed, the timer wakes in p - s + 1 ms. For
            // example, the intro gives 50 - 20 + 1 = 31. A 2 ms tolerance is allowed.
            EXPECT_NEAR(*wake, *c.wake, 2) << c.name;
        }
    }
}

TEST_F(AnimationTest, TheResultsWakeTheTimerForEachRevealAtThePlayersOwnPace) {
    Register();
    auto& p = Peer();
    p.GameState() = gsResults;
    p.LetterFrame()[25] = 9;
    p.RevealCount() = 5;
    p.HitTick()[4] = 1000;
    p.HitTick()[5] = 1300; // revealed once more than 300 ms have passed
    p.RevealTick() = fakes.clock.now - 100;
    Window().Anime->Tick();
    ASSERT_TRUE(Window().Anime->PendingWake());
    // The gap between the fifth and sixth hits is 300 ms and 100 ms have passed since the last
    // reveal, so the next reveal is due in 300 - 100 + 1 = 201 ms.
    EXPECT_NEAR(*Window().Anime->PendingWake(), 201, 2);
    Tick(201);
    EXPECT_EQ(p.RevealCount(), 6);
}

TEST_F(AnimationTest, TheFirstKeyWakesTheSleepingTimer) {
    Register();
    RunIntro();
    EXPECT_FALSE(Window().Anime->PendingWake());
    Key(VkLetter('A'));
    ASSERT_TRUE(Window().Anime->PendingWake());
    // Pressing A starts the game, whose pace is 80 ms, so the sleeping timer is set to 81 ms.
    EXPECT_NEAR(*Window().Anime->PendingWake(), 81, 2);
}

} // namespace
