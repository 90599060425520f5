#!/usr/bin/env bash
# The installed game prepares its own data folder: a relative XDG_DATA_HOME is
# ignored for ~/.local/share; and a data folder it cannot make or write, the
# one from the password database when HOME is unset among them, or one of
# another user's, shows a message box and ends the game with a failure status.
source "$(dirname "$0")/lib.sh"
# An installation as the game sees it: the binary with its data beside it.
root=$work/root
mkdir -p "$root/usr/bin" "$root/usr/share/zorvik-vexo"
cp "$binary" "$root/usr/bin/zorvik-vexo"
cp "$assets/bomb.wav" "$assets/Zrkvexo.hlp" "$root/usr/share/zorvik-vexo/"
chmod 755 "$work"
start_x
start_sound
passed=0

# The game started from $work/cwd with HOME=$work/home and a relative XDG_DATA_HOME.
home=$work/home
mkdir -p "$home" "$work/cwd"
(cd "$work/cwd" && exec env HOME="$home" XDG_DATA_HOME=relative "$root/usr/bin/zorvik-vexo") >>"$work/game.log" 2>&1 &
game=$!
pids+=($game)
wait_window
data_dir=$home/.local/share/zorvik-vexo
[ "$(readlink "/proc/$game/cwd")" = "$data_dir" ] || fail "the game plays in $(readlink "/proc/$game/cwd"), not $data_dir"
[ ! -e "$work/cwd/relative" ] || fail "the relative XDG_DATA_HOME was used"
cmp -s "$data_dir/bomb.wav" "$assets/bomb.wav" || fail "bomb.wav was not copied"
choose_exit
wait_exit
say "a relative XDG_DATA_HOME is ignored: the game plays in ~/.local/share/zorvik-vexo"
passed=$((passed + 1))

# failing_start WHAT ENV...: the game, started as nobody with ENV, shows a
# message box (the only window it opens) and, once it is closed, ends with status 1.
failing_start() {
    local what=$1; shift
    (cd / && exec env -u HOME -u XDG_DATA_HOME "$@" \
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$root/usr/bin/zorvik-vexo") >>"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
    find_window() { window=$(xdotool search --all --pid "$game" --name '^Zorvik Vexo$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
    poll 100 find_window || fail "$what: no message box"
    sleep 0.3
    xdotool windowfocus --sync "$window" key Return
    poll 50 game_gone || fail "$what: the game did not end after the message box"
    local status=0
    wait "$game" || status=$?
    [ "$status" -eq 1 ] || fail "$what: the game ended with status $status, not 1"
    say "$what: a message box, then status 1"
    passed=$((passed + 1))
}
if [ "$(id -u)" -eq 0 ]; then
    # nobody's home from the password database cannot be made.
    failing_start "HOME unset" XDG_RUNTIME_DIR=
    # A data folder nobody may write in, existing or not.
    mkdir -p "$work/locked/zorvik-vexo"
    chmod 555 "$work/locked" "$work/locked/zorvik-vexo"
    failing_start "an unwritable data folder" XDG_DATA_HOME="$work/locked"
    rmdir "$work/locked/zorvik-vexo"
    failing_start "a data folder that cannot be made" XDG_DATA_HOME="$work/locked"
    chmod 755 "$work/locked"
    # Another user's folder, open to everybody, reached through a link.
    mkdir -p "$work/shared" "$work/linked"
    chmod 1777 "$work/shared"
    ln -s "$work/shared" "$work/linked/zorvik-vexo"
    failing_start "a data folder linked to another user's folder" XDG_DATA_HOME="$work/linked"
    [ -z "$(ls -A "$work/shared")" ] || fail "the game put files in another user's folder"
else
    say "not root: the failures as another user are left out"
fi
echo "$passed passed, 0 failed"
