#pragma once
// The system tick counter: 32-bit milliseconds of a monotonic clock, wrapping.
#include <chrono>
#include <cstdint>
#include <functional>

uint32_t GetTickCount();

// Replaces the clock (tests); an empty function restores the real one.
void SetTickSource(std::function<uint32_t()> source);

// The moment the real tick counter will have advanced by `ticks` from now.
std::chrono::steady_clock::time_point TickDeadline(uint32_t ticks);
