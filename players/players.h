#pragma once
// The players' side of the window: the current player, where his record came
// from, and the ranking, kept in step with the data file.
#include <cstdint>
#include <string>
#include <vector>

#include "players/origin.h"
#include "players/record.h"

// What a finished run earned: the player's record and the ranking are updated
// in memory; a save stores them.
struct TRunScore {
    bool newBest = false;
    int32_t place = -1;  // in the ranking, -1 for none
    TPlayerRecord entry; // the run as the ranking holds it
};

class TPlayers {
  public:
    TPlayers();

    // The names the file holds, in stored order, and the ranking it holds; no
    // file gives no names and a ranking of places no game has earned.
    std::vector<std::string> ReadFile();
    // Makes the stored record of that name the current player's; false (and
    // the user told) when the file holds none.
    bool Load(const std::string& name);
    // A new player with the options chosen so far. A refused save leaves the
    // player chosen before, so that the exit command still saves.
    void Register(const std::string& name, bool soundOn, bool timeOn, bool needleOn);
    // The current player and the ranking, merged with what another copy saved.
    void Save();
    // Removes the records of that name from the file.
    void Delete(const std::string& name);

    // Counts the play, and keeps the run as the best and in the ranking where
    // it beats them. stamps are the tick counts of A to Z.
    TRunScore Score(const uint32_t (&stamps)[LetterCount], int32_t misses);
    // The place of that run in the ranking now, -1 when it is not ranked.
    int32_t PlaceOf(const TPlayerRecord& entry) const;

    const TPlayerRecord& Player() const { return player_; }
    const TPlayerRecord (&Ranking() const)[RankingPlaces] { return ranking_; }
    std::string Name() const;
    // The options as the player last chose them, each kept with his record.
    void SetSoundOn(bool on) { player_.SoundOn = on; }
    void SetTimeOn(bool on) { player_.TimeOn = on; }
    void SetNeedleOn(bool on) { player_.NeedleOn = on; }

  private:
    friend class TMainWindowPeer; // tests set records nothing on screen can make

    TPlayerRecord player_ = {};
    TPlayerOrigin origin_;
    TPlayerRecord ranking_[RankingPlaces] = {};
};
