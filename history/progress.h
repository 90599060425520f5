#pragma once
// What the progress window shows of a player's runs, computed from the
// history without any drawing: the aggregates come from SQL, the charts'
// series are thinned to what a screen can show.
#include <cstdint>
#include <string>
#include <vector>

#include "history/run.h"

class TRunStore;

struct TProgressPoint {
    int64_t FinishedAt; // ms since 1970 UTC
    int32_t RunMs;
    int32_t BestMs;   // the best run up to this one
    double AverageMs; // the mean of this run and the nine before it
    int32_t Mistypes;
};

struct TConfusion {
    int32_t Expected; // key codes
    int32_t Pressed;
    int64_t Count;
};

struct TRunRow {
    int64_t Id;
    int64_t FinishedAt;
    int32_t RunMs;
    int32_t Mistypes;
};

inline constexpr int32_t NoMedian = -1;

struct TProgress {
    int64_t RunCount = 0;
    int64_t LastId = 0;                  // the newest run of any player when it was read
    std::vector<TProgressPoint> Points;  // oldest first, at most the points asked for
    int32_t RecentMedian[IntervalCount]; // interval A->B ... Y->Z over the last 20 runs
    int32_t AllMedian[IntervalCount];    // the same over all the player's runs
    int32_t ReachMedian[LetterCount];    // the median time to reach each letter from the one before
    std::vector<int32_t> Slowest;        // up to three intervals, slowest first
    std::vector<TConfusion> Confusions;  // most frequent first
};

// The player's progress; at most maxPoints points on the time line.
TProgress LoadProgress(TRunStore& store, const std::string& player, int32_t maxPoints);

// The player's runs up to lastId from the first-th newest on, at most count
// of them, newest first: the runs written since LoadProgress do not move them.
std::vector<TRunRow> RunRows(TRunStore& store, const std::string& player, int64_t lastId,
                             int64_t first, int64_t count);

// The players that have runs, in byte order of their names.
std::vector<std::string> PlayersWithRuns(TRunStore& store);

// "Q→R" for interval 16 (code page 932).
std::string IntervalName(int32_t interval);
// "遅い区間: Q→R, C→D, X→Y" (code page 932); empty without runs.
std::string SlowestText(const TProgress& progress);
// The name of a key code: the letter, or "キー 186" for any other key.
std::string KeyName(int32_t key);
