#pragma once
// The wall clock, for the moments people read back later (when a run ended).
#include <cstdint>
#include <functional>

// Milliseconds since 1970-01-01 00:00 UTC.
int64_t UtcMilliseconds();

// Replaces the clock (tests); an empty function restores the real one.
void SetWallClockSource(std::function<int64_t()> source);
