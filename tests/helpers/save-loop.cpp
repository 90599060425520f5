// A copy of the program's saves, in a process of its own.
//   save-loop DIR BASE: saves one player to DIR/userdata.dat over and over
//     until it is killed: save n stores play count BASE + n and ticks that
//     follow from it, with the default ranking. Writes one byte to standard
//     output once the first save is done.
//   save-loop DIR register PREFIX COUNT: registers the players PREFIX0 to
//     PREFIX<COUNT-1>, one save each, and exits.
// A save that fails writes its message (code page 932) to standard error and
// ends the process with status 1.
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

#include "platform/process/exception.h"
#include "players/defaults.h"
#include "players/names.h"
#include "players/playerstore.h"

namespace {

int SaveForever(const std::string& fileName, long base, TPlayerRecord (&ranking)[RankingPlaces]) {
    for (int32_t n = 1;; ++n) {
        TPlayerRecord player = {};
        SetName(player, "looper");
        player.PlayCount = static_cast<int32_t>(base) + n;
        for (int32_t i = 0; i < 26; ++i)
            player.Ticks[i] = player.PlayCount * 26 + i;
        StorePlayer(fileName, player, ranking);
        if (n == 1 && write(STDOUT_FILENO, "s", 1) != 1)
            return 1;
    }
}

int Register(const std::string& fileName, const std::string& prefix, long count,
             TPlayerRecord (&ranking)[RankingPlaces]) {
    for (long i = 0; i < count; ++i)
        StorePlayer(fileName, FreshPlayerRecord(prefix + std::to_string(i), true, true, false),
                    ranking);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string fileName = std::string(argv[1]) + "/userdata.dat";
    TPlayerRecord ranking[RankingPlaces];
    for (TPlayerRecord& entry : ranking)
        entry = DefaultRankingEntry();
    try {
        if (argc == 5 && std::string(argv[2]) == "register")
            return Register(fileName, argv[3], std::strtol(argv[4], nullptr, 10), ranking);
        return SaveForever(fileName, std::strtol(argv[2], nullptr, 10), ranking);
    } catch (const Exception& e) {
        std::cerr << e.what();
        return 1;
    }
}
