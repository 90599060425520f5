#pragma once
// A real main window under the offscreen platform, in a fresh temporary
// working directory, with every platform service faked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mainwin/mainwin.h"
#include "support/fakes.h"
#include "support/files/scratchfolder.h"
#include "support/mainwin/window_peer.h"

class WindowTest : public ::testing::Test {
  protected:
    WindowTest();
    ~WindowTest() override;

    // Constructs the window; the constructor's exceptions pass through.
    TMainWindow& MakeWindow();
    TMainWindow& Window() { return *window_; }
    TMainWindowPeer& Peer() { return *peer_; }

    // The game's data file in the working directory.
    std::filesystem::path DataFile() const { return dir_ / "userdata.dat"; }
    std::vector<uint8_t> ReadDataFile() const;
    void WriteDataFile(const std::vector<uint8_t>& bytes) const;
    const std::filesystem::path& Dir() const { return dir_; }

    // Presses a key as the window's key preview would deliver it.
    void Key(uint16_t key);
    // Advances the fake clock and delivers one timer tick.
    void Tick(uint32_t ms);

    Fakes fakes;

  private:
    TScratchFolder scratch_{"zv-test"};
    std::filesystem::path dir_ = scratch_.Path();
    std::filesystem::path previousDir_;
    std::unique_ptr<TMainWindow> window_;
    std::unique_ptr<TMainWindowPeer> peer_;
};
