/*
 * Tracks which 8-pixel tiles of a bitmap may differ from the image it was last wholly copied from,
 * so that two bitmaps copied from one image can be made equal by copying only the tiles marked in
 * either. Reset names the source by its cache key and clears every tile, Add marks the tiles an
 * area touches, and CopyChanged checks that bases and sizes agree before copying row spans of
 * marked tiles. A base of 0 means no known source: Add then records nothing and CopyChanged
 * refuses.
 */
#include "platform/graphics/drawnareas.h"

#include <algorithm>
#include <cstring>

void TDrawnAreas::Reset(qint64 base, int width, int height) {
    base_ = base;
    width_ = width;
    height_ = height;
    // Rounds up so a partial tile at the edge still counts: a width of 20 gives (20 + 7) / 8 = 3
    // columns.
    columns_ = (width + Tile - 1) / Tile;
    tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>((height + Tile - 1) / Tile),
                  0);
}

void TDrawnAreas::Add(const TRect& area) {
    if (base_ == 0)
        return;
    // Clipping first means areas that are negative or overhang the bitmap mark only tiles inside
    // it.
    const int left = std::max(area.Left, 0), right = std::min(area.Right, width_);
    const int top = std::max(area.Top, 0), bottom = std::min(area.Bottom, height_);
    if (left >= right || top >= bottom)
        return;
    // c1 is one past the last tile column: left 5, right 17 gives c0 = 0 and c1 = 16 / 8 + 1 = 3.
    // Each tile row then gets a single memset over that span.
    const int c0 = left / Tile, c1 = (right - 1) / Tile + 1;
    for (int r = top / Tile; r <= (bottom - 1) / Tile; ++r)
        std::memset(&tiles_[static_cast<size_t>(r * columns_ + c0)], 1,
                    static_cast<size_t>(c1 - c0));
}

bool TDrawnAreas::CopyChanged(QImage& to, const QImage& from, const TDrawnAreas& theirs) const {
    // Bases, both trackers' sizes, both images' sizes and formats must all agree; a depth of 32
    // lets every pixel be copied as 4 bytes.
    if (base_ == 0 || base_ != theirs.base_ || width_ != theirs.width_ ||
        height_ != theirs.height_ || to.width() != width_ || to.height() != height_ ||
        from.width() != width_ || from.height() != height_ || to.format() != from.format() ||
        to.depth() != 32)
        return false;
    const qsizetype inStride = from.bytesPerLine(), outStride = to.bytesPerLine();
    const uchar* in = from.constBits();
    uchar* out = to.bits();
    const int rows = static_cast<int>(tiles_.size()) / std::max(columns_, 1);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* mine = &tiles_[static_cast<size_t>(r * columns_)];
        const uint8_t* other = &theirs.tiles_[static_cast<size_t>(r * columns_)];
        const int y0 = r * Tile, y1 = std::min(y0 + Tile, height_);
        for (int c = 0; c < columns_;) {
            // A tile changed in either bitmap must be copied, since each may have moved away from
            // the shared base on its own.
            if (!(mine[c] | other[c])) {
                ++c;
                continue;
            }
            const int start = c;
            // Neighbouring marked tiles are joined into one span so each pixel row of it takes a
            // single memcpy.
            while (c < columns_ && (mine[c] | other[c]))
                ++c;
            // The span is cut at width_, so a partial tile at the right edge copies only real
            // pixels.
            const int x0 = start * Tile, x1 = std::min(c * Tile, width_);
            const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
            for (int y = y0; y < y1; ++y)
                std::memcpy(out + y * outStride + x0 * 4, in + y * inStride + x0 * 4, bytes);
        }
    }
    return true;
}
