#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game within a second, as the close box
# does (nothing saved), and the process dies by that signal: on the selection
# panel, and while a save waits for the lock another program holds (the
# pointer then shows a busy cursor).
source "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
start_x
start_sound

# end_by_signal SIG DIR WHEN: SIG ends the game within a second, with the
# status of a death by SIG and no data file saved in DIR.
end_by_signal() {
    local sig=$1 dir=$2 when=$3 expected
    kill -s "$sig" "$game"
    poll 10 game_gone || fail "SIG$sig$when did not end the game within a second"
    status=0
    wait "$game" || status=$?
    expected=$((128 + $(kill -l "$sig")))
    [ "$status" -eq "$expected" ] || fail "after SIG$sig$when the exit status is $status, not $expected"
    [ ! -e "$dir/userdata.dat" ] || fail "SIG$sig$when saved a data file"
}

passed=0
for sig in TERM INT HUP; do
    start_game "$work/$sig"
    wait_window
    end_by_signal "$sig" "$work/$sig" ""
    say "SIG$sig ended the game with status $status, nothing saved"
    passed=$((passed + 1))
done
# A registration whose save waits for a lock held by another program.
for sig in TERM INT HUP; do
    dir=$work/waiting-$sig
    start_game "$dir"
    wait_window
    hold_lock "$dir/userdata.dat.lock" >"$work/lock-$sig" &
    pids+=($!)
    poll 50 grep -q held "$work/lock-$sig" || fail "could not hold the lock"
    # The name typed from the keyboard, so the pointer stays over the play area.
    xdotool mousemove --window "$window" 200 $((menu + 200))
    sleep 0.3
    idle=$(python3 "$here/cursor.py")
    xdotool key Tab
    xdotool type --delay 30 'Late'
    xdotool key Return
    busy() { [ "$(python3 "$here/cursor.py")" != "$idle" ]; }
    poll 30 busy || fail "the cursor did not change while the save waits for the lock"
    end_by_signal "$sig" "$dir" " during the wait"
    say "SIG$sig ended a save waiting for the lock (busy cursor shown) with status $status, nothing saved"
    passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
