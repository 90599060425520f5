#include "platform/sound/wavedata.h"

#include <SDL.h>

#include <cstring>
#include <optional>

#include "platform/files/filestream.h"
#include "platform/language/translate.h"
#include "platform/process/exception.h"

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
// The largest file that can hold such a sound, with room for the chunks that
// are no samples: a larger one is refused by its size alone, before any read.
constexpr int32_t MaxWaveFileBytes = MaxSampleBytes + (64 << 10);

uint32_t Le32(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// What the file's header says its sound lasts, in milliseconds, without
// decoding the samples; nothing when the header does not say.
std::optional<uint64_t> DeclaredDurationMs(const std::string& file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const size_t size = file.size();
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t bytesPerSecond = 0;
    for (size_t at = 12; size - at >= 8;) {
        const unsigned char* chunk = bytes + at;
        const uint32_t length = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            if (size - at - 8 < 16)
                return std::nullopt;
            bytesPerSecond = Le32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (bytesPerSecond == 0)
                return std::nullopt;
            return uint64_t{length} * 1000 / bytesPerSecond;
        }
        const uint64_t next = uint64_t{at} + 8 + length + (length & 1);
        if (next > size)
            return std::nullopt;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

[[noreturn]] void NotPlayable(const std::string& fileName) {
    throw EMediaDeviceError(
        Arg(Tr("sound", "サウンドファイル %1 は再生できる音声ファイルではありません"), fileName));
}

// The whole file, read before anything decodes it: a regular file of a
// sound's size, or the reason it is none.
std::string ReadSoundFile(const std::string& fileName) {
    std::optional<std::string> bytes;
    try {
        bytes = ReadSmallFile(fileName, MaxWaveFileBytes);
    } catch (const Exception&) {
        throw EMediaDeviceError(Arg(Tr("sound", "サウンドファイル %1 を開けません"), fileName));
    }
    if (!bytes)
        NotPlayable(fileName);
    return std::move(*bytes);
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
    const std::string bytes = ReadSoundFile(fileName);
    const auto declared = DeclaredDurationMs(bytes);
    if (declared && *declared > MaxDurationMs)
        NotPlayable(fileName);
    // The decoder needs no audio subsystem, so SDL is never initialised and
    // installs none of its signal handlers.
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!file)
        NotPlayable(fileName);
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
