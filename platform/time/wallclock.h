#pragma once
// The wall clock, for the moments people read back later (when a run ended),
// and those moments in the desktop's time zone.
#include <cstdint>
#include <functional>

// Milliseconds since 1970-01-01 00:00 UTC.
int64_t UtcMilliseconds();

// A moment as the desktop's clock shows it, in the desktop's time zone.
struct TLocalTime {
    int Year;
    unsigned Month; // 1 to 12
    unsigned Day;   // 1 to 31
    int Hour;
    int Minute;
};
TLocalTime LocalTimeOf(int64_t utcMilliseconds);

// Replaces the clock (tests); an empty function restores the real one.
void SetWallClockSource(std::function<int64_t()> source);
