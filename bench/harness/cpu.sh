#!/usr/bin/env bash
# CPU of the game and its sound server, as a share of one core, on every
# screen that waits for the player (the progress window included) and during
# every animation; and the game's peak memory after visiting them all.
# CPU_WINDOWS and CPU_SECONDS shorten the waiting windows for a quick look;
# the table says what was used.
source "$(dirname "$0")/common.sh" "$1"
windows=${CPU_WINDOWS:-3}
seconds=${CPU_SECONDS:-30}

# sample: every thread of the game and of the sound server, "GROUP TID
# NANOSECONDS_ON_CPU TIMES_PUT_ON_A_CPU", then the clock. Threads are told
# apart, so that one ending within a window takes nothing off the others.
sample() {
    local group pid f run count
    for group in game:"$game" sound:"$sound_pid"; do
        pid=${group#*:}
        for f in /proc/"$pid"/task/*/schedstat; do
            read -r run _ count <"$f" 2>/dev/null || continue
            f=${f%/schedstat}
            echo "${group%%:*} ${f##*/} $run $count"
        done
    done
    echo "clock - $(now_ns)"
}
load() { cut -d' ' -f1 /proc/loadavg; }

# share BEFORE AFTER: "total game main sound game_wakes_per_second" between
# two samples, shares of one core in per cent. A thread born in between counts
# from nothing; one ended in between is not counted.
share() {
    awk -v main="$game" 'FNR == NR { run[$1, $2] = $3; count[$1, $2] = $4; next }
        $1 == "clock" { w = $3 - run["clock", "-"]; next }
        { r = $3 - run[$1, $2]; c = $4 - count[$1, $2]
          if (r < 0 || c < 0) { r = $3; c = $4 } # a thread number used again
          ns[$1] += r; if ($1 == "game") { wakes += c; if ($2 == main) ns["main"] += r } }
        END { printf "%.2f %.2f %.2f %.2f %.2f\n", 100 * (ns["game"] + ns["sound"]) / w,
                  100 * ns["game"] / w, 100 * ns["main"] / w, 100 * ns["sound"] / w, 1e9 * wakes / w }' \
        <(echo "$1") <(echo "$2")
}
# spread: the median, lowest and highest of each column of the lines read.
spread() {
    local lines column
    lines=$(cat)
    for column in $(seq "$(echo "$lines" | head -n 1 | wc -w)"); do
        echo "$lines" | awk -v c="$column" '{ print $c }' | sort -g | awk '{ v[NR] = $1 }
            END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                  printf "%.2f %.2f %.2f ", m, v[1], v[NR] }'
    done
    echo
}

# waiting NAME: CPU of the game and the sound server over several windows of
# the screen that waits; met when every window is within the target.
waiting() {
    local before after lines="" s
    for _ in $(seq "$windows"); do
        before=$(sample)
        sleep "$seconds"
        after=$(sample)
        lines+="$(share "$before" "$after")"$'\n'
    done
    read -ra s < <(printf '%s' "$lines" | spread)
    row "CPU while waiting: $1 (${windows}×${seconds} s windows)" "≤ 0.5 %" "${s[0]} % (${s[1]}–${s[2]})" \
        "game ${s[3]} % (main thread ${s[6]} %, woken ${s[13]}–${s[14]} times a second) + sound server ${s[9]} %; load average $(load)" \
        "$(awk -v t="${s[2]}" 'BEGIN { print (t <= 0.5) ? "met" : "missed" }')"
}

# animating NAME COMMAND: CPU of the game and the sound server while COMMAND runs.
animating() {
    local before after s
    before=$(sample)
    eval "$2"
    after=$(sample)
    read -ra s < <(share "$before" "$after")
    row "CPU while animating: $1" "≤ 5 %" "${s[0]} %" \
        "game ${s[1]} % (main thread ${s[2]} %) + sound server ${s[3]} %; load average $(load)" \
        "$(awk -v t="${s[0]}" 'BEGIN { print (t <= 5) ? "met" : "missed" }')"
}

peak_memory() {
    local peak
    peak=$(awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' /proc/"$game"/status)
    row "peak memory ($1)" "≤ 50 MB" "$peak MB" "resident set high-water mark" \
        "$([ "$peak" -le 50 ] && echo met || echo missed)"
}

# menu_item UPS: the menu opened and the item UPS places up from its top
# chosen (Up wraps to the last items: 終了, プレイヤー変更, ヘルプ, 成績グラフ,
# バージョン情報).
menu_item() {
    xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
    sleep 0.3
    xdotool key --clearmodifiers $(printf 'Up %.0s' $(seq "$1")) Return
}

# play_again: from a screen where the space bar starts a game, one more game.
play_again() {
    keys space
    wait_ready
    type_letters
    sleep 4.5
}

# settled WINDOW: the window's picture stays the same for a second.
picture() { import -window "$1" rgb:- 2>/dev/null | md5sum; }
settled() {
    local before now
    before=$(picture "$1")
    for _ in $(seq 30); do
        sleep 1
        now=$(picture "$1")
        [ "$now" = "$before" ] && return 0
        before=$now
    done
    fail "the window $1 did not settle"
}
find_progress() { progress=$(xdotool search --all --onlyvisible --pid "$game" --name '成績グラフ' 2>/dev/null | head -n 1) && [ -n "$progress" ]; }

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

menu_item 5
sleep 1
waiting "system information"
peak_memory "every screen of the play area visited"

# The progress window, on a player with three runs and its chart drawn.
play_again
play_again
menu_item 4
poll 100 find_progress || fail "成績グラフ did not open"
settled "$progress"
waiting "成績グラフ open, its chart drawn"
peak_memory "with 成績グラフ opened too"
# Without a window manager it lies over the game's menu bar: Esc closes it.
xdotool windowfocus "$progress" key --clearmodifiers Escape
poll 50 eval '! find_progress' || fail "成績グラフ did not close"

choose_exit
wait_exit
