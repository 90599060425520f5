/*
 * Compares run times and keeps the ten-place ranking sorted fastest first. RankingPlace and
 * InsertIntoRanking enter a new run. SameEntry identifies a run across copies of the program, and
 * MergeRanking and PlaceInRanking rely on it.
 */
#include "players/ranking.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "players/names.h"

int32_t TickDifference(uint32_t later, uint32_t earlier) {
    // Example: later 5 and earlier 4294967291 differ by 10 modulo 2^32, and the cast gives 10.
    return static_cast<int32_t>(later - earlier);
}

int32_t RunTime(const TPlayerRecord& record) {
    return TickDifference(static_cast<uint32_t>(record.Ticks[LetterCount - 1]),
                          static_cast<uint32_t>(record.Ticks[0]));
}

int32_t RankingPlace(const TPlayerRecord (&ranking)[RankingPlaces], int32_t total) {
    for (int32_t k = 0; k < RankingPlaces; ++k)
        if (total < RunTime(ranking[k]))
            return k;
    return -1;
}

void InsertIntoRanking(TPlayerRecord (&ranking)[RankingPlaces], int32_t k,
                       const TPlayerRecord& entry) {
    // Shifting from the bottom up copies each entry before it is overwritten. k is expected to lie
    // from 0 to RankingPlaces - 1.
    for (int32_t j = RankingPlaces - 1; j > k; --j)
        ranking[j] = ranking[j - 1];
    ranking[k] = entry;
}

bool SameEntry(const TPlayerRecord& a, const TPlayerRecord& b) {
    return NameOf(a) == NameOf(b) && a.PlayCount == b.PlayCount && a.Misses == b.Misses &&
           std::equal(std::begin(a.Ticks), std::end(a.Ticks), std::begin(b.Ticks)) &&
           a.SoundOn == b.SoundOn && a.TimeOn == b.TimeOn && a.NeedleOn == b.NeedleOn;
}

void MergeRanking(TPlayerRecord (&ranking)[RankingPlaces],
                  const TPlayerRecord (&other)[RankingPlaces]) {
    std::vector<TPlayerRecord> merged(std::begin(ranking), std::end(ranking));
    // matched lets each entry of ranking absorb only one equal entry of other. An entry held twice
    // on one side and once on the other is therefore kept twice.
    bool matched[RankingPlaces] = {};
    for (const TPlayerRecord& entry : other) {
        bool found = false;
        for (int32_t k = 0; k < RankingPlaces && !found; ++k) {
            if (!matched[k] && SameEntry(ranking[k], entry)) {
                matched[k] = true;
                found = true;
            }
        }
        if (found)
            continue;
        // Below every entry as fast as it, as a new run goes in.
        auto place = merged.begin();
        // merged holds the entries of ranking plus earlier inserts, so it stays sorted when
        // ranking was sorted. It grows past ten entries, and only the first ten are kept.
        while (place != merged.end() && RunTime(*place) <= RunTime(entry))
            ++place;
        merged.insert(place, entry);
    }
    std::copy(merged.begin(), merged.begin() + RankingPlaces, std::begin(ranking));
}

int32_t PlaceInRanking(const TPlayerRecord (&ranking)[RankingPlaces], const TPlayerRecord& entry) {
    for (int32_t k = 0; k < RankingPlaces; ++k)
        if (SameEntry(ranking[k], entry))
            return k;
    return -1;
}
