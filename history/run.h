#pragma once
// One finished game as the history keeps it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/gamerun.h"

// What a run can hold, and so all that is read back: moments from 1970 to the
// end of year 9999, times and counts from 0 to what 32 bits hold.
inline constexpr int64_t LatestMoment = 253402300799999; // 9999-12-31T23:59:59.999Z
inline constexpr int64_t LargestCount = 2147483647;

// The steps from one letter to the next: A->B to Y->Z.
inline constexpr int32_t IntervalCount = LetterCount - 1;

struct TRun {
    std::string Player;              // code page 932, as in the players' file
    int64_t FinishedAt = 0;          // milliseconds since 1970-01-01 UTC
    int32_t Times[LetterCount] = {}; // each letter's time since A; Times[0] is 0
    int32_t Mistypes = 0;
    bool SoundOn = false;
    bool TimeOn = false;
    bool NeedleOn = false;
    std::vector<TMistypeEntry> Mistakes;
    bool operator==(const TRun&) const = default;

    int32_t RunMs() const { return Times[LetterCount - 1]; }
};
