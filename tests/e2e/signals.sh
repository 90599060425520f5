#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game within a second, as the close box
# does (nothing saved), and the process dies by that signal.
source "$(dirname "$0")/lib.sh"
start_x
start_sound

passed=0
for sig in TERM INT HUP; do
    start_game "$work/$sig"
    wait_window
    kill -s "$sig" "$game"
    poll 10 game_gone || fail "SIG$sig did not end the game within a second"
    status=0
    wait "$game" || status=$?
    expected=$((128 + $(kill -l "$sig")))
    [ "$status" -eq "$expected" ] || fail "after SIG$sig the exit status is $status, not $expected"
    [ ! -e "$work/$sig/userdata.dat" ] || fail "SIG$sig saved a data file"
    say "SIG$sig ended the game with status $status, nothing saved"
    passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
