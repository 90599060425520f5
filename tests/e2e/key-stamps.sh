#!/usr/bin/env bash
# Keys pressed while the game cannot run keep the moment they were pressed:
# the X server stamps each key with the same monotonic millisecond clock the
# game reads, so A and B pressed 300 ms apart while the game is stopped are
# stored 300 ms apart, not handled at one instant when it runs again.
source "$(dirname "$0")/lib.sh"
start_x
start_sound
start_game "$work/game"
wait_window

register_player 'Taro'
sleep 1

kill -STOP "$game"
xdotool key a
sleep 0.3
xdotool key b
sleep 0.2
kill -CONT "$game"
for letter in c d e f g h i j k l m n o p q r s t u v w x y z; do
    xdotool key "$letter"
    sleep 0.05
done
sleep 1
exit_saved "$work/game"
ab=$(( $(int32 "$data" 48) - $(int32 "$data" 44) ))
[ "$ab" -ge 280 ] && [ "$ab" -le 600 ] ||
    fail "A and B, pressed 300 ms apart while the game was stopped, are stored $ab ms apart"
say "A and B pressed 300 ms apart during a stop of the game are stored $ab ms apart"
echo "1 passed, 0 failed"
