#include "platform/sound/serverstream.h"

#include <pulse/pulseaudio.h>

#include <cstring>

namespace {

// A server that rewinds what it has mixed ahead (PulseAudio) starts a sound
// written at its read position at once whatever the buffer, so the buffer is
// long and the server wakes seldom. One that does not rewind (the PulseAudio
// server of PipeWire) first plays what it took, so its buffer is short.
// Asleep the stream stays, corked, at a buffer the server seldom wakes for:
// a hit then costs no new stream's round trip before its sound.
constexpr pa_usec_t RewindingLatency = 40 * PA_USEC_PER_MSEC;
constexpr pa_usec_t ShortLatency = 5 * PA_USEC_PER_MSEC;
constexpr pa_usec_t AsleepLatency = 2000 * PA_USEC_PER_MSEC;
// After a sound ends the stream stays awake this long, for the next hit.
constexpr pa_usec_t StayAwake = 500 * PA_USEC_PER_MSEC;
// Connection attempts after the server went away, at most this often.
constexpr pa_usec_t RetryGap = 100 * PA_USEC_PER_MSEC;

pa_sample_format_t PulseFormat(TSampleFormat format) {
    switch (format) {
    case TSampleFormat::U8:
        return PA_SAMPLE_U8;
    case TSampleFormat::S16LE:
        return PA_SAMPLE_S16LE;
    case TSampleFormat::S32LE:
        return PA_SAMPLE_S32LE;
    case TSampleFormat::Float32LE:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_S16LE;
}

void Forget(pa_operation* operation) {
    if (operation)
        pa_operation_unref(operation);
}

// Everything the server's thread touches; guarded by the threaded main loop's lock.
struct TStream {
    TWaveData wave;
    pa_sample_spec sampleSpec{};
    pa_channel_map channelMap{};
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* sleepTimer = nullptr;
    bool pending = false; // a sound waits for its stream
    bool asleep = true;
    uint64_t writes = 0; // sounds written, so a drain knows whether a hit followed it
    uint64_t writesAtSleep = 0;
    bool rewinds = false; // what the server is, once it has said
    pa_usec_t hitTime = 0;
    pa_usec_t lastAttempt = 0;

    explicit TStream(TWaveData data) : wave(std::move(data)) {
        sampleSpec.format = PulseFormat(wave.format);
        sampleSpec.rate = wave.rate;
        sampleSpec.channels = wave.channels;
        // Wave files order their channels so; the server remixes what the
        // sink lacks, and resamples.
        pa_channel_map_init_extend(&channelMap, wave.channels, PA_CHANNEL_MAP_WAVEEX);
        if (!pa_sample_spec_valid(&sampleSpec))
            return;
        loop = pa_threaded_mainloop_new();
        if (!loop)
            return;
        Connect();
        pa_threaded_mainloop_start(loop);
    }

    ~TStream() {
        if (loop)
            pa_threaded_mainloop_stop(loop);
        // The loop's thread has ended: what follows only closes sockets and
        // frees memory, and asks the server nothing.
        DropContext();
        if (loop)
            pa_threaded_mainloop_free(loop);
    }

    void Connect() {
        lastAttempt = pa_rtclock_now();
        rewinds = false;
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Zorvik Vexo");
        if (!context)
            return;
        pa_context_set_state_callback(context, &TStream::OnContextState, this);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            DropContext();
    }

    void DropContext() {
        if (sleepTimer) {
            pa_threaded_mainloop_get_api(loop)->time_free(sleepTimer);
            sleepTimer = nullptr;
        }
        DropStream();
        if (!context)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    // A server that went away may come back (desktops restart theirs): a hit
    // tries again, so the first hit after its return sounds. Only hits try,
    // one attempt at a time and at most every RetryGap, so nothing runs while
    // no server is there and the game waits.
    bool Reconnected() {
        if (context) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED)
                return true;
            DropContext();
        }
        if (pa_rtclock_now() - lastAttempt < RetryGap)
            return false;
        Connect();
        return context != nullptr;
    }

    void Lock() { pa_threaded_mainloop_lock(loop); }
    void Unlock() { pa_threaded_mainloop_unlock(loop); }

    bool Ready() const { return stream && pa_stream_get_state(stream) == PA_STREAM_READY; }

    void DropStream() {
        if (!stream)
            return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    static void OnContextState(pa_context* context, void* self) {
        auto& s = *static_cast<TStream*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // The hit that connected sounds once the stream is ready, unless
            // it would already have ended.
            if (s.pending && pa_rtclock_now() - s.hitTime >= s.wave.DurationMs() * PA_USEC_PER_MSEC)
                s.pending = false;
            Forget(pa_context_get_server_info(context, &TStream::OnServerInfo, self));
            if (s.pending)
                s.OpenStream(false);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            s.DropStream(); // silent until a hit finds the server back
            break;
        default:
            break;
        }
    }

    static void OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
        auto& s = *static_cast<TStream*>(self);
        s.rewinds = info && info->server_name && !std::strstr(info->server_name, "PipeWire");
        if (!s.stream)
            s.OpenStream(true);
    }

    pa_buffer_attr Buffer(pa_usec_t latency) const {
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(latency, &sampleSpec));
        attr.prebuf = 0; // play what is written at once
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        return attr;
    }

    void OpenStream(bool corked) {
        stream = pa_stream_new(context, "bomb", &sampleSpec, &channelMap);
        if (!stream)
            return;
        asleep = corked;
        pa_stream_set_state_callback(stream, &TStream::OnStreamState, this);
        const pa_buffer_attr attr = Buffer(corked ? AsleepLatency : AwakeLatency());
        const int flags = PA_STREAM_ADJUST_LATENCY | (corked ? PA_STREAM_START_CORKED : 0);
        if (pa_stream_connect_playback(stream, nullptr, &attr,
                                       static_cast<pa_stream_flags_t>(flags), nullptr, nullptr) < 0)
            DropStream();
    }

    pa_usec_t AwakeLatency() const { return rewinds ? RewindingLatency : ShortLatency; }

    static void OnStreamState(pa_stream* stream, void* self) {
        auto& s = *static_cast<TStream*>(self);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            if (s.pending)
                s.Write();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            s.DropStream();
            break;
        default:
            break;
        }
    }

    void Write() {
        pending = false;
        if (!asleep) {
            WriteSound();
        } else if (rewinds) {
            // Uncorking makes the server mix again from its read position, so
            // a sound already there starts at once; written after, it would
            // wait behind what the server had mixed ahead.
            WriteSound();
            Forget(pa_stream_cork(stream, 0, nullptr, nullptr));
            AwakeBuffer();
        } else {
            AwakeBuffer();
            Forget(pa_stream_cork(stream, 0, nullptr, nullptr));
            WriteSound();
        }
        asleep = false;
    }

    void AwakeBuffer() {
        const pa_buffer_attr attr = Buffer(AwakeLatency());
        Forget(pa_stream_set_buffer_attr(stream, &attr, nullptr, nullptr));
    }

    void WriteSound() {
        // Written where the server reads now: over what still plays, and never
        // behind a read position that ran on through the silence.
        pa_stream_write(stream, wave.samples.data(), wave.samples.size(), nullptr, 0,
                        PA_SEEK_RELATIVE_ON_READ);
        ++writes;
        const pa_usec_t when = pa_rtclock_now() + wave.DurationMs() * PA_USEC_PER_MSEC + StayAwake;
        if (sleepTimer)
            pa_context_rttime_restart(context, sleepTimer, when);
        else
            sleepTimer = pa_context_rttime_new(context, when, &TStream::OnSleepTime, this);
    }

    void Play() {
        if (!Reconnected())
            return;
        pending = true;
        hitTime = pa_rtclock_now();
        if (pa_context_get_state(context) != PA_CONTEXT_READY)
            return; // sounds once connected
        if (!stream)
            OpenStream(false);
        else if (Ready())
            Write();
    }

    void Stop() {
        pending = false;
        if (Ready())
            Forget(pa_stream_flush(stream, nullptr, nullptr));
    }

    // Asleep once the server has played what it was given: a sink that was
    // slow to take the sound still plays it whole.
    static void OnSleepTime(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto& s = *static_cast<TStream*>(self);
        if (!s.Ready() || s.asleep)
            return;
        s.writesAtSleep = s.writes;
        Forget(pa_stream_drain(s.stream, &TStream::OnDrained, self));
    }

    static void OnDrained(pa_stream*, int, void* self) {
        auto& s = *static_cast<TStream*>(self);
        if (!s.Ready() || s.asleep || s.writes != s.writesAtSleep)
            return; // a hit came meanwhile
        Forget(pa_stream_cork(s.stream, 1, nullptr, nullptr));
        const pa_buffer_attr attr = s.Buffer(AsleepLatency);
        Forget(pa_stream_set_buffer_attr(s.stream, &attr, nullptr, nullptr));
        s.asleep = true;
    }
};

class TPulseStream : public TServerStream {
  public:
    explicit TPulseStream(TWaveData wave) : stream_(std::move(wave)) {}
    void Play() override {
        if (!stream_.loop)
            return;
        stream_.Lock();
        stream_.Play();
        stream_.Unlock();
    }
    void Stop() override {
        if (!stream_.loop)
            return;
        stream_.Lock();
        stream_.Stop();
        stream_.Unlock();
    }

  private:
    TStream stream_;
};

} // namespace

std::unique_ptr<TServerStream> NewPulseStream(TWaveData wave) {
    return std::make_unique<TPulseStream>(std::move(wave));
}
