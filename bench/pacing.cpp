// Step pacing: how long after its threshold each animation step comes, for
// the game's own timer and for a bare Qt program with the same rule (a step
// once strictly more than 80 ms have passed), measured in one run.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/window.h"
#include "game/pace.h"
#include "platform/forms/application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t Pace = 80;
constexpr int RoundMs = 1500;
constexpr int Rounds = 10;

// Milliseconds past the threshold of each step but the first.
struct Lateness {
    std::vector<double> values;
    Clock::time_point last{};
    void Step() {
        const auto now = Clock::now();
        if (last != Clock::time_point{})
            values.push_back(std::chrono::duration<double, std::milli>(now - last).count() - Pace);
        last = now;
    }
    double Quantile(double q) {
        std::sort(values.begin(), values.end());
        return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
    }
};

void RunFor(int ms) {
    QTimer::singleShot(ms, [] { QCoreApplication::exit(); });
    QApplication::exec();
}

// The game's explosions: a step every time more than 80 ms have passed.
void MeasureGame(TMainWindow& window, Lateness& lateness) {
    TMainWindowPeer peer(window);
    peer.StartGame();
    peer.GameState() = gsPlaying;
    peer.HitCount() = 1;
    peer.HitTick()[0] = GetTickCount();
    peer.LastStepTick() = GetTickCount();
    lateness.last = {};
    window.Anime->OnTimer = [&](TObject* sender) {
        const uint32_t before = peer.LastStepTick();
        window.AnimeTimer(sender);
        if (peer.LastStepTick() != before)
            lateness.Step();
    };
    window.Anime->Tick();
    RunFor(RoundMs);
    peer.GameState() = gsReady;
    window.Anime->Tick();
}

// The same rule on a plain 1 ms timer, drawing nothing.
void MeasureBare(Lateness& lateness) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    uint32_t lastStep = GetTickCount();
    lateness.last = {};
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (StepDue(lastStep, Pace)) {
            lateness.Step();
            lastStep = GetTickCount();
        }
    });
    timer.start(1);
    RunFor(RoundMs);
}

void Row(const char* figure, const char* target, double measured, double reference, bool met) {
    std::printf("| %s | %s | %+.1f ms | bare Qt program %+.1f ms | %s |\n", figure, target,
                measured, reference, met ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    InstallSilentSound();
    auto window = std::make_unique<TMainWindow>(nullptr);
    window->Show();
    Lateness game, bare;
    for (int round = 0; round < Rounds; ++round) {
        MeasureGame(*window, game);
        MeasureBare(bare);
    }
    const double gameMedian = game.Quantile(0.5), bareMedian = bare.Quantile(0.5);
    const double gameP99 = game.Quantile(0.99), bareP99 = bare.Quantile(0.99);
    Row("step pacing, median of interval − threshold", "≤ +1.5 ms", gameMedian, bareMedian,
        gameMedian <= 1.5);
    Row("step pacing, p99 of interval − threshold", "no worse than a bare Qt program's", gameP99,
        bareP99, gameP99 <= bareP99 + 0.5);
    window.reset();
    Application->Finalize();
    return 0;
}
