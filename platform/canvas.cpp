/*
 * Gives a QImage the drawing calls of a paint canvas: pixel reads, scaled rectangle copies with
 * raster operations, and text, lines and fills in the current font, pen and brush. Colours are
 * held as TColor with red in the low byte and become QRgb at each call. Each call that draws ends
 * in Changed, so an OnChange listener learns of every change, except from a CopyRect given an
 * empty rectangle. TBitmap owns an RGB32 image and the canvas that draws on it, and the canvas
 * holds only a reference to the image.
 */
#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/qtext.h"

namespace {

QRgb ToRgb(TColor c) {
    // TColor keeps red in bits 0 to 7, green 8 to 15 and blue 16 to 23; 0x0000FF is pure red and
    // gives qRgb(255, 0, 0).
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromRgb(QRgb p) {
    return static_cast<TColor>(qRed(p)) | static_cast<TColor>(qGreen(p)) << 8 |
           static_cast<TColor>(qBlue(p)) << 16;
}

// The raster operations work on the colour bits; the alpha byte stays opaque.
inline uint32_t Combine(TCopyMode mode, uint32_t dst, uint32_t src) {
    // SRCAND keeps only the bits set in both, so a black mask pixel clears the destination and a
    // white one keeps it. SRCINVERT flips the destination's colour bits wherever the source has
    // them set.
    switch (mode) {
    case SRCAND:
        return (dst & src) | 0xFF000000u;
    case SRCINVERT:
        return ((dst ^ src) & 0x00FFFFFFu) | 0xFF000000u;
    case SRCCOPY:
        break;
    }
    // SRCCOPY, and any mode not listed, takes the source pixel as it is.
    return src | 0xFF000000u;
}

} // namespace

TCanvas::TCanvas(QImage& image) : image_(image) {}

int TCanvas::Width() const {
    return image_.width();
}
int TCanvas::Height() const {
    return image_.height();
}

TColor TCanvas::Pixel(int x, int y) const {
    // Outside the image reads as black.
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return clBlack;
    return FromRgb(image_.pixel(x, y));
}

void TCanvas::Changed() {
    if (OnChange)
        OnChange();
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
    const int dw = dest.Width(), dh = dest.Height();
    const int sw = src.Width(), sh = src.Height();
    // An empty or inverted rectangle on either side copies nothing.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const QImage& from = source.image_;
    // Clipped to this image; the source is clipped pixel by pixel below.
    const int x0 = std::max(dest.Left, 0), x1 = std::min(dest.Right, Width());
    const int y0 = std::max(dest.Top, 0), y1 = std::min(dest.Bottom, Height());
    for (int y = y0; y < y1; ++y) {
        // Nearest-pixel scaling: each destination row maps back to the source row at the same
        // proportion, worked in 64 bits. A 10-row source drawn into 20 rows reads source rows 0,
        // 0, 1, 1 and so on.
        const int sy = src.Top + static_cast<int>(static_cast<int64_t>(y - dest.Top) * sh / dh);
        if (sy < 0 || sy >= from.height())
            continue;
        // Reads and writes whole 32-bit pixels, as the RGB32 images TBitmap builds hold them.
        const auto* in = reinterpret_cast<const uint32_t*>(from.constScanLine(sy));
        auto* out = reinterpret_cast<uint32_t*>(image_.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const int sx =
                src.Left + static_cast<int>(static_cast<int64_t>(x - dest.Left) * sw / dw);
            if (sx < 0 || sx >= from.width())
                continue;
            out[x] = Combine(CopyMode, out[x], in[sx]);
        }
    }
    Changed();
}

QFont TCanvas::CurrentFont() const {
    QFont font(QString::fromStdString(Font.Name));
    // The font height is taken in pixels and kept at least 1.
    font.setPixelSize(std::max(1, Font.Height));
    font.setBold(Font.Bold);
    if (Font.Pitch == fpFixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    }
    font.setKerning(false);
    // Light hinting, asked for by name: left to the default, Qt drops hinting
    // when the screen is scaled and the play area would no longer be the 1x
    // picture enlarged.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

int TCanvas::TextWidth(const std::string& cp932) const {
    return QFontMetrics(CurrentFont()).horizontalAdvance(FromCp932(cp932));
}

// The text does not matter: every string measures as one line of the current font.
int TCanvas::TextHeight(const std::string&) const {
    return QFontMetrics(CurrentFont()).height();
}

void TCanvas::TextOut(int x, int y, const std::string& cp932) {
    const QFont font = CurrentFont();
    const QFontMetrics metrics(font);
    const QString text = FromCp932(cp932);
    QPainter painter(&image_);
    // An opaque brush first fills the text's box, as wide as the text and one line high.
    if (Brush.Style != bsClear)
        painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(),
                         QColor(ToRgb(Brush.Color)));
    painter.setFont(font);
    painter.setPen(QColor(ToRgb(Font.Color)));
    // drawText takes the baseline, so the ascent is added to put the top of the text at y.
    painter.drawText(x, y + metrics.ascent(), text);
    painter.end();
    Changed();
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    QPainter painter(&image_);
    QPen pen{QColor(ToRgb(Pen.Color))};
    // Widths below 1 draw one pixel wide.
    pen.setWidth(std::max(1, Pen.Width));
    painter.setPen(pen);
    painter.drawLine(penX_, penY_, x, y);
    painter.end();
    // The pen moves to the line's end, so consecutive LineTo calls join.
    MoveTo(x, y);
    Changed();
}

void TCanvas::FillRect(const TRect& rect) {
    QPainter painter(&image_);
    painter.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), QColor(ToRgb(Brush.Color)));
    painter.end();
    Changed();
}

TBitmap::TBitmap(int width, int height)
    : image_(std::make_unique<QImage>(width, height, QImage::Format_RGB32)),
      canvas_(std::make_unique<TCanvas>(*image_)) {
    // A new bitmap starts white.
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
