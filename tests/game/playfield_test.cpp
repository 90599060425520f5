/*
 * Tests how the main window draws the playfield by comparing the off-screen and main-screen
 * bitmaps pixel by pixel with colours built from the window's stored pictures (background,
 * alphabet strip, bomb, marker, restore sprite). The fixture builds the window, starts a game and
 * forces it to Ready with the time and needle displays off. Each test then sets game state through
 * the Peer() accessors and calls one drawing method. Sprites are composed through their masks:
 * black takes the image and white keeps the pixel beneath. Helpers collect the squares that
 * letters and the marker cover, so background checks skip them, and diff two captures to find
 * newly drawn ink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/ring.h"
#include "platform/text/text.h"
#include "support/mainwin/window_fixture.h"

namespace {

// The play area is kSide by kSide pixels; Pixels and Changed both index a capture as y * kSide +
// x.
constexpr int kSide = 400;

TColor Px(TImage* image, int x, int y) {
    return image->Canvas().Pixel(x, y);
}

// Reads row by row, so entry i holds pixel x = i % kSide, y = i / kSide, which is how Changed
// turns indices back into points.
std::vector<TColor> Pixels(TImage* image) {
    std::vector<TColor> out;
    out.reserve(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            out.push_back(Px(image, x, y));
    return out;
}

// Half-open test: Right and Bottom are excluded, so Square(corner, 32) covers exactly 32 columns
// and 32 rows.
bool Inside(int x, int y, TRect r) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

TRect Square(TRingPoint corner, int side) {
    return Rect(corner.x, corner.y, corner.x + side, corner.y + side);
}

class PlayfieldTest : public WindowTest {
  protected:
    // The overrides come after StartGame so every test begins in Ready with both overlays off,
    // whatever StartGame set.
    void SetUp() override {
        MakeWindow();
        Peer().StartGame();
        Peer().GameState() = gsReady;
        Peer().TimeOn() = false;
        Peer().NeedleOn() = false;
    }

    TMainWindow& W() { return Window(); }

    // What a sprite leaves over a pixel: its image where its mask is black,
    // the pixel beneath where the mask is white.
    static TColor Sprite(TColor under, TColor mask, TColor image) {
        // Any grey or coloured mask pixel fails the test, because the composition rule below only
        // covers two-level masks.
        EXPECT_TRUE(mask == clBlack || mask == clWhite) << std::hex << mask;
        return mask == clBlack ? image : under;
    }

    TColor Background(int x, int y) { return Px(W().BackgroundImage, x, y); }

    // The alphabet strip holds letter i in columns i * 32 to i * 32 + 31; for example 'K' is index
    // 10 and reads columns 320 to 351.
    TColor Tile(int letter, int u, int v) { return Px(W().AlphabetImage, letter * 32 + u, v); }

    // Bomb frames sit side by side, 64 pixels wide, at the same offsets in the image and in its
    // mask.
    TColor Bomb(int frame, int u, int v, TColor under) {
        return Sprite(under, Px(W().BombMaskImage, frame * 64 + u, v),
                      Px(W().BombImage, frame * 64 + u, v));
    }

    // The target picture keeps the marker in its top 32 rows and the marker's mask in rows 32 to
    // 63.
    TColor Marker(int u, int v, TColor under) {
        return Sprite(under, Px(W().TargetImage, u, 32 + v), Px(W().TargetImage, u, v));
    }

    // The rectangles that the letters still to type and the marker cover.
    std::vector<TRect> Tiles() {
        std::vector<TRect> tiles;
        // Letters before HitCount are already typed and drop out; the rest, up to index 25, still
        // show a tile.
        for (int j = Peer().HitCount(); j < 26; ++j)
            tiles.push_back(Square(GlyphCorner(j), 32));
        // The marker square is the corner of letter HitCount, the next one to type.
        tiles.push_back(Square(GlyphCorner(Peer().HitCount()), 32));
        return tiles;
    }

    static bool Covered(const std::vector<TRect>& tiles, int x, int y) {
        for (const TRect& r : tiles)
            if (Inside(x, y, r))
                return true;
        return false;
    }

    // The pixels that differ between two pictures of the play area.
    static std::vector<std::pair<int, int>> Changed(const std::vector<TColor>& before,
                                                    const std::vector<TColor>& after) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < kSide * kSide; ++i)
            if (before[i] != after[i])
                out.emplace_back(i % kSide, i / kSide);
        return out;
    }

    static TRect Bounds(const std::vector<std::pair<int, int>>& points) {
        // Starts inverted so the first point sets all four edges; Right and Bottom are stored one
        // past the last pixel. An empty list returns the inverted rectangle, which is why callers
        // assert non-empty ink first.
        TRect r{kSide, kSide, -1, -1};
        for (auto [x, y] : points) {
            r.Left = std::min(r.Left, x);
            r.Top = std::min(r.Top, y);
            r.Right = std::max(r.Right, x + 1);
            r.Bottom = std::max(r.Bottom, y + 1);
        }
        return r;
    }
};

TEST_F(PlayfieldTest, PicturesAreLoaded) {
    // The pixel tests compare against the stores; blank stores would prove nothing.
    EXPECT_NE(Tile(0, 0, 0), Tile(0, 16, 16));
    EXPECT_NE(Background(0, 0), Background(399, 399));
    EXPECT_NE(Px(W().BombMaskImage, 3 * 64 + 32, 32), Px(W().BombMaskImage, 0, 0));
    EXPECT_NE(Px(W().TargetImage, 1, 1), Px(W().TargetImage, 0, 0));
}

TEST_F(PlayfieldTest, FormatSecondsPrintsThreeDecimals) {
    // The longest case, "-2147483.648", needs 12 characters plus the terminator, which is the
    // 13-byte buffer. Prefilling with 'x' makes a missing terminator fail the comparison. The -1
    // case shows that the sign is kept when the whole seconds are zero.
    const struct {
        int32_t ms;
        const char* text;
    } cases[] = {
        {0, "0.000"},
        {999, "0.999"},
        {10000, "10.000"},
        {12345, "12.345"},
        {-1, "-0.001"},
        {250000, "250.000"},
        {2147483647, "2147483.647"},
        {-2147483647 - 1, "-2147483.648"},
    };
    for (const auto& c : cases) {
        char buffer[13];
        std::memset(buffer, 'x', sizeof buffer);
        Peer().FormatSeconds(buffer, c.ms);
        EXPECT_STREQ(buffer, c.text) << c.ms;
    }
}

TEST_F(PlayfieldTest, StartOfAGameShowsTheBareBackground) {
    // Sampling every seventh pixel in both directions keeps the check quick.
    for (int y = 0; y < kSide; y += 7)
        for (int x = 0; x < kSide; x += 7) {
            ASSERT_EQ(Px(W().OffScreen, x, y), Background(x, y)) << x << "," << y;
            ASSERT_EQ(Px(W().MainScreen, x, y), Background(x, y)) << x << "," << y;
        }
}

TEST_F(PlayfieldTest, ReadyRingShowsEveryLetterOnItsPlaceAndTheMarkerOnA) {
    Peer().DrawPlayfield();

    // With HitCount 0 in Ready, only letter 0 has the marker composed over its tile; the others
    // show the bare tile.
    for (int i = 0; i < 26; ++i) {
        const TRingPoint c = GlyphCorner(i);
        for (int v = 0; v < 32; ++v)
            for (int u = 0; u < 32; ++u) {
                const TColor tile = Tile(i, u, v);
                const TColor expected = i == 0 ? Marker(u, v, tile) : tile;
                ASSERT_EQ(Px(W().OffScreen, c.x + u, c.y + v), expected)
                    << "letter " << i << " at " << u << "," << v;
            }
    }
    const auto tiles = Tiles();
    // Every pixel outside the tiles and the marker must be background, and the presented main
    // screen must equal the off-screen bitmap.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (!Covered(tiles, x, y)) {
                ASSERT_EQ(Px(W().OffScreen, x, y), Background(x, y)) << x << "," << y;
            }
    EXPECT_EQ(Pixels(W().MainScreen), Pixels(W().OffScreen));
}

TEST_F(PlayfieldTest, TypedLetterExplodesInEightFramesThenLeavesTheBackground) {
    // HitCount 1 with frame 0 means the first letter has just been typed and its explosion has not
    // been drawn yet.
    Peer().GameState() = gsPlaying;
    Peer().HitCount() = 1;
    Peer().LetterFrame()[0] = 0;
    const TRect blast = Square(BombCorner(0), 64);

    for (int composition = 0; composition < 10; ++composition) {
        SCOPED_TRACE(composition);
        Peer().DrawPlayfield();
        const auto tiles = Tiles();
        // The blast square may start above the top edge, so rows are clamped at 0.
        for (int y = std::max(blast.Top, 0); y < blast.Bottom; ++y)
            for (int x = blast.Left; x < blast.Right; ++x) {
                if (Covered(tiles, x, y))
                    continue;
                // Draw k shows frame k while k is below 8; from the ninth draw (k = 8) the
                // explosion is gone and only background remains.
                const TColor expected = composition < 8 ? Bomb(composition, x - blast.Left,
                                                               y - blast.Top, Background(x, y))
                                                        : Background(x, y);
                ASSERT_EQ(Px(W().OffScreen, x, y), expected) << x << "," << y;
            }
        // Each draw advances the frame by one and stops at 8, so after draw 9 the counter still
        // reads 8.
        EXPECT_EQ(Peer().LetterFrame()[0], std::min(composition + 1, 8));
    }
    EXPECT_EQ(Peer().FirstLiveBomb(), 0);
}

TEST_F(PlayfieldTest, ScanStartsAtTheLatestFinishedExplosion) {
    Peer().GameState() = gsPlaying;
    Peer().HitCount() = 5;
    // The first three explosions are finished, one is at frame 3 and one has just started.
    const int32_t frames[] = {8, 8, 8, 3, 0};
    std::memcpy(Peer().LetterFrame(), frames, sizeof frames);

    Peer().DrawPlayfield();

    // The scan begins at index 2, the last finished explosion before a running one.
    EXPECT_EQ(Peer().FirstLiveBomb(), 2);
    // Running explosions advance by one (3 to 4, 0 to 1), finished ones stay at 8, and letter 5,
    // not yet typed, keeps -1.
    const int32_t after[] = {8, 8, 8, 4, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Peer().LetterFrame()[i], after[i]) << i;
    EXPECT_EQ(Peer().LetterFrame()[5], -1);
}

TEST_F(PlayfieldTest, ExplosionsAreCutAtTheLeftAndTopEdges) {
    struct Case {
        int letter;
        int frame;
    };
    // Each case draws one frame at a letter's bomb corner; scanning the whole screen checks that
    // only the part of the 64-pixel square inside the screen changes and that nothing wraps to
    // another edge.
    for (const Case c : {Case{19, 3}, Case{20, 2}, Case{0, 3}, Case{25, 4}}) {
        SCOPED_TRACE(c.letter);
        Peer().DrawBackground();
        const TRingPoint at = BombCorner(c.letter);
        Peer().DrawBomb(at.x, at.y, c.frame);
        const TRect blast = Square(at, 64);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const TColor expected = Inside(x, y, blast)
                                            ? Bomb(c.frame, x - at.x, y - at.y, Background(x, y))
                                            : Background(x, y);
                ASSERT_EQ(Px(W().OffScreen, x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(PlayfieldTest, RestoreSpriteGoesThroughItsMask) {
    Peer().DrawBackground();
    // The 64-pixel sprite at x -8 covers Rect(-8, 26, 56, 90). Frame 5 starts at source column
    // 320, so screen x 0 reads source column 328.
    Peer().DrawRestore(-8, 26, 5);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            TColor expected = Background(x, y);
            if (Inside(x, y, Rect(-8, 26, 56, 90)))
                expected = Sprite(expected, Px(W().RestoreMaskImage, 5 * 64 + x + 8, y - 26),
                                  Px(W().RestoreImage, 5 * 64 + x + 8, y - 26));
            ASSERT_EQ(Px(W().OffScreen, x, y), expected) << x << "," << y;
        }
}

// Each draw sets its own copy mode. Background and letter copies leave SRCCOPY. Bomb, restore and
// the full playfield leave SRCINVERT. Presenting leaves the main screen at SRCCOPY.
TEST_F(PlayfieldTest, EachCopySetsItsOwnModeAndLeavesTheStatedOne) {
    TCanvas& off = W().OffScreen->Canvas();
    off.CopyMode = SRCINVERT;
    Peer().DrawBackground();
    EXPECT_EQ(off.CopyMode, SRCCOPY);
    EXPECT_EQ(Px(W().OffScreen, 10, 10), Background(10, 10));

    off.CopyMode = SRCAND;
    Peer().DrawLetter(100, 100, 'K');
    EXPECT_EQ(off.CopyMode, SRCCOPY);
    for (int v = 0; v < 32; ++v)
        for (int u = 0; u < 32; ++u)
            ASSERT_EQ(Px(W().OffScreen, 100 + u, 100 + v), Tile(10, u, v)) << u << "," << v;

    off.CopyMode = SRCCOPY;
    Peer().DrawBomb(100, 100, 3);
    EXPECT_EQ(off.CopyMode, SRCINVERT);
    Peer().DrawRestore(100, 100, 3);
    EXPECT_EQ(off.CopyMode, SRCINVERT);

    Peer().DrawPlayfield();
    EXPECT_EQ(off.CopyMode, SRCINVERT);
    W().MainScreen->Canvas().CopyMode = SRCINVERT;
    Peer().PresentScreen();
    EXPECT_EQ(W().MainScreen->Canvas().CopyMode, SRCCOPY);
    EXPECT_EQ(Pixels(W().MainScreen), Pixels(W().OffScreen));
}

TEST_F(PlayfieldTest, AfterZTheMarkerStandsOnePixelLeftOfA) {
    // All 26 letters are typed and exploded, so only the marker remains, in the 32-pixel square at
    // 183,4.
    Peer().GameState() = gsFinishing;
    Peer().HitCount() = 26;
    for (int i = 0; i < 26; ++i)
        Peer().LetterFrame()[i] = 8;
    Peer().DrawPlayfield();

    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const TColor under = Background(x, y);
            const TColor expected =
                Inside(x, y, Rect(183, 4, 215, 36)) ? Marker(x - 183, y - 4, under) : under;
            ASSERT_EQ(Px(W().OffScreen, x, y), expected) << x << "," << y;
        }
}

TEST_F(PlayfieldTest, NeedleEndsWhereTheClockPoints) {
    // The needle turns clockwise from twelve o'clock once every 1000 ms, reaching about 100 pixels
    // from the centre 200,200. For example, 125 ms is 45 degrees, giving 200 + 70.7, 200 - 70.7,
    // about 270,129. 1250 wraps to 250 ms, and -250 lands where 750 does.
    const struct {
        int32_t elapsed;
        int x, y;
    } cases[] = {
        {0, 200, 100},   {125, 270, 129},  {500, 200, 300},  {750, 100, 200},
        {999, 199, 100}, {1250, 300, 200}, {-250, 100, 200},
    };
    Peer().GameState() = gsPlaying;
    Peer().HitCount() = 1;
    Peer().LetterFrame()[0] = 8;
    Peer().DrawPlayfield();
    // The reference capture is drawn with the needle off, so Changed returns only needle pixels.
    const auto bare = Pixels(W().OffScreen);
    Peer().NeedleOn() = true;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The needle reads elapsed time as now minus the first hit tick; a negative elapsed wraps
        // through the unsigned cast to a tick in the future.
        Peer().HitTick()[0] = fakes.clock.now - static_cast<uint32_t>(c.elapsed);
        Peer().DrawPlayfield();
        const auto drawn = Pixels(W().OffScreen);
        // The farthest yellow pixel from the centre is the needle's tip.
        double farthest = -1;
        int tipX = -1, tipY = -1;
        for (auto [x, y] : Changed(bare, drawn)) {
            // Every changed pixel must be pure yellow.
            ASSERT_EQ(drawn[y * kSide + x], clYellow) << x << "," << y;
            const double d = std::hypot(x - 200, y - 200);
            if (d > farthest) {
                farthest = d;
                tipX = x;
                tipY = y;
            }
        }
        EXPECT_NEAR(tipX, c.x, 1);
        EXPECT_NEAR(tipY, c.y, 1);
        EXPECT_NEAR(farthest, 100, 1.5);
    }
}

TEST_F(PlayfieldTest, TimeIsCentredOnTheMiddleAtRow168) {
    // In Ready the time reads 0.000. When finishing, it is the span from the first to the last hit
    // tick: 5000 to 17345 gives "12.345".
    const struct {
        TGameState state;
        uint32_t total;
        const char* text;
    } cases[] = {{gsReady, 0, "0.000"}, {gsFinishing, 12345, "12.345"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Peer().GameState() = c.state;
        Peer().HitCount() = c.state == gsReady ? 0 : 26;
        for (int i = 0; i < 26; ++i)
            Peer().LetterFrame()[i] = c.state == gsReady ? -1 : 8;
        Peer().HitTick()[0] = 5000;
        Peer().HitTick()[25] = 5000 + c.total;
        Peer().TimeOn() = false;
        Peer().DrawPlayfield();
        const auto bare = Pixels(W().OffScreen);
        Peer().TimeOn() = true;
        Peer().DrawPlayfield();

        const auto ink = Changed(bare, Pixels(W().OffScreen));
        ASSERT_FALSE(ink.empty());
        const TRect box = Bounds(ink);
        const int w = W().OffScreen->Canvas().TextWidth(c.text);
        // At font height 64 each character is 32 pixels wide, so "12.345" is 192 pixels and its
        // ink must lie within 104 to 296.
        EXPECT_EQ(w, 32 * static_cast<int>(std::strlen(c.text)));
        EXPECT_GE(box.Left, 200 - w / 2);
        EXPECT_LE(box.Right, 200 + w / 2);
        EXPECT_NEAR((box.Left + box.Right) / 2.0, 200, 6);
        EXPECT_GE(box.Top, 168);
        // The ink must stay inside the 64-pixel text cell that starts at row 168.
        EXPECT_LE(box.Bottom, 168 + 64);
        // The glyph edges are smoothed into the background; their cores are white.
        int white = 0;
        for (auto [x, y] : ink)
            white += Px(W().OffScreen, x, y) == clWhite;
        // More than a third of the changed pixels must be pure white, which rules out ink that is
        // only smoothing.
        EXPECT_GT(white, static_cast<int>(ink.size()) / 3);
    }
}

class RecordMessageTest : public PlayfieldTest {
  protected:
    // Puts the game in the finished state with every explosion over, and sets the two record
    // flags.
    void Finish(bool newBest, int32_t newRank) {
        Peer().GameState() = gsFinishing;
        Peer().HitCount() = 26;
        for (int i = 0; i < 26; ++i)
            Peer().LetterFrame()[i] = 8;
        Peer().NewBest() = newBest;
        Peer().NewRank() = newRank;
    }

    // Draws once with no record and once with the requested one under the same overlay settings,
    // so the diff holds only the record message.
    std::vector<std::pair<int, int>> InkOf(bool newBest, int32_t newRank, bool timeOn,
                                           bool needleOn) {
        Peer().TimeOn() = timeOn;
        Peer().NeedleOn() = needleOn;
        Finish(false, -1);
        Peer().DrawPlayfield();
        const auto bare = Pixels(W().OffScreen);
        Finish(newBest, newRank);
        Peer().DrawPlayfield();
        return Changed(bare, Pixels(W().OffScreen));
    }
};

TEST_F(RecordMessageTest, NewBestShowsCentredAt152InTheSmallFont) {
    const auto ink = InkOf(true, -1, true, false);
    ASSERT_FALSE(ink.empty());
    const TRect box = Bounds(ink);
    TCanvas& canvas = W().OffScreen->Canvas();
    EXPECT_EQ(canvas.Font.Height, 64);
    // The font is measured at height 16 and then set back to 64, so later drawing on this canvas
    // is unaffected.
    canvas.Font.Height = 16;
    const int w = canvas.TextWidth(Cp932("** 最短記録更新!! **"));
    canvas.Font.Height = 64;
    // At height 16 each code-page-932 byte is 8 pixels; this message is 20 bytes.
    EXPECT_EQ(w, 20 * 8);
    EXPECT_GE(box.Left, 200 - w / 2);
    EXPECT_LE(box.Right, 200 + w / 2);
    EXPECT_GE(box.Top, 152 - 1); // smoothing reaches a row above the cell
    EXPECT_NEAR((box.Left + box.Right) / 2.0, 200, 4);
    EXPECT_LE(box.Bottom, 152 + 16);
}

TEST_F(RecordMessageTest, RankShowsItsPlaceCentredAt232) {
    for (int32_t rank : {0, 9}) {
        SCOPED_TRACE(rank);
        const auto ink = InkOf(false, rank, false, true);
        ASSERT_FALSE(ink.empty());
        const TRect box = Bounds(ink);
        TCanvas& canvas = W().OffScreen->Canvas();
        EXPECT_EQ(canvas.Font.Height, 64);
        canvas.Font.Height = 16;
        const int w = canvas.TextWidth(std::to_string(rank + 1) + Cp932("位にランクイン!!"));
        canvas.Font.Height = 64;
        // The place needs one or two digit bytes, followed by seven double-byte characters of 16
        // pixels and two single-byte ones; rank 9 shows "10", giving 16 + 112 + 16 = 144 pixels.
        EXPECT_EQ(w, (rank == 9 ? 2 : 1) * 8 + 7 * 16 + 2 * 8);
        EXPECT_GE(box.Left, 200 - w / 2);
        EXPECT_LE(box.Right, 200 + w / 2);
        EXPECT_GE(box.Top, 232 - 1);
        EXPECT_LE(box.Bottom, 232 + 16);
    }
}

TEST_F(RecordMessageTest, NoMessagesWithTimeAndNeedleOff) {
    // Even a new best with a rank draws nothing when both overlays are off.
    EXPECT_TRUE(InkOf(true, 0, false, false).empty());
}

TEST_F(RecordMessageTest, NoMessagesWhileTheClockRuns) {
    Peer().TimeOn() = false;
    Peer().NeedleOn() = true;
    Peer().GameState() = gsPlaying;
    Peer().HitCount() = 1;
    Peer().LetterFrame()[0] = 8;
    // The clock is still running because only one letter has been hit; turning the record flags on
    // must change nothing.
    Peer().HitTick()[0] = fakes.clock.now;
    Peer().DrawPlayfield();
    const auto bare = Pixels(W().OffScreen);
    Peer().NewBest() = true;
    Peer().NewRank() = 0;
    Peer().DrawPlayfield();
    EXPECT_TRUE(Changed(bare, Pixels(W().OffScreen)).empty());
}

TEST_F(PlayfieldTest, TimeDisplayToggleRedrawsOnlyWhenReady) {
    Peer().TimeOn() = true;
    W().mnShowTime->SetChecked(true);
    W().mnShowTimeN->SetChecked(false);
    Peer().DrawPlayfield();
    const auto withTime = Pixels(W().MainScreen);

    // Clicking the time item in Ready redraws the main screen without the time, and the centre
    // pixel is background again.
    W().mnShowTime->Click();
    const auto withoutTime = Pixels(W().MainScreen);
    EXPECT_FALSE(Changed(withTime, withoutTime).empty());
    EXPECT_EQ(Px(W().MainScreen, 200, 200), Background(200, 200));

    W().mnShowTimeN->Click();
    // Turning on the needle item leaves yellow on the screen at 200,150, on the twelve o'clock
    // line.
    EXPECT_EQ(Px(W().MainScreen, 200, 150), clYellow);

    // Outside Ready, the toggles leave the main screen exactly as it was.
    Peer().GameState() = gsResults;
    const auto before = Pixels(W().MainScreen);
    W().mnShowTime->Click();
    W().mnShowTimeN->Click();
    EXPECT_EQ(Pixels(W().MainScreen), before);
}

} // namespace
