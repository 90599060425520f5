#!/usr/bin/env bash
# High DPI: at QT_SCALE_FACTOR=2 the play area is exactly the nearest-neighbour
# 2x enlargement of the same frame at 1x, while the menu bar and the panel's
# texts are drawn at twice their size (not enlarged pixels).
source "$(dirname "$0")/lib.sh"
start_x 2048x1536x24
start_sound

# shoot_at SCALE: the selection panel's first label and, once a game's intro is
# over, the play area, as pictures $work/label-SCALE.png and $work/play-SCALE.png.
shoot_at() {
    scale=$1
    export QT_SCALE_FACTOR=$scale
    start_game "$work/game-$scale"
    unset QT_SCALE_FACTOR
    wait_window
    menu=$((HEIGHT - 402 * scale))
    [ "$WIDTH" -eq $((402 * scale)) ] || fail "at ${scale}x the window is $WIDTH wide"
    eval "menu_$scale=$menu"
    # "プレイヤーを選んでください" lies at (128, 176); a margin around it is black.
    poll 50 import -window "$window" -crop "$((160 * scale))x$((24 * scale))+$((120 * scale))+$((menu + 170 * scale))" \
        +repage "$work/label-$scale.png" || fail "no picture of the window"
    register_player "Dpi$scale"
    wait_ready
    import -window "$window" -crop "$((400 * scale))x$((400 * scale))+$scale+$((menu + scale))" +repage "$work/play-$scale.png"
    choose_exit
    wait_exit
}
shoot_at 1
shoot_at 2

convert "$work/play-1.png" -scale 200% "$work/play-1-enlarged.png"
differ=$(compare -metric AE "$work/play-1-enlarged.png" "$work/play-2.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "the 2x play area differs from the enlarged 1x frame in $differ pixels"
say "the 800x800 play area at 2x is the 1x frame enlarged, pixel for pixel"
passed=1

# ink WxH: the size of what is not black in a picture.
ink() { convert "$1" -fuzz 10% -trim -format '%w %h' info:; }
read -r w1 h1 <<<"$(ink "$work/label-1.png")"
read -r w2 h2 <<<"$(ink "$work/label-2.png")"
twice() { [ "$2" -ge $((2 * $1 - 4)) ] && [ "$2" -le $((2 * $1 + 4)) ]; }
twice "$w1" "$w2" && twice "$h1" "$h2" || fail "the label's ink is ${w1}x$h1 at 1x but ${w2}x$h2 at 2x"
twice "$menu_1" "$menu_2" || fail "the menu bar is $menu_1 high at 1x but $menu_2 at 2x"
convert "$work/label-1.png" -scale 200% "$work/label-1-enlarged.png"
blocky=$(compare -metric AE "$work/label-1-enlarged.png" "$work/label-2.png" null: 2>&1) || true
[ "$blocky" != 0 ] || fail "the 2x label is the 1x label's pixels enlarged, not text drawn at 2x"
say "the label is ${w1}x$h1 at 1x and ${w2}x$h2 at 2x, drawn anew; the menu bar $menu_1 and $menu_2 high"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
