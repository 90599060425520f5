#!/usr/bin/env bash
# CPU of the game and its sound server, as a share of one core, on every
# screen that waits for the player and during every animation; and the
# game's peak memory after visiting them all.
source "$(dirname "$0")/common.sh" "$1"

# measure NAME TARGET SECONDS|-: CPU of the game and the sound server while
# SECONDS pass, or while the command in $during runs when given "-".
measure() {
    local name=$1 target=$2 seconds=$3
    local g0 m0 s0 t0 g1 m1 s1 t1
    g0=$(cpu_ns "$game"); m0=$(main_ns); s0=$(cpu_ns "$sound_pid"); t0=$(now_ns)
    if [ "$seconds" = - ]; then eval "$during"; else sleep "$seconds"; fi
    g1=$(cpu_ns "$game"); m1=$(main_ns); s1=$(cpu_ns "$sound_pid"); t1=$(now_ns)
    local wall=$((t1 - t0)) gp mp sp total verdict
    gp=$(percent $((g1 - g0)) "$wall"); mp=$(percent $((m1 - m0)) "$wall")
    sp=$(percent $((s1 - s0)) "$wall")
    total=$(percent $((g1 - g0 + s1 - s0)) "$wall")
    verdict=$(awk -v t="$total" -v m="${target#≤ }" 'BEGIN { sub(/ %/, "", m); print (t <= m + 0) ? "met" : "missed" }')
    row "CPU while $name" "$target" "$total %" \
        "game $gp % (main thread $mp %) + sound server $sp %" "$verdict"
}
main_ns() { read -r run _ </proc/"$game"/task/"$game"/schedstat && echo "$run"; }
waiting() { measure "waiting: $1" "≤ 0.5 %" 3; }
animating() { during=$2; measure "animating: $1" "≤ 5 %" -; }

start_x
start_sound
start_game "$work/game"
wait_window
sleep 1
waiting "selection"

xdotool mousemove --window "$window" 230 $((menu + 304 + 10)) click 1
sleep 0.2
xdotool type --delay 30 'Taro'
animating "intro" "xdotool key Return; sleep 0.35"
sleep 0.5
waiting "ring waiting for A"
# Typing and the replay are measured on each sound server by sound-stream.sh.
type_letters
sleep 4.5
waiting "final results"

keys space
sleep 1
animating "record screen sliding in" "keys space; sleep 2.5"
sleep 0.5
waiting "finished record screen"

xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
sleep 0.3
# From the top, Up wraps to the last items: 終了, プレイヤー変更, ヘルプ,
# 成績グラフ, バージョン情報.
xdotool key --clearmodifiers Up Up Up Up Up Return
sleep 1
waiting "system information"

peak=$(awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' /proc/"$game"/status)
row "peak memory (every screen visited)" "≤ 50 MB" "$peak MB" "resident set high-water mark" \
    "$([ "$peak" -le 50 ] && echo met || echo missed)"

choose_exit
wait_exit
