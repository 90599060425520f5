#!/usr/bin/env bash
# No sound server at all (a computer without speakers, a remote session): the
# game starts, plays silently, toggles its sound option, saves and ends, and
# no library writes a word on stderr. PipeWire's library is there but not its
# server, nor its configuration (as without pipewire-bin), which the library
# would complain of on every start.
source "$(dirname "$0")/lib.sh"
start_x
export PULSE_SERVER=unix:$work/no-such-socket
mkdir -p "$work/no-pipewire"
export PIPEWIRE_CONFIG_DIR=$work/no-pipewire
unset SDL_AUDIODRIVER
start_game "$work/game"
wait_window

# The sound option toggles: "効果音" is the first enabled item of the menu.
xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
sleep 0.3
xdotool key --clearmodifiers Down Return
sleep 0.3

register_player 'Mute'
sleep 1
type_letters
sleep 1
exit_saved "$work/game"
[ "$(int32 "$data" 36)" -eq 1 ] || fail "the play count is $(int32 "$data" 36), not 1"
sound=$(od -An -t u1 -j 148 -N 1 "$data" | tr -d ' ')
[ "$sound" -eq 0 ] || fail "the sound option was not toggled off (stored $sound)"
[ ! -s "$work/game.log" ] || fail "the game wrote on stderr: $(cat "$work/game.log")"
say "without a sound server the game started, played a silent game with the sound option off, saved and ended quietly"
echo "1 passed, 0 failed"
