// Each input becomes history.db, and everything that reads runs reads it:
// the store as it opens, the runs, the progress figures of every player, the
// runs' table and the export. Any file may be refused, none may crash them or
// overflow on the way, and a refused file is left byte for byte as it was.
// An input that is not an SQLite file plants its values, read eight bytes at
// a time, in the rows of a file the game wrote: values no run can hold.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "history/export.h"
#include "history/progress.h"
#include "history/runstore.h"

namespace {

const char* const kFile = "history.db";

void Check(bool holds) {
    if (!holds)
        std::abort();
}

std::string FileBytes() {
    std::ifstream in(kFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TInput {
  public:
    TInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
    int64_t Value() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | Byte();
        int64_t signedValue;
        std::memcpy(&signedValue, &value, sizeof value);
        return signedValue;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

const char* const kGameFile = "game.db";

// A file the game wrote, with one run of Taro, made once.
void WriteGameFile() {
    TRunStore store(kGameFile, 0);
    TRun run;
    run.Player = "Taro";
    run.FinishedAt = 1765540800000;
    for (int32_t i = 1; i < 26; ++i)
        run.Times[i] = i * 100;
    run.Mistakes = {{'E', 'R', 300}};
    run.Mistypes = 1;
    store.Append(run);
}

// The game's file, then the input's rows.
void PlantRows(TInput& input) {
    std::filesystem::copy_file(kGameFile, kFile);
    TDatabase db(kFile, TOpenMode::ReadWriteCreate, 0);
    db.Execute("PRAGMA synchronous=OFF");

    std::string letters, marks;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        letters += std::string(",") + letter;
        marks += ",?";
    }
    TStatement runs = db.Prepare("INSERT INTO runs(player,finished_at,mistypes,sound,time_shown,"
                                 "needle" +
                                 letters + ") VALUES(?,?,?,0,0,0" + marks + ")");
    TStatement intervals = db.Prepare("INSERT OR REPLACE INTO interval_counts VALUES(?,?,?,?)");
    TStatement confusions = db.Prepare("INSERT OR REPLACE INTO confusion_counts VALUES(?,?,?,?)");
    TStatement mistypes = db.Prepare("INSERT INTO mistypes VALUES(?,?,?,?)");
    while (!input.Empty()) {
        const uint8_t kind = input.Byte();
        const std::string player = kind & 0x80 ? "Jiro" : "Taro";
        TStatement& insert = kind % 4 == 0   ? runs
                             : kind % 4 == 1 ? intervals
                             : kind % 4 == 2 ? confusions
                                             : mistypes;
        const int columns = kind % 4 == 0 ? 28 : 3;
        int column = 1;
        if (kind % 4 != 3)
            insert.BindBlob(column++, player);
        else
            insert.Bind(column++, input.Value() % 4);
        for (int i = 0; i < columns; ++i)
            insert.Bind(column++, input.Value());
        try {
            insert.Step();
        } catch (const EStoreError&) {
            // A value a column's constraint refuses: the next row.
        }
        insert.Reset();
    }
}

bool Holds(const TRun& run) {
    bool holds = run.FinishedAt >= 0 && run.FinishedAt <= LatestMoment && run.Mistypes >= 0;
    for (int32_t time : run.Times)
        holds = holds && time >= 0;
    for (const TMistypeEntry& entry : run.Mistakes)
        holds = holds && entry.Expected >= 0 && entry.Pressed >= 0 && entry.AtMs >= 0;
    return holds;
}

void ReadEverything() {
    const std::string before = FileBytes();
    try {
        TRunStore store(kFile, 0);
        for (const TRun& run : store.Runs(std::nullopt))
            Check(Holds(run));
        for (const std::string& player : PlayersWithRuns(store)) {
            const TProgress progress = LoadProgress(store, player, 50);
            for (const TProgressPoint& point : progress.Points)
                Check(point.RunMs >= 0 && point.BestMs >= 0 && point.AverageMs >= 0);
            for (const TRunRow& row : RunRows(store, player, progress.LastId, 0, 50))
                if (const std::optional<TRun> run = store.Run(row.Id))
                    Check(Holds(*run));
        }
    } catch (const EStoreError& e) {
        if (e.Fault() == TStoreFault::NotADatabase)
            Check(FileBytes() == before);
    }
    std::ostringstream out, err;
    ExportRuns(kFile, std::nullopt, out, err);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-fuzz-XXXXXX").string();
    std::filesystem::current_path(mkdtemp(pattern.data()));
    WriteGameFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* name : {kFile, "history.db-journal"})
        std::filesystem::remove(name);
    static const char kMagic[] = "SQLite format 3";
    if (size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0) {
        std::ofstream(kFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    } else {
        TInput input(data, size);
        PlantRows(input);
    }
    ReadEverything();
    return 0;
}
