#include "platform/sound/serverstream.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// The whole graph runs at the shortest period an awake stream asks for: this
// is the shortest PipeWire's own PulseAudio server grants its streams, so a
// hit sounds as soon as through it, without that server's work every period.
constexpr const char* Period = "256/48000";
// After a sound ends the stream stays awake this long, for the next hit.
constexpr uint64_t StayAwakeNs = 500'000'000;
// Connection attempts after the server went away, at most this often.
constexpr uint64_t RetryGapNs = 100'000'000;

uint64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000 + static_cast<uint64_t>(now.tv_nsec);
}

spa_audio_format SpaFormat(TSampleFormat format) {
    switch (format) {
    case TSampleFormat::U8:
        return SPA_AUDIO_FORMAT_U8;
    case TSampleFormat::S16LE:
        return SPA_AUDIO_FORMAT_S16_LE;
    case TSampleFormat::S32LE:
        return SPA_AUDIO_FORMAT_S32_LE;
    case TSampleFormat::Float32LE:
        return SPA_AUDIO_FORMAT_F32_LE;
    }
    return SPA_AUDIO_FORMAT_S16_LE;
}

// Wave files order their channels so; the server remixes what the sink
// lacks, and resamples.
spa_audio_info_raw AudioInfo(const TWaveData& wave) {
    static constexpr uint32_t WaveOrder[] = {
        SPA_AUDIO_CHANNEL_FL,  SPA_AUDIO_CHANNEL_FR,  SPA_AUDIO_CHANNEL_FC,  SPA_AUDIO_CHANNEL_LFE,
        SPA_AUDIO_CHANNEL_RL,  SPA_AUDIO_CHANNEL_RR,  SPA_AUDIO_CHANNEL_FLC, SPA_AUDIO_CHANNEL_FRC,
        SPA_AUDIO_CHANNEL_RC,  SPA_AUDIO_CHANNEL_SL,  SPA_AUDIO_CHANNEL_SR,  SPA_AUDIO_CHANNEL_TC,
        SPA_AUDIO_CHANNEL_TFL, SPA_AUDIO_CHANNEL_TFC, SPA_AUDIO_CHANNEL_TFR, SPA_AUDIO_CHANNEL_TRL,
        SPA_AUDIO_CHANNEL_TRC, SPA_AUDIO_CHANNEL_TRR};
    spa_audio_info_raw info{};
    info.format = SpaFormat(wave.format);
    info.rate = wave.rate;
    info.channels = std::min<uint32_t>(wave.channels, SPA_AUDIO_MAX_CHANNELS);
    for (uint32_t i = 0; i < info.channels; ++i)
        info.position[i] = i < std::size(WaveOrder) ? WaveOrder[i] : SPA_AUDIO_CHANNEL_AUX0 + i;
    if (info.channels == 1)
        info.position[0] = SPA_AUDIO_CHANNEL_MONO;
    return info;
}

// What the game thread asks of the stream's thread, which fills the server's
// buffers; taken once, at the next period.
enum class TCommand { None, Restart, Silence };

class TNativeStream final : public TPipeWireStream {
  public:
    explicit TNativeStream(const TWaveData& wave)
        : wave_(wave), silence_(wave.format == TSampleFormat::U8 ? 0x80 : 0),
          end_(wave.samples.size() / wave.FrameBytes() * wave.FrameBytes()), position_(end_) {
        static std::once_flag once;
        std::call_once(once, [] { pw_init(nullptr, nullptr); });
        loop_ = pw_thread_loop_new("zorvik-vexo-sound", nullptr);
        if (!loop_)
            return;
        context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
        if (!context_)
            return;
        Lock();
        sleepTimer_ =
            pw_loop_add_timer(pw_thread_loop_get_loop(loop_), &TNativeStream::OnSleepTime, this);
        if (pw_thread_loop_start(loop_) == 0)
            Connect();
        Unlock();
    }

    ~TNativeStream() override {
        if (!loop_)
            return;
        if (context_) {
            Lock();
            Disconnect();
            if (sleepTimer_)
                pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), sleepTimer_);
            Unlock();
            pw_thread_loop_stop(loop_);
            pw_context_destroy(context_);
        }
        pw_thread_loop_destroy(loop_);
    }

    bool Connected() const { return core_ != nullptr; }

    bool LacksOutput() const override { return asked_ && !hasOutput_; }

    void Play() override {
        Lock();
        if (Reachable()) {
            hitNs_ = NowNs();
            command_ = TCommand::Restart;
            if (!awake_) {
                pw_stream_set_active(stream_, true);
                awake_ = true;
            }
            SleepIn(wave_.DurationMs() * 1'000'000ULL + StayAwakeNs);
        }
        Unlock();
    }

    void Stop() override { command_ = TCommand::Silence; }

  private:
    void Lock() { pw_thread_loop_lock(loop_); }
    void Unlock() { pw_thread_loop_unlock(loop_); }

    bool Connect() {
        lastAttemptNs_ = NowNs();
        core_ = pw_context_connect(context_, nullptr, 0);
        if (!core_)
            return false;
        broken_ = false;
        pw_core_add_listener(core_, &coreListener_, &CoreEvents, this);
        if (!asked_) {
            registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
            pw_registry_add_listener(registry_, &registryListener_, &RegistryEvents, this);
            askedSeq_ = pw_core_sync(core_, PW_ID_CORE, 0);
        }
        OpenStream();
        return true;
    }

    void OpenStream() {
        pw_properties* props = pw_properties_new(
            PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE,
            "Game", PW_KEY_APP_NAME, "Zorvik Vexo", PW_KEY_NODE_LATENCY, Period, nullptr);
        stream_ = pw_stream_new(core_, "bomb", props);
        if (!stream_)
            return;
        pw_stream_add_listener(stream_, &streamListener_, &StreamEvents, this);
        uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        spa_audio_info_raw info = AudioInfo(wave_);
        const spa_pod* params[] = {
            spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
        // Asleep until the first hit.
        awake_ = false;
        const auto flags =
            static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_INACTIVE |
                                         PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
        if (pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0)
            broken_ = true;
    }

    void Disconnect() {
        if (stream_) {
            spa_hook_remove(&streamListener_);
            pw_stream_destroy(stream_);
            stream_ = nullptr;
        }
        if (registry_) {
            spa_hook_remove(&registryListener_);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
            registry_ = nullptr;
        }
        if (core_) {
            spa_hook_remove(&coreListener_);
            pw_core_disconnect(core_);
            core_ = nullptr;
        }
        awake_ = false;
    }

    // A server that went away may come back (desktops restart theirs): a hit
    // tries again, so the first hit after its return sounds. Only hits try,
    // at most every RetryGapNs, so nothing runs while no server is there.
    bool Reachable() {
        if (core_ && stream_ && !broken_)
            return true;
        if (NowNs() - lastAttemptNs_ < RetryGapNs)
            return false;
        Disconnect();
        return Connect() && stream_ && !broken_;
    }

    void SleepIn(uint64_t ns) {
        timespec value{static_cast<time_t>(ns / 1'000'000'000),
                       static_cast<long>(ns % 1'000'000'000)};
        pw_loop_update_timer(pw_thread_loop_get_loop(loop_), sleepTimer_, &value, nullptr, false);
    }

    // Asleep once the sound has been handed over whole, however late the
    // stream started.
    static void OnSleepTime(void* self, uint64_t) {
        auto& s = *static_cast<TNativeStream*>(self);
        if (!s.stream_ || !s.awake_ || s.broken_)
            return;
        const bool waiting = s.command_ == TCommand::Restart &&
                             NowNs() - s.hitNs_ < s.wave_.DurationMs() * 1'000'000ULL;
        if (s.position_ < s.end_ || waiting) {
            s.SleepIn(StayAwakeNs / 5);
            return;
        }
        pw_stream_set_active(s.stream_, false);
        s.awake_ = false;
    }

    // On the server's period, in the stream's own thread.
    static void OnProcess(void* self) {
        auto& s = *static_cast<TNativeStream*>(self);
        pw_buffer* buffer = pw_stream_dequeue_buffer(s.stream_);
        if (!buffer)
            return;
        spa_data& data = buffer->buffer->datas[0];
        if (data.data) {
            const uint32_t stride = s.wave_.FrameBytes();
            uint64_t frames = data.maxsize / stride;
            if (buffer->requested)
                frames = std::min<uint64_t>(frames, buffer->requested);
            const size_t bytes = frames * stride;
            size_t position = s.position_;
            switch (s.command_.exchange(TCommand::None)) {
            case TCommand::Restart:
                // A hit that found no stream yet sounds, unless its sound would have ended.
                if (NowNs() - s.hitNs_ < s.wave_.DurationMs() * 1'000'000ULL)
                    position = 0;
                break;
            case TCommand::Silence:
                position = s.end_;
                break;
            case TCommand::None:
                break;
            }
            const size_t sound = std::min(bytes, s.end_ - position);
            auto* out = static_cast<uint8_t*>(data.data);
            std::memcpy(out, s.wave_.samples.data() + position, sound);
            std::memset(out + sound, s.silence_, bytes - sound);
            s.position_ = position + sound;
            data.chunk->offset = 0;
            data.chunk->stride = static_cast<int32_t>(stride);
            data.chunk->size = static_cast<uint32_t>(bytes);
        }
        pw_stream_queue_buffer(s.stream_, buffer);
    }

    static void OnStreamState(void* self, pw_stream_state, pw_stream_state state, const char*) {
        if (state == PW_STREAM_STATE_ERROR)
            static_cast<TNativeStream*>(self)->broken_ = true; // opened again by the next hit
    }

    static void OnCoreError(void* self, uint32_t id, int, int res, const char*) {
        if (id == PW_ID_CORE && res == -EPIPE)
            static_cast<TNativeStream*>(self)->broken_ = true; // the server went away
    }

    static void OnCoreDone(void* self, uint32_t id, int seq) {
        auto& s = *static_cast<TNativeStream*>(self);
        if (id == PW_ID_CORE && seq == s.askedSeq_)
            s.asked_ = true;
    }

    static void OnGlobal(void* self, uint32_t, uint32_t, const char* type, uint32_t,
                         const spa_dict* props) {
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 || !props)
            return;
        const char* mediaClass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
        if (mediaClass && std::strcmp(mediaClass, "Audio/Sink") == 0)
            static_cast<TNativeStream*>(self)->hasOutput_ = true;
    }

    static const pw_core_events CoreEvents;
    static const pw_registry_events RegistryEvents;
    static const pw_stream_events StreamEvents;

    const TWaveData wave_;
    const uint8_t silence_;
    const size_t end_; // whole frames only
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    pw_stream* stream_ = nullptr;
    spa_source* sleepTimer_ = nullptr;
    spa_hook coreListener_{};
    spa_hook registryListener_{};
    spa_hook streamListener_{};
    // Guarded by the loop's lock.
    bool awake_ = false;
    bool broken_ = false;
    uint64_t lastAttemptNs_ = 0;
    int askedSeq_ = -1;
    // Shared with the game's thread and the stream's.
    std::atomic<bool> asked_{false};
    std::atomic<bool> hasOutput_{false};
    std::atomic<TCommand> command_{TCommand::None};
    std::atomic<size_t> position_;
    std::atomic<uint64_t> hitNs_{0};
};

const pw_core_events TNativeStream::CoreEvents = [] {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.done = &TNativeStream::OnCoreDone;
    events.error = &TNativeStream::OnCoreError;
    return events;
}();

const pw_registry_events TNativeStream::RegistryEvents = [] {
    pw_registry_events events{};
    events.version = PW_VERSION_REGISTRY_EVENTS;
    events.global = &TNativeStream::OnGlobal;
    return events;
}();

const pw_stream_events TNativeStream::StreamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = &TNativeStream::OnStreamState;
    events.process = &TNativeStream::OnProcess;
    return events;
}();

} // namespace

namespace {

// Where the library would connect: the socket PIPEWIRE_REMOTE names (by
// itself when absolute, else in the runtime folder), "pipewire-0" by default.
std::string ServerSocket() {
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    const std::string name = remote && *remote ? remote : "pipewire-0";
    if (name.front() == '/')
        return name;
    for (const char* variable : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR"})
        if (const char* dir = std::getenv(variable); dir && *dir)
            return std::string(dir) + '/' + name;
    return {};
}

// A system with the library but no server (or none of its configuration)
// would have the library print its complaints at every start: without the
// server's socket it is not tried at all.
bool ServerRuns() {
    const std::string socket = ServerSocket();
    struct stat status {};
    return !socket.empty() && stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

std::unique_ptr<TPipeWireStream> TPipeWireStream::Connect(const TWaveData& wave) {
    if (!ServerRuns())
        return nullptr;
    auto stream = std::make_unique<TNativeStream>(wave);
    if (!stream->Connected())
        return nullptr;
    return stream;
}
