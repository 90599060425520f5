#!/usr/bin/env bash
# The sound on PulseAudio and on PipeWire, each private to the harness with a
# null sink: key to sound against minimal reference clients run through the
# same server in the same run (keys through the X server, as the game's come,
# and through a pipe), and the CPU of the game and the server while typing at
# a true 70 ms a key and during the replay (keytosound.py).
#   sound-stream.sh BUILD_DIR
source "$(dirname "$0")/common.sh" "$1"
here=$bench_root/bench/harness
# The game's stream goes to sleep this long after its sound ends.
stream_sleep_ms=500

# verdict VALUE LIMIT: within the target or not.
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "missed" }'; }

start_x
for server in ${ZV_SERVERS:-pulseaudio pipewire}; do
    start_sound "$server"
    dir=$work/$server
    start_game "$dir"
    wait_window
    sleep 1
    declare -A f=()
    while read -r name value; do f[$name]=$value; done < <(
        ZV_WINDOW=$window ZV_MENU=$menu ZV_SLEEP_MS=${ZV_SLEEP_MS:-$stream_sleep_ms} python3 "$here/keytosound.py" \
            "$game" "$(IFS=,; echo "${sound_pids[*]}")" "$bench_build/bench/soundref")
    choose_exit
    wait_exit
    # The pace at the X server: the stamps it gave the keys of the best run.
    read -r gap_median gap_min gap_max < <(
        od -An -t d4 -j 44 -N 104 -v -w4 "$dir/userdata.dat" |
            awk 'NR > 1 { print $1 - last } { last = $1 }' | sort -n |
            awk '{ g[NR] = $1 } END { printf "%d %d %d\n", g[int((NR + 1) / 2)], g[1], g[NR] }')
    kill_sound
    echo "sound-stream: $server: ${f[events]} sounds, ${f[missed]} not heard" >&2
    name=$([ "$server" = pipewire ] && echo PipeWire || echo PulseAudio)
    pace="keys at the X server ${gap_min}–${gap_max} ms apart (median $gap_median), sent ${f[sent_gap_median]} (max ${f[sent_gap_max]})"
    row "$name: CPU while typing at 70 ms a key, game + server (${f[typing_windows]} s windows)" "≤ 5 %" \
        "${f[typing_median]} % (${f[typing_min]}–${f[typing_max]})" \
        "game ${f[typing_game]} % + server ${f[typing_server]} %; the reference client's open 5 ms stream alone: server ${f[ref_open_server]} %; $pace" \
        "$(verdict "${f[typing_max]}" 5)"
    row "$name: CPU during the replay, game + server (${f[replay_windows]} s windows)" "≤ 5 %" \
        "${f[replay_median]} % (${f[replay_min]}–${f[replay_max]})" \
        "game ${f[replay_game]} % + server ${f[replay_server]} %" "$(verdict "${f[replay_max]}" 5)"
    row "$name: CPU waiting for A, stream asleep, game + server (${f[waiting_windows]} s)" "≤ 0.5 %" \
        "${f[waiting_median]} %" "game ${f[waiting_game]} % + server ${f[waiting_server]} %" \
        "$(verdict "${f[waiting_median]}" 0.5)"
    row "$name: key to sound, median / p99 (game / reference warm stream, keys through X)" "≤ 12 ms; p99 ≤ reference" \
        "${f[game_median]} / ${f[game_p99]} ms (${f[game_n]} hits, games' medians ${f[game_spread]}; the ${f[hit_n]} hits on an awake stream alone ${f[hit_median]} / ${f[hit_p99]} ms)" \
        "${f[xwarm_median]} / ${f[xwarm_p99]} ms (${f[xwarm_n]}, ${f[xwarm_spread]}); fed through a pipe ${f[pipewarm_median]} / ${f[pipewarm_p99]} ms (${f[pipewarm_n]})" \
        "$(awk -v m="${f[game_median]}" -v p="${f[game_p99]}" -v r="${f[xwarm_p99]}" \
            'BEGIN { print (m <= 12 && p <= r) ? "met" : "missed" }')"
    row "$name: first hit of a game, median / worst (game / reference fresh stream, keys through X)" "≤ reference" \
        "${f[first_median]} / ${f[first_worst]} ms (${f[first_n]} games)" \
        "${f[xfresh_median]} / ${f[xfresh_worst]} ms (${f[xfresh_n]}); fed through a pipe ${f[pipefresh_median]} / ${f[pipefresh_worst]} ms (${f[pipefresh_n]})" \
        "$(awk -v m="${f[first_median]}" -v w="${f[first_worst]}" -v rm="${f[xfresh_median]}" \
            -v rw="${f[xfresh_worst]}" 'BEGIN { print (m <= rm && w <= rw) ? "met" : "missed" }')"
    row "$name: hits at gaps around the stream's sleep, median / worst (every other hit)" "≤ other hits" \
        "${f[edge_median]:--} / ${f[edge_worst]:--} ms (${f[edge_n]:-0} hits)" "${f[hit_median]} / ${f[hit_worst]} ms (${f[hit_n]})" \
        "$(awk -v w="${f[edge_worst]:-0}" -v r="${f[hit_worst]}" 'BEGIN { print (w <= r) ? "met" : "missed" }')"
done
