#!/usr/bin/env bash
# The Debian package as a user gets it: installed with dpkg into an empty root
# made here, its files where the installed layout puts them (the game in
# /usr/games, as Debian keeps its games), the game stripped
# with its debugging symbols in the -dbgsym package, the dependencies read
# from the shared libraries, the desktop entry valid; removing it leaves the
# players' data.
#   tests/package/install-deb.sh DIR   (DIR holds what `make deb` built)
set -euo pipefail
dir=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$dir/zorvik-vexo_${version}_${arch}.deb
dbgsym=$dir/zorvik-vexo-dbgsym_${version}_${arch}.deb
fail() { echo "install-deb: $*" >&2; exit 1; }
say() { echo "install-deb: $*"; }
[ -f "$deb" ] || fail "no $deb"
[ -f "$dbgsym" ] || fail "no $dbgsym"
root=$(mktemp -d /tmp/zv-deb.XXXXXX)
trap 'rm -rf "$root"' EXIT

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsdl2 libpulse0 libxcb1 libc6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
say "Depends: $depends"

# An empty root: dpkg's database and nothing else.
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/home/player"
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@"; }
dpkg_root -i "$deb" "$dbgsym" >/dev/null
say "installed into an empty root:"
dpkg_root -L zorvik-vexo | sed 's/^/    /'

id=org.zorvikvexo.vexo
for f in usr/games/zorvik-vexo usr/share/zorvik-vexo/bomb.wav usr/share/zorvik-vexo/Zrkvexo.hlp \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/man/man6/zorvik-vexo.6.gz usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/icons/hicolor/256x256/apps/$id.png usr/share/doc/zorvik-vexo/copyright; do
    [ -f "$root/$f" ] || fail "$f is not installed"
done
game=$root/usr/games/zorvik-vexo
file -b "$game" | grep -q ', stripped' || fail "the game is not stripped: $(file -b "$game")"
build_id=$(file -b "$game" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
[ -f "$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ] ||
    fail "the -dbgsym package has no symbols for build id $build_id"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the desktop entry is not valid"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
[ -x "$root/usr/games/$exec_line" ] || fail "the entry starts '$exec_line', which is not installed"
[ "$("$game" --version)" = "zorvik-vexo $version" ] || fail "the installed game says $("$game" --version)"
say "the game is stripped ($(stat -c %s "$game") bytes), its symbols are in the -dbgsym package, the entry is valid"

# A player's data lives in the home, which the package never touches.
data=$root/home/player/.local/share/zorvik-vexo
mkdir -p "$data"
printf 'players' >"$data/userdata.dat"
dpkg_root --purge zorvik-vexo-dbgsym zorvik-vexo >/dev/null
[ ! -e "$game" ] || fail "removing the package left the game"
[ -z "$(find "$root/usr" -type f)" ] || fail "removing the package left $(find "$root/usr" -type f)"
[ "$(cat "$data/userdata.dat")" = players ] || fail "removing the package touched the players' data"
say "removed: no file of the package left, the players' data stays"
say "sizes: $(stat -c %s "$deb") bytes $(basename "$deb"), $(stat -c %s "$dbgsym") bytes $(basename "$dbgsym")"
echo "4 passed, 0 failed"
