#pragma once
// Run times and the top-10 ranking, over the records as they are stored.
#include <cstdint>

#include "players/record.h"

// The milliseconds from one tick stamp to a later one: the 32-bit difference
// taken as signed, so a wrap of the tick counter between them does no harm.
int32_t TickDifference(uint32_t later, uint32_t earlier);

// The run time of a stored game: Ticks[25] - Ticks[0].
int32_t RunTime(const TPlayerRecord& record);

// The first place whose run is strictly slower than total; -1 for none.
// A run as fast as an entry goes in below it.
int32_t RankingPlace(const TPlayerRecord (&ranking)[RankingPlaces], int32_t total);

// Puts entry at place k: the entries from k on move down one place, the last drops out.
void InsertIntoRanking(TPlayerRecord (&ranking)[RankingPlaces], int32_t k,
                       const TPlayerRecord& entry);

// Two entries hold the same run when everything a reader takes from them is
// the same: the name up to its zero, the counts, the 26 stamps, the options.
// The pad byte and whatever follows the name's zero do not count.
bool SameEntry(const TPlayerRecord& a, const TPlayerRecord& b);

// Adds to ranking the entries of other it lacks: every distinct entry as often
// as the larger of its two counts, ordered by run time with the entries of
// ranking first among equal times, cut to RankingPlaces. Entries compare as
// SameEntry does. A ranking merged with itself, or with an older state of
// itself, stays as it is.
void MergeRanking(TPlayerRecord (&ranking)[RankingPlaces],
                  const TPlayerRecord (&other)[RankingPlaces]);

// The place of that very run (SameEntry); -1 when it is not ranked.
int32_t PlaceInRanking(const TPlayerRecord (&ranking)[RankingPlaces], const TPlayerRecord& entry);
