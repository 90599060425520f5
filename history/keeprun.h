#pragma once
// A run of the game as the history keeps it, and back again for a replay.
#include <cstdint>
#include <optional>
#include <string>

#include "game/gamerun.h"
#include "history/run.h"

class THistory;

// The finished run as kept: the player's name, the moment it ended, the
// times since A, the mistypes and the options it was played with.
TRun KeptRun(const TGameRun& run, const std::string& player, const TGameOptions& options);

// A kept run as the results screen replays it, from its first step at now.
TGameRun ReplayOf(const TRun& run, uint32_t now);

// The kept run of that id, to replay from now on; none when the history
// cannot be read (the user told) or holds no such run.
std::optional<TGameRun> RunToReplay(THistory& history, int64_t id);
