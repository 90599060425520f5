/*
 * Draws the game's pictures onto the off-screen bitmap and copies that bitmap to the visible
 * image. Only Flash paints the visible image directly.
 */
#include "game/playarea.h"

namespace {

// Frame `frame` of a strip of sprites: the mask with AND, then the image with
// XOR, so only the sprite's own shape changes the canvas.
void DrawSprite(TCanvas& canvas, int32_t x, int32_t y, int32_t frame, TCanvas& mask,
                TCanvas& image) {
    // Frame 3, for example, comes from pixels 192 to 256 of the source strip.
    canvas.CopyMasked(Rect(x, y, x + SpriteSide, y + SpriteSide), mask, image,
                      Rect(frame * SpriteSide, 0, (frame + 1) * SpriteSide, SpriteSide));
}

} // namespace

void TPlayArea::DrawBackground() {
    TCanvas& canvas = Canvas();
    // Each draw sets its own copy mode, because the playfield leaves the canvas in SRCINVERT after
    // drawing the target marker.
    canvas.CopyMode = SRCCOPY;
    canvas.CopyRect(pictures_.Screen->ClientRect(), pictures_.Background->Canvas(),
                    pictures_.Background->ClientRect());
}

void TPlayArea::DrawLetter(int32_t x, int32_t y, char ch) {
    TCanvas& canvas = Canvas();
    canvas.CopyMode = SRCCOPY;
    // The alphabet strip holds one tile per letter, so 'C' comes from pixels 64 to 96.
    canvas.CopyRect(Rect(x, y, x + TileSide, y + TileSide), pictures_.Alphabet->Canvas(),
                    Rect((ch - 'A') * TileSide, 0, (ch - 'A' + 1) * TileSide, TileSide));
}

void TPlayArea::DrawBomb(int32_t x, int32_t y, int32_t frame) {
    DrawSprite(Canvas(), x, y, frame, pictures_.BombMask->Canvas(), pictures_.Bomb->Canvas());
}

void TPlayArea::DrawRestore(int32_t x, int32_t y, int32_t frame) {
    DrawSprite(Canvas(), x, y, frame, pictures_.RestoreMask->Canvas(), pictures_.Restore->Canvas());
}

void TPlayArea::CopyToScreen(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    TCanvas& screen = pictures_.Screen->Canvas();
    const TRect area = Rect(left, top, right, bottom);
    screen.CopyMode = SRCCOPY;
    // The same rectangle is used on both sides, so each pixel lands where it stands on the bitmap.
    screen.CopyRect(area, Canvas(), area);
}

void TPlayArea::PresentScreen() {
    CopyToScreen(0, 0, PlayAreaSide, PlayAreaSide);
}

void TPlayArea::Flash() {
    TCanvas& screen = pictures_.Screen->Canvas();
    screen.Brush.Color = clWhite;
    screen.FillRect(pictures_.Screen->ClientRect());
}
