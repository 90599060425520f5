#!/usr/bin/env bash
# Start-up to the first frame: from starting the program to its window being
# shown, the median of five starts in a fresh working directory each.
source "$(dirname "$0")/common.sh" "$1"
start_x
start_sound

shown() { xdotool search --onlyvisible --pid "$game" --name '^Zorvik Vexo$' >/dev/null 2>&1; }
times=()
for run in 1 2 3 4 5; do
    t0=$(now_ns)
    start_game "$work/game$run"
    for _ in $(seq 500); do shown && break; sleep 0.005; done
    shown || fail "no window after start $run: $(cat "$work/game.log")"
    times+=($(( ($(now_ns) - t0) / 1000000 )))
    kill -KILL "$game"
    wait "$game" 2>/dev/null || true
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
row "start-up to first frame (median of 5)" "≤ 300 ms" "$median ms" "each start: ${times[*]} ms" \
    "$([ "$median" -le 300 ] && echo met || echo missed)"
