#!/usr/bin/env bash
# Files the game reads that are not what they claim, through the real binary:
# a FIFO as bomb.wav is the start-up error at once; a help page whose pictures
# and style sheet name a FIFO and a device opens at once without them, and
# SIGTERM ends the game while it is open.
source "$(dirname "$0")/lib.sh"
# box_shown CAPTION: a window of the game with that caption is mapped.
box_shown() { xdotool search --all --pid "$game" --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
start_x
start_sound
passed=0

dir=$work/fifo-sound
mkdir -p "$dir"
cp "$assets/Zrkvexo.hlp" "$dir/"
mkfifo "$dir/bomb.wav"
start_game "$dir"
poll 100 box_shown 'Zorvik Vexo' || fail "a FIFO as bomb.wav: no report, the start waits"
xdotool key Return
poll 50 game_gone || fail "the start did not end after the report"
status=0
wait "$game" || status=$?
[ "$status" -eq 1 ] || fail "after the report the exit status is $status, not 1"
say "a FIFO as bomb.wav was reported at the start, which ended with status 1"
passed=$((passed + 1))

dir=$work/help
mkdir -p "$dir"
cp "$assets/bomb.wav" "$dir/"
mkfifo "$dir/fifo.png"
cat >"$dir/Zrkvexo.hlp" <<'HTML'
<html><head><title>Zorvik Vexo ヘルプ</title><link rel="stylesheet" href="/dev/zero"></head>
<body><h1><a name="1">ヘルプ</a></h1><img src="/dev/zero"><img src="fifo.png"></body></html>
HTML
start_game "$dir"
wait_window
keys F1
find_help() { help=$(xdotool search --all --pid "$game" --onlyvisible --name '^Zorvik Vexo ヘルプ$' 2>/dev/null | head -n 1) && [ -n "$help" ]; }
poll 50 find_help || fail "a page naming a FIFO and a device: no help window"
kill -TERM "$game"
poll 10 game_gone || fail "SIGTERM with the help open did not end the game within a second"
status=0
wait "$game" || status=$?
[ "$status" -eq 143 ] || fail "after SIGTERM the exit status is $status, not 143"
say "the help opened without the FIFO and the device it names; SIGTERM then ended the game"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
