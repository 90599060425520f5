#pragma once
// A clock the test sets and advances by hand.
#include <cstdint>

struct FakeClock {
    uint32_t now = 1000000;
    void Advance(uint32_t ms) { now += ms; }
};
