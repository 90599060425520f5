#pragma once
// The sound server's output for one sound: a stream that sleeps while no
// sound plays, so the server sleeps too, and is woken by a hit. PipeWire is
// spoken to natively (its PulseAudio server costs it several times the CPU
// for the same stream), any other server through the PulseAudio protocol.
// The server may be absent, slow, stopped or restarted: nothing here ever
// waits for it. Until it answers, or while it is gone, the output is silent.
#include <chrono>
#include <memory>

#include "platform/sound/wavedata.h"

class TServerStream;
class TPipeWireStream;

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
    TServerStream& Stream();

    std::chrono::milliseconds length_;
    TWaveData wave_; // until PipeWire has said it has a sound output
    std::unique_ptr<TPipeWireStream> pipewire_;
    std::unique_ptr<TServerStream> pulse_;
    std::chrono::steady_clock::time_point started_;
    bool playing_ = false;
};
