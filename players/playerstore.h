#pragma once
// The updates of the data file: each reads the whole file and writes it anew
// under the file's lock, so that copies of the program sharing the file never
// undo each other's work.
#include <string>
#include <string_view>

#include "players/playerfile.h"

// Stores player (replacing every stored record of its name, or appending it)
// and the ranking merged with the stored one; ranking becomes the merged one
// once the file holds it. Throws EPlayerTableFull and the file errors.
void StorePlayer(const std::string& fileName, const TPlayerRecord& player,
                 TPlayerRecord (&ranking)[RankingPlaces]);

// Removes the records of that name and leaves the stored ranking as it is.
// Without a file there is nothing stored to remove, and nothing is written.
void RemovePlayer(const std::string& fileName, std::string_view name);
