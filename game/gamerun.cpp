/*
 * Moves the run's counters through the game's stages: a fresh start, the clock starting on A, each
 * hit and mistype, and the switch to the results.
 */
#include "game/gamerun.h"

#include "players/ranking.h"

void TGameRun::Start(uint32_t now) {
    State = gsIntro;
    IntroStep = 0;
    HitCount = 0;
    FirstLiveBomb = 0;
    NewBest = false;
    // -1 means no place in the ranking, and the results test for exactly that value.
    NewRank = -1;
    MissCount = 0;
    Mistakes.clear();
    for (int32_t i = 0; i < LetterCount; ++i) {
        LetterFrame[i] = -1;
        HitTick[i] = 0;
    }
    LastStepTick = now;
}

void TGameRun::StartClock(uint32_t now) {
    HitTick[0] = now;
    State = gsPlaying;
    // A counts as the first hit, so its bomb starts now and B is the key awaited next.
    LetterFrame[0] = 0;
    HitCount = 1;
}

bool TGameRun::Hit(uint32_t now) {
    HitTick[HitCount] = now;
    LetterFrame[HitCount] = 0;
    ++HitCount;
    return HitCount == LetterCount;
}

void TGameRun::Miss(uint16_t key, uint32_t now) {
    Mistakes.push_back({NextKey(), key, TickDifference(now, HitTick[0])});
    ++MissCount;
}

void TGameRun::EnterResults(uint32_t now) {
    RevealCount = 1;
    ResultRows = 0;
    RevealTick = now;
    for (int32_t& frame : LetterFrame)
        frame = 0;
    State = gsResults;
}

uint16_t TGameRun::NextKey() const {
    return static_cast<uint16_t>('A' + HitCount);
}

int32_t TGameRun::RunTime() const {
    return TickDifference(HitTick[LetterCount - 1], HitTick[0]);
}
