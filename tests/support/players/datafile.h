#pragma once
// What the tests of the data file share: records and files made byte by byte,
// tables of cases named after their `what`, and a window started on a file.
#include "mainwin/startup.h"
#include "platform/files/filestream.h"
#include "platform/forms/application.h"
#include "platform/process/exception.h"
#include "platform/text/text.h"
#include "players/defaults.h"
#include "players/playerfile.h"
#include "support/mainwin/window_fixture.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace datafile_tests {

using Bytes = std::vector<uint8_t>;

// A record whose every field tells it apart from the others: seed shows in the
// counts and in every stamp.
inline TPlayerRecord Record(std::string_view name, int32_t seed, uint8_t sound = 1,
                            uint8_t time = 1, uint8_t needle = 0) {
    TPlayerRecord r = {};
    std::memcpy(r.Name, name.data(), name.size());
    r.PlayCount = seed;
    r.Misses = seed + 1;
    for (int32_t i = 0; i < 26; ++i)
        r.Ticks[i] = seed * 100000 + i * 997;
    r.SoundOn = sound;
    r.TimeOn = time;
    r.NeedleOn = needle;
    return r;
}

inline Bytes BytesOf(const TPlayerRecord& r) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return Bytes(p, p + sizeof r);
}

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

inline Bytes CountBytes(int32_t n) {
    const auto u = static_cast<uint32_t>(n);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

inline std::vector<TPlayerRecord> StoredRanking() {
    std::vector<TPlayerRecord> ranking;
    for (int32_t i = 0; i < 10; ++i)
        ranking.push_back(Record("R" + std::to_string(i), 50 + i));
    return ranking;
}

inline Bytes FileOf(const std::vector<TPlayerRecord>& players,
                    const std::vector<TPlayerRecord>& ranking = StoredRanking()) {
    Bytes out = CountBytes(static_cast<int32_t>(players.size()));
    for (const auto& p : players)
        Append(out, BytesOf(p));
    for (const auto& r : ranking)
        Append(out, BytesOf(r));
    return out;
}

// A default ranking entry, byte by byte as the file stores it.
inline Bytes DefaultEntryBytes() {
    Bytes entry(148, 0);
    std::memcpy(entry.data(), "no record", 9);
    for (uint32_t i = 0; i < 26; ++i) {
        const uint32_t t = i * 10000;
        for (uint32_t b = 0; b < 4; ++b)
            entry[40 + 4 * i + b] = static_cast<uint8_t>(t >> (8 * b));
    }
    entry[144] = 1;
    entry[145] = 1;
    entry[146] = 0;
    return entry;
}

inline std::vector<std::string> ListedNames(TMainWindow& w) {
    std::vector<std::string> names;
    for (int i = 0; i < w.PlayerList->Count(); ++i)
        names.push_back(w.PlayerList->Item(i));
    return names;
}

inline std::string Utf8Message(const std::exception& e) {
    return Cp932ToUtf8(e.what());
}

// Shows a case of a table by its `what`, in the test's listing too.
template <class T>
requires requires(const T& c) {
    c.what;
}
inline void PrintTo(const T& c, std::ostream* os) {
    *os << c.what;
}

// Names each case of a table after its `what`.
struct ByWhat {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& p) const {
        std::string name = p.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

inline TPlayerRecord WithLeftovers(TPlayerRecord r, std::string_view leftovers) {
    std::memcpy(r.Name + std::strlen(r.Name) + 1, leftovers.data(), leftovers.size());
    return r;
}

// n players, P0 to Pn-1, each told apart by its number.
inline std::vector<TPlayerRecord> Players(int32_t n) {
    std::vector<TPlayerRecord> players;
    for (int32_t i = 0; i < n; ++i)
        players.push_back(Record("P" + std::to_string(i), i));
    return players;
}

class DataFileTest : public WindowTest {
  protected:
    // A window started on a file holding these players and StoredRanking().
    TMainWindow& StartWith(const std::vector<TPlayerRecord>& players) {
        WriteDataFile(FileOf(players));
        return MakeWindow();
    }

    void SetPlayer(const TPlayerRecord& r) { Peer().Player() = r; }

    // Every file in the working directory but the ones the game itself keeps.
    std::vector<std::string> StrayFiles() const {
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::directory_iterator(Dir()))
            if (entry.path().filename() != "userdata.dat")
                stray.push_back(entry.path().filename().string());
        return stray;
    }
};

} // namespace datafile_tests
