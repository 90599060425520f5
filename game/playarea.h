#pragma once
// The play area: the 400 x 400 pixels of the screen, the bitmap everything is
// drawn on first, and the pictures drawn from. What reaches the screen is
// always copied from the bitmap.
#include <cstdint>

#include "platform/forms/controls.h"

// The side of the play area, and its centre on both axes.
inline constexpr int32_t PlayAreaSide = 400;
inline constexpr int32_t PlayAreaCentre = PlayAreaSide / 2;
// The sides of a letter's tile and of an explosion's frame.
inline constexpr int32_t TileSide = 32;
inline constexpr int32_t SpriteSide = 64;

// The window's images the game draws with.
struct TPictures {
    TImage* Screen;    // what the user sees
    TImage* OffScreen; // drawn on, then copied to Screen whole
    TImage* Background;
    TImage* Alphabet; // A to Z, one tile each
    TImage* Target;   // the marker: its image over its mask
    TImage* Bomb;     // the explosion's frames
    TImage* BombMask;
    TImage* Restore; // a letter coming back, frame by frame
    TImage* RestoreMask;
};

class TPlayArea {
  public:
    explicit TPlayArea(const TPictures& pictures) : pictures_(pictures) {}

    TCanvas& Canvas() { return pictures_.OffScreen->Canvas(); }
    TImage& Screen() { return *pictures_.Screen; }
    const TPictures& Pictures() const { return pictures_; }

    void DrawBackground();
    void DrawLetter(int32_t x, int32_t y, char ch);
    void DrawBomb(int32_t x, int32_t y, int32_t frame);
    void DrawRestore(int32_t x, int32_t y, int32_t frame);
    void CopyToScreen(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void PresentScreen();
    // The visible image only, white: the next step presents the bitmap again.
    void Flash();

  private:
    TPictures pictures_;
};
