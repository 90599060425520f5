/*
 * Measures a code page 932 text in a given font once and keeps the result, keyed by font name,
 * height, boldness, pitch and the text's bytes. Prepare builds the font, converts the text, takes
 * its metrics and lays it out as a static text. PreparedText finds or inserts the entry. A
 * returned reference lasts only until the cache is next emptied.
 */
#include "platform/preparedtext.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <map>
#include <tuple>

#include "platform/qtext.h"

namespace {

using TTextKey = std::tuple<std::string, int, bool, TFontPitch, std::string>;

// Enough for every text of every screen; the clock's texts of a long session
// would grow it without bound, so it starts over when full.
constexpr size_t MaxPreparedTexts = 4096;

QFont MakeFont(const TFont& font) {
    QFont made(QString::fromStdString(font.Name));
    // A height of zero or less still gives a one-pixel font.
    made.setPixelSize(std::max(1, font.Height));
    made.setBold(font.Bold);
    if (font.Pitch == fpFixed) {
        made.setFixedPitch(true);
        made.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    }
    made.setKerning(false);
    return made;
}

TPreparedText Prepare(const TFont& font, const std::string& cp932) {
    TPreparedText prepared;
    prepared.font = MakeFont(font);
    const QString text = FromCp932(cp932);
    const QFontMetrics metrics(prepared.font);
    prepared.width = metrics.horizontalAdvance(text);
    prepared.height = metrics.height();
    prepared.ascent = metrics.ascent();
    // The fractional ascent, kept beside the whole-pixel one above.
    prepared.layoutAscent = QFontMetricsF(prepared.font).ascent();
    prepared.layout.setTextFormat(Qt::PlainText);
    prepared.layout.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.layout.setText(text);
    // Laying the text out here, with no transform, does the work now rather than when it is first
    // drawn.
    prepared.layout.prepare(QTransform(), prepared.font);
    return prepared;
}

} // namespace

const TPreparedText& PreparedText(const TFont& font, const std::string& cp932) {
    static std::map<TTextKey, TPreparedText> prepared;
    TTextKey key{font.Name, font.Height, font.Bold, font.Pitch, cp932};
    auto found = prepared.find(key);
    if (found != prepared.end())
        return found->second;
    // At 4096 entries the whole map is emptied, so the next new text starts a cache of one.
    if (prepared.size() >= MaxPreparedTexts)
        prepared.clear();
    return prepared.emplace(std::move(key), Prepare(font, cp932)).first->second;
}
