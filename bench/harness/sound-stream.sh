#!/usr/bin/env bash
# The sound stream: key to sound on the null sink's monitor (every hit, and the
# first hit of each game, which meets a stream that has gone to sleep), and the
# CPU of the game and the sound server together while the game waits.
#   sound-stream.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
assets=$here/../../assets
games=${ZV_SOUND_GAMES:-5}

work=$(mktemp -d /tmp/zv-bench-sound.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
poll() {
    local tries=$1; shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    "$@"
}

for n in $(seq 170 230); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { export DISPLAY=:$n; break; }
done
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
poll 50 xdpyinfo >/dev/null 2>&1 || { echo "sound-stream: Xvfb did not start" >&2; exit 1; }

mkdir -p "$work/pulse" "$work/game"
HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --load="module-null-sink sink_name=bench" \
    --load="module-native-protocol-unix socket=$work/pulse/socket auth-anonymous=1" \
    >"$work/pulse.log" 2>&1 &
server=$!
pids+=($server)
export PULSE_SERVER=unix:$work/pulse/socket
poll 50 pactl info >/dev/null 2>&1 || { echo "sound-stream: no sound server" >&2; exit 1; }

cp "$assets/bomb.wav" "$work/game/"
(cd "$work/game" && exec "$build/zorvik-vexo") >"$work/game.log" 2>&1 &
game=$!
pids+=($game)
find_window() { window=$(xdotool search --all --pid "$game" --name '^Zorvik Vexo$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
poll 100 find_window || { echo "sound-stream: no game window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1

declare -A figure
while read -r name value; do figure[$name]=$value; done < <(
    ZV_WINDOW=$window ZV_MENU=$((HEIGHT - 402)) python3 "$here/keytosound.py" \
        "$game" "$server" bench.monitor "$games")
echo "sound-stream: ${figure[hits]} hits, ${figure[missed]} not heard" >&2

# verdict VALUE LIMIT: within the target or not.
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "missed" }'; }
row() { echo "| $1 | $2 | $3 | $4 | $5 |"; }
row "key to sound, median (null sink's monitor, $games games)" "≤ 12 ms" "${figure[median]} ms" \
    "12 ms before" "$(verdict "${figure[median]}" 12)"
row "key to sound, p99" "≤ 20 ms" "${figure[p99]} ms" "20 ms before" "$(verdict "${figure[p99]}" 20)"
row "key to sound, first hit of a game (worst of $games; stream asleep)" "≤ 20 ms" \
    "${figure[first_worst]} ms" "84–179 ms before" "$(verdict "${figure[first_worst]}" 20)"
row "CPU waiting for A, game + sound server (server alone)" "≤ 0.5 %" \
    "${figure[idle_ring_total]} % (${figure[idle_ring_server]} %)" "about 6 % in the server before" \
    "$(verdict "${figure[idle_ring_total]}" 0.5)"
row "CPU on the final results, game + sound server (server alone)" "≤ 0.5 %" \
    "${figure[idle_results_total]} % (${figure[idle_results_server]} %)" "about 6 % in the server before" \
    "$(verdict "${figure[idle_results_total]}" 0.5)"
