#!/usr/bin/env bash
# Key to stamp: A and B are pressed while the game is stopped, B about 300 ms
# after A; the stored gap against the gap between the two presses as sent
# shows how far the stamps are from the moments the keys were pressed.
source "$(dirname "$0")/common.sh" "$1"
start_x
start_sound
start_game "$work/game"
wait_window
xdotool mousemove --window "$window" 230 $((menu + 304 + 10)) click 1
sleep 0.2
xdotool type --delay 30 'Taro'
xdotool key Return
sleep 1

kill -STOP "$game"
t0=$(now_ns)
xdotool key a
t1=$(now_ns)
sleep 0.3
t2=$(now_ns)
xdotool key b
t3=$(now_ns)
kill -CONT "$game"
xdotool type --delay 50 cdefghijklmnopqrstuvwxyz
sleep 1
choose_exit
wait_exit

data=$work/game/userdata.dat
stored=$(( $(int32 "$data" 48) - $(int32 "$data" 44) ))
# Each press lies somewhere within its xdotool call.
low=$(( (t2 - t1) / 1000000 )) high=$(( (t3 - t0) / 1000000 ))
late=0
[ "$stored" -lt "$low" ] && late=$((low - stored))
[ "$stored" -gt "$high" ] && late=$((stored - high))
row "key to stamp, keys pressed during a 300 ms stop" "0 ms" "$late ms" \
    "stored gap $stored ms, presses sent $low–$high ms apart" \
    "$([ "$late" -le 1 ] && echo met || echo missed)"
