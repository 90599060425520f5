#include "platform/time/wallclock.h"

#include <chrono>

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
