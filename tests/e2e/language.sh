#!/usr/bin/env bash
# The interface speaks the locale's language: English under an English locale;
# Japanese under a Japanese one and under C, pixel for pixel as it always was.
# For each locale: the menu title and the selection panel, the box that asks
# for a player, and the figure lines of the results after a whole game.
source "$(dirname "$0")/lib.sh"
pictures=$(dirname "$(realpath "$0")")/pictures

start_x
start_sound

# shot NAME: the window, menu bar and client area, as a picture file.
shot() { import -window "$window" "$work/$1.png"; }
# crop_of NAME GEOMETRY: a part of a saved shot, as raw pixels for comparing.
crop_of() { convert "$work/$1.png" -crop "$2" +repage rgb:- | md5sum; }
# expect_picture SHOT PICTURE X Y: PICTURE appears in SHOT at X,Y.
expect_picture() {
    local at
    at=$(python3 "$(dirname "$0")/find_picture.py" "$work/$1.png" "$pictures/$2") ||
        fail "$2 is not in the $1 screen"
    [ "$at" = "$3,$4" ] || fail "$2 is at $at in the $1 screen, not at $3,$4"
}

# The caption as the window manager reads it in UTF-8 (WM_NAME, in the
# game's locale's encoding, is not UTF-8 under C).
find_box() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$game" 2>/dev/null); do
        [ "$(xprop -id "$w" _NET_WM_NAME | sed -n 's/^[^=]* = "\(.*\)"$/\1/p')" = "$box_caption" ] &&
            return 0
    done
    return 1
}
box_gone() { ! find_box; }

# play_in LOCALE LANGUAGE BOX_CAPTION: the game with LANG=LOCALE alone.
play_in() {
    local locale=$1 language=$2 caption=$3
    say "LANG=$locale"
    LANG=$locale start_game "$work/$locale"
    wait_window
    sleep 0.5
    shot "panel-$locale"
    expect_picture "panel-$locale" "menu-$language.png" 0 0

    # "決定" with neither a name nor a chosen player asks for one.
    xdotool mousemove --window "$window" 245 $((menu + 348)) click 1
    box_caption=$caption
    poll 50 find_box || fail "no box captioned $caption under LANG=$locale"
    xdotool key --clearmodifiers Return
    poll 50 box_gone || fail "the box did not close"

    register_player Hanako
    wait_ready
    type_letters
    wait_ready
    shot "results-$locale"
    expect_picture "results-$locale" "per-key-$language.png" 9 $((menu + 361))
    choose_exit
    wait_exit
}

play_in en_US.UTF-8 en Entry
play_in C ja エントリー
play_in ja_JP.UTF-8 ja エントリー

# Japanese is the same under C and a Japanese locale; English is not Japanese.
panel="402x$((menu + 402))+0+0"
[ "$(crop_of panel-C "$panel")" = "$(crop_of panel-ja_JP.UTF-8 "$panel")" ] ||
    fail "the selection panel differs between LANG=C and LANG=ja_JP.UTF-8"
[ "$(crop_of panel-C "$panel")" != "$(crop_of panel-en_US.UTF-8 "$panel")" ] ||
    fail "the selection panel is the same in English and in Japanese"
say "English under en_US.UTF-8, Japanese under C and ja_JP.UTF-8"
