#!/usr/bin/env bash
# Every text of the sources has its translation in every catalogue: a text
# added without one, or written where the catalogue never sees it, fails
# here, with the texts listed.
#   translations-complete.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
src=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/zv-translations.XXXXXX)
trap 'rm -rf "$work"' EXIT
code=(app game mainwin players sysinfo history platform)

status=0
if ! outside=$(cd "$src" && python3 "$here/texts-outside-catalogue.py" "${code[@]}"); then
    echo "texts outside the catalogue (write them through Tr):"
    echo "$outside" | sed 's/^/    /'
    status=1
fi
for ts in "$src"/translations/*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    (cd "$src" && "$lupdate" -silent -tr-function-alias translate+=Tr -locations none \
        assets/mainwin.ui "${code[@]}" -ts "$copy")
    missing=$(grep -B 1 'type="unfinished"' "$copy" | sed -n 's|.*<source>\(.*\)</source>|    \1|p' || true)
    if [ -n "$missing" ]; then
        echo "$(basename "$ts"): no translation for"
        echo "$missing"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "every text has its translation"
[ "$status" -eq 0 ] || echo "add them: docs/translations.md"
exit "$status"
