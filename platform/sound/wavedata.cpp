#include "platform/sound/wavedata.h"

#include <SDL.h>

#include <optional>

#include "platform/process/exception.h"
#include "platform/text/text.h"

namespace {

std::optional<TSampleFormat> SampleFormatOf(SDL_AudioFormat format) {
    switch (format) {
    case AUDIO_U8:
        return TSampleFormat::U8;
    case AUDIO_S16LSB:
        return TSampleFormat::S16LE;
    case AUDIO_S32LSB:
        return TSampleFormat::S32LE;
    case AUDIO_F32LSB:
        return TSampleFormat::Float32LE;
    default:
        return std::nullopt;
    }
}

uint32_t BytesPerSample(TSampleFormat format) {
    switch (format) {
    case TSampleFormat::U8:
        return 1;
    case TSampleFormat::S16LE:
        return 2;
    case TSampleFormat::S32LE:
    case TSampleFormat::Float32LE:
        return 4;
    }
    return 1;
}

[[noreturn]] void NotPlayable(const std::string& fileName) {
    throw EMediaDeviceError(Cp932("サウンドファイル ") + fileName +
                            Cp932(" は再生できる音声ファイルではありません"));
}

} // namespace

uint32_t TWaveData::FrameBytes() const {
    return BytesPerSample(format) * channels;
}

uint32_t TWaveData::DurationMs() const {
    const uint64_t frames = samples.size() / FrameBytes();
    return static_cast<uint32_t>((frames * 1000 + rate - 1) / rate);
}

TWaveData ReadWaveFile(const std::string& fileName) {
    // The decoder needs no audio subsystem, so SDL is never initialised and
    // installs none of its signal handlers.
    SDL_RWops* file = SDL_RWFromFile(fileName.c_str(), "rb");
    if (!file)
        throw EMediaDeviceError(Cp932("サウンドファイル ") + fileName + Cp932(" を開けません"));
    SDL_AudioSpec audio{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 1, &audio, &buffer, &length))
        NotPlayable(fileName);
    TWaveData wave;
    const auto format = SampleFormatOf(audio.format);
    if (format) {
        wave.format = *format;
        wave.rate = static_cast<uint32_t>(audio.freq);
        wave.channels = audio.channels;
        wave.samples.assign(buffer, buffer + length);
    }
    SDL_FreeWAV(buffer);
    if (!format || wave.rate == 0 || wave.channels == 0 || wave.channels > 8 ||
        wave.samples.size() < wave.FrameBytes())
        NotPlayable(fileName);
    wave.samples.resize(wave.samples.size() / wave.FrameBytes() * wave.FrameBytes());
    return wave;
}
