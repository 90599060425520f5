#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/window.h"
#include "history/runstore.h"
#include "support/history/samplerun.h"

namespace {

TRun SampleRun(const std::string& player, int64_t n) {
    TRun run = SampleRunOfIntervals(player, 1765540800000 + n * 60000, [n](int32_t i) {
        return 80 + static_cast<int32_t>((n * 7 + i * 13) % 90);
    });
    run.Mistypes = static_cast<int32_t>(n % 3);
    for (int32_t m = 0; m < run.Mistypes; ++m)
        run.Mistakes.push_back({66 + m * 5, 70 + m, 300 + m * 500});
    return run;
}

// One run written as the end of a game writes it: a transaction and its syncs.
void BM_HistoryAppendRun(benchmark::State& state) {
    BenchPeer(); // in the scratch working directory
    std::remove("bench-append.db");
    TRunStore store("bench-append.db", 2000);
    int64_t n = 0;
    for (auto _ : state)
        store.Append(SampleRun("Taro", ++n));
}
BENCHMARK(BM_HistoryAppendRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a file of N runs as the game does on its first write: the schema
// compared and every page read once, so a damaged file is refused before a
// run goes into it. quick_check_ms: what PRAGMA quick_check takes instead.
void BM_HistoryOpenFile(benchmark::State& state) {
    const int64_t runs = state.range(0);
    const std::string file = "bench-open-" + std::to_string(runs) + ".db";
    BenchPeer(); // in the scratch working directory
    static std::map<int64_t, double> quickCheckMs;
    if (!quickCheckMs.contains(runs)) {
        std::remove(file.c_str());
        TRunStore store(file, 2000);
        store.Database().Execute("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY");
        for (int64_t n = 1; n <= runs; ++n)
            store.Append(SampleRun("Taro", n));
        store.Database().Execute("PRAGMA journal_mode=DELETE");
        const auto started = std::chrono::steady_clock::now();
        store.Database().QueryInteger("PRAGMA quick_check");
        quickCheckMs[runs] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
    }
    for (auto _ : state)
        TRunStore store(file, 2000);
    state.counters["quick_check_ms"] = quickCheckMs[runs];
}
BENCHMARK(BM_HistoryOpenFile)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the progress window on a player with N runs, until its first chart
// is drawn. The sizes share one file (the game's window keeps it open), each
// with a player of its own, filled once: every repetition opens the same N runs.
void BM_HistoryOpenWindow(benchmark::State& state) {
    const int64_t runs = state.range(0);
    const std::string player = "P" + std::to_string(runs);
    TMainWindowPeer& peer = BenchPeer();
    static std::map<int64_t, double> bytesPerRun;
    if (!bytesPerRun.contains(runs)) {
        const auto before =
            std::filesystem::exists("history.db") ? std::filesystem::file_size("history.db") : 0;
        {
            TRunStore store("history.db", 2000);
            // Filling fast: the syncs of a real write are measured above.
            store.Database().Execute("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY");
            for (int64_t n = 1; n <= runs; ++n)
                store.Append(SampleRun(player, n));
            store.Database().Execute("PRAGMA journal_mode=DELETE");
        }
        bytesPerRun[runs] = static_cast<double>(std::filesystem::file_size("history.db") - before) /
                            static_cast<double>(runs);
    }
    for (auto _ : state) {
        peer.ShowProgress(player);
        peer.ProgressWindow()->DrawNow();
    }
    state.counters["bytes_per_run"] = bytesPerRun[runs];
    peer.ProgressWindow()->Close();
}
BENCHMARK(BM_HistoryOpenWindow)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
