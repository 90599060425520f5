#pragma once
// One sound's stream to a sound server, in the server's own protocol. A hit
// plays the sound from its beginning, over whatever still plays; the stream
// sleeps on its own while no sound plays. Nothing here waits for the server:
// until it answers, or while it is gone, the stream is silent, and a hit
// tries again to reach it.
#include <memory>

#include "platform/sound/wavedata.h"

class TServerStream {
  public:
    virtual ~TServerStream() = default; // never waits for the server
    virtual void Play() = 0;            // from the beginning
    virtual void Stop() = 0;
};

// Through the PulseAudio protocol, which PulseAudio and PipeWire both speak.
std::unique_ptr<TServerStream> NewPulseStream(TWaveData wave);

// Native to PipeWire. Null when no PipeWire server answers; one that answers
// but has no sound output says so (LacksOutput) once it has told.
class TPipeWireStream : public TServerStream {
  public:
    static std::unique_ptr<TPipeWireStream> Connect(const TWaveData& wave);
    // No while the server has not yet told whether it has a sound output.
    virtual bool LacksOutput() const = 0;
};
