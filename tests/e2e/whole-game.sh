#!/usr/bin/env bash
# The real binary: the window appears with its 402 x 402 client area, a new
# player types a whole game, and the exit command saves and ends the program.
source "$(dirname "$0")/lib.sh"
start_x
start_sound
start_game "$work/game"
wait_window
[ "$WIDTH" -eq 402 ] || fail "window is $WIDTH wide, not 402"
[ "$menu" -ge 10 ] && [ "$menu" -le 40 ] || fail "window is $HEIGHT high: no 402-pixel client area below a menu bar"
say "window $window is ${WIDTH}x${HEIGHT} (menu bar $menu)"

# A new player plays a whole game: the name, Enter, the intro, A to Z.
register_player 'Taro'
sleep 1
type_letters
sleep 1

exit_saved "$work/game"
size=$(stat -c %s "$data")
[ "$size" -eq 1632 ] || fail "userdata.dat is $size bytes, not 1632 (one player and the ranking)"
name=$(dd if="$data" bs=1 skip=4 count=5 2>/dev/null | od -An -c | tr -d ' ')
[ "$name" = 'Taro\0' ] || fail "the stored player is '$name', not Taro"
[ "$(int32 "$data" 36)" -eq 1 ] || fail "the play count is $(int32 "$data" 36), not 1"
run=$(( $(int32 "$data" 144) - $(int32 "$data" 44) ))
[ "$run" -gt 0 ] && [ "$run" -lt 250000 ] || fail "the stored best run is $run ms"
ranked=$(dd if="$data" bs=1 skip=152 count=4 2>/dev/null)
[ "$ranked" = "Taro" ] || fail "the run did not enter the ranking at place 1"
say "Taro played a game of $run ms, saved as best run and first place; the exit command ended the game"
echo "1 passed, 0 failed"
