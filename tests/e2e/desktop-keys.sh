#!/usr/bin/env bash
# The keys every desktop program answers, through the real binary: after a
# whole game F1 opens the help window, and Ctrl+Q saves and ends the game as
# "終了" does (the data file is removed first, so only Ctrl+Q can have written it).
source "$(dirname "$0")/lib.sh"
start_x
start_sound
start_game "$work/game"
wait_window
register_player 'Jiro'
wait_ready
type_letters
wait_ready
data=$work/game/userdata.dat
rm -f "$data"

keys F1
find_help() { help=$(xdotool search --all --pid "$game" --name '^Zorvik Vexo ヘルプ$' 2>/dev/null | head -n 1) && [ -n "$help" ]; }
poll 50 find_help || fail "F1 opened no window titled 'Zorvik Vexo ヘルプ'"
xdotool key Escape
help_gone() { ! find_help; }
poll 30 help_gone || fail "Esc did not close the help window"
say "F1 opened the help window"

xdotool windowfocus --sync "$window"
xdotool key ctrl+q
wait_exit
[ -f "$data" ] || fail "Ctrl+Q saved no userdata.dat"
[ "$(dd if="$data" bs=1 skip=4 count=4 2>/dev/null)" = Jiro ] || fail "the stored player is not Jiro"
[ "$(int32 "$data" 36)" -eq 1 ] || fail "the play count is $(int32 "$data" 36), not 1"
say "Ctrl+Q saved Jiro's game and ended the program"
echo "2 passed, 0 failed"
