/*
 * Computes every game picture from code, with no input files. The background indexes its own
 * 238-step palette with ordered dithering. The other pictures paint a Canvas through Canvas::paint
 * shaders that read the distance to StrokeText centre lines and pick a colour band from it: fill,
 * rim, outline or glow. relief then shades the fill as if the stroke were round. Indexed results
 * go through quantise with bevel, black or white colours fixed first. IconDesign holds the icon
 * geometry shared by the raster icons and the SVG, so both agree.
 */
#include "pictures.h"

#include "font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace gen {

namespace {

// Light falls from the top left, as on the tile bevels.
constexpr Point kLight{-0.6, -0.8};

// Brightness of a stroke pixel from the direction it faces: strokes look rounded.
double relief(const Nearest& n, Point p, double halfWidth, double strength) {
    // On the centre line there is no facing direction to divide by, so the shading is neutral
    // there.
    if (n.distance <= 1e-9)
        return 1;
    // The unit vector from the centre line to the sample, which is the outward normal of a round
    // stroke.
    const double nx = (p.x - n.point.x) / n.distance;
    const double ny = (p.y - n.point.y) / n.distance;
    const double slope = std::min(1.0, n.distance / halfWidth);
    // kLight has length 1, so at the stroke edge, with strength 0.28, a pixel facing up-left
    // reaches 1.28 and one facing down-right reaches 0.72; the effect grows linearly from 0 at the
    // centre line.
    return 1 + strength * (nx * kLight.x + ny * kLight.y) * slope;
}

int ceilInt(double v) {
    return static_cast<int>(std::ceil(v));
}
int floorInt(double v) {
    return static_cast<int>(std::floor(v));
}

} // namespace

// Builds its palette and indices directly, without quantise; index 0 is black and 237 the
// brightest blue.
IndexedImage makeBackground() {
    constexpr int kSize = 400;
    constexpr int kLevels = 238;
    IndexedImage out;
    out.width = kSize;
    out.height = kSize;
    // Blue rises one step per level so all 238 entries differ; red and green fall away
    // faster, which keeps the bright corner vivid and the middle a deep blue.
    for (int i = 0; i < kLevels; ++i) {
        const double s = i / double(kLevels - 1);
        // The top entry, s = 1, is (0.19, 0.44, 1), which toRgb turns into (48, 112, 255).
        out.palette.push_back(toRgb({0.19 * s * s, 0.44 * std::pow(s, 1.5), s}));
    }
    // A 4×4 ordered-dither matrix; (v + 0.5)/16 gives thresholds strictly between 0 and 1.
    static constexpr std::array<std::array<int, 4>, 4> kBayer{
        {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Level 237 sits at the top-left corner and 0 at the bottom-right; where x + y = 399
            // the level is 118.5, and the Bayer cell decides between 118 and 119.
            const double level = (1 - (x + y) / double(2 * (kSize - 1))) * (kLevels - 1);
            const double threshold = (kBayer[y % 4][x % 4] + 0.5) / 16.0;
            int index = floorInt(level);
            if (level - index > threshold)
                ++index;
            out.pixels.push_back(static_cast<std::uint8_t>(std::min(index, kLevels - 1)));
        }
    }
    return out;
}

// Builds 26 bevelled 32-pixel tiles side by side, each with a letter from A to Z. Ring 0 and ring
// 1 form the bevel, lit above the anti-diagonal (tx + y < 31) and dark below it.
IndexedImage makeAlphabet() {
    constexpr int kTile = 32;
    constexpr int kLetters = 26;
    const Colour lightEdge = rgb(138, 150, 172);
    const Colour lightInner = rgb(98, 108, 130);
    const Colour darkEdge = rgb(16, 19, 26);
    const Colour darkInner = rgb(30, 35, 46);
    Canvas canvas(kTile * kLetters, kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile * kLetters; ++x) {
            const int tx = x % kTile;
            const int edge = std::min({tx, y, kTile - 1 - tx, kTile - 1 - y});
            const bool lit = tx + y < kTile - 1;
            Colour c = mix(rgb(64, 73, 92), rgb(44, 51, 66), y / double(kTile - 1));
            if (edge == 0)
                c = lit ? lightEdge : darkEdge;
            else if (edge == 1)
                c = lit ? lightInner : darkInner;
            canvas.at(x, y) = c;
        }
    }

    constexpr double kHalf = 2.3;
    for (int i = 0; i < kLetters; ++i) {
        const std::u32string letter(1, static_cast<char32_t>(U'A' + i));
        StrokeText text(letter, 17, 0);
        text.centreOn(i * kTile + kTile / 2.0, kTile / 2.0);
        // Spaces the hues evenly around the wheel, about 13.8 degrees per letter.
        const double hue = i * 360.0 / kLetters;
        const Colour top = hsv(hue, 0.30, 1.0);
        const Colour bottom = hsv(hue, 0.85, 0.92);
        const Colour rim = hsv(hue, 0.9, 0.22);
        // The 2-pixel inset keeps letter paint off the two bevel rings.
        const int x0 = i * kTile + 2;
        const int x1 = (i + 1) * kTile - 2;
        // Soft drop shadow first, then the letter with a thin dark rim.
        canvas.paint(x0, 2, x1, kTile - 2, 4, [&](Point p) {
            // The shadow is the stroke moved 1.2 pixels right and 1.4 down, with a hard edge that
            // 4×4 supersampling softens.
            const double d = text.distance({p.x - 1.2, p.y - 1.4}, kHalf + 2);
            return Paint{rgb(0, 0, 0), d < kHalf + 0.9 ? 0.55 : 0.0};
        });
        canvas.paint(x0, 2, x1, kTile - 2, 4, [&](Point p) {
            const Nearest n = text.nearest(p, kHalf + 2);
            // Beyond 3.1 nothing is drawn, from 2.3 to 3.1 the rim, and inside that the hue
            // gradient; reach only needs to pass 3.1.
            if (n.distance >= kHalf + 0.8)
                return Paint{};
            if (n.distance >= kHalf)
                return Paint{rim, 1.0};
            const double t = std::clamp((p.y - text.top()) / text.height(), 0.0, 1.0);
            return Paint{mix(top, bottom, t) * relief(n, p, kHalf, 0.28), 1.0};
        });
    }
    // The bevel colours come first so quantisation keeps them exact.
    std::vector<Rgb> fixed{toRgb(lightEdge), toRgb(lightInner), toRgb(darkEdge), toRgb(darkInner)};
    return quantise(canvas.width(), canvas.height(), canvas.toRgb(), 256, fixed);
}

IndexedImage makeTitle() {
    constexpr int kWidth = 250;
    constexpr int kHeight = 150;
    Canvas canvas(kWidth, kHeight);

    constexpr double kCap = 34;
    constexpr double kHalf = 4.2;
    // Tracking is measured between centre-line extents, so the inked gap between letters is 12.9 −
    // 2·4.2 = 4.5 pixels.
    StrokeText upper(U"ZORVIK", kCap, 2 * kHalf + 4.5);
    StrokeText lower(U"VEXO", kCap, 2 * kHalf + 4.5);
    upper.centreOn(kWidth / 2.0, 32);
    lower.centreOn(kWidth / 2.0, 84);
    const std::vector<Stop> fill{{0.00, rgb(255, 252, 214)},
                                 {0.30, rgb(255, 214, 60)},
                                 {0.62, rgb(255, 124, 14)},
                                 {1.00, rgb(206, 34, 66)}};
    // Bands out from the centre line: fill below 4.2, dark rim to 5.3, pale outline to 6.7, then a
    // blue glow out to 13.7.
    const double outlineIn = kHalf + 1.1;
    const double outlineOut = kHalf + 2.5;
    const double reach = outlineOut + 7;
    canvas.paint(0, 0, kWidth, 122, 4, [&](Point p) {
        const Nearest a = upper.nearest(p, reach);
        const Nearest b = lower.nearest(p, reach);
        // The nearer line owns each pixel, so the bands of the two words never draw over each
        // other.
        const bool isUpper = a.distance <= b.distance;
        const Nearest& n = isUpper ? a : b;
        const StrokeText& line = isUpper ? upper : lower;
        if (n.distance >= reach)
            return Paint{};
        if (n.distance >= outlineOut) {
            // The glow falls by e every 2.2 pixels: at 2.2 past the outline, alpha is 0.75 × 0.37
            // ≈ 0.28.
            const double fade = std::exp(-(n.distance - outlineOut) / 2.2);
            return Paint{rgb(30, 110, 255), 0.75 * fade};
        }
        if (n.distance >= outlineIn)
            return Paint{rgb(176, 232, 255), 1.0};
        if (n.distance >= kHalf)
            return Paint{rgb(70, 12, 24), 1.0};
        // t runs over the ink from its top edge to its bottom edge, not just the centre lines.
        const double t =
            std::clamp((p.y - line.top() + kHalf) / (line.height() + 2 * kHalf), 0.0, 1.0);
        return Paint{ramp(t, fill) * relief(n, p, kHalf, 0.3), 1.0};
    });

    // A thin rule under the name, fading out at both ends.
    canvas.paint(25, 120, 225, 125, 4, [&](Point p) {
        // fade is 1 at x = 125 and 0 at x = 25 and x = 225; the rule is about 1.4 pixels tall
        // around y = 122.5.
        const double fade = 1 - std::pow(std::fabs(p.x - 125) / 100, 2);
        const Colour c = mix(rgb(60, 140, 255), rgb(220, 245, 255), fade);
        return Paint{c, std::fabs(p.y - 122.5) < 0.7 ? std::max(0.0, fade) : 0.0};
    });

    // Every character must have a glyph or glyphFor throws; xScale 0.9 narrows the small print.
    StrokeText credit(U"\u00A9 2026 ZORVIK VEXO TEAM", 7, 3.2, 0.9);
    credit.centreOn(kWidth / 2.0, 136);
    constexpr double kCreditHalf = 0.75;
    // Padded 2 pixels past the centre lines, which covers the 0.75 half-width of the ink.
    canvas.paint(floorInt(credit.left() - 2), floorInt(credit.top() - 2),
                 ceilInt(credit.right() + 2), ceilInt(credit.bottom() + 2), 4, [&](Point p) {
                     const double d = credit.distance(p, 2);
                     return Paint{rgb(206, 214, 230), d < kCreditHalf ? 1.0 : 0.0};
                 });

    return quantise(kWidth, kHeight, canvas.toRgb(), 256, {kBlack, kWhite});
}

namespace {

// The icon's design, on a 32-unit grid scaled to `size` pixels.
struct IconDesign {
    // Units on the 32 grid multiplied by scale; at 256 pixels, scale 8 makes corner 48 and half
    // 19.2.
    double scale;
    double size;
    double corner;
    double plateRadius;
    double rimRadius;
    double half;
    double outline;
    StrokeText z;
    StrokeText v;
    Colour plateLight = rgb(44, 104, 240);
    Colour plateDark = rgb(8, 18, 70);
    Colour rim = rgb(150, 190, 255);
    Colour zTop = rgb(255, 240, 130);
    Colour zBottom = rgb(255, 100, 0);
    Colour vTop = rgb(190, 255, 255);
    Colour vBottom = rgb(0, 200, 255);

    explicit IconDesign(int pixels)
        : scale(pixels / 32.0), size(pixels), corner(6.0 * scale), plateRadius(5.5 * scale),
          rimRadius(4.6 * scale), half(2.4 * scale), outline(1.2 * scale), z(U"Z", 16 * scale, 0),
          v(U"V", 16 * scale, 0) {
        // Z is pinned by its top-left corner and V by its bottom-right, so they sit on the
        // diagonal.
        z.translate(4.5 * scale - z.left(), 4.2 * scale - z.top());
        v.translate(size - 4.2 * scale - v.right(), size - 4.5 * scale - v.bottom());
    }
};

Canvas paintIcon(int pixels) {
    const IconDesign d(pixels);
    Canvas canvas(pixels, pixels);
    // A rounded blue plate, lit like the background, so the icon reads on any desktop.
    canvas.paint(0, 0, pixels, pixels, 4, [&](Point p) {
        // Clamping into the square inset by corner gives the distance r to a rounded square;
        // plateRadius 5.5 < corner 6 leaves a 0.5-unit margin at the border.
        const double cx = std::clamp(p.x, d.corner, d.size - d.corner);
        const double cy = std::clamp(p.y, d.corner, d.size - d.corner);
        const double r = std::hypot(p.x - cx, p.y - cy);
        if (r >= d.plateRadius)
            return Paint{};
        // t goes from 0 at the top-left corner to 1 at the bottom-right.
        const double t = (p.x + p.y) / (2.0 * d.size);
        const Colour plate = mix(d.plateLight, d.plateDark, t);
        // The band from rimRadius to plateRadius, 0.9 units wide, is drawn as the rim.
        return Paint{r >= d.rimRadius ? d.rim : plate, 1.0};
    });
    auto letter = [&](const StrokeText& text, Colour top, Colour bottom) {
        canvas.paint(0, 0, pixels, pixels, 4, [&](Point p) {
            // The reach only has to exceed half + outline, the outer edge of the black outline.
            const Nearest n = text.nearest(p, d.half + 2 * d.scale);
            if (n.distance >= d.half + d.outline)
                return Paint{};
            if (n.distance >= d.half)
                return Paint{rgb(0, 0, 0), 1.0};
            const double t = std::clamp((p.y - text.top()) / text.height(), 0.0, 1.0);
            return Paint{mix(top, bottom, t) * relief(n, p, d.half, 0.25), 1.0};
        });
    };
    letter(d.z, d.zTop, d.zBottom);
    letter(d.v, d.vTop, d.vBottom);
    return canvas;
}

std::string svgNumber(double v) {
    char text[32];
    // Fixed three decimals, so the SVG text is the same on every run.
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

std::string svgColour(Colour c) {
    const Rgb rgb = toRgb(c);
    char text[8];
    // Eight bytes hold "#rrggbb" plus the terminator.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    return text;
}

std::string svgGradient(const std::string& id, double x1, double y1, double x2, double y2,
                        Colour from, Colour to) {
    return "    <linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
           svgNumber(x1) + "\" y1=\"" + svgNumber(y1) + "\" x2=\"" + svgNumber(x2) + "\" y2=\"" +
           svgNumber(y2) + "\">\n      <stop offset=\"0\" stop-color=\"" + svgColour(from) +
           "\"/>\n      <stop offset=\"1\" stop-color=\"" + svgColour(to) +
           "\"/>\n    </linearGradient>\n";
}

// Each segment is its own subpath; round caps and joins make the pieces read as one stroke,
// matching the distance-based raster.
std::string svgStrokes(const StrokeText& text, const std::string& paint, double width) {
    std::string path;
    for (const Segment& s : text.segments())
        path += "M" + svgNumber(s.a.x) + " " + svgNumber(s.a.y) + "L" + svgNumber(s.b.x) + " " +
                svgNumber(s.b.y);
    return "  <path d=\"" + path + "\" fill=\"none\" stroke=\"" + paint + "\" stroke-width=\"" +
           svgNumber(width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

} // namespace

IndexedImage makeIcon() {
    const Canvas canvas = paintIcon(32);
    // Sixteen colours, including black and white, to suit the 4-bit BMP.
    return quantise(canvas.width(), canvas.height(), canvas.toRgb(), 16, {kBlack, kWhite});
}

std::vector<Rgba> makeIconRgba(int size) {
    return paintIcon(size).toRgba();
}

std::string makeIconSvg() {
    const IconDesign d(32);
    // At 32 pixels, plateEdge = 0.5 and the rect has rx 5.5, the same rounded square the raster
    // plate draws.
    const double plateEdge = d.corner - d.plateRadius;
    // The rim is drawn as a stroke centred at 5.05, 0.9 wide, which covers the raster rim band.
    const double rimMiddle = (d.plateRadius + d.rimRadius) / 2;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                      "viewBox=\"0 0 32 32\">\n  <defs>\n";
    svg += svgGradient("plate", 0, 0, d.size, d.size, d.plateLight, d.plateDark);
    svg += svgGradient("z", 0, d.z.top(), 0, d.z.bottom(), d.zTop, d.zBottom);
    svg += svgGradient("v", 0, d.v.top(), 0, d.v.bottom(), d.vTop, d.vBottom);
    svg += "  </defs>\n";
    svg += "  <rect x=\"" + svgNumber(plateEdge) + "\" y=\"" + svgNumber(plateEdge) +
           "\" width=\"" + svgNumber(d.size - 2 * plateEdge) + "\" height=\"" +
           svgNumber(d.size - 2 * plateEdge) + "\" rx=\"" + svgNumber(d.plateRadius) +
           "\" fill=\"url(#plate)\"/>\n";
    const double rimEdge = d.corner - rimMiddle;
    svg += "  <rect x=\"" + svgNumber(rimEdge) + "\" y=\"" + svgNumber(rimEdge) + "\" width=\"" +
           svgNumber(d.size - 2 * rimEdge) + "\" height=\"" + svgNumber(d.size - 2 * rimEdge) +
           "\" rx=\"" + svgNumber(rimMiddle) + "\" fill=\"none\" stroke=\"" + svgColour(d.rim) +
           "\" stroke-width=\"" + svgNumber(d.plateRadius - d.rimRadius) + "\"/>\n";
    for (const auto& [text, gradient] : {std::pair{&d.z, "url(#z)"}, std::pair{&d.v, "url(#v)"}}) {
        svg += svgStrokes(*text, "#000000", 2 * (d.half + d.outline));
        // The wider black stroke makes the outline, and the gradient stroke drawn over it is the
        // fill.
        svg += svgStrokes(*text, gradient, 2 * d.half);
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace gen
