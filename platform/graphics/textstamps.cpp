/*
 * Keeps, per text drawn with a given font, brush and place, the pixels under it before and after
 * it was drawn, so that a later drawing over the same pixels can copy the after pixels instead.
 * Select builds the key every other call uses. Matches compares the stored before pixels and
 * remembers the stamp for Apply; Wanted decides whether a new stamp is worth taking, and
 * TakeBefore then TakeAfter, around the real drawing, store it. The stamps and the set of seen
 * keys are each cleared outright when full.
 */
#include "platform/graphics/textstamps.h"

#include <QImage>
#include <cstring>
#include <utility>

namespace {

// Per canvas, far more than the texts of any screen; the places a sliding line
// passes through are seen once each, so both start over when full.
constexpr size_t MaxStamps = 512;
// The big clock's final time is kept at a new place each game: a bound on the
// pixels kept as well, some 4 MB.
constexpr size_t MaxStampPixels = size_t{1} << 19;
constexpr size_t MaxSeen = 4096;

template <typename T> void AppendBytes(std::string& to, const T& value) {
    // Appends the value's raw bytes, so each fixed-size field takes the same number of bytes in
    // every key.
    to.append(reinterpret_cast<const char*>(&value), sizeof value);
}

size_t RowBytes(const TRect& area) {
    return static_cast<size_t>(area.Width()) * sizeof(uint32_t);
}

const uint32_t* Row(const QImage& image, const TRect& area, int y) {
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y)) + area.Left;
}

void CopyOut(const QImage& image, const TRect& area, std::vector<uint32_t>& pixels) {
    pixels.resize(static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height()));
    uint32_t* out = pixels.data();
    for (int y = area.Top; y < area.Bottom; ++y, out += area.Width())
        std::memcpy(out, Row(image, area, y), RowBytes(area));
}

} // namespace

void TTextStamps::Select(const TFont& font, const TBrush& brush, int x, int y,
                         const std::string& cp932) {
    key_.clear();
    AppendBytes(key_, font.Color);
    AppendBytes(key_, font.Height);
    AppendBytes(key_, font.Pitch);
    AppendBytes(key_, font.Bold);
    AppendBytes(key_, brush.Style);
    // A clear brush paints no background, so its colour is left out: clear brushes of any colour
    // share one stamp.
    AppendBytes(key_, brush.Style == bsClear ? clBlack : brush.Color);
    AppendBytes(key_, x);
    AppendBytes(key_, y);
    // The name's length keeps name and text apart: without it, name "ab" with text "c" and name
    // "a" with text "bc" would give one key.
    AppendBytes(key_, font.Name.size());
    key_ += font.Name;
    key_ += cp932;
}

bool TTextStamps::Matches(const QImage& image) const {
    matched_ = nullptr;
    const auto found = stamps_.find(key_);
    if (found == stamps_.end())
        return false;
    const TStamp& stamp = found->second;
    const TRect& area = stamp.area;
    const size_t bytes = RowBytes(area);
    const qsizetype stride = image.bytesPerLine();
    // Pixels are taken as 4 bytes each, and the stamp's area must lie inside image.
    const uchar* row = image.constBits() + area.Top * stride + area.Left * 4;
    const uint32_t* before = stamp.before.data();
    for (int y = area.Top; y < area.Bottom; ++y, row += stride, before += area.Width())
        if (std::memcmp(row, before, bytes) != 0)
            return false;
    // Only a full match sets matched_, which Apply reads; a true Matches must come before Apply,
    // with no Select or TakeAfter in between.
    matched_ = &stamp;
    return true;
}

TRect TTextStamps::Apply(QImage& image) const {
    const TRect& area = matched_->area;
    const size_t bytes = RowBytes(area);
    const qsizetype stride = image.bytesPerLine();
    uchar* row = image.bits() + area.Top * stride + area.Left * 4;
    const uint32_t* after = matched_->after.data();
    for (int y = area.Top; y < area.Bottom; ++y, row += stride, after += area.Width())
        std::memcpy(row, after, bytes);
    return area;
}

bool TTextStamps::Wanted() {
    // A key that already has a stamp is always wanted, so it can be taken again; any other is
    // wanted only when seen before, as its first insert into seen_ succeeds and gives false.
    if (stamps_.count(key_))
        return true;
    if (seen_.size() >= MaxSeen)
        seen_.clear();
    return !seen_.insert(key_).second;
}

void TTextStamps::TakeBefore(const QImage& image, const TRect& area) {
    taking_.area = area;
    CopyOut(image, area, taking_.before);
}

void TTextStamps::TakeAfter(const QImage& image) {
    CopyOut(image, taking_.area, taking_.after);
    const auto old = stamps_.find(key_);
    if (old != stamps_.end()) {
        // A replaced stamp's pixels come off the count before the new one is added.
        keptPixels_ -= old->second.before.size();
        stamps_.erase(old);
    }
    // When adding would pass either bound, everything is cleared first and only the new stamp is
    // counted.
    if (stamps_.size() >= MaxStamps || keptPixels_ + taking_.before.size() > MaxStampPixels) {
        stamps_.clear();
        keptPixels_ = 0;
    }
    keptPixels_ += taking_.before.size();
    // The swap moves the taken pixels into the map without copying; taking_ gets the old or empty
    // buffers, which CopyOut resizes next time.
    std::swap(stamps_[key_], taking_);
}
