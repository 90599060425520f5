#!/usr/bin/env bash
# Files and names the user meets by accident, through the real binary: a stored
# name typed again asks first, and Enter in that question keeps the record; a
# FIFO in place of the data file is reported at once instead of hanging.
source "$(dirname "$0")/lib.sh"

# box_shown CAPTION: a window of the game with that caption is mapped.
box_shown() { xdotool search --all --pid "$game" --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

start_x
start_sound
dir=$work/game
mkdir -p "$dir"
cp "$assets/bomb.wav" "$assets/Zrkvexo.hlp" "$dir/"
data=$dir/userdata.dat
{
    le32 1
    record Taro 1 2972
    for _ in $(seq 10); do record 'no record' 0 250000; done
} >"$data"
passed=0

start_game "$dir"
wait_window
register_player 'Taro'
poll 50 box_shown 'エントリー' || fail "typing a stored name asked nothing"
xdotool key Return
poll 50 sh -c "! xdotool search --all --pid $game --onlyvisible --name '^エントリー\$' >/dev/null 2>&1" ||
    fail "Enter did not close the question"
sleep 1
choose_exit
wait_exit
plays=$(int32 "$data" 36)
run=$(($(int32 "$data" 144) - $(int32 "$data" 44)))
[ "$plays" -eq 1 ] && [ "$run" -eq 2972 ] ||
    fail "Enter in the question reset Taro: $plays plays, a best of $run ms"
say "a stored name typed again asked first; Enter kept Taro's record"
passed=$((passed + 1))

fifo_dir=$work/fifo
mkdir -p "$fifo_dir"
cp "$assets/bomb.wav" "$assets/Zrkvexo.hlp" "$fifo_dir/"
mkfifo "$fifo_dir/userdata.dat"
start_game "$fifo_dir"
started=$(date +%s%N)
poll 100 box_shown 'Zorvik Vexo' || fail "a FIFO as the data file: no report, the game waits"
say "a FIFO as the data file was reported after $((($(date +%s%N) - started) / 1000000)) ms"
xdotool key Return
poll 50 game_gone || fail "the start did not end after the report"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
