#pragma once
// The updates of the data file: each reads the whole file and writes it anew
// under the file's lock, so that copies of the program sharing the file never
// undo each other's work.
#include <cstdint>
#include <string>
#include <string_view>

#include "players/origin.h"
#include "players/playerfile.h"

// Stores player and the ranking merged with the stored one. A stored record of
// the player's name is replaced (every one of them), or the player appended.
// A player of stored origin keeps what another copy saved meanwhile: the
// better of the two best runs, and every play of both since the load. player,
// origin and ranking become what the file holds once it is written.
// Throws EPlayerTableFull and the file errors.
void StorePlayer(const std::string& fileName, TPlayerRecord& player, TPlayerOrigin& origin,
                 TPlayerRecord (&ranking)[RankingPlaces]);

// As above for a record that replaces the stored one.
void StorePlayer(const std::string& fileName, const TPlayerRecord& player,
                 TPlayerRecord (&ranking)[RankingPlaces]);

// Whether the file holds a record of that name; false without a file.
// Throws the file errors and EDamagedPlayerFile.
bool IsPlayerStored(const std::string& fileName, std::string_view name);

// Removes the records of that name and leaves the stored ranking as it is.
// Without a file there is nothing stored to remove, and nothing is written.
void RemovePlayer(const std::string& fileName, std::string_view name);
