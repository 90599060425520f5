#include "platform/sound/wavedata.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <fstream>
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

// A hit's sound is short: a longer one is no sound for a hit, and it would be
// read and held whole.
constexpr uint64_t MaxDurationMs = 5000;
constexpr uint64_t MaxSampleBytes = 8u << 20;

uint32_t Le32(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// What the file's header says its sound lasts, in milliseconds, without
// reading the samples; nothing when the header does not say.
std::optional<uint64_t> DeclaredDurationMs(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    unsigned char riff[12];
    if (!file.read(reinterpret_cast<char*>(riff), sizeof riff) ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t bytesPerSecond = 0;
    unsigned char chunk[8];
    while (file.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char format[16];
            if (!file.read(reinterpret_cast<char*>(format), sizeof format))
                return std::nullopt;
            bytesPerSecond = Le32(format + 8);
            file.seekg(size - sizeof format + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (bytesPerSecond == 0)
                return std::nullopt;
            return uint64_t{size} * 1000 / bytesPerSecond;
        } else {
            file.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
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
    const auto declared = DeclaredDurationMs(fileName);
    if (declared && *declared > MaxDurationMs) {
        SDL_RWclose(file);
        NotPlayable(fileName);
    }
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
        wave.samples.size() < wave.FrameBytes() || wave.samples.size() > MaxSampleBytes ||
        wave.DurationMs() > MaxDurationMs)
        NotPlayable(fileName);
    wave.samples.resize(wave.samples.size() / wave.FrameBytes() * wave.FrameBytes());
    return wave;
}
