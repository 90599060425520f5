#!/usr/bin/env bash
# Shared by the end-to-end scenarios: a private X server, a sound server with
# only a null sink, the game started in a fresh working directory, and waits
# that poll for a state with a bound. A scenario sources this file, then calls
# what it needs; everything started is ended when the scenario exits.
#   scenario.sh BINARY ASSETS_DIR
set -euo pipefail
binary=$1
assets=$2
e2e_name=$(basename "$0" .sh)

# The game speaks the locale's language; the scenarios expect Japanese whatever
# locale they are run under (scripts/screenshots keeps the caller's).
if [ -z "${ZV_KEEP_LOCALE:-}" ]; then
    export LANG=C.UTF-8
    unset LC_ALL LC_MESSAGES LANGUAGE
fi

work=$(mktemp -d /tmp/zv-e2e.XXXXXX)
pids=()
e2e_cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap e2e_cleanup EXIT
# A runtime folder of its own, so that no two scenarios share one.
mkdir -m 700 "$work/xdg-runtime"
export XDG_RUNTIME_DIR=$work/xdg-runtime
fail() { echo "$e2e_name: $*" >&2; exit 1; }
say() { echo "$e2e_name: $*"; }

# poll TENTHS COMMAND...: runs COMMAND every 0.1 s until it succeeds, at most
# TENTHS times; fails the same way as the command's last try.
poll() {
    local tries=$1; shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    "$@"
}

# start_x [WxHxDEPTH]: a private X server on a display number of its own;
# sets $display and $x_server, its process id.
# Numbers are handed out under a lock (one file per number in $e2e_displays)
# that stays held until the scenario and everything it started have ended:
# the descriptor passes to every child, Xvfb included, so the number is free
# again only once our server and its sockets are gone. A server shutting down
# can then never remove the socket of the next one on the same number.
e2e_displays=/tmp/zv-e2e-displays
start_x() {
    mkdir -p "$e2e_displays"
    chmod 1777 "$e2e_displays" 2>/dev/null || true
    local number server
    for number in $(shuf -i 200-999); do
        { exec {display_lock}>>"$e2e_displays/$number"; } 2>/dev/null || continue
        # Taken by another scenario, or by a server that is not ours.
        if ! flock -n "$display_lock" || [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; then
            exec {display_lock}>&-
            continue
        fi
        : >"$work/display"
        # -noreset: a server left by its last client resets, and refuses
        # whoever connects meanwhile (xdpyinfo below leaves, the game comes).
        Xvfb ":$number" -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset \
            3>"$work/display" >"$work/xvfb.log" 2>&1 &
        server=$!
        pids+=($server)
        # The number comes back once the server listens; a server that found
        # the number in use by someone else ends, and the next number is tried.
        server_answered() { test -s "$work/display" || ! kill -0 "$server" 2>/dev/null; }
        poll 50 server_answered || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        if test -s "$work/display" && kill -0 "$server" 2>/dev/null; then
            display=:$number
            x_server=$server
            export DISPLAY=$display
            poll 50 xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
            return 0
        fi
        wait "$server" 2>/dev/null || true
        exec {display_lock}>&-
    done
    fail "no free display number"
}

# start_weston: a headless Wayland compositor on its own socket ($socket) in
# the scenario's runtime folder; sets $compositor to its process id.
start_weston() {
    socket=wayland-zv-e2e
    weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" \
        --shell=desktop-shell.so --width=1024 --height=768 >"$work/weston.log" 2>&1 &
    compositor=$!
    pids+=($compositor)
    poll 50 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(cat "$work/weston.log")"
}

# start_sound [pulseaudio|pipewire]: a sound server with only a null sink,
# reached through its own socket; PipeWire comes with its session manager, its
# PulseAudio server and a bus of their own; the game reaches PipeWire itself
# through its socket. $sound_pid is the PulseAudio server, $sound_pids every
# process of the sound server.
sound_kind=pulseaudio
start_sound() {
    sound_kind=${1:-$sound_kind}
    mkdir -p -m 700 "$work/pulse"
    sound_pids=()
    if [ "$sound_kind" = pipewire ]; then
        start_pipewire
    else
        unset PIPEWIRE_RUNTIME_DIR
        HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 \
            --load="module-null-sink sink_name=null" \
            --load="module-native-protocol-unix socket=$work/pulse/socket auth-anonymous=1" \
            >>"$work/pulse.log" 2>&1 &
        sound_pid=$!
        sound_pids=("$sound_pid")
        pids+=($sound_pid)
        export PULSE_SERVER=unix:$work/pulse/socket
        poll 50 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
    fi
    export SDL_AUDIODRIVER=pulseaudio
}
start_pipewire() {
    local runtime=$work/pulse pid
    export PULSE_SERVER=unix:$runtime/pulse/native PIPEWIRE_RUNTIME_DIR=$runtime
    (
        export HOME=$runtime XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config \
            XDG_STATE_HOME=$runtime/state DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
        [ -S "$runtime/bus" ] || { dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" \
            >>"$work/pulse.log" 2>&1 & echo $! >"$runtime/bus.pid"; }
        poll 50 test -S "$runtime/bus"
        rm -f "$runtime/pipewire-0" "$runtime/pulse/native"
        pipewire >>"$work/pulse.log" 2>&1 & echo $! >"$runtime/pipewire.pid"
        poll 50 test -S "$runtime/pipewire-0"
        wireplumber >>"$work/pulse.log" 2>&1 & echo $! >"$runtime/wireplumber.pid"
        pipewire-pulse >>"$work/pulse.log" 2>&1 & echo $! >"$runtime/pipewire-pulse.pid"
    )
    for pid in bus pipewire wireplumber pipewire-pulse; do pids+=($(cat "$runtime/$pid.pid")); done
    sound_pid=$(cat "$runtime/pipewire-pulse.pid")
    sound_pids=("$(cat "$runtime/pipewire.pid")" "$(cat "$runtime/wireplumber.pid")" "$sound_pid")
    poll 50 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
    pactl load-module module-null-sink sink_name=null >/dev/null || fail "no null sink"
    poll 50 sink_is_default || fail "the null sink did not become the default"
}
# game_stream_via: on PipeWire, how the game's stream reaches it: native (its
# own protocol), pulse (through its PulseAudio server) or none.
game_stream_via() {
    pactl list sink-inputs 2>/dev/null | awk '
        /^Sink Input/ { if (game) exit; api = "native" }
        /application.name = "Zorvik Vexo"/ { game = 1 }
        /client.api = "pipewire-pulse"/ { api = "pulse" }
        END { print game ? api : "none" }'
}
sink_is_default() { pactl info 2>/dev/null | grep -q '^Default Sink: null$'; }

# kill_sound: the sound server ends as if killed (its bus stays).
kill_sound() {
    local pid
    for pid in "${sound_pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${sound_pids[@]}"; do while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done; done
    for pid in "${sound_pids[@]}"; do { wait "$pid"; } 2>/dev/null || true; done
}

# record_sink: records the null sink's monitor; heard_soon says whether
# anything but silence comes out of it within 3 s (an idle null sink renders
# in blocks of up to 2 s), and ends the recording.
record_sink() {
    parec -d null.monitor --raw --format=s16le --channels=1 --rate=48000 --latency-msec=20 \
        >"$work/sink.raw" 2>>"$work/pulse.log" &
    recorder=$!
    pids+=($recorder)
    sleep 0.3
}
loud() {
    python3 -c 'import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
sys.exit(0 if samples and max(map(abs, samples)) > 1000 else 1)' "$work/sink.raw"
}
heard_soon() {
    local status=0
    poll 30 loud || status=1
    kill "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
    return $status
}

export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/lsan.supp:print_suppressions=0"

# start_atspi: an accessibility bus on the scenario's private session bus,
# every Qt program speaking to it, and atspi ARGS... to read the game's tree.
start_atspi() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
    pids+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
atspi() { /usr/bin/python3 "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/atspi.py" "$game" "$@"; }

# start_game DIR: the game in working directory DIR (made and given bomb.wav
# and the help files if new); sets $game to its process id.
start_game() {
    local dir=$1
    if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        cp "$assets/bomb.wav" "$assets/Zrkvexo.hlp" "$assets/Zrkvexo.en.hlp" "$dir/"
    fi
    (cd "$dir" && exec "$binary") >>"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
}

# wait_window: the game's window id in $window, the menu bar's height in $menu.
find_window() { window=$(xdotool search --all --pid "$game" --name '^Zorvik Vexo$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
wait_window() {
    window=""
    for _ in $(seq 100); do
        find_window && break
        kill -0 "$game" 2>/dev/null || { cat "$work/game.log" >&2; fail "the game ended before its window appeared"; }
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window named Zorvik Vexo"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    menu=$((HEIGHT - 402))
}

# Keys to the game's window.
keys() { xdotool key --window "$window" --clearmodifiers "$@"; }
type_letters() {
    local letter
    for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
        xdotool key "$letter"
        sleep 0.05
    done
}

# choose_exit: the menu's last item, "終了", which saves and ends the game.
choose_exit() {
    xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
    sleep 0.3
    xdotool key --clearmodifiers Up Return
}

# wait_exit: the game has ended by itself with status 0.
game_gone() { ! kill -0 "$game" 2>/dev/null; }
wait_exit() {
    poll 50 game_gone || fail "the game did not end"
    wait "$game" || fail "the game ended with an error: $(cat "$work/game.log")"
}

# hold_lock FILE: another program holds FILE's lock for two minutes; prints
# "held" once it does.
hold_lock() {
    exec python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "a")
fcntl.lockf(f, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(120)' "$1"
}

# le32 N: N as 4 little-endian bytes.
le32() {
    local v=$1
    printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $(((v >> 8) & 255)))"
    printf "\\x$(printf %02x $(((v >> 16) & 255)))\\x$(printf %02x $(((v >> 24) & 255)))"
}
# int32 FILE OFFSET: a little-endian 32-bit number of a file.
int32() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

# record NAME [PLAYS [MS]]: a player's record as userdata.dat holds it: PLAYS
# games (0) and a best run of MS milliseconds (250000, what a new player
# holds), the letters evenly apart, no mistypes, sound and time shown.
record() {
    local name=$1 plays=${2:-0} ms=${3:-250000} i
    printf '%s' "$name"
    head -c $((32 - ${#name})) /dev/zero
    le32 "$plays"
    le32 0
    for i in $(seq 0 24); do le32 $((i * ms / 25)); done
    le32 "$ms"
    printf '\x01\x01\x00\x00'
}

# exit_saved DIR: the menu's exit, the game's end, and the data file it saved
# in DIR, as $data.
exit_saved() {
    choose_exit
    wait_exit
    data=$1/userdata.dat
    [ -f "$data" ] || fail "the game saved no userdata.dat"
}

# register_player NAME: types NAME after "新規登録：" on the selection panel
# and confirms it, which starts a game. $scale is the window's scale (1 unless
# set), $menu the menu bar's height in screen pixels.
register_player() {
    xdotool mousemove --window "$window" $((230 * ${scale:-1})) $((menu + 314 * ${scale:-1})) click 1
    sleep 0.2
    xdotool type --delay 30 "$1"
    xdotool key Return
}

# wait_ready: the intro is over and the ring waits for A (the picture of the
# play area stays the same for half a second).
play_area() {
    local s=${scale:-1}
    import -window "$window" -crop "$((400 * s))x$((400 * s))+$s+$((menu + s))" +repage rgb:- 2>/dev/null | md5sum
}
wait_ready() {
    local before now
    before=$(play_area)
    for _ in $(seq 50); do
        sleep 0.5
        now=$(play_area)
        [ "$now" = "$before" ] && return 0
        before=$now
    done
    fail "the play area did not settle"
}
