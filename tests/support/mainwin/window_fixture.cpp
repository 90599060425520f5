/*
 * Runs each test inside its own scratch folder, which becomes the working directory, and gives the
 * test one window with its peer. The window is only built when the test asks for it.
 */
#include "support/mainwin/window_fixture.h"

#include <fstream>
#include <iterator>

// previousDir_ is taken before the working directory changes, so the destructor can restore it.
WindowTest::WindowTest() : previousDir_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_);
}

WindowTest::~WindowTest() {
    // The peer holds a reference to the window, so it is destroyed first.
    peer_.reset();
    window_.reset();
    std::filesystem::current_path(previousDir_);
}

TMainWindow& WindowTest::MakeWindow() {
    // Calling this again replaces the old window, releasing the peer before the window it points
    // at.
    peer_.reset();
    window_.reset();
    window_ = std::make_unique<TMainWindow>(nullptr);
    peer_ = std::make_unique<TMainWindowPeer>(*window_);
    return *window_;
}

std::vector<uint8_t> WindowTest::ReadDataFile() const {
    std::ifstream in(DataFile(), std::ios::binary);
    // A file that is missing or cannot be opened reads as an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WindowTest::WriteDataFile(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(DataFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WindowTest::Key(uint16_t key) {
    window_->KeyDown(key);
}

// The clock moves first, so the tick sees the new time. Key and Tick need MakeWindow to have been
// called.
void WindowTest::Tick(uint32_t ms) {
    fakes.clock.Advance(ms);
    window_->Anime->Tick();
}
