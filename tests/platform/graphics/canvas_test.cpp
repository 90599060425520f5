/*
 * Tests the canvas drawing layer. It covers how copy modes combine source and destination pixels,
 * how copies are clipped at the edges of either bitmap, and how masked sprite copies behave. It
 * also checks where text is drawn, fixed-pitch text widths, and that a frame copied fresh from a
 * background keeps nothing of earlier frames. Helper functions fill a bitmap, write a
 * position-dependent pattern straight into its QImage, and count the pixels that differ between
 * two canvases, so any misplaced or leftover pixel changes a count.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <utility>

#include "platform/graphics/canvas.h"

namespace {

// Leaves the bitmap canvas's brush colour set to `color` afterwards.
void Fill(TBitmap& bitmap, TColor color) {
    bitmap.Canvas().Brush.Color = color;
    bitmap.Canvas().FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

TEST(Canvas, CopyModesCombineSourceAndDestination) {
    struct Case {
        TCopyMode mode;
        TColor dst, src, expected;
    };
    // SRCAND is bitwise AND, so 0x00FFFF & 0xFF00F0 = 0x0000F0. SRCINVERT is XOR, so 0x00FFFF ^
    // 0xFF00F0 = 0xFFFF0F, and a colour XORed with itself gives black.
    const Case cases[] = {
        {SRCCOPY, 0x123456, 0xABCDEF, 0xABCDEF},
        {SRCAND, 0x00FFFF, 0xFF00F0, 0x0000F0},
        {SRCINVERT, 0x00FFFF, 0xFF00F0, 0xFFFF0F},
        {SRCINVERT, 0xFFFFFF, 0xFFFFFF, 0x000000},
    };
    for (const Case& c : cases) {
        TBitmap dst(4, 4), src(4, 4);
        Fill(dst, c.dst);
        Fill(src, c.src);
        dst.Canvas().CopyMode = c.mode;
        // The 2x2 source block lands on pixels (1,1) to (2,2) of the 4x4 destination, so column
        // and row 0 and 3 must stay as filled.
        dst.Canvas().CopyRect(Rect(1, 1, 3, 3), src.Canvas(), Rect(0, 0, 2, 2));
        EXPECT_EQ(dst.Canvas().Pixel(1, 1), c.expected) << c.mode;
        EXPECT_EQ(dst.Canvas().Pixel(2, 2), c.expected) << c.mode;
        EXPECT_EQ(dst.Canvas().Pixel(0, 0), c.dst) << "outside the rectangle";
        EXPECT_EQ(dst.Canvas().Pixel(3, 3), c.dst) << "right and bottom are exclusive";
    }
}

TEST(Canvas, MaskThenImageLeavesTheBackgroundWhereTheMaskIsWhite) {
    TBitmap background(2, 1), mask(2, 1), image(2, 1);
    Fill(background, 0x336699);
    mask.Canvas().Brush.Color = clWhite;
    mask.Canvas().FillRect(Rect(0, 0, 1, 1));
    mask.Canvas().Brush.Color = clBlack;
    mask.Canvas().FillRect(Rect(1, 0, 2, 1));
    image.Canvas().Brush.Color = clBlack;
    image.Canvas().FillRect(Rect(0, 0, 1, 1));
    image.Canvas().Brush.Color = 0x0080FF;
    image.Canvas().FillRect(Rect(1, 0, 2, 1));

    // AND with the mask keeps the background under white and blacks it under black. XOR with the
    // image then leaves pixel 0 unchanged, because the image is black there, and turns the blacked
    // pixel 1 into 0 ^ 0x0080FF = 0x0080FF.
    background.Canvas().CopyMode = SRCAND;
    background.Canvas().CopyRect(Rect(0, 0, 2, 1), mask.Canvas(), Rect(0, 0, 2, 1));
    background.Canvas().CopyMode = SRCINVERT;
    background.Canvas().CopyRect(Rect(0, 0, 2, 1), image.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(background.Canvas().Pixel(0, 0), 0x336699u);
    EXPECT_EQ(background.Canvas().Pixel(1, 0), 0x0080FFu);
}

TEST(Canvas, CopiesAreCutOffAtEveryEdge) {
    // A 4x4 source whose pixel (x, y) has the colour y * 16 + x.
    TBitmap src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            src.Canvas().Brush.Color = static_cast<TColor>(y * 16 + x);
            src.Canvas().FillRect(Rect(x, y, x + 1, y + 1));
        }
    struct Case {
        int left, top;
    };
    // Each placement hangs the 4x4 block past a different pair of edges of the 10x10 target. For
    // example, at (-2,-3) only source columns 2 and 3 of row 3 survive, landing at target (0,0)
    // and (1,0).
    for (Case c : {Case{-2, -3}, Case{7, 8}, Case{-1, 7}, Case{7, -2}}) {
        TBitmap dst(10, 10);
        Fill(dst, clWhite);
        dst.Canvas().CopyRect(Rect(c.left, c.top, c.left + 4, c.top + 4), src.Canvas(),
                              Rect(0, 0, 4, 4));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // Maps each target pixel back to the source pixel that would cover it; outside the
                // 4x4 source the target must stay white.
                const int sx = x - c.left, sy = y - c.top;
                const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
                EXPECT_EQ(dst.Canvas().Pixel(x, y),
                          inside ? static_cast<TColor>(sy * 16 + sx) : clWhite)
                    << "copy at " << c.left << "," << c.top << " pixel " << x << "," << y;
            }
    }
}

TEST(Canvas, SourceRectangleReachingPastItsBitmapCopiesOnlyWhatExists) {
    TBitmap src(2, 2), dst(4, 4);
    Fill(src, 0x010203);
    Fill(dst, clWhite);
    // The source rectangle starts two pixels before the 2x2 bitmap, so only its lower-right
    // quarter exists. At 1:1 that quarter lands on (2,2) to (3,3), and (0,0) keeps white.
    dst.Canvas().CopyRect(Rect(0, 0, 4, 4), src.Canvas(), Rect(-2, -2, 2, 2));
    EXPECT_EQ(dst.Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(dst.Canvas().Pixel(2, 2), 0x010203u);
    EXPECT_EQ(dst.Canvas().Pixel(3, 3), 0x010203u);
}

TEST(Canvas, TextCellTopLeftIsWhereTextOutDrawsWithAClearBrush) {
    TBitmap bitmap(200, 100);
    Fill(bitmap, clBlack);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Color = clWhite;
    canvas.Font.Height = 16;
    canvas.Font.Bold = true;
    canvas.Font.Pitch = fpFixed;
    canvas.Brush.Style = bsClear;
    canvas.TextOut(10, 20, "M");
    // The bounds start at their far extremes so the first lit pixel sets them. The checks then
    // require every lit pixel to lie at or right of x 10 and within rows 20 to 36.
    int top = 100, bottom = -1, left = 200;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.Pixel(x, y) != clBlack) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
    EXPECT_GE(top, 20);
    EXPECT_LT(bottom, 20 + 17);
    EXPECT_GE(left, 10);
}

TEST(Canvas, FixedPitchJapaneseFontKeepsHalfWidthAtHalfTheFullWidth) {
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Pitch = fpFixed;
    canvas.Font.Bold = true;
    for (int height : {16, 64}) {
        canvas.Font.Height = height;
        // The width of one single-byte character is the unit. A two-byte cp932 character must be
        // exactly two units and a five-character string five units, at both heights.
        const int half = canvas.TextWidth("A");
        EXPECT_EQ(canvas.TextWidth("\x95\x62"), 2 * half) << "秒 at " << height; // cp932 秒
        EXPECT_EQ(canvas.TextWidth("0.000"), 5 * half);
    }
    canvas.Font.Height = 64;
    // At height 64 the single-byte unit is 32 pixels, so the five characters take 5 * 32 = 160.
    EXPECT_EQ(canvas.TextWidth("0.000"), 160);
}

// Pixels of colour y * 251 + x * 7, so any pixel out of place shows.
void Pattern(TBitmap& bitmap) {
    // Pixels are written straight into the QImage with full alpha. On the 72x56 frame the largest
    // value is 55 * 251 + 71 * 7 = 14302, so every colour stays within the RGB bits.
    QImage& image = bitmap.Canvas().Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * 251 + x * 7));
}

// Walks a's size only, so b must be at least as large as a.
int Differing(const TCanvas& a, const TCanvas& b) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            count += a.Pixel(x, y) != b.Pixel(x, y);
    return count;
}

// Frames that start from the background and are presented on a screen, as the
// game draws them: the first few draw something, the next ones only the
// background, which must then be all there is, whatever pixels a frame reuses.
TEST(Canvas, AFrameStartedFromTheBackgroundHoldsNothingOfTheFramesBefore) {
    constexpr int W = 72, H = 56; // a size of their own: no other test's pixels are reused
    TBitmap mask(16, 16), sprite(16, 16), part(8, 8);
    Fill(mask, clBlack);
    Fill(sprite, 0x0080FF);
    Fill(part, 0x00FF00);
    // Each drawing reaches the pixels a different way: a pen line, a masked sprite, text with a
    // clear brush, two-byte text, solid-brush text, a fill whose left and top exceed its right and
    // bottom, a copy hanging off the left edge, and a direct QImage write.
    const std::pair<const char*, std::function<void(TCanvas&)>> drawings[] = {
        {"line",
         [](TCanvas& c) {
             c.Pen.Width = 2;
             c.MoveTo(36, 28);
             c.LineTo(70, 2);
         }},
        {"sprite",
         [&](TCanvas& c) {
             c.CopyMasked(Rect(50, 30, 66, 46), mask.Canvas(), sprite.Canvas(), Rect(0, 0, 16, 16));
         }},
        {"clock text", [](TCanvas& c) { c.TextOut(3, 30, "-12.345"); }},
        {"other text", [](TCanvas& c) { c.TextOut(40, 4, "\x95\x62"); }}, // cp932 秒
        {"filled text",
         [](TCanvas& c) {
             c.Brush.Style = bsSolid;
             c.TextOut(20, 20, "9.9");
         }},
        {"fill", [](TCanvas& c) { c.FillRect(Rect(60, 50, 10, 40)); }},
        {"copy",
         [&](TCanvas& c) { c.CopyRect(Rect(-4, 50, 4, 58), part.Canvas(), Rect(0, 0, 8, 8)); }},
        {"image", [](TCanvas& c) { c.Image().setPixel(33, 44, 0xFFFFFFFFu); }},
    };
    for (const bool sameKind : {true, false}) // shared when whole, or copied whole
        for (const auto& [name, draw] : drawings) {
            TBitmap background(W, H), offScreen(W, H), screen(W, H);
            Pattern(background);
            // Only the background image's dots-per-metre changes; the pixels are the same for both
            // values of sameKind.
            if (!sameKind)
                background.Canvas().Image().setDotsPerMeterX(1234);
            TCanvas& canvas = offScreen.Canvas();
            canvas.Font.Height = 16;
            canvas.Font.Color = clWhite;
            canvas.Brush.Style = bsClear;
            // Frames 0 to 2 draw and frames 3 to 6 only restore the background, so anything a
            // drawing left behind shows up as differing pixels in the later frames.
            for (int frame = 0; frame < 7; ++frame) {
                canvas.CopyMode = SRCCOPY;
                canvas.CopyRect(Rect(0, 0, W, H), background.Canvas(), Rect(0, 0, W, H));
                if (frame < 3) {
                    draw(canvas);
                } else {
                    // Black as the pattern is there: drawn on, shared pixels are left.
                    canvas.Brush.Color = clBlack;
                    canvas.FillRect(Rect(0, 0, 1, 1));
                    // The whole offscreen canvas is compared with the background; the black
                    // top-left pixel matches because the pattern's value there is 0.
                    EXPECT_EQ(Differing(canvas, background.Canvas()), 0)
                        << name << " frame " << frame << (sameKind ? " shared" : " copied");
                }
                // Each frame is also presented to a screen bitmap, as part of the sequence the
                // later frames must come through unchanged.
                screen.Canvas().CopyRect(Rect(0, 0, W, H), canvas, Rect(0, 0, W, H));
            }
        }
}

// A sprite's pixels are found again when its mask is drawn on.
TEST(Canvas, ASpriteFollowsItsMaskWhenTheMaskChanges) {
    TBitmap target(4, 1), mask(4, 1), image(4, 1);
    Fill(mask, clWhite);
    Fill(image, clBlack);
    Fill(target, 0x336699);
    // With an all-white mask and a black image, CopyMasked leaves every target pixel unchanged.
    target.Canvas().CopyMasked(Rect(0, 0, 4, 1), mask.Canvas(), image.Canvas(), Rect(0, 0, 4, 1));
    EXPECT_EQ(target.Canvas().Pixel(2, 0), 0x336699u);
    mask.Canvas().Brush.Color = clBlack;
    // Only mask pixel 2 turns black. The second CopyMasked must use the changed mask, so pixel 2
    // becomes the image's black while pixel 1 keeps the background.
    mask.Canvas().FillRect(Rect(2, 0, 3, 1));
    target.Canvas().CopyMasked(Rect(0, 0, 4, 1), mask.Canvas(), image.Canvas(), Rect(0, 0, 4, 1));
    EXPECT_EQ(target.Canvas().Pixel(2, 0), clBlack);
    EXPECT_EQ(target.Canvas().Pixel(1, 0), 0x336699u);
}

// A sprite hanging over any edge gives what its mask and image copied in
// turn give: only the part on the bitmap is drawn.
TEST(Canvas, ASpriteIsCutOffAtEveryEdgeLikeItsTwoCopies) {
    TBitmap mask(8, 8), image(8, 8);
    Pattern(mask);
    Pattern(image);
    for (int y = 0; y < 8; ++y) // white with black holes, so some pixels are kept
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 3 != 0) {
                mask.Canvas().Image().setPixel(x, y, 0xFFFFFFFFu);
                image.Canvas().Image().setPixel(x, y, 0xFF000000u);
            }
    // Each placement pushes the 8x8 sprite three to five pixels past one side or a corner of the
    // 12x12 target.
    for (const auto& [x, y] : {std::pair{-5, 2}, {9, 2}, {2, -5}, {2, 9}, {-3, -3}, {9, 9}}) {
        TBitmap one(12, 12), two(12, 12);
        Pattern(one);
        Pattern(two);
        one.Canvas().CopyMasked(Rect(x, y, x + 8, y + 8), mask.Canvas(), image.Canvas(),
                                Rect(0, 0, 8, 8));
        // The reference result is SRCAND with the mask, then SRCINVERT with the image; CopyMasked
        // must match it pixel for pixel.
        two.Canvas().CopyMode = SRCAND;
        two.Canvas().CopyRect(Rect(x, y, x + 8, y + 8), mask.Canvas(), Rect(0, 0, 8, 8));
        two.Canvas().CopyMode = SRCINVERT;
        two.Canvas().CopyRect(Rect(x, y, x + 8, y + 8), image.Canvas(), Rect(0, 0, 8, 8));
        EXPECT_EQ(Differing(one.Canvas(), two.Canvas()), 0) << x << "," << y;
    }
}

} // namespace
