#include "game/figures.h"

#include <algorithm>

TColor IntervalColour(int32_t interval, int32_t average) {
    if (static_cast<double>(interval) > 1.5 * static_cast<double>(average))
        return clYellow;
    if (interval < average / 2)
        return clAqua;
    return clWhite;
}

std::optional<int32_t> KeysPerMinute(int32_t runTime) {
    if (runTime == 0)
        return std::nullopt;
    return 1560000000 / runTime;
}

void FormatSeconds(char* buffer, int32_t milliseconds) {
    // The digits of the milliseconds themselves, written from the last: a
    // results frame prints some eighty of these, and a formatted print costs
    // more than the rest of its text.
    const int64_t value = milliseconds;
    uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
    char reversed[13];
    int n = 0;
    for (int i = 0; i < 3; ++i, magnitude /= 10)
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
    reversed[n++] = '.';
    do
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    if (value < 0)
        reversed[n++] = '-';
    std::reverse_copy(reversed, reversed + n, buffer);
    buffer[n] = '\0';
}

std::string SecondsText(int32_t milliseconds) {
    char buffer[16] = {};
    FormatSeconds(buffer, milliseconds);
    return buffer;
}

std::string SpeedText(int32_t runTime) {
    const auto keysPerMinute = KeysPerMinute(runTime);
    return keysPerMinute ? SecondsText(*keysPerMinute) : NoSpeedText;
}
