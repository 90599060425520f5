#pragma once
// One finished game as the history keeps it.
#include <cstdint>
#include <string>
#include <vector>

// What a run can hold, and so all that is read back: moments from 1970 to the
// end of year 9999, times and counts from 0 to what 32 bits hold.
inline constexpr int64_t LatestMoment = 253402300799999; // 9999-12-31T23:59:59.999Z
inline constexpr int64_t LargestCount = 2147483647;

struct TMistypeEntry {
    int32_t Expected; // the letter's key code, 65 to 90
    int32_t Pressed;  // the key code pressed instead
    int32_t AtMs;     // time since A
    bool operator==(const TMistypeEntry&) const = default;
};

struct TRun {
    std::string Player;     // code page 932, as in the players' file
    int64_t FinishedAt = 0; // milliseconds since 1970-01-01 UTC
    int32_t Times[26] = {}; // each letter's time since A; Times[0] is 0
    int32_t Mistypes = 0;
    bool SoundOn = false;
    bool TimeOn = false;
    bool NeedleOn = false;
    std::vector<TMistypeEntry> Mistakes;
    bool operator==(const TRun&) const = default;

    int32_t RunMs() const { return Times[25]; }
};
