/*
 * Writes each device call into the shared WaveLog. Open throws instead, and records nothing, when
 * failOpen is set.
 */
#include "support/sound/fake_wave.h"

#include "platform/process/exception.h"

void FakeWaveDevice::Open(const std::string& fileName) {
    if (log_.failOpen)
        throw EMediaDeviceError(log_.failText);
    log_.opened.push_back(fileName);
}

void FakeWaveDevice::Stop() {
    ++log_.stops;
    log_.playing = false;
}

void FakeWaveDevice::PlayFromStart() {
    ++log_.plays;
    log_.playing = true;
}
