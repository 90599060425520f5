#!/usr/bin/env bash
# The game as a screen reader sees it, over AT-SPI on a private session and
# accessibility bus: every control of the selection panel and the menu has its
# name and role, the options are check boxes with their state, and after a
# whole game the play area reads the results, then the record and ranking;
# during a game it reads the game under way, and each mistype is told.
[ -n "${ZV_PRIVATE_BUS:-}" ] || exec env ZV_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
source "$(dirname "$0")/lib.sh"
start_atspi
start_x
start_sound
start_game "$work/game"
wait_window
on_bus() { atspi controls >"$work/controls" 2>/dev/null; }
poll 50 on_bus || fail "the game did not appear on the accessibility bus"

expected='frame|Zorvik Vexo
frame|プレイ画面
frame|プレイヤー選択
label|プレイヤーを選んでください
label|新規登録：
image|Zorvik Vexo
push button|決定
push button|削除
list|プレイヤーを選んでください
text|新規登録：
menu item|メニュー
menu item|タイムトライアルVexo
menu item|ランキングVexo
check box|効果音|checked
check box|タイム表示|checked
check box|タイム針表示
menu item|バージョン情報
menu item|成績グラフ
menu item|ヘルプ
menu item|プレイヤー変更
menu item|終了'
[ "$(cat "$work/controls")" = "$expected" ] ||
    fail "the controls read as:
$(cat "$work/controls")"
say "every control of the selection panel and the menu has its name and role"
passed=1

# A screen reader listening from here on: every text change it is told.
atspi told 300 >"$work/told" 2>/dev/null &
pids+=($!)
poll 100 grep -qx listening "$work/told" || fail "the listener did not start"

# screen_is PATTERN: the play area's whole text matches the extended regular expression.
screen_is() { atspi screen >"$work/screen" 2>/dev/null && [[ $(cat "$work/screen") =~ $1 ]]; }
register_player 'Hanako'
poll 100 screen_is '^A キーでスタート$' || fail "the ring reads '$(cat "$work/screen")'"
type_letters
seconds='[0-9]+\.[0-9]{3}'
poll 100 screen_is "^クリアタイム：${seconds}秒\(誤打0\)
１打平均　　：${seconds}秒
タイプ速度　：${seconds}打/分
\*\* 最短記録更新!! \*\*
1位にランクイン!!
A 0\.000
([B-Z] ${seconds} >${seconds}
){25}Hit space key\.$" || fail "the results read '$(cat "$work/screen")'"
say "the results read: $(tr '\n' '/' <"$work/screen")"
passed=$((passed + 1))

wait_ready
keys space
poll 100 screen_is '^A キーでスタート$' || fail "a new game reads '$(cat "$work/screen")'"
keys space
poll 50 screen_is "^Hanako
プレイ回数：1
最短タイム：${seconds}秒
１打平均   ：${seconds}秒
タイプ速度：${seconds}打/分
ランキング
 1 +Hanako  +${seconds} 秒 誤打 0
( [ 0-9]{2} +no record  +${seconds} 秒 誤打 0
){8}10 +no record  +${seconds} 秒 誤打 0$" || fail "the record screen reads '$(cat "$work/screen")'"
say "the record and the ranking read line by line"
passed=$((passed + 1))

# told_in_order LINE...: those lines were told, in that order (others between).
told_in_order() {
    local line at=0 found
    for line in "$@"; do
        found=$(tail -n +$((at + 1)) "$work/told" | grep -nxF -m 1 -- "$line" | cut -d: -f1) || return 1
        [ -n "$found" ] || return 1
        at=$((at + found))
    done
}
keys space
poll 100 screen_is '^A キーでスタート$' || fail "the third game reads '$(cat "$work/screen")'"
xdotool key a
poll 50 screen_is '^タイムトライアル中$' || fail "the game under way reads '$(cat "$work/screen")'"
xdotool key q
poll 50 screen_is '^ミスタイプ 1 回目$' || fail "after a mistype the play area reads '$(cat "$work/screen")'"
poll 50 told_in_order 'A キーでスタート' 'タイムトライアル中' 'ミスタイプ 1 回目' ||
    fail "the screen reader was told: $(tr '\n' '/' <"$work/told")"
say "during a game the play area reads it under way, and a mistype reaches the screen reader"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
