#pragma once
// The data file: a count N, N player records, then the ranking of 10 records.
// Its length is therefore always 4 + 148 x (N + 10) bytes.
#include <cstdint>
#include <vector>

#include "platform/files/filestream.h"
#include "platform/process/exception.h"
#include "players/record.h"

inline constexpr char PlayerFileName[] = "userdata.dat";
inline constexpr int32_t MaxPlayers = 256;

int64_t PlayerFileSize(int32_t count);

// The count is out of range or the length does not match it: the file is not
// one this program wrote, and nothing should be read from it or written over it.
class EDamagedPlayerFile : public Exception {
  public:
    EDamagedPlayerFile();
};

// A save would add a player to a file that holds MaxPlayers already.
class EPlayerTableFull : public Exception {
  public:
    EPlayerTableFull();
};

// Reads N and checks it against the file's length; throws EDamagedPlayerFile.
int32_t ReadCount(TFileStream& file);
void ReadRecord(TFileStream& file, TPlayerRecord& record);

// The record as the file stores it: its name ended within Name, the pad byte zero.
TPlayerRecord AsStored(const TPlayerRecord& record);

// The whole file: the players in stored order, then the ranking.
struct TPlayerTable {
    std::vector<TPlayerRecord> players;
    TPlayerRecord ranking[RankingPlaces] = {};
};

// The whole file in one read; throws EDamagedPlayerFile or EReadError.
TPlayerTable ReadPlayerTable(TFileStream& file);

// Which form the ranking is written in: as saves store it, or byte for byte
// as it was read (a deletion leaves the ranking as it found it).
enum class TRankingBytes { AsStored, AsRead };

// The whole file in one write: the count, the players as stored, the ranking.
void WritePlayerTable(TFileStream& file, const TPlayerTable& table, TRankingBytes ranking);
