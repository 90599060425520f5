/*
 * Reads and writes the data file and checks that its length matches the count it starts with.
 * PlayerFileSize fixes the layout that every check uses. ReadCount and ReadRecord serve readers
 * that walk the file one field at a time. ReadPlayerTable and WritePlayerTable move the whole
 * table at once, and the writer passes every player record through AsStored.
 */
#include "players/playerfile.h"

#include <cstring>
#include <string>

#include "platform/language/translate.h"
#include "players/names.h"

int64_t PlayerFileSize(int32_t count) {
    // The ranking's records follow the players' records, so they count even when N is zero:
    // PlayerFileSize(0) is 4 + 148 x 10 = 1484. The product is taken in 64 bits.
    return 4 + static_cast<int64_t>(sizeof(TPlayerRecord)) * (count + RankingPlaces);
}

EDamagedPlayerFile::EDamagedPlayerFile()
    : Exception(Arg(Tr("players", "ﾌｧｲﾙ %1 は壊れています"), PlayerFileName)) {}

EPlayerTableFull::EPlayerTableFull()
    : Exception(Arg(Tr("players", "これ以上プレイヤーを登録できません（最大 %1 人）"),
                    std::to_string(MaxPlayers))) {}

int32_t ReadCount(TFileStream& file) {
    int32_t count = 0;
    if (file.Read(&count, sizeof count) != sizeof count)
        throw EDamagedPlayerFile();
    // The range test runs first, so the length is compared only for a plausible count. A header
    // that claims more players than the file's bytes hold is refused before any record is read.
    if (count < 0 || count > MaxPlayers || file.Size() != PlayerFileSize(count))
        throw EDamagedPlayerFile();
    return count;
}

void ReadRecord(TFileStream& file, TPlayerRecord& record) {
    file.ReadBuffer(&record, sizeof record);
}

TPlayerRecord AsStored(const TPlayerRecord& record) {
    TPlayerRecord stored = record;
    stored.Name[NameOf(stored).size()] = 0; // a name with no zero is kept as it was read
    stored.Name[sizeof stored.Name - 1] = 0;
    stored.Pad = 0;
    return stored;
}

namespace {

// The number of players a file of this length holds; -1 for a length no file of ours has.
int32_t CountForSize(int64_t size) {
    // Example: a length of 1632 gives (1632 - 1484) / 148 = 1, and PlayerFileSize(1) gives 1632
    // again, so the file holds one player. A length of 1633 also divides to 1 but fails the round
    // trip, so the result is -1.
    const int64_t records =
        (size - PlayerFileSize(0)) / static_cast<int64_t>(sizeof(TPlayerRecord));
    if (size < PlayerFileSize(0) || records > MaxPlayers ||
        PlayerFileSize(static_cast<int32_t>(records)) != size)
        return -1;
    return static_cast<int32_t>(records);
}

} // namespace

TPlayerTable ReadPlayerTable(TFileStream& file) {
    const int64_t size = file.Size();
    const int32_t expected = CountForSize(size);
    if (expected < 0)
        throw EDamagedPlayerFile();
    // The length was already checked against 0 to MaxPlayers records, so it fits the int32 that
    // the read takes.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.ReadBuffer(bytes.data(), static_cast<int32_t>(size));
    int32_t count = 0;
    std::memcpy(&count, bytes.data(), sizeof count);
    // The count in the header must agree with the count the length implies, or the file is
    // refused.
    if (count != expected)
        throw EDamagedPlayerFile();
    TPlayerTable table;
    table.players.resize(static_cast<size_t>(count));
    const uint8_t* at = bytes.data() + sizeof count;
    for (TPlayerRecord& player : table.players) {
        std::memcpy(&player, at, sizeof player);
        at += sizeof player;
    }
    std::memcpy(table.ranking, at, sizeof table.ranking);
    return table;
}

void WritePlayerTable(TFileStream& file, const TPlayerTable& table, TRankingBytes ranking) {
    const auto count = static_cast<int32_t>(table.players.size());
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(PlayerFileSize(count)));
    auto append = [&](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    auto appendRecord = [&](const TPlayerRecord& record) {
        const TPlayerRecord stored = AsStored(record);
        append(&stored, sizeof stored);
    };
    append(&count, sizeof count);
    for (const TPlayerRecord& player : table.players)
        appendRecord(player);
    // A deletion passes AsRead, so the ranking's bytes go back unchanged, including the pad and
    // whatever follows each name's zero.
    for (const TPlayerRecord& entry : table.ranking) {
        if (ranking == TRankingBytes::AsStored)
            appendRecord(entry);
        else
            append(&entry, sizeof entry);
    }
    file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}
