#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/window.h"
#include "platform/time/ticks.h"
#include "players/names.h"

namespace {

// The reference: one 400 x 400 frame of 32-bit pixels, copied.
void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(400 * 400, 0xFF123456u), to(400 * 400);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy);

// The ring waiting for A: 26 letters, the marker, the time and the needle.
void BM_PlayfieldFrame(benchmark::State& state) {
    TMainWindowPeer& peer = BenchPeer();
    SetPlayedGame(peer);
    peer.NewBest() = false;
    peer.NewRank() = -1;
    peer.GameState() = gsReady;
    peer.HitCount() = 0;
    peer.FirstLiveBomb() = 0;
    peer.TimeOn() = true;
    peer.NeedleOn() = true;
    BenchWindow().OffScreen->Canvas().Font.Height = 64;
    for (auto _ : state)
        peer.DrawPlayfield();
}
BENCHMARK(BM_PlayfieldFrame);

// Half the ring typed, with thirteen explosions under way; the clock moves on
// a step each frame, as in a game, so its text and needle are new each time.
void BM_PlayfieldFrameWithExplosions(benchmark::State& state) {
    TMainWindowPeer& peer = BenchPeer();
    SetPlayedGame(peer);
    peer.GameState() = gsPlaying;
    peer.HitCount() = 13;
    peer.TimeOn() = true;
    peer.NeedleOn() = true;
    BenchWindow().OffScreen->Canvas().Font.Height = 64;
    static uint32_t now = 1000000u; // on from run to run: never the same time twice
    SetTickSource([] { return now; });
    for (auto _ : state) {
        now += 81;
        peer.FirstLiveBomb() = 0;
        for (int i = 0; i < 13; ++i)
            peer.LetterFrame()[i] = i % 8;
        peer.DrawPlayfield();
    }
    SetTickSource([] { return 1000000u; });
}
BENCHMARK(BM_PlayfieldFrameWithExplosions);

// The final results: 26 rows, the ranking place, the best-run line and the totals.
void BM_ResultsFrame(benchmark::State& state) {
    TMainWindowPeer& peer = BenchPeer();
    SetPlayedGame(peer);
    peer.GameState() = gsResults;
    peer.RevealCount() = 26;
    peer.ResultRows() = 26;
    for (int i = 0; i < 26; ++i)
        peer.LetterFrame()[i] = 8;
    peer.LetterFrame()[25] = 9;
    BenchWindow().OffScreen->Canvas().Font.Height = 16;
    for (auto _ : state) {
        peer.DrawResultsFrame();
        peer.PresentScreen();
    }
}
BENCHMARK(BM_ResultsFrame);

// The finished record screen: the player's five lines, the heading and ten places.
void BM_RecordFrame(benchmark::State& state) {
    TMainWindowPeer& peer = BenchPeer();
    SetPlayedGame(peer);
    peer.GameState() = gsRanking;
    SetName(peer.Player(), "Taro");
    peer.Player().PlayCount = 12;
    for (int i = 0; i < 26; ++i)
        peer.Player().Ticks[i] = 7000 * i;
    for (int k = 0; k < 10; ++k) {
        SetName(peer.Ranking()[k], "Player " + std::to_string(k));
        for (int i = 0; i < 26; ++i)
            peer.Ranking()[k].Ticks[i] = (5000 + 300 * k) * i;
        peer.Ranking()[k].Misses = k;
    }
    BenchWindow().OffScreen->Canvas().Font.Height = 16;
    for (auto _ : state) {
        peer.InfoStep() = 51;
        peer.RecordScreenFrame();
    }
}
BENCHMARK(BM_RecordFrame);

// The system information screen, queries included.
void BM_SystemInfoFrame(benchmark::State& state) {
    TMainWindowPeer& peer = BenchPeer();
    for (auto _ : state)
        peer.SystemInfoFrame();
}
BENCHMARK(BM_SystemInfoFrame);

} // namespace
