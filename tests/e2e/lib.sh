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
fail() { echo "$e2e_name: $*" >&2; exit 1; }
say() { echo "$e2e_name: $*"; }

# poll TENTHS COMMAND...: runs COMMAND every 0.1 s until it succeeds, at most
# TENTHS times; fails the same way as the command's last try.
poll() {
    local tries=$1; shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    "$@"
}

# start_x [WxHxDEPTH]: a private X server on a display number nobody uses;
# the server picks the number itself, so scenarios started at once never share one.
start_x() {
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    poll 50 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    display=:$(head -n 1 "$work/display")
    export DISPLAY=$display
    poll 50 xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
}

# A sound server with only a null sink, reached through its own socket.
start_sound() {
    mkdir -p "$work/pulse"
    HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --load="module-null-sink" \
        --load="module-native-protocol-unix socket=$work/pulse/socket auth-anonymous=1" \
        >"$work/pulse.log" 2>&1 &
    sound_pid=$!
    pids+=($sound_pid)
    export PULSE_SERVER=unix:$work/pulse/socket
    poll 50 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
    export SDL_AUDIODRIVER=pulseaudio
}

export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/lsan.supp:print_suppressions=0"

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

# int32 FILE OFFSET: a little-endian 32-bit number of a file.
int32() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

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
