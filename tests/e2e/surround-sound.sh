#!/usr/bin/env bash
# A bomb.wav of 8 channels at 96 kHz, on PulseAudio and on PipeWire: the
# server remixes and resamples it for the stereo null sink, and a hit sounds.
source "$(dirname "$0")/lib.sh"
start_x

# A loud square wave of 0.3 s, 8 channels of 32-bit samples at 96 kHz.
python3 - "$work/game/bomb.wav" <<'PY'
import os, struct, sys
channels, rate, frames = 8, 96000, 28800
data = b"".join(struct.pack("<i", 1 << 30 if i // 48 % 2 else -(1 << 30)) * channels
                for i in range(frames))
os.makedirs(os.path.dirname(sys.argv[1]), exist_ok=True)
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt ")
    f.write(struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * channels * 4, channels * 4, 32))
    f.write(b"data" + struct.pack("<I", len(data)) + data)
PY
cp "$assets/Zrkvexo.hlp" "$work/game/"

for server in pulseaudio pipewire; do
    start_sound "$server"
    start_game "$work/game"
    wait_window
    register_player "Tama$server"
    wait_ready
    record_sink
    xdotool key a
    heard_soon || fail "$server: the 8-channel 96 kHz sound was not heard"
    say "$server: the 8-channel 96 kHz sound was heard"
    choose_exit
    wait_exit
    kill_sound
done
echo "2 passed, 0 failed"
