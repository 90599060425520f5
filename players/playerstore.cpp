#include "players/playerstore.h"

#include <algorithm>
#include <iterator>

#include "game/ranking.h"
#include "platform/files/filestream.h"
#include "players/names.h"

void StorePlayer(const std::string& fileName, const TPlayerRecord& player,
                 TPlayerRecord (&ranking)[RankingPlaces]) {
    TFileLock lock(fileName);
    TPlayerTable table;
    TPlayerRecord merged[RankingPlaces];
    for (int32_t k = 0; k < RankingPlaces; ++k)
        merged[k] = AsStored(ranking[k]);
    if (FileExists(fileName)) {
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        table = ReadPlayerTable(file);
        // Runs another copy saved since this one last read the file are kept.
        MergeRanking(merged, table.ranking);
    }
    bool found = false;
    for (TPlayerRecord& stored : table.players) {
        if (SameName(stored, NameOf(player))) {
            stored = player;
            found = true;
        }
    }
    if (!found) {
        if (table.players.size() == MaxPlayers)
            throw EPlayerTableFull();
        table.players.push_back(player);
    }
    std::copy(std::begin(merged), std::end(merged), std::begin(table.ranking));
    TFileReplacement file(fileName);
    WritePlayerTable(file, table, TRankingBytes::AsStored);
    file.Commit();
    std::copy(std::begin(merged), std::end(merged), std::begin(ranking));
}

void RemovePlayer(const std::string& fileName, std::string_view name) {
    if (!FileExists(fileName))
        return;
    TFileLock lock(fileName);
    TPlayerTable table;
    {
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        table = ReadPlayerTable(file);
    }
    // Every record of the name, however many the file holds now.
    std::erase_if(table.players, [&](const TPlayerRecord& r) { return SameName(r, name); });
    TFileReplacement file(fileName);
    WritePlayerTable(file, table, TRankingBytes::AsRead);
    file.Commit();
}
