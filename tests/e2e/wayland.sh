#!/usr/bin/env bash
# Native on Wayland: under a headless weston the game connects through Qt's
# Wayland plugin (no X server exists), names its window by the desktop id,
# shows the selection panel (the title picture is found, pixel for pixel, in a
# screenshot of the compositor), and ends on SIGTERM. The headless compositor
# has no input devices, so no keys are sent.
source "$(dirname "$0")/lib.sh"
build=$(dirname "$binary")
id=$(sed -n 's/^#define ZV_APP_ID "\(.*\)"$/\1/p' "$build/generated/project.h")
[ -n "$id" ] || fail "no desktop id in $build/generated/project.h"

start_weston
say "weston $(weston --version | sed 's/^weston //') headless, socket $socket"

start_sound
unset DISPLAY
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
start_game "$work/game"
unset WAYLAND_DEBUG

# The client's protocol log: a toplevel with our title and id, and a picture committed.
logged() { grep -q "$1" "$work/game.log"; }
shown() { logged 'set_app_id' && logged 'wl_surface@[0-9]*\.attach(wl_buffer@'; }
poll 100 shown || { game_gone && cat "$work/game.log" >&2; fail "no window was shown on Wayland"; }
logged "xdg_toplevel@[0-9]*\.set_title(\"Zorvik Vexo\")" || fail "the window is not titled Zorvik Vexo"
logged "xdg_toplevel@[0-9]*\.set_app_id(\"$id\")" || fail "the window's app id is not $id"
say "a native Wayland toplevel titled Zorvik Vexo with app id $id"
passed=1

# The compositor's own picture of its output holds the title picture unchanged.
mkdir "$work/shots"
title_shown() {
    rm -f "$work/shots/"*.png
    (cd "$work/shots" && timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 1
    local shot
    shot=$(ls "$work/shots/"*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] || return 1
    python3 "$(dirname "$0")/find_picture.py" "$shot" "$assets/title.bmp"
}
poll 50 title_shown >"$work/found" || fail "the title picture is not on the compositor's screen"
say "the selection panel is on screen: the title picture found at $(cat "$work/found")"
passed=$((passed + 1))

kill -TERM "$game"
ended() { game_gone || grep -q '^State:[[:space:]]*Z' "/proc/$game/status" 2>/dev/null; }
poll 50 ended || fail "the game did not end on SIGTERM"
say "SIGTERM ended the game"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
