// Saves one player to DIR/userdata.dat over and over until it is killed: save
// n stores play count BASE + n and ticks that follow from it, with the default
// ranking. Writes one byte to standard output once the first save is done.
//   save-loop DIR BASE
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "players/defaults.h"
#include "players/names.h"
#include "players/playerstore.h"

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::string fileName = std::string(argv[1]) + "/userdata.dat";
    const long base = std::strtol(argv[2], nullptr, 10);
    TPlayerRecord ranking[RankingPlaces];
    for (TPlayerRecord& entry : ranking)
        entry = DefaultRankingEntry();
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
