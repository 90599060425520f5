#pragma once
// Runs as the history keeps them, made up for tests and benchmarks.
#include <cstdint>
#include <functional>
#include <string>

#include "history/run.h"

// The player's run that ended at finishedAt, letter i (1 to 25) reached
// timeOf(i) ms after A. Mistypes and options stay unset, for the caller.
inline TRun SampleRun(const std::string& player, int64_t finishedAt,
                      const std::function<int32_t(int32_t letter)>& timeOf) {
    TRun run;
    run.Player = player;
    run.FinishedAt = finishedAt;
    for (int32_t i = 1; i < LetterCount; ++i)
        run.Times[i] = timeOf(i);
    return run;
}

// The same with letter i reached interval(i) ms after the letter before it.
inline TRun SampleRunOfIntervals(const std::string& player, int64_t finishedAt,
                                 const std::function<int32_t(int32_t letter)>& interval) {
    int32_t time = 0;
    return SampleRun(player, finishedAt, [&](int32_t letter) { return time += interval(letter); });
}
