#pragma once
// The run in progress: where the game stands, the stamps of the keys typed,
// the mistypes, and how far its screens have moved. One object, handed whole
// to the history when the run ends and given back whole for a replay.
#include <cstdint>
#include <vector>

#include "players/record.h"

enum TGameState : int32_t {
    gsEntry = 0,
    gsIntro = 1,
    gsReady = 2,
    gsPlaying = 3,
    gsFinishing = 4,
    gsResults = 5,
    gsRanking = 6,
    gsSystemInfo = 7,
};

struct TMistypeEntry {
    int32_t Expected; // the letter's key code, 65 to 90
    int32_t Pressed;  // the key code pressed instead
    int32_t AtMs;     // time since A
    bool operator==(const TMistypeEntry&) const = default;
};

// The options a game is played and drawn with, as the menu shows them.
struct TGameOptions {
    bool SoundOn = true;
    bool TimeOn = true;
    bool NeedleOn = false;
};

struct TGameRun {
    TGameState State = gsEntry;

    // The keys: the stamp of each correct one, the count so far, the mistypes.
    uint32_t HitTick[LetterCount] = {};
    int32_t HitCount = 0;
    int32_t MissCount = 0;
    std::vector<TMistypeEntry> Mistakes;
    // What the run earned, for its results.
    bool NewBest = false;
    int32_t NewRank = 0;

    // Where the screens stand: each letter's sprite frame (-1 before it
    // explodes), the first bomb still burning, the intro's and the record
    // screen's steps, the letters the results have revealed and the rows they
    // show, and the moments of the last step and the last reveal.
    int32_t LetterFrame[LetterCount] = {};
    int32_t FirstLiveBomb = 0;
    int32_t IntroStep = 0;
    int32_t InfoStep = 0;
    int32_t RevealCount = 0;
    int32_t ResultRows = 0;
    uint32_t LastStepTick = 0;
    uint32_t RevealTick = 0;

    // A new run from its intro; the screens' steps start at now.
    void Start(uint32_t now);
    // A pressed at now: the clock runs.
    void StartClock(uint32_t now);
    // The next letter typed at now; true when it was Z.
    bool Hit(uint32_t now);
    // Any other key at now.
    void Miss(uint16_t key, uint32_t now);
    // The results' first step at now: A revealed, every letter's restore from its first frame.
    void EnterResults(uint32_t now);
    // The key the run waits for.
    uint16_t NextKey() const;
    // Milliseconds from A to Z.
    int32_t RunTime() const;
};
