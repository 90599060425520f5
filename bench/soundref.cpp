// The reference for key to sound: a minimal client of the sound server that
// plays a short loud sound on each line read from stdin, or on each press of
// one key at the X server, through the same server in the same run as the game.
//   soundref warm [KEYCODE]   one stream kept open, each sound written where the server reads
//   soundref fresh [KEYCODE]  a stream opened per sound, closed when it has played
// With KEYCODE the key is taken from the X server ($DISPLAY) by a grab, so it
// comes the way the game's keys come and never reaches the game.
#include <pulse/pulseaudio.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr pa_sample_spec Format{PA_SAMPLE_S16LE, 22050, 1};
constexpr uint32_t LatencyMs = 5;
// Short, so that the harness fits many between the game's sounds.
constexpr uint32_t SoundMs = 100;

struct Client {
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    pa_context* context = nullptr;
    std::vector<int16_t> sound;
    pa_stream* warm = nullptr;

    Client() {
        for (uint32_t i = 0; i < Format.rate * SoundMs / 1000; ++i)
            sound.push_back(i / 20 % 2 ? 16000 : -16000);
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "soundref");
        pa_context_set_state_callback(
            context,
            [](pa_context*, void* l) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
            },
            loop);
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        pa_threaded_mainloop_start(loop);
    }

    bool WaitContext() {
        pa_threaded_mainloop_lock(loop);
        pa_context_state_t state;
        while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY &&
               PA_CONTEXT_IS_GOOD(state))
            pa_threaded_mainloop_wait(loop);
        pa_threaded_mainloop_unlock(loop);
        return state == PA_CONTEXT_READY;
    }

    // Called with the lock held.
    pa_stream* Open() {
        pa_stream* stream = pa_stream_new(context, "reference", &Format, nullptr);
        pa_buffer_attr attr{static_cast<uint32_t>(-1),
                            static_cast<uint32_t>(pa_usec_to_bytes(LatencyMs * 1000, &Format)), 0,
                            static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
        pa_stream_set_state_callback(stream, &Client::OnState, this);
        pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr);
        return stream;
    }

    void Write(pa_stream* stream) {
        pa_stream_write(stream, sound.data(), sound.size() * 2, nullptr, 0,
                        PA_SEEK_RELATIVE_ON_READ);
    }

    static void OnState(pa_stream* stream, void* self) {
        auto& c = *static_cast<Client*>(self);
        if (pa_stream_get_state(stream) != PA_STREAM_READY)
            return;
        if (stream == c.warm) {
            pa_threaded_mainloop_signal(c.loop, 0);
            return;
        }
        c.Write(stream);
        // The fresh stream goes once its sound has played.
        pa_context_rttime_new(c.context, pa_rtclock_now() + (SoundMs + 100) * 1000, &Client::OnDone,
                              stream);
    }

    static void OnDone(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                       void* stream) {
        api->time_free(event);
        pa_stream_disconnect(static_cast<pa_stream*>(stream));
        pa_stream_unref(static_cast<pa_stream*>(stream));
    }
};

// Waits for the next press of the grabbed key; false once the X server is gone.
bool NextPress(xcb_connection_t* x) {
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        const bool press = (event->response_type & 0x7f) == XCB_KEY_PRESS;
        std::free(event);
        if (press)
            return true;
    }
    return false;
}

// The key, grabbed on the root window whatever window has the focus.
xcb_connection_t* GrabKey(int keycode) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return nullptr;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        x, xcb_grab_key_checked(x, 1, root, XCB_MOD_MASK_ANY, static_cast<xcb_keycode_t>(keycode),
                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
        std::free(error);
        xcb_disconnect(x);
        return nullptr;
    }
    return x;
}

} // namespace

int main(int argc, char** argv) {
    const bool warm = argc > 1 && std::strcmp(argv[1], "warm") == 0;
    xcb_connection_t* x = nullptr;
    if (argc > 2 && !(x = GrabKey(std::atoi(argv[2])))) {
        std::fprintf(stderr, "soundref: cannot grab key %s at the X server\n", argv[2]);
        return 1;
    }
    Client client;
    if (!client.WaitContext()) {
        std::fprintf(stderr, "soundref: no sound server\n");
        return 1;
    }
    if (warm) {
        pa_threaded_mainloop_lock(client.loop);
        client.warm = client.Open();
        while (pa_stream_get_state(client.warm) != PA_STREAM_READY)
            pa_threaded_mainloop_wait(client.loop);
        pa_threaded_mainloop_unlock(client.loop);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    while (x ? NextPress(x) : std::fgets(line, sizeof line, stdin) != nullptr) {
        pa_threaded_mainloop_lock(client.loop);
        if (warm)
            client.Write(client.warm);
        else
            client.Open();
        pa_threaded_mainloop_unlock(client.loop);
    }
    pa_threaded_mainloop_stop(client.loop);
    return 0;
}
