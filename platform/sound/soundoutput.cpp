#include "platform/sound/soundoutput.h"

#include "platform/sound/serverstream.h"

TSoundOutput::TSoundOutput(TWaveData wave) : length_(wave.DurationMs()) {
    pipewire_ = TPipeWireStream::Connect(wave);
    if (pipewire_)
        wave_ = std::move(wave);
    else
        pulse_ = NewPulseStream(std::move(wave));
}

TSoundOutput::~TSoundOutput() = default;

// A PipeWire that carries no sound (some desktops run it for the screen only,
// beside PulseAudio) leaves the sound to the PulseAudio protocol.
TServerStream& TSoundOutput::Stream() {
    if (pipewire_ && pipewire_->LacksOutput()) {
        pipewire_.reset();
        pulse_ = NewPulseStream(std::move(wave_));
    }
    if (pipewire_)
        return *pipewire_;
    return *pulse_;
}

void TSoundOutput::PlayFromStart() {
    started_ = std::chrono::steady_clock::now();
    playing_ = true;
    Stream().Play();
}

void TSoundOutput::Stop() {
    playing_ = false;
    Stream().Stop();
}

bool TSoundOutput::Playing() const {
    return playing_ && std::chrono::steady_clock::now() - started_ < length_;
}
