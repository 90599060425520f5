#pragma once
// A wave file decoded into memory, ready for the sound output: no device is
// needed to read it, so a bad file is reported the same with or without one.
#include <cstdint>
#include <string>
#include <vector>

enum class TSampleFormat { U8, S16LE, S32LE, Float32LE };

struct TWaveData {
    TSampleFormat format = TSampleFormat::S16LE;
    uint32_t rate = 0;
    uint8_t channels = 0;
    std::vector<uint8_t> samples; // interleaved frames

    uint32_t FrameBytes() const;
    // How long the samples play, in milliseconds, rounded up.
    uint32_t DurationMs() const;
};

// Reads and decodes fileName; throws EMediaDeviceError with a plain message
// when the file cannot be opened or holds no playable sound.
TWaveData ReadWaveFile(const std::string& fileName);
