#include "platform/graphics/canvas.h"

#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/graphics/drawnareas.h"
#include "platform/graphics/preparedtext.h"
#include "platform/graphics/spriteruns.h"
#include "platform/graphics/textstamps.h"

namespace {

QRgb ToRgb(TColor c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromRgb(QRgb p) {
    return static_cast<TColor>(qRed(p)) | static_cast<TColor>(qGreen(p)) << 8 |
           static_cast<TColor>(qBlue(p)) << 16;
}

// The raster operations work on the colour bits; the alpha byte stays opaque.
template <TCopyMode Mode> inline uint32_t Combine(uint32_t dst, uint32_t src) {
    if constexpr (Mode == SRCAND)
        return (dst & src) | 0xFF000000u;
    else if constexpr (Mode == SRCINVERT)
        return ((dst ^ src) & 0x00FFFFFFu) | 0xFF000000u;
    else
        return src | 0xFF000000u;
}

// Four pixels at a time where the compiler would not vectorise by itself.
using TPixels4 = uint32_t __attribute__((vector_size(16)));

template <TCopyMode Mode> void CombineRow(uint32_t* out, const uint32_t* in, int count) {
    int i = 0;
    const auto o = reinterpret_cast<uintptr_t>(out), n = reinterpret_cast<uintptr_t>(in);
    const auto bytes = static_cast<uintptr_t>(count) * sizeof(uint32_t);
    if (o + bytes <= n || n + bytes <= o) // rows of one bitmap may overlap
        for (; i + 4 <= count; i += 4) {
            TPixels4 d, s;
            std::memcpy(&d, out + i, sizeof d);
            std::memcpy(&s, in + i, sizeof s);
            if constexpr (Mode == SRCAND)
                d = (d & s) | 0xFF000000u;
            else if constexpr (Mode == SRCINVERT)
                d = ((d ^ s) & 0x00FFFFFFu) | 0xFF000000u;
            else
                d = s | 0xFF000000u;
            std::memcpy(out + i, &d, sizeof d);
        }
    for (; i < count; ++i)
        out[i] = Combine<Mode>(out[i], in[i]);
}

// Pixels of Format_RGB32 are 0xFFRRGGBB already, so a plain copy between two
// bitmaps sets the same bits as the combined one.
void CopyRow(uint32_t* out, const uint32_t* in, int count) {
    std::memcpy(out, in, static_cast<size_t>(count) * sizeof(uint32_t));
}

// Rows of equal size: the clipping is done once, the mode chosen once.
void CopySameSize(QImage& to, const TRect& dest, const QImage& from, const TRect& src,
                  TCopyMode mode) {
    const int dx = src.Left - dest.Left, dy = src.Top - dest.Top;
    const int x0 = std::max({dest.Left, 0, -dx}),
              x1 = std::min({dest.Right, to.width(), from.width() - dx});
    const int y0 = std::max({dest.Top, 0, -dy}),
              y1 = std::min({dest.Bottom, to.height(), from.height() - dy});
    if (x0 >= x1 || y0 >= y1)
        return;
    const bool distinct = &to != &from;
    auto row = mode == SRCCOPY && distinct ? CopyRow
               : mode == SRCAND            ? CombineRow<SRCAND>
               : mode == SRCINVERT         ? CombineRow<SRCINVERT>
                                           : CombineRow<SRCCOPY>;
    const qsizetype inStride = from.bytesPerLine(), outStride = to.bytesPerLine();
    const uchar* in = from.constBits() + (y0 + dy) * inStride + (x0 + dx) * 4;
    uchar* out = to.bits() + y0 * outStride + x0 * 4;
    const int count = x1 - x0;
    if (row == CopyRow && inStride == outStride && count * 4 == outStride) {
        std::memcpy(out, in, static_cast<size_t>((y1 - y0) * outStride)); // whole rows at once
        return;
    }
    for (int y = y0; y < y1; ++y, in += inStride, out += outStride)
        row(reinterpret_cast<uint32_t*>(out), reinterpret_cast<const uint32_t*>(in), count);
}

// Stretched rectangles: each destination pixel takes the source pixel its
// position falls on, the columns worked out once per call.
template <TCopyMode Mode>
void CopyStretched(QImage& to, const TRect& dest, const QImage& from, const TRect& src) {
    const int dw = dest.Width(), dh = dest.Height();
    const int sw = src.Width(), sh = src.Height();
    const int x0 = std::max(dest.Left, 0), x1 = std::min(dest.Right, to.width());
    const int y0 = std::max(dest.Top, 0), y1 = std::min(dest.Bottom, to.height());
    std::vector<int> columns;
    for (int x = x0; x < x1; ++x)
        columns.push_back(src.Left +
                          static_cast<int>(static_cast<int64_t>(x - dest.Left) * sw / dw));
    for (int y = y0; y < y1; ++y) {
        const int sy = src.Top + static_cast<int>(static_cast<int64_t>(y - dest.Top) * sh / dh);
        if (sy < 0 || sy >= from.height())
            continue;
        const auto* in = reinterpret_cast<const uint32_t*>(from.constScanLine(sy));
        auto* out = reinterpret_cast<uint32_t*>(to.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const int sx = columns[static_cast<size_t>(x - x0)];
            if (sx >= 0 && sx < from.width())
                out[x] = Combine<Mode>(out[x], in[sx]);
        }
    }
}

// Pixels the canvases let go of, kept to draw the next frame in: a frame
// shared with the screen is let go of at the next one.
constexpr size_t MaxSpares = 2;

struct TSpare {
    QImage pixels;
    TDrawnAreas drawn;
};

std::vector<TSpare>& SparePixels() {
    static std::vector<TSpare> spares;
    return spares;
}

// The line's pixels lie within its pen's width of the path between its ends.
template <typename Mark> void MarkLine(int x0, int y0, int x1, int y1, int width, Mark mark) {
    const int reach = width + 2;
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2 + 1;
    for (int k = 0; k <= steps; ++k) {
        const int x = x0 + (x1 - x0) * k / steps, y = y0 + (y1 - y0) * k / steps;
        mark(Rect(x - reach, y - reach, x + reach + 1, y + reach + 1));
    }
}

} // namespace

TCanvas::TCanvas(QImage& image)
    : image_(image), stamps_(std::make_unique<TTextStamps>()),
      drawn_(std::make_unique<TDrawnAreas>()) {}

TCanvas::~TCanvas() = default;

int TCanvas::Width() const {
    return image_.width();
}
int TCanvas::Height() const {
    return image_.height();
}

QImage& TCanvas::Image() {
    drawn_->Forget();
    return image_;
}

TColor TCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return clBlack;
    return FromRgb(image_.pixel(x, y));
}

void TCanvas::Changed(const TRect& area) {
    drawn_->Add(area);
    if (OnChange)
        OnChange();
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
    if (dest.Width() <= 0 || dest.Height() <= 0 || src.Width() <= 0 || src.Height() <= 0)
        return;
    if (CopiesWhole(dest, source, src)) {
        Share(source);
        Changed({});
        return;
    }
    if (CoversWhole(dest, source, src)) {
        CopyWhole(source, src, UnshareToCover());
        Changed({});
        return;
    }
    Unshare();
    if (dest.Width() == src.Width() && dest.Height() == src.Height())
        CopySameSize(image_, dest, source.image_, src, CopyMode);
    else if (CopyMode == SRCAND)
        CopyStretched<SRCAND>(image_, dest, source.image_, src);
    else if (CopyMode == SRCINVERT)
        CopyStretched<SRCINVERT>(image_, dest, source.image_, src);
    else
        CopyStretched<SRCCOPY>(image_, dest, source.image_, src);
    Changed(dest);
}

// A plain copy of the whole of one bitmap onto the whole of another of the
// same kind gives the same pixels as sharing them: a frame copied to the
// screen, or a picture laid as the background, costs no copy until the next
// drawing on either, and then just one.
bool TCanvas::CopiesWhole(const TRect& dest, const TCanvas& source, const TRect& src) const {
    const QImage& from = source.image_;
    const TRect whole = Rect(0, 0, Width(), Height());
    return &source != this && CopyMode == SRCCOPY && dest == whole && src == whole &&
           from.size() == image_.size() && from.format() == image_.format() &&
           from.devicePixelRatio() == image_.devicePixelRatio() &&
           from.dotsPerMeterX() == image_.dotsPerMeterX() &&
           from.dotsPerMeterY() == image_.dotsPerMeterY() &&
           from.colorSpace() == image_.colorSpace();
}

// What the pixels are, for a bitmap that takes them over: the copy they were
// made from, or themselves.
TDrawnAreas TCanvas::Origin() const {
    if (drawn_->Base() != 0)
        return *drawn_;
    TDrawnAreas own;
    own.Reset(image_.cacheKey(), Width(), Height());
    return own;
}

void TCanvas::Share(const TCanvas& source) {
    TDrawnAreas theirs = source.Origin();
    auto& spares = SparePixels();
    if (image_.isDetached()) {
        if (spares.size() == MaxSpares)
            spares.erase(spares.begin());
        spares.push_back({std::move(image_), std::move(*drawn_)});
    }
    image_ = source.image_;
    *drawn_ = std::move(theirs);
}

namespace {

// Spare pixels to draw on instead of image, with its size and kind; none if all are in use.
std::optional<TSpare> TakeSpare(const QImage& image) {
    auto& spares = SparePixels();
    for (auto spare = spares.begin(); spare != spares.end(); ++spare) {
        QImage& pixels = spare->pixels;
        if (pixels.isDetached() && pixels.size() == image.size() &&
            pixels.format() == image.format() && pixels.bytesPerLine() == image.bytesPerLine()) {
            pixels.setDevicePixelRatio(image.devicePixelRatio());
            pixels.setDotsPerMeterX(image.dotsPerMeterX());
            pixels.setDotsPerMeterY(image.dotsPerMeterY());
            pixels.setColorSpace(image.colorSpace());
            TSpare taken = std::move(*spare);
            spares.erase(spare);
            return taken;
        }
    }
    return std::nullopt;
}

} // namespace

// Before drawing on shared pixels: they are copied into pixels no longer in
// use, so that frame after frame costs no allocation. Pixels that come from
// the same picture as these take only the areas where either was drawn on.
void TCanvas::Unshare() {
    if (image_.isDetached())
        return;
    std::optional<TSpare> spare = TakeSpare(image_);
    if (!spare) {
        image_.detach();
        return;
    }
    if (!spare->drawn.CopyChanged(spare->pixels, image_, *drawn_))
        std::memcpy(spare->pixels.bits(), image_.constBits(),
                    static_cast<size_t>(image_.sizeInBytes()));
    image_ = std::move(spare->pixels);
}

// Before a drawing that sets every pixel: what the pixels to draw on hold.
TDrawnAreas TCanvas::UnshareToCover() {
    if (!image_.isDetached()) {
        if (std::optional<TSpare> spare = TakeSpare(image_)) {
            image_ = std::move(spare->pixels);
            return std::move(spare->drawn);
        }
        image_.detach();
    }
    return *drawn_;
}

// Sets every pixel from source's rectangle src, of this bitmap's size. Pixels
// that come from the same picture as source's take only the areas where either
// was drawn on.
void TCanvas::CopyWhole(const TCanvas& source, const TRect& src, const TDrawnAreas& was) {
    const bool same = src == Rect(0, 0, Width(), Height()) && source.image_.size() == image_.size();
    const TDrawnAreas theirs = source.Origin();
    if (!same || !was.CopyChanged(image_, source.image_, theirs))
        CopySameSize(image_, Rect(0, 0, Width(), Height()), source.image_, src, CopyMode);
    if (same)
        *drawn_ = theirs;
    else
        drawn_->Forget();
}

// A plain copy that sets every pixel of this bitmap from another one.
bool TCanvas::CoversWhole(const TRect& dest, const TCanvas& source, const TRect& src) const {
    return &source != this && CopyMode == SRCCOPY && dest == Rect(0, 0, Width(), Height()) &&
           src.Width() == Width() && src.Height() == Height() && src.Left >= 0 && src.Top >= 0 &&
           src.Right <= source.Width() && src.Bottom <= source.Height();
}

void TCanvas::CopyMasked(const TRect& dest, const TCanvas& mask, const TCanvas& image,
                         const TRect& src) {
    const QImage &m = mask.image_, &i = image.image_;
    const bool oneStep = &mask != this && &image != this && m.size() == i.size() &&
                         dest.Width() == src.Width() && dest.Height() == src.Height() &&
                         dest.Width() > 0 && dest.Height() > 0;
    if (!oneStep) {
        CopyMode = SRCAND;
        CopyRect(dest, mask, src);
        CopyMode = SRCINVERT;
        CopyRect(dest, image, src);
        return;
    }
    Unshare();
    const TSpriteRuns& sprite = SpriteRuns(m, i, src);
    const int dx = src.Left - dest.Left, dy = src.Top - dest.Top;
    const int x0 = std::max(0, -dx), x1 = std::min(Width(), m.width() - dx);
    const int y0 = std::max(0, -dy), y1 = std::min(Height(), m.height() - dy);
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const TSpriteRuns::TRun& run : sprite.runs) {
        const int y = dest.Top + run.row;
        const int left = std::max(dest.Left + run.left, x0),
                  right = std::min(dest.Left + run.right, x1);
        if (y < y0 || y >= y1 || left >= right)
            continue;
        auto* out = reinterpret_cast<uint32_t*>(bits + y * stride) + left;
        const auto* and_ = reinterpret_cast<const uint32_t*>(m.constScanLine(y + dy)) + left + dx;
        const auto* xor_ = reinterpret_cast<const uint32_t*>(i.constScanLine(y + dy)) + left + dx;
        int x = 0;
        const int count = right - left;
        for (; x + 4 <= count; x += 4) {
            TPixels4 d, a, o;
            std::memcpy(&d, out + x, sizeof d);
            std::memcpy(&a, and_ + x, sizeof a);
            std::memcpy(&o, xor_ + x, sizeof o);
            d = ((d & a) ^ o) & 0x00FFFFFFu;
            d |= 0xFF000000u;
            std::memcpy(out + x, &d, sizeof d);
        }
        for (; x < count; ++x)
            out[x] = Combine<SRCINVERT>(Combine<SRCAND>(out[x], and_[x]), xor_[x]);
    }
    CopyMode = SRCINVERT;
    const TRect& ink = sprite.ink;
    Changed(Rect(dest.Left + ink.Left, dest.Top + ink.Top, dest.Left + ink.Right,
                 dest.Top + ink.Bottom));
}

const TPreparedText& TCanvas::Prepared(const std::string& cp932) const {
    return PreparedText(Font, cp932);
}

int TCanvas::TextWidth(const std::string& cp932) const {
    return Prepared(cp932).width;
}

int TCanvas::TextHeight(const std::string& cp932) const {
    return Prepared(cp932).height;
}

void TCanvas::TextOut(int x, int y, const std::string& cp932) {
    stamps_->Select(Font, Brush, x, y, cp932);
    if (stamps_->Matches(image_)) {
        Unshare();
        Changed(stamps_->Apply(image_));
        return;
    }
    const TPreparedText& text = Prepared(cp932);
    Unshare();
    const bool stamped = stamps_->Wanted();
    const std::optional<TRect> area =
        stamped || text.ink ? TextArea(x, y, text) : std::optional<TRect>{};
    if (area && stamped)
        stamps_->TakeBefore(image_, *area);
    QPainter painter(&image_);
    if (Brush.Style != bsClear)
        painter.fillRect(x, y, text.width, text.height, QColor(ToRgb(Brush.Color)));
    painter.setPen(QColor(ToRgb(Font.Color)));
    PaintPrepared(painter, x, y, text);
    painter.end();
    if (area && stamped)
        stamps_->TakeAfter(image_);
    if (!area)
        drawn_->Forget();
    Changed(area.value_or(TRect{}));
}

// What drawing the text at (x, y) may change, within the image; none if unsure.
std::optional<TRect> TCanvas::TextArea(int x, int y, const TPreparedText& text) const {
    const std::optional<TRect> ink = InkOf(text);
    if (!ink)
        return std::nullopt;
    TRect area = Rect(x + ink->Left, y + ink->Top, x + ink->Right, y + ink->Bottom);
    if (ink->Width() <= 0 || ink->Height() <= 0)
        area = Rect(x, y, x, y);
    if (Brush.Style != bsClear)
        area = Rect(std::min(area.Left, x), std::min(area.Top, y),
                    std::max(area.Right, x + text.width), std::max(area.Bottom, y + text.height));
    area = Rect(std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, Width()),
                std::min(area.Bottom, Height()));
    if (area.Width() <= 0 || area.Height() <= 0)
        area = Rect(0, 0, 0, 0);
    return area;
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    Unshare();
    QPainter painter(&image_);
    QPen pen{QColor(ToRgb(Pen.Color))};
    pen.setWidth(std::max(1, Pen.Width));
    painter.setPen(pen);
    painter.drawLine(penX_, penY_, x, y);
    painter.end();
    MarkLine(penX_, penY_, x, y, pen.width(), [this](const TRect& area) { drawn_->Add(area); });
    MoveTo(x, y);
    Changed({});
}

void TCanvas::FillRect(const TRect& rect) {
    Unshare();
    QPainter painter(&image_);
    painter.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), QColor(ToRgb(Brush.Color)));
    painter.end();
    Changed(Rect(std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                 std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)));
}

TBitmap::TBitmap(int width, int height)
    : image_(std::make_unique<QImage>(width, height, QImage::Format_RGB32)),
      canvas_(std::make_unique<TCanvas>(*image_)) {
    image_->fill(Qt::white);
}

TBitmap::TBitmap(const QImage& picture)
    : image_(std::make_unique<QImage>(picture.convertToFormat(QImage::Format_RGB32))),
      canvas_(std::make_unique<TCanvas>(*image_)) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return image_->width();
}
int TBitmap::Height() const {
    return image_->height();
}
