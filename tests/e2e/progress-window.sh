#!/usr/bin/env bash
# The progress window as a player and a screen reader use it, through the real
# binary: three games (the second with a mistype), then "成績グラフ" lists the
# three runs and the mistype, replays the second run on the results screen as
# it was played, shows a fourth game played beside it at once, replays by the
# keyboard from the runs table, exports every field of every run as played,
# and deleting the player takes the player and every run.
[ -n "${ZV_PRIVATE_BUS:-}" ] || exec env ZV_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
source "$(dirname "$0")/lib.sh"
start_atspi
# Room for the progress window beside the game's: the play area is compared
# picture by picture, and nothing may cover it.
start_x 2560x1440x24
start_sound
start_game "$work/game"
wait_window
on_bus() { atspi where 'menu item' 'メニュー' >/dev/null 2>&1; }
poll 100 on_bus || fail "the game did not appear on the accessibility bus"
passed=0

# click ROLE NAME: a click in the middle of that control, once it shows.
click() {
    local box
    box=$(poll 100 atspi where "$1" "$2") || fail "no $1 '$2' showing"
    read -r x y w h <<<"$box"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# choose ITEM: the menu's item ITEM, by the mouse.
choose() {
    click 'menu item' 'メニュー'
    click 'menu item' "$1"
}
now() { date -u +%Y-%m-%dT%H:%M:%S.%3NZ; }
screen_is() { atspi screen >"$work/screen" 2>/dev/null && [[ $(cat "$work/screen") =~ $1 ]]; }
# The play area as raw pixels (400 by 400, 3 bytes each).
play_area_pixels() {
    import -window "$window" -crop "400x400+1+$((menu + 1))" +repage rgb:"$1" 2>/dev/null
}
# same_frame A B: two pictures of the play area are the same but for the line
# a new best or rank takes (rows 326 to 343), which a replay never shows.
same_frame() {
    cmp -s <(head -c $((326 * 1200)) "$1") <(head -c $((326 * 1200)) "$2") &&
        cmp -s <(tail -c $((56 * 1200)) "$1") <(tail -c $((56 * 1200)) "$2")
}
# The final frame says "Hit space key." in white at the bottom right, where
# the background has no white.
hit_space_drawn() {
    import -window "$window" -crop "100x16+301+$((menu + 377))" +repage rgb:- 2>/dev/null |
        python3 -c 'import sys
data = sys.stdin.buffer.read()
sys.exit(0 if data.count(b"\xff\xff\xff") >= 50 else 1)'
}

# play N [WRONG]: game N from the ring to its final results frame, with the key
# WRONG typed once after C; keeps its screen text in $work/said-N, its final
# frame in $work/frame-N and the moments around it in $work/moments-N.
play() {
    local letter
    poll 100 screen_is '^A キーでスタート$' || fail "game $1: the ring reads '$(cat "$work/screen")'"
    now >"$work/moments-$1"
    for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
        xdotool key "$letter"
        [ "$letter" = c ] && [ -n "${2:-}" ] && xdotool key "$2"
        sleep 0.05
    done
    poll 100 screen_is '^クリアタイム：' || fail "game $1: no results, the screen reads '$(cat "$work/screen")'"
    now >>"$work/moments-$1"
    cp "$work/screen" "$work/said-$1"
    poll 300 hit_space_drawn || fail "game $1: the results never reached their final frame"
    play_area_pixels "$work/frame-$1"
}

register_player 'Taro'
play 1
keys space
play 2 q
keys space
play 3
grep -q '(誤打1)$' <(head -n 1 "$work/said-2") || fail "game 2 reads '$(head -n 1 "$work/said-2")'"
say "three games played; the second reads: $(tr '\n' '/' <"$work/said-2")"

# run_cells N: what the runs table shows of game N: its run time and mistypes.
run_cells() {
    sed -nE '1s/^クリアタイム：([0-9.]+)秒\(誤打([0-9]+)\)$/\1|\2/p' "$work/said-$1"
}
choose '成績グラフ'
poll 100 atspi where frame '成績グラフ' >/dev/null || fail "no window 成績グラフ"
click 'page tab' '記録'
table_has_three() { atspi rows '記録' >"$work/rows" 2>/dev/null && [ "$(wc -l <"$work/rows")" -eq 3 ]; }
poll 100 table_has_three || fail "the runs table reads '$(cat "$work/rows")'"
shown=$(cut -d'|' -f2,3 "$work/rows")
[ "$shown" = "$(run_cells 3; run_cells 2; run_cells 1)" ] ||
    fail "the runs table reads '$(cat "$work/rows")', not the three games newest first"
confusions=$(atspi description filler '誤打')
[ "$confusions" = "D > Q: 1" ] || fail "the mistypes read '$confusions', not 'D > Q: 1'"
say "the runs table lists the three games newest first; the mistypes read '$confusions'"
passed=$((passed + 1))

# The second game, chosen and replayed: the whole result reads as it did then,
# the replay ends on the same picture, and the space bar starts a new game.
second=$(($(grep -nxF "$(run_cells 2)" <<<"$shown" | cut -d: -f1) - 1))
box=$(poll 100 atspi cell '記録' "$second" 1) || fail "row $second of the runs table is not showing"
read -r x y w h <<<"$box"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
click 'push button' '再生'
replayed=$(grep -v -e '最短記録更新' -e 'ランクイン' "$work/said-2")
replay_reads() { screen_is . && [ "$(cat "$work/screen")" = "$replayed" ]; }
poll 100 replay_reads || fail "the replay reads '$(cat "$work/screen")', not game 2's '$replayed'"
replay_ended() { play_area_pixels "$work/replay" && same_frame "$work/replay" "$work/frame-2"; }
poll 300 replay_ended || fail "the replay did not end on game 2's final frame"
xdotool key space
poll 100 screen_is '^A キーでスタート$' || fail "the space bar after the replay: '$(cat "$work/screen")'"
say "the replay read and ended as game 2 did; the space bar started a new game"
passed=$((passed + 1))

# A fourth game beside the open window: its run is in the table the moment it
# is kept, and the game keeps the keyboard.
play 4
table_has_four() { atspi rows '記録' >"$work/rows" 2>/dev/null && [ "$(wc -l <"$work/rows")" -eq 4 ]; }
poll 100 table_has_four || fail "after game 4 the open window's runs table reads '$(cat "$work/rows")'"
[ "$(head -n 1 "$work/rows" | cut -d'|' -f2,3)" = "$(run_cells 4)" ] ||
    fail "the runs table reads '$(cat "$work/rows")', game 4 not on top"
xdotool key space
poll 100 screen_is '^A キーでスタート$' || fail "the space bar after game 4: '$(cat "$work/screen")'"
say "game 4 showed in the open window at once; the space bar still went to the game"
passed=$((passed + 1))

# The keyboard through 記録: a click on game 3's row, the down arrow to game 2's,
# Tab past CSV に書き出す to 再生, and the space bar replays game 2.
box=$(poll 100 atspi cell '記録' 1 1) || fail "row 1 of the runs table is not showing"
read -r x y w h <<<"$box"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
xdotool key Down Tab Tab space
poll 100 replay_reads || fail "Down, Tab, Tab and space in 記録 replayed '$(cat "$work/screen")', not game 2's '$replayed'"
poll 300 replay_ended || fail "the replay by the keyboard did not end on game 2's final frame"
xdotool key space
poll 100 screen_is '^A キーでスタート$' || fail "the space bar after the replay: '$(cat "$work/screen")'"
say "in 記録 the arrows chose game 2 and Tab reached 再生, which replayed it"
passed=$((passed + 1))

# expected_line N MOMENT: game N's line of the CSV from what its results read.
ms() { echo $((10#${1/./})); }
expected_line() {
    local line letter time
    line="Taro,$2,$(ms "$(run_cells "$1" | cut -d'|' -f1)"),$(run_cells "$1" | cut -d'|' -f2)"
    for letter in B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
        time=$(sed -nE "s/^$letter ([0-9.]+) >[0-9.]+$/\\1/p" "$work/said-$1")
        [ -n "$time" ] || fail "game $1 read no time for $letter"
        line+=",$(ms "$time")"
    done
    echo "$line"
}
click 'page tab' '記録'
click 'push button' 'CSV に書き出す'
# The dialog suggests runs.csv in the working folder.
click 'push button' '保存(S)'
csv_written() { [ "$({ wc -l <"$work/game/runs.csv"; } 2>/dev/null)" = 5 ]; }
poll 100 csv_written || fail "runs.csv was not written: $(cat "$work/game/runs.csv" 2>&1)"
cli=$(cd "$work/game" && env -u DISPLAY "$binary" --export-runs Taro) || fail "the command line export failed"
[ "$cli" = "$(cat "$work/game/runs.csv")" ] || fail "the window exported '$(cat "$work/game/runs.csv")', the command line '$cli'"
cli=${cli//$'\r'/}
header="player,finished_at,run_ms,mistypes,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z"
mapfile -t moments < <(tail -n +2 "$work/game/runs.csv" | cut -d, -f2)
expected=$header
for n in 1 2 3 4; do
    moment=${moments[n - 1]:-}
    [[ $moment =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}Z$ ]] ||
        fail "run $n ended at '$moment', not a moment in ISO 8601 UTC"
    { read -r started; read -r ended; } <"$work/moments-$n"
    [[ ! $moment < $started && ! $moment > $ended ]] ||
        fail "run $n ended at $moment, not while game $n ended ($started to $ended)"
    expected+=$'\n'$(expected_line $n "$moment")
done
[ "$cli" = "$expected" ] || fail "the export reads
$cli
not what was played:
$expected"
say "the window and the command line export every field of the four runs as played, oldest first"
passed=$((passed + 1))

# Deleting Taro asks first, his runs counted; Yes takes him and his runs. The
# selection list is filled as the game starts, so it starts again.
choose '終了'
wait_exit
start_game "$work/game"
wait_window
click 'list item' 'Taro'
click 'push button' '削除'
asked() { atspi names label | grep -qxF '「Taro」と記録 4 回分を削除しますか？'; }
poll 100 asked || fail "no question before deleting Taro: $(atspi names label | tr '\n' '/')"
click 'push button' 'はい'
gone() {
    atspi names label >"$work/labels" && ! grep -qxF '「Taro」と記録 4 回分を削除しますか？' "$work/labels" &&
        atspi names 'list item' >"$work/items" && ! grep -qxF 'Taro' "$work/items"
}
poll 100 gone || fail "Taro is still listed after the deletion"
choose '終了'
wait_exit
data=$work/game/userdata.dat
for i in $(seq 0 $(($(int32 "$data" 0) - 1))); do
    stored=$(dd if="$data" bs=1 skip=$((4 + 148 * i)) count=32 2>/dev/null | tr -d '\0')
    [ "$stored" != Taro ] || fail "Taro is still a player in userdata.dat"
done
left=$(cd "$work/game" && env -u DISPLAY "$binary" --export-runs) || fail "the export after the deletion failed"
left=${left//$'\r'/}
[ "$left" = "$header" ] || fail "runs left after the deletion: $left"
say "deleting Taro asked first; Yes took him from the list, userdata.dat and the history"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
