#!/usr/bin/env bash
# The real binary keeps every run: three games (one with a mistype), then
# --export-runs without a display gives three lines whose best run is, field
# by field, the best run userdata.dat holds; deleting the player asks first
# and then deletes his runs too.
source "$(dirname "$0")/lib.sh"
start_x
start_sound
start_game "$work/game"
wait_window

# play [WRONG]: A to Z, with the key WRONG typed once after C.
play() {
    local letter
    for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
        xdotool key "$letter"
        [ "$letter" = c ] && [ -n "${1:-}" ] && xdotool key "$1"
        sleep 0.05
    done
}

register_player 'Taro'
wait_ready
play
sleep 1
keys space
wait_ready
play q
sleep 1
keys space
wait_ready
play
sleep 1
choose_exit
wait_exit

csv=$(cd "$work/game" && env -u DISPLAY "$binary" --export-runs Taro) || fail "the export failed"
# Every line ends in CRLF, as RFC 4180 has it.
[ "$(echo "$csv" | grep -c $'\r$')" -eq 4 ] || fail "not every line ends in CRLF: $(echo "$csv" | od -c | head)"
csv=${csv//$'\r'/}
header=$(echo "$csv" | head -n 1)
[ "$header" = "player,finished_at,run_ms,mistypes,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z" ] ||
    fail "the header is '$header'"
lines=$(echo "$csv" | tail -n +2)
[ "$(echo "$lines" | wc -l)" -eq 3 ] || fail "$(echo "$lines" | wc -l) runs exported, not 3: $csv"
[ "$(echo "$lines" | cut -d, -f4 | tr '\n' ' ')" = "0 1 0 " ] ||
    fail "the mistypes are $(echo "$lines" | cut -d, -f4 | tr '\n' ' '), not 0 1 0"
echo "$lines" | cut -d, -f2 | grep -qvE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}Z$' &&
    fail "a moment is not ISO 8601 UTC: $csv"

# The best run of userdata.dat: its times since A and its mistypes.
data=$work/game/userdata.dat
a=$(int32 "$data" 44)
expected="Taro"
best=$(( $(int32 "$data" 144) - a ))
expected+=",$best,$(int32 "$data" 40)"
for i in $(seq 1 25); do
    expected+=",$(( $(int32 "$data" $((44 + 4 * i))) - a ))"
done
echo "$lines" | cut -d, -f1,3- | grep -qFx "$expected" ||
    fail "no exported run is the stored best run $expected: $csv"
say "three runs exported; the best, $best ms, matches userdata.dat field by field"

# Deleting Taro asks first (his runs counted); Yes deletes him and his runs.
start_game "$work/game"
wait_window
sleep 0.3
xdotool key Down
sleep 0.2
xdotool mousemove --window "$window" 149 $((menu + 348)) click 1
question() { [ "$(xdotool search --name '^Zorvik Vexo$' 2>/dev/null | wc -l)" -ge 2 ]; }
poll 50 question || fail "no question before deleting a player with runs"
sleep 0.3
# The box's Yes button, left of the default No.
box=$(xdotool search --name '^Zorvik Vexo$' | grep -vx "$window" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/box_/')"
xdotool mousemove --window "$box" $((box_WIDTH - 138)) $((box_HEIGHT - 24)) click 1
sleep 0.5
choose_exit
wait_exit
for i in $(seq 0 $(($(int32 "$data" 0) - 1))); do
    stored=$(dd if="$data" bs=1 skip=$((4 + 148 * i)) count=32 2>/dev/null | tr -d '\0')
    [ "$stored" != Taro ] || fail "Taro is still a player in userdata.dat"
done
left=$(cd "$work/game" && env -u DISPLAY "$binary" --export-runs | tail -n +2)
[ -z "$left" ] || fail "runs left after the deletion: $left"
# A name with no runs is said so, with a status that is not success.
status=0
(cd "$work/game" && env -u DISPLAY "$binary" --export-runs Taro >/dev/null 2>"$work/err") || status=$?
[ "$status" -eq 1 ] || fail "exporting Taro without runs exited $status, not 1"
grep -q 'no runs of "Taro"' "$work/err" || fail "nothing said of Taro's missing runs: $(cat "$work/err")"
say "deleting Taro asked first; Yes deleted him and his three runs; his export now fails, saying why"
echo "2 passed, 0 failed"
