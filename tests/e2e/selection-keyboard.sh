#!/usr/bin/env bash
# The selection panel through the real binary, by keyboard and mouse: the list
# has the focus when the window opens, a deletion deletes one player only, Enter
# clicks a focused button, and a returning player plays with Down and Enter.
source "$(dirname "$0")/lib.sh"

# names FILE: the stored names, one a line.
names() {
    local count i
    count=$(int32 "$1" 0)
    for i in $(seq 0 $((count - 1))); do
        dd if="$1" bs=1 skip=$((4 + 148 * i)) count=32 2>/dev/null | tr -d '\0'
        echo
    done
}
stored_names_are() { [ "$(names "$data" | tr '\n' ' ')" = "$1 " ]; }

start_x
start_sound
dir=$work/game
mkdir -p "$dir"
cp "$assets/bomb.wav" "$assets/Zrkvexo.hlp" "$dir/"
data=$dir/userdata.dat
{
    le32 4
    record alice
    record bob
    record carol
    record dave
    for _ in $(seq 10); do record 'no record'; done
} >"$data"

start_game "$dir"
wait_window
passed=0

# The pointer rests on the title picture, which takes no focus: the keys go to
# whatever control the window gave the focus to.
xdotool mousemove --window "$window" 200 $((menu + 90))
sleep 0.3
delete_button() { xdotool mousemove --window "$window" 149 $((menu + 348)) click 1; }
xdotool key Down
sleep 0.2
delete_button
poll 30 stored_names_are "bob carol dave" ||
    fail "Down and 削除 left '$(names "$data" | tr '\n' ' ')': the list had no focus at start"
say "the list has the focus at start: Down selected alice, 削除 deleted her"
passed=$((passed + 1))

# A click on bob, the first row now, and 削除 twice.
xdotool mousemove --window "$window" 160 $((menu + 200 + 6)) click 1
sleep 0.2
delete_button
poll 30 stored_names_are "carol dave" || fail "削除 left '$(names "$data" | tr '\n' ' ')', not carol and dave"
delete_button
sleep 0.5
stored_names_are "carol dave" || fail "a second 削除 deleted again: '$(names "$data" | tr '\n' ' ')'"
say "a deletion deleted bob once and selected nothing"
passed=$((passed + 1))

# From the focused 削除: Tab to the list, Down to carol, back to 削除, Enter.
xdotool key Tab Down shift+Tab
sleep 0.2
xdotool key Return
poll 30 stored_names_are "dave" || fail "Enter on the focused 削除 left '$(names "$data" | tr '\n' ' ')'"
say "Enter on the focused 削除 deleted the selected carol"
passed=$((passed + 1))

# A returning player: Tab to the list, Down and Enter, and a whole game.
xdotool key Tab Down Return
sleep 1
type_letters
sleep 1
choose_exit
wait_exit
stored_names_are "dave" || fail "after dave's game the file holds '$(names "$data" | tr '\n' ' ')'"
[ "$(int32 "$data" 36)" -eq 1 ] || fail "dave's play count is $(int32 "$data" 36), not 1"
say "Down and Enter chose dave, who played a game"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
