#include "platform/sound/soundoutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {

// A short buffer keeps a key's sound close to the key; the server only runs
// at it while the stream exists.
constexpr pa_usec_t TargetLatency = 5 * PA_USEC_PER_MSEC;
// After a sound ends the stream stays this long, so the hits of a game find
// it open; then it is closed until the next hit.
constexpr pa_usec_t StayAwake = 2000 * PA_USEC_PER_MSEC;
constexpr pa_usec_t FirstRetryWait = 250 * PA_USEC_PER_MSEC;
constexpr pa_usec_t MaxRetryWait = 8000 * PA_USEC_PER_MSEC;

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

} // namespace

// Everything the server's thread touches; guarded by the threaded main loop's lock.
struct TSoundOutput::TStream {
    TWaveData wave;
    pa_sample_spec sampleSpec{};
    pa_channel_map channelMap{};
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* sleepTimer = nullptr;
    bool pending = false; // a sound waits for its stream
    pa_usec_t hitTime = 0;
    pa_usec_t lastAttempt = 0;
    pa_usec_t retryWait = FirstRetryWait;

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
    // tries again, but no sooner than a wait that doubles with every failure,
    // so nothing runs while no server is there.
    bool Reconnected() {
        if (context) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED)
                return true;
            DropContext();
            retryWait = std::min(retryWait * 2, MaxRetryWait);
        }
        if (pa_rtclock_now() - lastAttempt < retryWait)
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
            s.retryWait = FirstRetryWait;
            // The hit that connected sounds now, unless it would already have ended.
            if (s.pending && pa_rtclock_now() - s.hitTime < s.wave.DurationMs() * PA_USEC_PER_MSEC)
                s.OpenStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            s.DropStream(); // silent until a hit finds the server back
            break;
        default:
            break;
        }
    }

    // A stream, even a corked one, keeps the server working at its latency, so
    // the stream exists only while sounds play: a hit opens it and writes the
    // sound as soon as it is ready, one local round trip later.
    void OpenStream() {
        stream = pa_stream_new(context, "bomb", &sampleSpec, &channelMap);
        if (!stream)
            return;
        pa_stream_set_state_callback(stream, &TStream::OnStreamState, this);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(TargetLatency, &sampleSpec));
        attr.prebuf = 0; // play what is written at once
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0)
            DropStream();
    }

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
        // Written where the server reads now: over what still plays, and never
        // behind a read position that ran on through the silence.
        pa_stream_write(stream, wave.samples.data(), wave.samples.size(), nullptr, 0,
                        PA_SEEK_RELATIVE_ON_READ);
    }

    void Play() {
        if (!Reconnected())
            return;
        pending = true;
        hitTime = pa_rtclock_now();
        if (pa_context_get_state(context) != PA_CONTEXT_READY)
            return; // sounds once connected
        if (!stream)
            OpenStream();
        else if (Ready())
            Write();
        const pa_usec_t when = pa_rtclock_now() + wave.DurationMs() * PA_USEC_PER_MSEC + StayAwake;
        if (sleepTimer)
            pa_context_rttime_restart(context, sleepTimer, when);
        else
            sleepTimer = pa_context_rttime_new(context, when, &TStream::OnSleepTime, this);
    }

    void Stop() {
        pending = false;
        if (Ready())
            Forget(pa_stream_flush(stream, nullptr, nullptr));
    }

    static void OnSleepTime(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        static_cast<TStream*>(self)->DropStream();
    }
};

TSoundOutput::TSoundOutput(TWaveData wave)
    : length_(wave.DurationMs()), stream_(std::make_unique<TStream>(std::move(wave))) {}

TSoundOutput::~TSoundOutput() = default;

void TSoundOutput::PlayFromStart() {
    started_ = std::chrono::steady_clock::now();
    playing_ = true;
    if (!stream_->loop)
        return;
    stream_->Lock();
    stream_->Play();
    stream_->Unlock();
}

void TSoundOutput::Stop() {
    playing_ = false;
    if (!stream_->loop)
        return;
    stream_->Lock();
    stream_->Stop();
    stream_->Unlock();
}

bool TSoundOutput::Playing() const {
    return playing_ && std::chrono::steady_clock::now() - started_ < length_;
}
