#!/usr/bin/env bash
# A sound server that accepts the connection but never answers (stopped with
# SIGSTOP), on PulseAudio and on PipeWire: stopped before the start, the
# window still appears within about a second; stopped in the middle of a
# game, the exit command still saves and ends the program within a second.
source "$(dirname "$0")/lib.sh"
start_x
stop_sound() { kill -STOP "${sound_pids[@]}"; }
resume_sound() { kill -CONT "${sound_pids[@]}" 2>/dev/null || true; }
trap 'resume_sound; e2e_cleanup' EXIT

# exit_within TENTHS: the exit command ends the game within that bound.
exit_within() {
    choose_exit
    poll "$1" game_gone || fail "$sound_kind: the game did not end within $(($1 * 100)) ms of the exit command"
    wait "$game" || fail "$sound_kind: the game ended with an error"
}

for server in pulseaudio pipewire; do
    start_sound "$server"
    stop_sound
    start_game "$work/$server-first"
    poll 20 find_window || fail "$server: no window within 2 s while the sound server is stopped"
    wait_window
    say "$server: with the sound server stopped, the window appeared"
    exit_within 10
    say "$server: and the exit command ended the game within a second"
    resume_sound

    start_game "$work/$server-second"
    wait_window
    register_player 'Hana'
    sleep 1
    for letter in a b c d e; do xdotool key "$letter"; sleep 0.1; done
    stop_sound
    for letter in f g h i j k l m n o p q r s t u v w x y z; do xdotool key "$letter"; sleep 0.05; done
    sleep 1
    exit_within 10
    [ "$(int32 "$work/$server-second/userdata.dat" 36)" -eq 1 ] ||
        fail "$server: the game played with a stopped server was not saved"
    say "$server: a game whose sound server stopped in the middle was saved, and the exit command ended it within a second"
    resume_sound
    kill_sound
done
echo "4 passed, 0 failed"
