#!/usr/bin/env bash
# The display goes away under the game (the user logs out): the X server ends
# while the selection panel is shown, during a game and while a save waits for
# the lock another program holds; the Wayland compositor while the panel is
# shown. Each time the game ends with status 1, without a crash, and saves
# nothing, as the close box.
source "$(dirname "$0")/lib.sh"
start_sound

# ended_cleanly DIR WHAT: the game ended with status 1 and DIR's data file
# is as it was before the display went ($before: its checksum, or "none").
checksum() { if [ -f "$1/userdata.dat" ]; then md5sum <"$1/userdata.dat"; else echo none; fi; }
ended_cleanly() {
    poll 50 game_gone || fail "$2: the game did not end"
    local status=0
    wait "$game" || status=$?
    [ "$status" -eq 1 ] || fail "$2: the exit status is $status, not 1: $(cat "$work/game.log")"
    [ "$(checksum "$1")" = "$before" ] || fail "$2: the data file changed"
    say "$2: the game ended with status 1 and saved nothing"
    passed=$((passed + 1))
}
passed=0

start_x
start_game "$work/x-panel"
wait_window
before=$(checksum "$work/x-panel")
kill -TERM "$x_server"
ended_cleanly "$work/x-panel" "X server gone on the selection panel"

start_x
start_game "$work/x-game"
wait_window
register_player 'Taro'
wait_ready
for letter in a b c d e; do xdotool key "$letter"; sleep 0.05; done
before=$(checksum "$work/x-game")
kill -KILL "$x_server"
ended_cleanly "$work/x-game" "X server gone during a game"

# The wait for the lock gives up as for a signal: the game ends well before
# the wait would have (10 s).
start_x
dir=$work/x-waiting
start_game "$dir"
wait_window
hold_lock "$dir/userdata.dat.lock" >"$work/lock" &
pids+=($!)
poll 50 grep -q held "$work/lock" || fail "could not hold the lock"
# The pointer stays over the name field while the save waits.
xdotool mousemove --window "$window" 230 $((menu + 314)) click 1
sleep 0.3
idle=$(python3 "$(dirname "$0")/cursor.py")
xdotool type --delay 30 'Late'
xdotool key Return
busy() { [ "$(python3 "$(dirname "$0")/cursor.py")" != "$idle" ]; }
poll 30 busy || fail "the cursor did not change while the save waits for the lock"
before=$(checksum "$dir")
kill -KILL "$x_server"
lost=$(date +%s%N)
poll 50 game_gone || fail "X server gone during the wait for the lock: the game did not end within 5 s"
say "X server gone during the wait for the lock: the game ended $((($(date +%s%N) - lost) / 1000000)) ms later"
ended_cleanly "$dir" "X server gone during the wait for the lock"

unset DISPLAY
start_weston
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
start_game "$work/wayland"
unset WAYLAND_DEBUG
shown() { grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$work/game.log"; }
poll 100 shown || fail "no window was shown on Wayland"
before=$(checksum "$work/wayland")
kill -KILL "$compositor"
ended_cleanly "$work/wayland" "Wayland compositor gone on the selection panel"
echo "$passed passed, 0 failed"
