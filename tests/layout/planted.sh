#!/usr/bin/env bash
# The layout check against a copy of the widget-free folders: the copy as it is passes,
# and each planted include of a GUI header or of a header outside the folder fails.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-layout.XXXXXX")
trap 'rm -rf "$work"' EXIT

fresh_copy() {
    rm -rf "$work/root"
    mkdir -p "$work/root/scripts"
    cp "$src/scripts/check-layout.sh" "$work/root/scripts/"
    for dir in comm model transfer shell; do
        cp -r "$src/$dir" "$work/root/"
    done
}

fresh_copy
bash "$work/root/scripts/check-layout.sh" >"$work/out" \
    || { cat "$work/out"; echo "FAIL: the untouched copy does not pass"; exit 1; }

# file | line planted after its first include | what the report must name
cases=(
    "model/registermap.h|#include <QWidget>|<QWidget>"
    "model/configdocument.cpp|#include <QtWidgets/QLabel>|<QtWidgets/QLabel>"
    "transfer/firmwareupdateflow.cpp|#include <QColor>|<QColor>"
    "shell/settingsstore.cpp|#include \"velura/customlabel.h\"|velura/customlabel.h"
    "comm/machinethread.h|#include \"comm/private/machinework.h\"|private"
    "model/ymodem.cpp|#include \"machinethread.h\"|not in this folder"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    fresh_copy
    sed -i "0,/^#include/s||$line\n#include|" "$work/root/$file"
    if bash "$work/root/scripts/check-layout.sh" >"$work/out"; then
        echo "FAIL: $line in $file passed the check"
        exit 1
    fi
    grep -qF -- "$expected" "$work/out" \
        || { cat "$work/out"; echo "FAIL: the report does not name $expected"; exit 1; }
done
echo "layout check: ${#cases[@]} planted faults found"
