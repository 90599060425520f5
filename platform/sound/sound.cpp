#include "platform/sound/sound.h"

#include "platform/sound/soundoutput.h"
#include "platform/sound/wavedata.h"

namespace {

// The real device: the file is decoded first, without any device, so a bad
// file ends the start whatever the computer has; the sound server's output
// comes second and is silent where there is none.
class TServerDevice : public TWaveDevice {
  public:
    void Open(const std::string& fileName) override {
        output_ = std::make_unique<TSoundOutput>(ReadWaveFile(fileName));
    }
    bool Playing() const override { return output_ && output_->Playing(); }
    void Stop() override {
        if (output_)
            output_->Stop();
    }
    void PlayFromStart() override {
        if (output_)
            output_->PlayFromStart();
    }

  private:
    std::unique_ptr<TSoundOutput> output_;
};

TWaveDeviceFactory& Factory() {
    static TWaveDeviceFactory factory;
    return factory;
}

} // namespace

void SetWaveDeviceFactory(TWaveDeviceFactory factory) {
    Factory() = std::move(factory);
}

TMediaPlayer::TMediaPlayer() = default;
TMediaPlayer::~TMediaPlayer() {
    Close();
}

void TMediaPlayer::Open() {
    Close();
    auto device = Factory() ? Factory()() : std::make_unique<TServerDevice>();
    device->Open(FileName);
    device_ = std::move(device);
}

void TMediaPlayer::Close() {
    device_.reset();
}

TMPModes TMediaPlayer::Mode() const {
    if (!device_)
        return mpNotReady;
    return device_->Playing() ? mpPlaying : mpStopped;
}

void TMediaPlayer::SetPosition(int) {
    if (device_)
        device_->Stop();
}

void TMediaPlayer::Play() {
    // A device that is not open plays nothing, and says nothing.
    if (!device_ || device_->Playing())
        return;
    device_->PlayFromStart();
}
