/*
 * Gives UTC milliseconds, from the system clock or from a replacement set through
 * SetWallClockSource, and breaks such a moment into a local date and time.
 */
#include "platform/time/wallclock.h"

#include <chrono>
#include <ctime>

namespace {

std::function<int64_t()>& WallClockSource() {
    static std::function<int64_t()> source;
    return source;
}

} // namespace

int64_t UtcMilliseconds() {
    using namespace std::chrono;
    auto& source = WallClockSource();
    if (source)
        return source();
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SetWallClockSource(std::function<int64_t()> source) {
    WallClockSource() = std::move(source);
}

TLocalTime LocalTimeOf(int64_t utcMilliseconds) {
    // Read the zone again each time: the desktop's may have changed.
    tzset();
    const auto seconds =
        static_cast<time_t>(utcMilliseconds / 1000 - (utcMilliseconds % 1000 < 0 ? 1 : 0));
    tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, hence the offsets.
    return {local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
            static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min};
}
