/*
 * Shapes and measures texts once per font and text, and keeps them to be drawn either with a
 * QStaticText or, for texts made only of a running clock's characters, with a glyph run built by
 * adding up per-character advances. PreparedText keeps one entry per distinct font, with its QFont
 * and a map from code page 932 text to the prepared result. The glyph table for the clock's
 * characters is searched for only when such a text first appears, and the outcome is kept even
 * when it fails. FindGlyphs accepts a font only when each character, each pair and the whole clock
 * string lay out and draw the same by adding up as by Qt's own layout.
 */
#include "platform/graphics/preparedtext.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/qtext.h"

namespace {

// Per font, enough for every text of every screen; the clock's texts of a long
// session would grow it without bound, so it starts over when full.
constexpr size_t MaxPreparedTexts = 4096;

QFont MakeFont(const TFont& font) {
    QFont made(QString::fromStdString(font.Name));
    // The pixel size is at least 1, so a zero or negative height still gives a usable font.
    made.setPixelSize(std::max(1, font.Height));
    made.setBold(font.Bold);
    if (font.Pitch == fpFixed) {
        made.setFixedPitch(true);
        made.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    }
    // With kerning off, a pair of characters is not moved closer together, a shift the pair checks
    // in FindGlyphs would reject.
    made.setKerning(false);
    // Light hinting, asked for by name: left to the default, Qt drops hinting
    // when the screen is scaled and the play area would no longer be the 1x
    // picture enlarged.
    made.setHintingPreference(QFont::PreferVerticalHinting);
    return made;
}

// Width is the whole text's integer advance and height the font's line height; the baseline is
// kept both as the integer ascent, for the cell, and as the real ascent, where QStaticText puts
// it, so PaintPrepared can line the two up.
TPreparedText Prepare(const QFont& font, const QString& text) {
    TPreparedText prepared;
    prepared.font = font;
    const QFontMetrics metrics(prepared.font);
    prepared.width = metrics.horizontalAdvance(text);
    prepared.height = metrics.height();
    prepared.ascent = metrics.ascent();
    prepared.layoutAscent = QFontMetricsF(prepared.font).ascent();
    prepared.layout.setTextFormat(Qt::PlainText);
    // With aggressive caching and a prepare for this font and an identity transform, the shaping
    // is done here rather than on every draw.
    prepared.layout.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.layout.setText(text);
    prepared.layout.prepare(QTransform(), prepared.font);
    return prepared;
}

// Drawn in white on black with a margin of a cell's height all round: every
// pixel the glyphs cover turns from black. Ink reaching the edge of the margin
// might go further, and is not trusted.
std::optional<TRect> FindInk(const TPreparedText& text) {
    // The margin is at least 8 pixels, even for tiny fonts.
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
    // Nothing drawn gives the empty default rectangle rather than none: a blank text touches no
    // pixel.
    if (right == 0)
        return TRect{};
    // Ink touching the scratch border may have been cut off there, so the bound cannot be relied
    // on.
    if (left == 0 || top == 0 || right == scratch.width() || bottom == scratch.height())
        return std::nullopt;
    // Shifted back so the rectangle is relative to the cell's top-left; it goes negative where
    // glyphs overhang the cell.
    return Rect(left - margin, top - margin, right - margin, bottom - margin);
}

// The characters of a running clock.
constexpr std::string_view ClockCharacters = "0123456789.-";

// Characters each shaped into one glyph of a whole-pixel advance that shapes
// the same beside any other of them: a text of them is laid out by adding up.
struct TGlyphs {
    // The one raw font all the glyphs come from, which FindGlyphs checks for every character.
    QRawFont raw;
    // These tables are indexed by character code; known marks the entries filled in for the
    // clock's characters.
    std::array<quint32, 128> index{};
    std::array<int, 128> advance{};
    std::array<TRect, 128> ink{};
    std::array<bool, 128> known{};
    int height = 0;
    int ascent = 0;
    qreal layoutAscent = 0;
};

// Lays the text out as one line with Qt and gives its only glyph run; none when the text falls
// into several runs, such as glyphs from more than one font.
std::optional<QGlyphRun> OneRun(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return std::nullopt;
    return runs.front();
}

// Places each glyph at the running sum of whole-pixel advances: for "1.5" with advances 7, 3 and
// 7, the positions are 0, 7 and 10. Any character outside the table gives none.
std::optional<QGlyphRun> RunOf(const TGlyphs& glyphs, const QString& text) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    int x = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 128 || !glyphs.known[u])
            return std::nullopt;
        indexes.push_back(glyphs.index[u]);
        positions.push_back(QPointF(x, 0));
        x += glyphs.advance[u];
    }
    QGlyphRun run;
    run.setRawFont(glyphs.raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}

// A text of the clock's characters laid out by adding up, with its ink; none
// for any other text.
std::optional<TPreparedText> PrepareByGlyphs(const QFont& font, const TGlyphs& glyphs,
                                             const QString& text) {
    std::optional<QGlyphRun> run = RunOf(glyphs, text);
    if (!run)
        return std::nullopt;
    TPreparedText prepared;
    prepared.font = font;
    prepared.height = glyphs.height;
    prepared.ascent = glyphs.ascent;
    prepared.layoutAscent = glyphs.layoutAscent;
    // The text's ink is the union of each character's own ink shifted by its x; characters with
    // empty ink add nothing, and a text with no ink keeps the empty default.
    TRect ink{};
    int x = 0;
    for (const QChar c : text) {
        const size_t u = c.unicode();
        const TRect& own = glyphs.ink[u];
        if (own.Width() > 0 && own.Height() > 0) {
            const TRect placed = Rect(x + own.Left, own.Top, x + own.Right, own.Bottom);
            // A positive width tells whether any character's ink has been merged yet.
            ink = ink.Width() > 0
                      ? Rect(std::min(ink.Left, placed.Left), std::min(ink.Top, placed.Top),
                             std::max(ink.Right, placed.Right), std::max(ink.Bottom, placed.Bottom))
                      : placed;
        }
        x += glyphs.advance[u];
    }
    // The width is the plain sum of advances; DrawsAlike checks that Qt measures the full clock
    // string the same.
    prepared.width = x;
    // Setting the ink here means InkOf never has to paint this text to find it.
    prepared.ink = std::optional<TRect>(ink);
    prepared.glyphs = std::move(run);
    return prepared;
}

// The same pixels as the laid-out text, over pixels of every colour.
bool DrawsAlike(const QFont& font, const TGlyphs& glyphs, const QString& text) {
    const std::optional<TPreparedText> added = PrepareByGlyphs(font, glyphs, text);
    const TPreparedText laidOut = Prepare(font, text);
    // The widths must agree before any pixels are compared.
    if (!added || added->width != laidOut.width)
        return false;
    // A patterned background with a line height of margin on each side, so blending over varied
    // colours shows differences that one plain colour could hide.
    QImage a(laidOut.width + 2 * laidOut.height, 3 * laidOut.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            a.setPixel(x, y, qRgb(x * 7, y * 5, (x + y) * 3));
    QImage b = a.copy();
    // Three pen colours are drawn one over another on both images; any difference in placement or
    // antialiasing for any of them leaves the images unequal.
    for (QColor colour : {QColor(Qt::white), QColor(Qt::black), QColor(255, 255, 0)}) {
        QPainter one(&a), other(&b);
        one.setPen(colour);
        other.setPen(colour);
        PaintPrepared(one, laidOut.height, laidOut.height, laidOut);
        PaintPrepared(other, laidOut.height, laidOut.height, *added);
    }
    return a == b;
}

// Gives none as soon as any check fails, and the caller then lays such texts out like any other.
std::optional<TGlyphs> FindGlyphs(const QFont& font) {
    TGlyphs glyphs;
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    glyphs.height = metrics.height();
    glyphs.ascent = metrics.ascent();
    glyphs.layoutAscent = exact.ascent();
    for (const char c : ClockCharacters) {
        const QString text(QChar::fromLatin1(c));
        const std::optional<QGlyphRun> run = OneRun(font, text);
        const qreal advance = exact.horizontalAdvance(text);
        // Each character must shape to one glyph at x 0, with a real advance that equals the
        // integer one, that is, a whole number of pixels.
        if (!run || run->glyphIndexes().size() != 1 || run->positions().front().x() != 0 ||
            advance != metrics.horizontalAdvance(text))
            return std::nullopt;
        // All characters must come from the same raw font, since one glyph run carries a single
        // raw font.
        if (c == ClockCharacters.front())
            glyphs.raw = run->rawFont();
        else if (!(run->rawFont() == glyphs.raw))
            return std::nullopt;
        // Each character's ink must be certain, or a text's ink could not be added up from it.
        const std::optional<TRect> ink = FindInk(Prepare(font, text));
        if (!ink)
            return std::nullopt;
        const auto u = static_cast<size_t>(c);
        glyphs.index[u] = run->glyphIndexes().front();
        glyphs.advance[u] = metrics.horizontalAdvance(text);
        glyphs.ink[u] = *ink;
        glyphs.known[u] = true;
    }
    // Every ordered pair, 12 by 12 = 144, must give the same glyphs, the same offset for the
    // second glyph and the same total width as adding up, which rules out kerning, ligatures and
    // shaping that depends on a neighbour.
    for (const char a : ClockCharacters)
        for (const char b : ClockCharacters) {
            const QString pair = QString(QChar::fromLatin1(a)) + QChar::fromLatin1(b);
            const std::optional<QGlyphRun> laidOut = OneRun(font, pair);
            const std::optional<QGlyphRun> added = RunOf(glyphs, pair);
            if (!laidOut || laidOut->glyphIndexes() != added->glyphIndexes() ||
                laidOut->positions().size() != 2 ||
                laidOut->positions()[1].x() - laidOut->positions()[0].x() !=
                    added->positions()[1].x() ||
                metrics.horizontalAdvance(pair) !=
                    glyphs.advance[static_cast<size_t>(a)] + glyphs.advance[static_cast<size_t>(b)])
                return std::nullopt;
        }
    // Last, the whole clock string must draw the same pixels both ways.
    if (!DrawsAlike(font, glyphs, QString::fromLatin1(ClockCharacters)))
        return std::nullopt;
    return glyphs;
}

} // namespace

// Gives a reference into the font's map of texts; clearing that map at MaxPreparedTexts drops the
// texts it refers to.
const TPreparedText& PreparedText(const TFont& font, const std::string& cp932) {
    struct TFontTexts {
        TFont font;
        QFont made; // a running clock's new text each frame finds its font set up
        std::unordered_map<std::string, TPreparedText> texts;
        // An empty outer optional means the search has not run yet; an empty inner one means the
        // font failed it and is never searched again.
        std::optional<std::optional<TGlyphs>> glyphs; // found when first needed
    };
    static std::vector<TFontTexts> fonts; // a handful: the screens use few fonts
    // Fonts are matched by name, height, bold and pitch only; colour plays no part in shaping.
    auto same = [&](const TFontTexts& f) {
        return f.font.Name == font.Name && f.font.Height == font.Height &&
               f.font.Bold == font.Bold && f.font.Pitch == font.Pitch;
    };
    auto known = std::find_if(fonts.begin(), fonts.end(), same);
    if (known == fonts.end())
        known = fonts.insert(fonts.end(), {font, MakeFont(font), {}, std::nullopt});
    auto& texts = known->texts;
    auto found = texts.find(cp932);
    if (found != texts.end())
        return found->second;
    // Clearing all of one font's texts when full bounds the memory; only that font's texts are
    // dropped.
    if (texts.size() >= MaxPreparedTexts)
        texts.clear();
    const QString text = FromCp932(cp932);
    std::optional<TPreparedText> added;
    // Only non-empty texts made entirely of clock characters try the glyph path; the empty text
    // and all others go to Prepare.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() < 128 &&
                   ClockCharacters.find(static_cast<char>(c.unicode())) != std::string_view::npos;
        })) {
        if (!known->glyphs)
            known->glyphs = FindGlyphs(known->made);
        if (*known->glyphs)
            added = PrepareByGlyphs(known->made, **known->glyphs, text);
    }
    // The key was not found above, so emplace always inserts here.
    return texts.emplace(cp932, added ? std::move(*added) : Prepare(known->made, text))
        .first->second;
}

void PaintPrepared(QPainter& painter, int x, int y, const TPreparedText& text) {
    // A glyph run carries its raw font, so the painter's font is left alone and the baseline goes
    // at y plus the integer ascent.
    if (text.glyphs) {
        painter.drawGlyphRun(QPointF(x, y + text.ascent), *text.glyphs);
        return;
    }
    painter.setFont(text.font);
    // QStaticText draws from the top of its layout, so it is raised by the real ascent to put its
    // baseline at the same whole pixel as the glyph path.
    painter.drawStaticText(QPointF(x, y + text.ascent - text.layoutAscent), text.layout);
}

std::optional<TRect> InkOf(const TPreparedText& text) {
    // Painted once and kept in the mutable field, so later calls on the same prepared text reuse
    // it, a none included.
    if (!text.ink)
        text.ink = FindInk(text);
    return *text.ink;
}
