#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/window.h"
#include "players/names.h"

namespace {

// Saving one player into a full file of 256, fsyncs and rename included: in
// wall time, since a save mostly waits for the disk.
void BM_SavePlayer256(benchmark::State& state) {
    TMainWindowPeer& peer = BenchPeer();
    std::remove("userdata.dat");
    for (int i = 0; i < 256; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%03d", i);
        SetName(peer.Player(), name);
        peer.SavePlayer();
    }
    SetName(peer.Player(), "P128");
    for (auto _ : state) {
        ++peer.Player().PlayCount;
        peer.SavePlayer();
    }
}
BENCHMARK(BM_SavePlayer256)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
