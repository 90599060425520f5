#!/usr/bin/env bash
# A sound server killed and started again in the middle of a game, on
# PulseAudio and on PipeWire: the game finds it again by itself, and the next
# hit sounds; a second restart right after works the same. On PipeWire the
# game speaks its own protocol, before and after the restarts.
source "$(dirname "$0")/lib.sh"
start_x

# hit LETTER WHAT: the key is heard on the null sink.
hit() {
    record_sink
    xdotool key "$1"
    heard_soon || fail "$sound_kind: no sound from the hit $2"
    if [ "$sound_kind" = pipewire ]; then
        [ "$(game_stream_via)" = native ] || fail "pipewire: the game's stream $2 is not PipeWire's own"
    fi
}

for server in pulseaudio pipewire; do
    start_sound "$server"
    start_game "$work/$server"
    wait_window
    register_player 'Oto'
    wait_ready
    hit a "before the restart"
    kill_sound
    xdotool key b
    sleep 0.3
    start_sound
    hit c "after the server was started again"
    kill_sound
    start_sound
    hit d "after a second restart"
    say "$sound_kind: the hits after each restart of the sound server sounded"
    choose_exit
    wait_exit
    kill_sound
done
echo "2 passed, 0 failed"
