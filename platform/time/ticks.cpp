/*
 * Serves a 32-bit millisecond counter, taken from the steady clock or from a replacement set
 * through SetTickSource. It also turns a tick count into a steady-clock deadline.
 */
#include "platform/time/ticks.h"

#include <chrono>

namespace {

std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}

uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Truncating to 32 bits makes the count wrap about every 49.7 days.
    return static_cast<uint32_t>(ms);
}

} // namespace

uint32_t GetTickCount() {
    auto& source = TickSource();
    return source ? source() : SteadyMilliseconds();
}

void SetTickSource(std::function<uint32_t()> source) {
    TickSource() = std::move(source);
}

std::chrono::steady_clock::time_point TickDeadline(uint32_t ticks) {
    using namespace std::chrono;
    // Flooring to whole milliseconds matches the counter's resolution. This always uses the real
    // clock, even while a replacement source is set.
    return floor<milliseconds>(steady_clock::now()) + milliseconds(ticks);
}
