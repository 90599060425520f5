#pragma once
// Deleting a player with his runs: asked first, and the runs go before the player.
#include <string>

class THistory;

enum class TDeletion { Cancel, PlayerOnly, WithRuns };

// What the user wants done with the player's runs; Cancel (and the user
// told) when the history cannot be read now.
TDeletion AskDeletion(THistory& history, const std::string& name);
// The player's runs deleted, or the user told why not.
bool DeleteRuns(THistory& history, const std::string& name);
