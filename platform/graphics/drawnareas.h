#pragma once
// What the pixels of a bitmap are: a whole copy of another image, changed
// since only within the areas recorded. A bitmap drawn on again and again from
// one picture, as every frame starts from the background, then needs only
// the areas changed since to be copied back, not every pixel.
#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/graphics/canvas.h"

class TDrawnAreas {
  public:
    // The pixels are a whole copy of the image whose cache key is base.
    void Reset(qint64 base, int width, int height);
    // The pixels are of no known image.
    void Forget() { base_ = 0; }
    // The pixels within area (cut to the bitmap) may have changed.
    void Add(const TRect& area);
    // The image these pixels were copied from, or 0.
    qint64 Base() const { return base_; }

    // Makes to, described by this, equal to from, described by theirs, when both
    // come from one image: copies the areas changed in either. False when they
    // do not, and nothing was copied.
    bool CopyChanged(QImage& to, const QImage& from, const TDrawnAreas& theirs) const;

  private:
    static constexpr int Tile = 8; // pixels on a side

    qint64 base_ = 0;
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    std::vector<uint8_t> tiles_; // row by row; 1 where changed
};
