/*
 * Carries out each change of the data file as a read of the whole table followed by the write of a
 * replacement, both under TFileLock. StorePlayer merges this copy's player and ranking with what
 * the file holds now, then writes the result back into its arguments. RemovePlayer drops every
 * record of a name, and IsPlayerStored only reads.
 */
#include "players/playerstore.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/files/filestream.h"
#include "players/names.h"
#include "players/ranking.h"

namespace {

// The record of a player that another copy may have played meanwhile: this
// copy's record with the better best run of the two, and the stored plays
// with this copy's own since it loaded the record added.
TPlayerRecord MergedPlayer(const TPlayerRecord& stored, const TPlayerRecord& player,
                           int32_t playsAtLoad) {
    TPlayerRecord merged = player;
    // Example: the record was loaded at 10 plays, this copy is now at 13, and another copy saved
    // 12 to the file; the result is 12 + 13 - 10 = 15. The sum is taken in 64 bits and clamped to
    // the int32 range.
    const int64_t plays = int64_t{stored.PlayCount} + player.PlayCount - playsAtLoad;
    merged.PlayCount = static_cast<int32_t>(std::clamp<int64_t>(
        plays, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // The stored run replaces this copy's run only when it is strictly faster; a tie keeps this
    // copy's run.
    if (RunTime(stored) < RunTime(player)) {
        std::copy(std::begin(stored.Ticks), std::end(stored.Ticks), std::begin(merged.Ticks));
        merged.Misses = stored.Misses;
    }
    return merged;
}

} // namespace

void StorePlayer(const std::string& fileName, TPlayerRecord& player, TPlayerOrigin& origin,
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
    const auto match = [&](const TPlayerRecord& r) { return SameName(r, NameOf(player)); };
    const auto first = std::find_if(table.players.begin(), table.players.end(), match);
    TPlayerRecord saved = player;
    if (origin.stored && first != table.players.end())
        saved = MergedPlayer(*first, player, origin.playCount);
    if (first == table.players.end()) {
        // Only an append can overflow the table. The throw comes before anything is written and
        // before any argument changes.
        if (table.players.size() == MaxPlayers)
            throw EPlayerTableFull();
        table.players.push_back(saved);
    }
    // Every record of the name receives the saved one, including any duplicates the file holds. A
    // record just appended is simply replaced by itself.
    std::replace_if(table.players.begin(), table.players.end(), match, saved);
    std::copy(std::begin(merged), std::end(merged), std::begin(table.ranking));
    TFileReplacement file(fileName);
    WritePlayerTable(file, table, TRankingBytes::AsStored);
    file.Commit();
    // The arguments change only after Commit returns, so a failed write leaves this copy's state
    // as it was.
    std::copy(std::begin(merged), std::end(merged), std::begin(ranking));
    player = saved;
    // With this origin, the next save counts plays from this point on.
    origin = {true, saved.PlayCount};
}

void StorePlayer(const std::string& fileName, const TPlayerRecord& player,
                 TPlayerRecord (&ranking)[RankingPlaces]) {
    // The record is a copy, so the caller's record stays as it was. The origin is not marked as
    // stored, so any stored record is replaced rather than merged. The ranking argument is still
    // updated.
    TPlayerRecord record = player;
    TPlayerOrigin origin;
    StorePlayer(fileName, record, origin, ranking);
}

bool IsPlayerStored(const std::string& fileName, std::string_view name) {
    if (!FileExists(fileName))
        return false;
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    const TPlayerTable table = ReadPlayerTable(file);
    return std::any_of(table.players.begin(), table.players.end(),
                       [&](const TPlayerRecord& r) { return SameName(r, name); });
}

void RemovePlayer(const std::string& fileName, std::string_view name) {
    if (!FileExists(fileName))
        return;
    TFileLock lock(fileName);
    TPlayerTable table;
    {
        // The read stream closes at the end of this block, before the replacement is written.
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        table = ReadPlayerTable(file);
    }
    // Every record of the name, however many the file holds now.
    std::erase_if(table.players, [&](const TPlayerRecord& r) { return SameName(r, name); });
    // The file is rewritten even when no record matched, and its player records pass through
    // AsStored.
    TFileReplacement file(fileName);
    WritePlayerTable(file, table, TRankingBytes::AsRead);
    file.Commit();
}
