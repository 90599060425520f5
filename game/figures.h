#pragma once
// The figures of a run that the results and record screens show.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/canvas.h"

// Colour of a key's interval against the run's average per key (ms):
// yellow when slow, cyan when fast, white otherwise.
TColor IntervalColour(int32_t interval, int32_t average);

// Keys per minute in thousandths (1560000000 = 26 keys x 60000 ms x 1000
// divided by the run time); none for a run time of 0, which has no speed.
std::optional<int32_t> KeysPerMinute(int32_t runTime);

// What the typing-speed lines show in place of a speed that does not exist.
constexpr const char* NoSpeedText = "---";

// Milliseconds as seconds with three decimals ("%d.%03d" with the sign in
// front): at most 13 bytes with the zero, "-2147483.648".
void FormatSeconds(char* buffer, int32_t milliseconds);
std::string SecondsText(int32_t milliseconds);

// The typing speed of a run of that time, in keys per minute with three
// decimals, or NoSpeedText.
std::string SpeedText(int32_t runTime);
