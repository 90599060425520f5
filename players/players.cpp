/*
 * Keeps the current player's record, its origin and the ranking in memory, and moves them to and
 * from the data file. ReadFile fills the ranking and returns the names. Load or Register then
 * chooses the player, and Score updates the player and the ranking after each run. Save hands all
 * three to StorePlayer, which writes the merged result back into them.
 */
#include "players/players.h"

#include <algorithm>
#include <limits>

#include "platform/files/filestream.h"
#include "platform/forms/application.h"
#include "platform/language/translate.h"
#include "players/defaults.h"
#include "players/names.h"
#include "players/playerfile.h"
#include "players/playerstore.h"
#include "players/ranking.h"

TPlayers::TPlayers() = default;

std::vector<std::string> TPlayers::ReadFile() {
    std::vector<std::string> names;
    if (!FileExists(PlayerFileName)) {
        const TPlayerRecord entry = DefaultRankingEntry();
        std::fill(std::begin(ranking_), std::end(ranking_), entry);
        return names;
    }
    // ReadCount has already matched the length to the count, so the loop and the ranking read
    // below stay within the file.
    TFileStream file(PlayerFileName, fmOpenRead | fmShareDenyNone);
    const int32_t count = ReadCount(file);
    for (int32_t i = 0; i < count; ++i) {
        TPlayerRecord record;
        ReadRecord(file, record);
        names.emplace_back(NameOf(record));
    }
    // The ranking is taken byte for byte here, not through AsStored.
    file.ReadBuffer(ranking_, sizeof ranking_);
    return names;
}

bool TPlayers::Load(const std::string& name) {
    TFileStream file(PlayerFileName, fmOpenRead | fmShareDenyNone);
    const int32_t count = ReadCount(file);
    for (int32_t i = 0; i < count; ++i) {
        TPlayerRecord scratch;
        ReadRecord(file, scratch);
        // The first record of the name wins. Its PlayCount is kept in origin_ so that a later save
        // counts only this copy's plays.
        if (SameName(scratch, name)) {
            player_ = scratch;
            origin_ = {true, player_.PlayCount};
            return true;
        }
    }
    // On this path neither player_ nor origin_ changes.
    Application->MessageBox(Tr("players", "プレイヤーデータが見つかりません"),
                            Tr("players", "予想外のエラー"));
    return false;
}

void TPlayers::Register(const std::string& name, bool soundOn, bool timeOn, bool needleOn) {
    const TPlayerRecord previous = player_;
    const TPlayerOrigin previousOrigin = origin_;
    player_ = FreshPlayerRecord(name, soundOn, timeOn, needleOn);
    // Because this origin is not marked as stored, the save replaces any stored record of the name
    // instead of merging with it.
    origin_ = {};
    try {
        Save();
    } catch (...) {
        player_ = previous;
        origin_ = previousOrigin;
        throw;
    }
}

void TPlayers::Save() {
    StorePlayer(PlayerFileName, player_, origin_, ranking_);
}

void TPlayers::Delete(const std::string& name) {
    RemovePlayer(PlayerFileName, name);
}

TRunScore TPlayers::Score(const uint32_t (&stamps)[LetterCount], int32_t misses) {
    TRunScore score;
    // A damaged file may hold the largest count already: it stays there.
    if (player_.PlayCount < std::numeric_limits<int32_t>::max())
        ++player_.PlayCount;

    const int32_t total = TickDifference(stamps[LetterCount - 1], stamps[0]);
    // Only a strictly faster run becomes the new best; a run exactly as fast as the best keeps the
    // earlier one.
    if (total < RunTime(player_)) {
        score.newBest = true;
        for (int32_t i = 0; i < LetterCount; ++i)
            player_.Ticks[i] = static_cast<int32_t>(stamps[i]);
        player_.Misses = misses;
    }

    // The entry holds this run's stamps and misses even when the player's best stays unchanged. It
    // also carries the play count just raised.
    score.entry = player_;
    for (int32_t i = 0; i < LetterCount; ++i)
        score.entry.Ticks[i] = static_cast<int32_t>(stamps[i]);
    score.entry.Misses = misses;
    // Example: with ranked times 5000 and 6000, a total of 6000 gets the place after the 6000
    // entry, because RankingPlace returns the first entry that is strictly slower.
    const int32_t k = RankingPlace(ranking_, total);
    if (k != -1) {
        InsertIntoRanking(ranking_, k, score.entry);
        score.place = k;
    }
    return score;
}

int32_t TPlayers::PlaceOf(const TPlayerRecord& entry) const {
    // After a save the ranking holds entries in their stored form, so the entry is compared in
    // that form too.
    return PlaceInRanking(ranking_, AsStored(entry));
}

std::string TPlayers::Name() const {
    return std::string(NameOf(player_));
}
