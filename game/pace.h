#pragma once
// The rule of every animation step: it comes once strictly more than its pace
// has passed since the last step, measured as a wrapping difference.
#include <cstdint>

#include "platform/time/ticks.h"

inline bool StepDue(uint32_t lastStepTick, uint32_t pace) {
    return GetTickCount() - lastStepTick > pace;
}

// Milliseconds until StepDue holds; 0 when it does.
inline uint32_t UntilStep(uint32_t lastStepTick, uint32_t pace) {
    const uint32_t since = GetTickCount() - lastStepTick;
    return since > pace ? 0 : pace + 1 - since;
}
