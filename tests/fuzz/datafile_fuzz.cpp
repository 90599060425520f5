// Each input becomes userdata.dat, and the window reads it as it does at
// start-up: any bytes may be refused with an error, none may crash the reader.
// Then one save merges an in-memory ranking made from the same bytes into it:
// the file it writes reads back, and keeps every entry that should stay.
#include <QApplication>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "mainwin/mainwin.h"
#include "platform/files/filestream.h"
#include "platform/process/exception.h"
#include "players/names.h"
#include "players/playerfile.h"
#include "players/playerstore.h"
#include "players/ranking.h"
#include "support/fakes.h"
#include "support/files/scratchfolder.h"
#include "support/mainwin/window_peer.h"

namespace {

TMainWindow* window = nullptr;

void Start() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "datafile-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    static Fakes fakes;
    static TScratchFolder scratch("zv-fuzz");
    std::filesystem::current_path(scratch.Path());
    window = new TMainWindow(nullptr);
}

using TBytes = std::vector<uint8_t>;

void WriteFile(const uint8_t* data, size_t size) {
    std::ofstream out(PlayerFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

TBytes FileBytes() {
    std::ifstream in(PlayerFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool holds) {
    if (!holds)
        std::abort();
}

bool Sorted(const TRanking& ranking) {
    return std::is_sorted(std::begin(ranking), std::end(ranking),
                          [](const auto& a, const auto& b) { return RunTime(a) < RunTime(b); });
}

int Occurrences(const TRanking& ranking, const TPlayerRecord& entry) {
    return static_cast<int>(std::count_if(std::begin(ranking), std::end(ranking),
                                          [&](const auto& e) { return SameEntry(e, entry); }));
}

// This copy's ranking: the last 1480 bytes of the input (the file's own ranking
// for a whole file), sorted as the game keeps it, with the first players' runs
// entered as games would enter them.
void MemoryRanking(const uint8_t* data, size_t size, TRanking& ranking) {
    std::memset(ranking, 0, sizeof ranking);
    const size_t n = std::min(size, sizeof ranking);
    std::memcpy(reinterpret_cast<uint8_t*>(ranking) + sizeof ranking - n, data + size - n, n);
    std::stable_sort(std::begin(ranking), std::end(ranking),
                     [](const auto& a, const auto& b) { return RunTime(a) < RunTime(b); });
    const size_t games = size > 0 ? data[0] % 4 : 0;
    for (size_t g = 0; g < games && 4 + (g + 1) * sizeof(TPlayerRecord) <= size; ++g) {
        TPlayerRecord run;
        std::memcpy(&run, data + 4 + g * sizeof run, sizeof run);
        const int32_t place = RankingPlace(ranking, RunTime(run));
        if (place != -1)
            InsertIntoRanking(ranking, place, run);
    }
}

void SaveAndCheck(const uint8_t* data, size_t size) {
    TRanking memory;
    MemoryRanking(data, size, memory);
    TRanking kept;
    std::copy(std::begin(memory), std::end(memory), std::begin(kept));
    TPlayerRecord player = {};
    SetName(player, "fuzz");
    player.PlayCount = size > 1 ? data[1] : 0;
    TPlayerOrigin origin{size > 2 && data[2] % 2 == 1, size > 3 ? data[3] : 0};

    const TBytes before = FileBytes();
    TPlayerTable old;
    try {
        TFileStream file(PlayerFileName, fmOpenRead | fmShareDenyNone);
        old = ReadPlayerTable(file);
    } catch (const Exception&) {
        // Refused by the save too, which must leave it as it was.
        try {
            StorePlayer(PlayerFileName, player, origin, memory);
        } catch (const Exception&) {
        }
        Check(FileBytes() == before);
        return;
    }
    try {
        StorePlayer(PlayerFileName, player, origin, memory);
    } catch (const EPlayerTableFull&) {
        Check(FileBytes() == before);
        return;
    }
    TFileStream file(PlayerFileName, fmOpenRead | fmShareDenyNone);
    const TPlayerTable saved = ReadPlayerTable(file);
    Check(saved.players.size() == old.players.size() ||
          saved.players.size() == old.players.size() + 1);
    for (int32_t k = 0; k < RankingPlaces; ++k) {
        Check(SameEntry(saved.ranking[k], memory[k]));
        // Nothing comes from nowhere, nothing more often than either side holds it.
        const int most = std::max(Occurrences(kept, saved.ranking[k]),
                                  Occurrences(old.ranking, saved.ranking[k]));
        Check(most > 0 && Occurrences(saved.ranking, saved.ranking[k]) <= most);
    }
    if (!Sorted(old.ranking))
        return;
    // An entry of either side is dropped only for ten runs as fast or faster.
    for (const TRanking* side : {&kept, &old.ranking})
        for (const TPlayerRecord& entry : *side)
            if (Occurrences(saved.ranking, entry) < Occurrences(*side, entry))
                Check(RunTime(saved.ranking[RankingPlaces - 1]) <= RunTime(entry));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile(data, size);
    window->PlayerList->ClearItems();
    try {
        TMainWindowPeer(*window).ReadPlayerFile();
    } catch (const Exception&) {
        // A refused file is an answer too.
    }
    SaveAndCheck(data, size);
    return 0;
}
