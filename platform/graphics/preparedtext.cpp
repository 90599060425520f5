#include "platform/graphics/preparedtext.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/text/qtext.h"

namespace {

// Per font, enough for every text of every screen; the clock's texts of a long
// session would grow it without bound, so it starts over when full.
constexpr size_t MaxPreparedTexts = 4096;

QFont MakeFont(const TFont& font) {
    QFont made(QString::fromStdString(font.Name));
    made.setPixelSize(std::max(1, font.Height));
    made.setBold(font.Bold);
    if (font.Pitch == fpFixed) {
        made.setFixedPitch(true);
        made.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    }
    made.setKerning(false);
    // Light hinting, asked for by name: left to the default, Qt drops hinting
    // when the screen is scaled and the play area would no longer be the 1x
    // picture enlarged.
    made.setHintingPreference(QFont::PreferVerticalHinting);
    return made;
}

TPreparedText Prepare(const QFont& font, const std::string& cp932) {
    TPreparedText prepared;
    prepared.font = font;
    const QString text = FromCp932(cp932);
    const QFontMetrics metrics(prepared.font);
    prepared.width = metrics.horizontalAdvance(text);
    prepared.height = metrics.height();
    prepared.ascent = metrics.ascent();
    prepared.layoutAscent = QFontMetricsF(prepared.font).ascent();
    prepared.layout.setTextFormat(Qt::PlainText);
    prepared.layout.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.layout.setText(text);
    prepared.layout.prepare(QTransform(), prepared.font);
    return prepared;
}

} // namespace

const TPreparedText& PreparedText(const TFont& font, const std::string& cp932) {
    struct TFontTexts {
        TFont font;
        QFont made; // a running clock's new text each frame finds its font set up
        std::unordered_map<std::string, TPreparedText> texts;
    };
    static std::vector<TFontTexts> fonts; // a handful: the screens use few fonts
    auto same = [&](const TFontTexts& f) {
        return f.font.Name == font.Name && f.font.Height == font.Height &&
               f.font.Bold == font.Bold && f.font.Pitch == font.Pitch;
    };
    auto known = std::find_if(fonts.begin(), fonts.end(), same);
    if (known == fonts.end())
        known = fonts.insert(fonts.end(), {font, MakeFont(font), {}});
    auto& texts = known->texts;
    auto found = texts.find(cp932);
    if (found != texts.end())
        return found->second;
    if (texts.size() >= MaxPreparedTexts)
        texts.clear();
    return texts.emplace(cp932, Prepare(known->made, cp932)).first->second;
}

void PaintPrepared(QPainter& painter, int x, int y, const TPreparedText& text) {
    painter.setFont(text.font);
    painter.drawStaticText(QPointF(x, y + text.ascent - text.layoutAscent), text.layout);
}

namespace {

// Drawn in white on black with a margin of a cell's height all round: every
// pixel the glyphs cover turns from black. Ink reaching the edge of the margin
// might go further, and is not trusted.
std::optional<TRect> FindInk(const TPreparedText& text) {
    const int margin = std::max(text.height, 8);
    QImage scratch(text.width + 2 * margin, text.height + 2 * margin, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    QPainter painter(&scratch);
    painter.setPen(Qt::white);
    PaintPrepared(painter, margin, margin, text);
    painter.end();
    int left = scratch.width(), top = scratch.height(), right = 0, bottom = 0;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if ((row[x] & 0xFFFFFFu) != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    }
    if (right == 0)
        return TRect{};
    if (left == 0 || top == 0 || right == scratch.width() || bottom == scratch.height())
        return std::nullopt;
    return Rect(left - margin, top - margin, right - margin, bottom - margin);
}

} // namespace

std::optional<TRect> InkOf(const TPreparedText& text) {
    if (!text.ink)
        text.ink = FindInk(text);
    return *text.ink;
}
