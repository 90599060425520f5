#!/usr/bin/env bash
# The installed game: cmake --install into a temporary DESTDIR puts every file
# where a desktop looks for it, the README with the pictures and pages it
# links; both validators accept the entry and the metainfo; --help and
# --version answer without a display; the game, started from / with a fresh
# HOME, prepares ~/.local/share/zorvik-vexo itself and saves there; the
# uninstall removes every installed file and keeps the data.
source "$(dirname "$0")/lib.sh"
build=$(dirname "$binary")
source_dir=$(realpath "$(dirname "$0")/../..")
root=$work/root
id=$(sed -n 's/^#define ZV_APP_ID "\(.*\)"$/\1/p' "$build/generated/project.h")
version=$(sed -n 's/^#define ZV_VERSION "\(.*\)"$/\1/p' "$build/generated/project.h")
[ -n "$id" ] && [ -n "$version" ] || fail "no id or version in $build/generated/project.h"

# Installing writes the build's manifest: keep the user's own for their uninstall.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp "$manifest" "$work/user-manifest"
restore_manifest() {
    if [ -f "$work/user-manifest" ]; then cp "$work/user-manifest" "$manifest"; else rm -f "$manifest"; fi
    e2e_cleanup
}
trap restore_manifest EXIT

make -C "$source_dir" install BUILD="$build" DESTDIR="$root" PREFIX=/usr >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
say "installed into a temporary DESTDIR:"
(cd "$root" && find . -type f | sort | sed 's/^\./    /')

passed=0
expect_file() { [ -f "$root/usr/$1" ] || fail "usr/$1 was not installed"; }
for f in bin/zorvik-vexo share/zorvik-vexo/bomb.wav \
    share/zorvik-vexo/Zrkvexo.hlp share/zorvik-vexo/Zrkvexo.en.hlp "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" share/man/man6/zorvik-vexo.6 share/man/ja/man6/zorvik-vexo.6 \
    "share/icons/hicolor/scalable/apps/$id.svg" share/doc/zorvik-vexo/LICENSE; do
    expect_file "$f"
done
[ -x "$root/usr/bin/zorvik-vexo" ] || fail "the game is not executable"
[ ! -e "$root/usr/libexec" ] || fail "a launcher was installed"
file -b "$root/usr/bin/zorvik-vexo" | grep -q ', stripped' || fail "the installed game is not stripped"
# PNG header: width and height (big-endian) and colour type 6, RGBA.
be32() { od -An -t u1 -j "$2" -N 4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no $size px icon"
    [ "$(be32 "$png" 16)x$(be32 "$png" 20)" = "${size}x${size}" ] || fail "the $size px icon is $(be32 "$png" 16) wide"
    [ "$(od -An -t u1 -j 25 -N 1 "$png" | tr -d ' ')" = 6 ] || fail "the $size px icon has no alpha channel"
done
grep -q "^Icon=$id\$" "$root/usr/share/applications/$id.desktop" || fail "the entry names another icon"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not list release $version"
passed=$((passed + 1))

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli refused the metainfo"
manual=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/zorvik-vexo.6" 2>"$work/man.log") ||
    fail "man cannot read the manual page"
[ ! -s "$work/man.log" ] || fail "the manual page has faults: $(cat "$work/man.log")"
grep -q "ZORVIK-VEXO(6)" <<<"$manual" || fail "the manual page is not in section 6"
manual=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/ja/man6/zorvik-vexo.6" 2>"$work/man.log") ||
    fail "man cannot read the Japanese manual page"
[ ! -s "$work/man.log" ] || fail "the Japanese manual page has faults: $(cat "$work/man.log")"
grep -q "Zrkvexo.en.hlp" <<<"$manual" || fail "the Japanese manual page does not name the English help"
passed=$((passed + 1))

# Every picture and page the installed README links to is installed beside it.
doc=$root/usr/share/doc/zorvik-vexo
links=$(grep -o '](docs/[^)]*)' "$doc/README.md" | sed 's/^](//; s/)$//' | sort -u)
[ -n "$links" ] || fail "the installed README links nothing under docs/"
for link in $links; do
    [ -f "$doc/$link" ] || fail "the installed README links $link, which is not installed"
done
say "the installed README's $(wc -w <<<"$links") links to docs/ are installed beside it"
passed=$((passed + 1))

# No display at all: the answers come before the toolkit starts.
out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/zorvik-vexo" --version) ||
    fail "--version failed"
[ "$out" = "zorvik-vexo $version" ] || fail "--version says '$out'"
out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/zorvik-vexo" --help) || fail "--help failed"
grep -q -- '--version' <<<"$out" || fail "--help does not list --version"
say "--version: $(cd / && env -u DISPLAY "$root/usr/bin/zorvik-vexo" --version)"
passed=$((passed + 1))

# A new user: fresh HOME, no XDG_DATA_HOME, started from /.
start_x
start_sound
home=$work/home
mkdir -p "$home"
(cd / && exec env -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/zorvik-vexo") >>"$work/game.log" 2>&1 &
game=$!
pids+=($game)
wait_window
data_dir=$home/.local/share/zorvik-vexo
cmp -s "$data_dir/bomb.wav" "$root/usr/share/zorvik-vexo/bomb.wav" || fail "the game did not copy bomb.wav"
for f in Zrkvexo.hlp Zrkvexo.en.hlp; do
    cmp -s "$data_dir/$f" "$root/usr/share/zorvik-vexo/$f" || fail "the game did not copy $f"
done
[ "$(readlink "/proc/$game/cwd")" = "$data_dir" ] || fail "the game does not run in $data_dir"
# X11 desktops match the window to its entry by the window's class.
wm_class=$(xprop -id "$window" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
grep -q "^StartupWMClass=$wm_class\$" "$root/usr/share/applications/$id.desktop" ||
    fail "the window's class $wm_class is not the entry's StartupWMClass"
register_player 'Hanako'
wait_ready
type_letters
sleep 1
choose_exit
wait_exit
[ -f "$data_dir/userdata.dat" ] || fail "no userdata.dat in $data_dir"
[ "$(stat -c %s "$data_dir/userdata.dat")" -eq 1632 ] || fail "userdata.dat holds more or less than one player"
[ "$(dd if="$data_dir/userdata.dat" bs=1 skip=4 count=6 2>/dev/null)" = Hanako ] || fail "the player is not Hanako"
[ "$(int32 "$data_dir/userdata.dat" 36)" -eq 1 ] || fail "the play count is not 1"
passed=$((passed + 1))

# A second start replaces an older help file and leaves the data alone.
printf 'old help' >"$data_dir/Zrkvexo.hlp"
touch -d '2001-01-01' "$data_dir/Zrkvexo.hlp"
before=$(md5sum <"$data_dir/userdata.dat")
(cd / && exec env -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/zorvik-vexo") >>"$work/game.log" 2>&1 &
game=$!
pids+=($game)
wait_window
cmp -s "$data_dir/Zrkvexo.hlp" "$root/usr/share/zorvik-vexo/Zrkvexo.hlp" || fail "an older help file was kept"
[ "$(md5sum <"$data_dir/userdata.dat")" = "$before" ] || fail "the game changed userdata.dat"
choose_exit
wait_exit
passed=$((passed + 1))

DESTDIR=$root cmake -DMANIFEST="$manifest" -P "$source_dir/desktop/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
    fail "the uninstall failed: $(cat "$work/uninstall.log")"
left=$(cd "$root" && find . -type f)
[ -z "$left" ] || fail "the uninstall left $left"
for d in usr/share/zorvik-vexo usr/share/doc/zorvik-vexo; do
    [ ! -e "$root/$d" ] || fail "the uninstall left the directory $d"
done
[ -f "$data_dir/userdata.dat" ] || fail "the uninstall removed the player's data"
say "uninstalled: no file left; $data_dir/userdata.dat stays"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
