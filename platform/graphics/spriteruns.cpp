/*
 * Finds, for a rectangle of a masked sprite, the horizontal runs of pixels that change what the
 * sprite is drawn on, and keeps the result per mask, image and rectangle. Bitmaps are told apart
 * by their cache keys, so a changed bitmap gets new runs. Results live in a deque so that
 * references already handed out stay in place as more are added, until the whole deque is cleared
 * at MaxSprites.
 */
#include "platform/graphics/spriteruns.h"

#include <algorithm>
#include <deque>

namespace {

// A strip of frames or two: far fewer rectangles than this.
constexpr size_t MaxSprites = 64;

struct TKept {
    qint64 mask;
    qint64 image;
    TRect src;
    TSpriteRuns runs;
};

bool KeepsPixel(uint32_t mask, uint32_t image) {
    // Only the low 24 bits count, so alpha is ignored.
    return (mask & 0xFFFFFFu) == 0xFFFFFFu && (image & 0xFFFFFFu) == 0;
}

TSpriteRuns FindRuns(const QImage& mask, const QImage& image, const TRect& src) {
    TSpriteRuns found;
    // Starts inverted, with left at the width and right at 0, so the first run sets it.
    TRect ink{src.Width(), src.Height(), 0, 0};
    // The rectangle is clipped to the mask and the image is read at the same coordinates; runs
    // stay relative to src's top-left.
    const int x0 = std::max(src.Left, 0), x1 = std::min(src.Right, mask.width());
    const int y0 = std::max(src.Top, 0), y1 = std::min(src.Bottom, mask.height());
    for (int y = y0; y < y1; ++y) {
        const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        const auto* i = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = x0; x < x1;) {
            if (KeepsPixel(m[x], i[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < x1 && !KeepsPixel(m[x], i[x]))
                ++x;
            const TSpriteRuns::TRun run{y - src.Top, start - src.Left, x - src.Left};
            found.runs.push_back(run);
            // Right and row + 1 are both one past the end, so the rectangle covers every run
            // exactly.
            ink = Rect(std::min(ink.Left, run.left), std::min(ink.Top, run.row),
                       std::max(ink.Right, run.right), std::max(ink.Bottom, run.row + 1));
        }
    }
    // No runs gives the empty default rectangle rather than the inverted starting one.
    found.ink = found.runs.empty() ? TRect{} : ink;
    return found;
}

} // namespace

const TSpriteRuns& SpriteRuns(const QImage& mask, const QImage& image, const TRect& src) {
    static std::deque<TKept> kept; // what was returned stays in place as more are added
    const qint64 m = mask.cacheKey(), i = image.cacheKey();
    for (const TKept& k : kept)
        if (k.mask == m && k.image == i && k.src == src)
            return k.runs;
    if (kept.size() >= MaxSprites)
        kept.clear();
    kept.push_back({m, i, src, FindRuns(mask, image, src)});
    return kept.back().runs;
}
