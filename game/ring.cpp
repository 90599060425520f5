/*
 * Places pictures on the letter ring. RingAngle turns a place into an angle and RingCorner turns
 * it into a pixel corner. GlyphCorner and BombCorner serve places 0 to 26 from tables built on
 * first use, and compute any other place directly.
 */
#include "game/ring.h"

#include <cmath>

namespace {
constexpr double Pi = 3.141592653589793;
}

double RingAngle(int32_t index) {
    // Place 13 gives 13/26 of a full turn, which is pi, pointing straight down.
    return index * (1.0 / LetterCount) * 2 * Pi;
}

TRingPoint RingCorner(int32_t index, double radius, double centring) {
    const double t = RingAngle(index);
    // Sin gives x and minus cos gives y, so the angle runs clockwise from the top on a screen
    // whose y grows downward. Place 0 with centring 184 gives (184, 4).
    return {static_cast<int32_t>(std::sin(t) * radius + centring),
            static_cast<int32_t>(centring - std::cos(t) * radius)};
}

namespace {

// The places of the letters and the one past Z, worked out once: every frame asks for them.
struct TCorners {
    TRingPoint at[LetterCount + 1];
    explicit TCorners(double centring) {
        for (int32_t i = 0; i < LetterCount + 1; ++i)
            at[i] = RingCorner(i, RingRadius, centring);
    }
};

} // namespace

TRingPoint GlyphCorner(int32_t index) {
    // Built on the first call and shared after that.
    static const TCorners corners(GlyphCentring);
    return index >= 0 && index < LetterCount + 1 ? corners.at[index]
                                                 : RingCorner(index, RingRadius, GlyphCentring);
}

TRingPoint BombCorner(int32_t index) {
    static const TCorners corners(BombCentring);
    return index >= 0 && index < LetterCount + 1 ? corners.at[index]
                                                 : RingCorner(index, RingRadius, BombCentring);
}
