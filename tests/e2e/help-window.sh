#!/usr/bin/env bash
# The help window through the real binary: F10 opens the menu, "ヘルプ" opens a
# window titled by the help page, owned by the game window (WM_TRANSIENT_FOR)
# and placed over it, and Esc closes it.
source "$(dirname "$0")/lib.sh"
start_x
start_sound
start_game "$work/game"
wait_window
game_x=$X game_y=$Y game_width=$WIDTH game_height=$HEIGHT

# F10, then Down to the fourth enabled item, "ヘルプ".
xdotool mousemove --window "$window" 200 $((menu + 90))
sleep 0.3
xdotool key F10
sleep 0.3
xdotool key Down Down Down Down Return
find_help() { help=$(xdotool search --all --pid "$game" --name '^Zorvik Vexo ヘルプ$' 2>/dev/null | head -n 1) && [ -n "$help" ]; }
poll 50 find_help || fail "no window titled 'Zorvik Vexo ヘルプ'"
owner=$(xprop -id "$help" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$owner" ] && [ $((owner)) -eq "$window" ] || fail "the help window's owner is '$owner', not the game window $window"
eval "$(xdotool getwindowgeometry --shell "$help")"
centre_x=$((X + WIDTH / 2)) centre_y=$((Y + HEIGHT / 2))
[ "$centre_x" -ge "$game_x" ] && [ "$centre_x" -le $((game_x + game_width)) ] &&
    [ "$centre_y" -ge "$game_y" ] && [ "$centre_y" -le $((game_y + game_height)) ] ||
    fail "the help window at $X,$Y is not over the game window at $game_x,$game_y"
say "F10 and ヘルプ opened 'Zorvik Vexo ヘルプ', owned by the game window and placed over it"

# No window manager gives the new window the focus as a desktop would, and
# the game's own request for it may still be on its way: ask for it here.
xdotool windowfocus --sync "$help"
xdotool key Escape
help_gone() { ! find_help; }
poll 30 help_gone || fail "Esc did not close the help window"
kill -0 "$game" 2>/dev/null || fail "the game ended with the help window"
say "Esc closed the help window; the game runs on"
echo "2 passed, 0 failed"
