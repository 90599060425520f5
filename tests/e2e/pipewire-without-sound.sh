#!/usr/bin/env bash
# A PipeWire that carries no sound (some desktops run it for the screen only)
# beside a PulseAudio that does: the game finds no sound output in PipeWire
# and plays through PulseAudio instead.
source "$(dirname "$0")/lib.sh"
start_x
start_sound pulseaudio
mkdir -m 700 "$work/video-only"
XDG_RUNTIME_DIR=$work/video-only PIPEWIRE_RUNTIME_DIR=$work/video-only pipewire >>"$work/pipewire.log" 2>&1 &
pids+=($!)
poll 50 test -S "$work/video-only/pipewire-0" || fail "PipeWire did not start"
export PIPEWIRE_RUNTIME_DIR=$work/video-only

start_game "$work/game"
wait_window
register_player 'Oto'
wait_ready
record_sink
xdotool key a
heard_soon || fail "no sound from a hit with a PipeWire without sound output beside PulseAudio"
say "the hit sounded through PulseAudio"
choose_exit
wait_exit
echo "1 passed, 0 failed"
