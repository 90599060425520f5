#pragma once
// Texts of a canvas, set up, shaped and measured once per distinct text and
// font: the game draws the same few texts on every frame.
#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QStaticText>
#include <optional>
#include <string>

#include "platform/graphics/canvas.h"

struct TPreparedText {
    QFont font;
    QStaticText layout;
    int width = 0;          // of the text cell
    int height = 0;         // of the text cell
    int ascent = 0;         // from the top of the cell to the baseline
    qreal layoutAscent = 0; // where the laid-out text puts its baseline below its top
    // Set instead of the layout for a text of glyphs placed by adding up their
    // whole-pixel advances: a running clock's text, new on every frame.
    std::optional<QGlyphRun> glyphs;
    // Every pixel the text may touch, from the top-left of its cell; worked
    // out when first asked for.
    mutable std::optional<std::optional<TRect>> ink;
};

const TPreparedText& PreparedText(const TFont& font, const std::string& cp932);

// Draws the text with the top-left of its cell at (x, y) in the painter's pen.
void PaintPrepared(QPainter& painter, int x, int y, const TPreparedText& text);

// The rectangle, from the top-left of the cell, outside which drawing the text
// leaves every pixel as it was; none when that could not be made sure of.
std::optional<TRect> InkOf(const TPreparedText& text);
