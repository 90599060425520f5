#pragma once
// A wave device that records what it is asked instead of sounding.
#include <string>
#include <vector>

#include "platform/sound/sound.h"

struct WaveLog {
    std::vector<std::string> opened; // file names
    int plays = 0;                   // plays started from the beginning
    int stops = 0;
    bool playing = false; // what the device says while a sound runs
    bool failOpen = false;
    std::string failText = "no wave audio output";
};

class FakeWaveDevice : public TWaveDevice {
  public:
    explicit FakeWaveDevice(WaveLog& log) : log_(log) {}
    void Open(const std::string& fileName) override;
    bool Playing() const override { return log_.playing; }
    void Stop() override;
    void PlayFromStart() override;

  private:
    WaveLog& log_;
};
