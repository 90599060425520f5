#include "bench/window.h"

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sound/sound.h"
#include "platform/time/ticks.h"
#include "support/files/scratchfolder.h"

namespace {

class SilentWaveDevice : public TWaveDevice {
  public:
    void Open(const std::string&) override {}
    bool Playing() const override { return false; }
    void Stop() override {}
    void PlayFromStart() override {}
};

} // namespace

void InstallSilentSound() {
    SetWaveDeviceFactory([] { return std::make_unique<SilentWaveDevice>(); });
}

namespace {

// The window's working directory, removed when the program ends: as a static
// made before the window, it is destroyed after it.
class TScratchDirectory {
  public:
    TScratchDirectory() { std::filesystem::current_path(folder_.Path()); }
    ~TScratchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    }

  private:
    TScratchFolder folder_{"zv-bench"};
};

std::unique_ptr<TMainWindow> MakeWindow() {
    static TScratchDirectory scratch;
    SetTickSource([] { return 1000000u; });
    InstallSilentSound();
    return std::make_unique<TMainWindow>(nullptr);
}

// The window lives until CloseBenchWindow(), not until the program's statics
// go: Qt's own statics made after it (the charts') would be gone by then.
std::unique_ptr<TMainWindow> benchWindow;

} // namespace

TMainWindow& BenchWindow() {
    if (!benchWindow)
        benchWindow = MakeWindow();
    return *benchWindow;
}

void CloseBenchWindow() {
    benchWindow.reset();
}

// The canvas set up as a game sets it up.
TMainWindowPeer& BenchPeer() {
    static TMainWindowPeer peer = [] {
        TMainWindowPeer started(BenchWindow());
        started.StartGame();
        return started;
    }();
    return peer;
}

void SetPlayedGame(TMainWindowPeer& peer) {
    uint32_t tick = 1000000u - 9000u;
    for (int i = 0; i < 26; ++i) {
        peer.HitTick()[i] = tick;
        tick += 150u + static_cast<uint32_t>((i * 37) % 200);
    }
    peer.MissCount() = 3;
    peer.NewBest() = true;
    peer.NewRank() = 0;
}
