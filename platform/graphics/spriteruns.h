#pragma once
// Where a sprite changes what it is drawn on. A sprite's mask keeps the pixels
// under it where it is white and its image is black there; most of an
// explosion is such, so only the runs of other pixels are combined.
#include <QImage>
#include <vector>

#include "platform/graphics/canvas.h"

struct TSpriteRuns {
    struct TRun {
        int row;  // from the top of the sprite's rectangle
        int left; // columns left..right-1 from its left
        int right;
    };
    std::vector<TRun> runs; // row by row, left to right
    TRect ink;              // covers every run, from the top-left of the rectangle
};

// The runs of the rectangle src of the sprite drawn with mask and image, of one
// size; worked out once for each rectangle and kept while neither bitmap changes.
// Valid until the next call.
const TSpriteRuns& SpriteRuns(const QImage& mask, const QImage& image, const TRect& src);
