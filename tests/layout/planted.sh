#!/usr/bin/env bash
# The layout check against a copy of the product folders: the copy passes, each planted
# include of a GUI header, of a header outside the folder or of a layer the folder may
# not use fails with a report naming the file, the line and the rule, and each planted
# include a folder may use still passes.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-layout.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/root
check() { bash "$copy/scripts/check-layout.sh" >"$work/out" 2>&1; }

mkdir -p "$copy/scripts"
cp "$src/scripts/check-layout.sh" "$copy/scripts/"
for dir in comm model transfer shell velura app sim cli; do
    cp -r "$src/$dir" "$copy/"
done
mkdir -p "$copy/tests"
cp -r "$src/tests/support" "$copy/tests/"
# corvane's engine headers, which app/ may not include. The copy drops the ones app/
# still names, so that it is a tree that keeps every rule.
engine=(machinethread communicationinterface communicationmanager icommunication fsm
        imodbus idatamodel threadhandoff)
engine_alt=$(IFS='|'; echo "${engine[*]}")
find "$copy/app" -name '*.h' -o -name '*.cpp' | xargs sed -i -E \
    "/^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]comm\/($engine_alt)\.h[\">]/d"
check || { cat "$work/out"; echo "FAIL: the untouched copy does not pass"; exit 1; }

# Puts the line before the first include of the file; sets $at to where it went.
plant() {
    local file=$1 line=$2
    cp "$copy/$file" "$work/saved"
    at=$(grep -n -m1 '^#include' "$copy/$file" | cut -d: -f1)
    sed -i "0,/^#include/s||$line\n#include|" "$copy/$file"
}
unplant() { cp "$work/saved" "$copy/$1"; }

# file | line planted before its first include | what the report must say of that line
cases=(
    "model/registermap.h|#include <QWidget>|<QWidget>"
    "model/configdocument.cpp|#include <QtWidgets/QLabel>|<QtWidgets/QLabel>"
    "transfer/firmwareupdateflow.cpp|#include <QColor>|<QColor>"
    "shell/settingsstore.cpp|#include \"velura/customlabel.h\"|velura/customlabel.h"
    "comm/machinethread.h|#include \"comm/private/machinework.h\"|private"
    "model/ymodem.cpp|#include \"machinethread.h\"|not in this folder"
    # neither the other quote nor a detour through another folder gets round a layer
    "model/registermap.h|#include <app/global.h>|model may not include app/global.h"
    "model/registermap.h|#include \"model/../app/global.h\"|model may not include app/global.h"
)
# A folder including a layer it may not use: file | included header | the rule named
app_uses="velura, shell, transfer, model, comm and sim/tarviksimulator.h"
layered=(
    "model/registermap.h|app/global.h|model uses comm only"
    "model/configdocument.cpp|velura/customlabel.h|model uses comm only"
    "model/ymodem.cpp|sim/tarviksimulator.h|model uses comm only"
    "model/ymodem.cpp|transfer/firmwareupdateflow.h|model uses comm only"
    "model/registermap.h|shell/settingsstore.h|model uses comm only"
    "model/registermap.h|tests/support/deviceregisters.h|model uses comm only"
    "comm/commandbase.cpp|model/registermap.h|comm uses no other folder"
    "comm/hexformat.cpp|app/global.h|comm uses no other folder"
    "comm/failurecause.cpp|shell/settingsstore.h|comm uses no other folder"
    "shell/logsink.cpp|model/registermap.h|shell uses no other folder"
    "shell/productdatabase.cpp|comm/failurecause.h|shell uses no other folder"
    "velura/customlabel.cpp|shell/settingsstore.h|velura uses no other folder"
    "cli/readcommand.cpp|app/mainwindow.h|cli uses transfer, model and comm only"
    "cli/scancommand.cpp|sim/simserver.h|cli uses transfer, model and comm only"
    "sim/simdevice.cpp|app/global.h|sim uses model and comm only"
    "transfer/firmwareupdateflow.cpp|app/global.h|transfer uses model and comm only"
    # app reaches the simulator through its one public header
    "app/startoptions.cpp|sim/simserver.h|app uses $app_uses only"
)
# app names none of corvane's engine
for header in "${engine[@]}"; do
    layered+=("app/startoptions.cpp|comm/$header.h|app uses comm's value types, not its engine")
done
for entry in "${layered[@]}"; do
    IFS='|' read -r file header rule <<<"$entry"
    cases+=("$file|#include \"$header\"|${file%%/*} may not include $header ($rule)")
done
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    plant "$file" "$line"
    if check; then
        echo "FAIL: $line in $file passed the check"
        exit 1
    fi
    grep -F -- "$file:$at: " "$work/out" | grep -qF -- "$expected" \
        || { cat "$work/out"; echo "FAIL: the report does not say $expected at $file:$at"
             exit 1; }
    unplant "$file"
done

# What each layer may use: file | line planted that the check must let through
allowed=(
    "model/registermap.h|#include \"comm/failurecause.h\""
    "transfer/firmwareupdateflow.cpp|#include \"comm/failurecause.h\""
    "sim/simdevice.cpp|#include \"model/registermap.h\""
    "cli/readcommand.cpp|#include \"transfer/firmwareupdateflow.h\""
    "app/startoptions.cpp|#include \"sim/tarviksimulator.h\""
    "app/startoptions.cpp|#include \"velura/customlabel.h\""
    "app/startoptions.cpp|#include \"shell/settingsstore.h\""
    "app/startoptions.cpp|#include \"transfer/firmwareupdateflow.h\""
)
# of corvane, app names the value types
for header in connectparam rtuconnectparam tcpconnectparam rotcpconnectparam failurecause \
        trafficrecord linestatistics hexformat; do
    allowed+=("app/startoptions.cpp|#include \"comm/$header.h\"")
done
for entry in "${allowed[@]}"; do
    IFS='|' read -r file line <<<"$entry"
    plant "$file" "$line"
    check || { cat "$work/out"; echo "FAIL: $line in $file was refused"; exit 1; }
    unplant "$file"
done
echo "layout check: ${#cases[@]} planted faults found, ${#allowed[@]} allowed includes passed"
