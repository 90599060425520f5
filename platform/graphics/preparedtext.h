#pragma once
// Texts of a canvas, set up, shaped and measured once per distinct text and
// font: the game draws the same few texts on every frame.
#include <QFont>
#include <QStaticText>
#include <string>

#include "platform/graphics/canvas.h"

struct TPreparedText {
    QFont font;
    QStaticText layout;
    int width = 0;          // of the text cell
    int height = 0;         // of the text cell
    int ascent = 0;         // from the top of the cell to the baseline
    qreal layoutAscent = 0; // where the laid-out text puts its baseline below its top
};

const TPreparedText& PreparedText(const TFont& font, const std::string& cp932);
