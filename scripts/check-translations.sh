#!/usr/bin/env bash
# Checks every translation catalogue of the project (comm/, velura/ and the
# program's Resource/ catalogues):
#   - no entry is unfinished or has an empty translation;
#   - lupdate run over the catalogue's sources finds no text that the catalogue
#     lacks (lupdate writes into a temporary copy; the catalogues stay untouched).
# Exit status 0 when all is well, 1 with a list of the problems otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
PYTHON=${PYTHON:-python3}
if [ ! -x "$LUPDATE" ]; then
    LUPDATE=$(command -v lupdate || true)
fi
if [ -z "$LUPDATE" ] || [ ! -x "$LUPDATE" ]; then
    echo "lupdate not found (package qt6-l10n-tools)" >&2
    exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Where the texts of each catalogue folder come from: the program's catalogues cover
# its widgets and the widget-free libraries it is made of.
source_dirs_for() {
    case "$1" in
        Resource/translations) echo app model transfer shell ;;
        *) dirname "$1" ;;
    esac
}

# Lists unfinished or empty entries of a .ts file, one "context | source" a line.
problems_of() {
    "$PYTHON" - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET

tree = ET.parse(sys.argv[1])
for context in tree.getroot().iter("context"):
    name = context.findtext("name", default="")
    for message in context.iter("message"):
        tr = message.find("translation")
        source = message.findtext("source", default="")
        comment = message.findtext("comment", default="")
        if comment:
            source += f" ({comment})"
        kind = tr.get("type", "") if tr is not None else ""
        if kind in ("vanished", "obsolete"):
            continue
        if tr is None or kind == "unfinished":
            print(f"{name} | {source} | unfinished")
            continue
        forms = tr.findall("numerusform")
        texts = [f.text or "" for f in forms] if forms else [tr.text or ""]
        if any(not t for t in texts):
            print(f"{name} | {source} | empty translation")
PY
}

status=0
count=0
for dir in comm/translations velura/translations Resource/translations; do
    [ -d "$dir" ] || continue
    read -r -a srcs <<<"$(source_dirs_for "$dir")"
    src="${srcs[*]}"
    copies=()
    work="$tmp/$(echo "$dir" | tr / _)"
    mkdir -p "$work"
    for ts in "$dir"/*.ts; do
        [ -e "$ts" ] || continue
        count=$((count + 1))
        found=$(problems_of "$ts")
        if [ -n "$found" ]; then
            echo "$ts: entries without a finished translation:"
            echo "$found" | sed 's/^/    /'
            status=1
        fi
        cp "$ts" "$work/"
        copies+=("$work/$(basename "$ts")")
    done
    [ ${#copies[@]} -gt 0 ] || continue
    paths=()
    for s in "${srcs[@]}"; do
        [ -d "$s" ] && paths+=("$root/$s")
    done
    [ ${#paths[@]} -gt 0 ] || continue

    # One scan of the sources updates every copy of this folder's catalogues.
    if ! "$LUPDATE" -silent -recursive -no-obsolete -locations none \
            "${paths[@]}" -ts "${copies[@]}" >"$work/lupdate.log" 2>&1; then
        echo "$dir: lupdate over $src failed:"
        sed 's/^/    /' "$work/lupdate.log"
        status=1
        continue
    fi
    for copy in "${copies[@]}"; do
        missing=$(problems_of "$copy")
        if [ -n "$missing" ]; then
            echo "$dir/$(basename "$copy"): texts in $src that the catalogue lacks:"
            echo "$missing" | sed 's/^/    /'
            status=1
        fi
    done
done

if [ "$count" -eq 0 ]; then
    echo "no translation catalogues found" >&2
    exit 1
fi
[ "$status" -eq 0 ] && echo "translations: $count catalogue(s) complete"
exit "$status"
