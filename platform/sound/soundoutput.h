#pragma once
// The sound server's output for one sound: a stream that sleeps while no
// sound plays (corked, or closed where a new one opens at once), so the server
// sleeps too, and is woken by a hit. The server may be
// absent, slow, stopped or restarted: nothing here ever waits for it. Until it
// answers, or while it is gone, the output is silent.
#include <chrono>
#include <memory>

#include "platform/sound/wavedata.h"

class TSoundOutput {
  public:
    // Starts connecting in the background; never throws, never blocks.
    explicit TSoundOutput(TWaveData wave);
    ~TSoundOutput(); // never waits for the server
    TSoundOutput(const TSoundOutput&) = delete;
    TSoundOutput& operator=(const TSoundOutput&) = delete;

    void PlayFromStart(); // cuts whatever plays
    void Stop();
    // By the clock: the sound started and has not yet run its length.
    bool Playing() const;

  private:
    struct TStream;
    std::chrono::milliseconds length_;
    std::unique_ptr<TStream> stream_;
    std::chrono::steady_clock::time_point started_;
    bool playing_ = false;
};
