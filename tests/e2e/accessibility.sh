#!/usr/bin/env bash
# The game as a screen reader sees it, over AT-SPI on a private session and
# accessibility bus: every control of the selection panel and the menu has its
# name and role, the options are check boxes with their state, and after a
# whole game the play area reads the results, then the record and ranking.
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
echo "$passed passed, 0 failed"
