#!/usr/bin/env bash
# Two copies of the real binary on one userdata.dat: copy A plays and stays
# open, copy B plays a faster game and exits, then A exits. Both players and
# both runs are in the file, B's first.
source "$(dirname "$0")/lib.sh"
start_x
start_sound
dir=$work/game

# name_entry NAME: registers a new player in the window $window, which starts
# a game; keys during its intro would be lost, so the wait is generous.
name_entry() {
    register_player "$1"
    sleep 2.5
}
# play_slowly: A to Z with a pause between keys, far slower than type_letters.
play_slowly() {
    local letter
    for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
        xdotool key "$letter"
        sleep 0.25
    done
}
name_at() { dd if="$1" bs=1 skip="$2" count=3 2>/dev/null; }
# places FILE: the first three ranking places, name and run in ms, for a failure's message.
places() {
    local base=$((4 + 148 * $(int32 "$1" 0))) k at first last
    for k in 0 1 2; do
        at=$((base + 148 * k))
        first=$(int32 "$1" $((at + 40)))
        last=$(int32 "$1" $((at + 140)))
        printf '%s %s ms; ' "$(name_at "$1" "$at")" $((last - first))
    done
}

start_game "$dir"
game_a=$game
wait_window
window_a=$window
name_entry Aki
play_slowly
sleep 1
say "copy A: Aki played a slow game and stays open"

start_game "$dir"
game_b=$game
wait_window
[ "$window" != "$window_a" ] || fail "copy B has no window of its own"
name_entry Ben
type_letters
sleep 1
choose_exit
wait_exit
say "copy B: Ben played a faster game and exited"

data=$dir/userdata.dat
[ "$(int32 "$data" 0)" -eq 2 ] || fail "after B: $(int32 "$data" 0) players stored, not 2"
[ "$(name_at "$data" 300)" = "Ben" ] || fail "after B: first place is not Ben's: $(places "$data")"

game=$game_a
window=$window_a
choose_exit
wait_exit
say "copy A exited"

[ "$(int32 "$data" 0)" -eq 2 ] || fail "$(int32 "$data" 0) players stored, not 2"
[ "$(name_at "$data" 4)" = "Aki" ] || fail "the first player is not Aki"
[ "$(name_at "$data" 152)" = "Ben" ] || fail "the second player is not Ben"
[ "$(name_at "$data" 300)" = "Ben" ] || fail "first place is not Ben's, A's exit dropped B's run: $(places "$data")"
[ "$(name_at "$data" 448)" = "Aki" ] || fail "second place is not Aki's: $(places "$data")"
[ "$(name_at "$data" 596)" = "no " ] || fail "third place is not empty"
leftovers=$(cd "$dir" && ls | grep -v -x -e userdata.dat -e history.db -e bomb.wav -e Zrkvexo.hlp -e Zrkvexo.en.hlp || true)
[ -z "$leftovers" ] || fail "files left beside the data file: $leftovers"
# Both copies' games are kept in the history too.
runs=$(cd "$dir" && env -u DISPLAY "$binary" --export-runs | tail -n +2 | cut -d, -f1 | sort | tr '\n' ' ')
[ "$runs" = "Aki Ben " ] || fail "the history holds the runs of: $runs"
say "both players and both runs are stored, Ben's run first; nothing left beside the file"
echo "1 passed, 0 failed"
