#!/usr/bin/env bash
# Checks that the source tree keeps the shape its folders promise:
#   scripts/check-layout.sh [--root DIR] [BUILD_DIR]
#   - no file of a widget-free folder (comm/, model/, transfer/, shell/, sim/, cli/)
#     includes a header of Qt Gui, Widgets, Charts or another GUI module;
#   - each product folder includes only its own headers and those of the folders its
#     layer may use (the allow-list below); app/ names none of corvane's engine;
#   - a quoted include without a folder names a header in the same folder (generated
#     form headers and moc files aside); every other include names its folder from
#     the source root;
#   - corvane's public headers include none of its private ones;
#   - with BUILD_DIR: tarvikctl and tarvik-sim link no GUI library, and each public
#     header of corvane compiles on its own with only Qt Core.
# Exit status 0 when all holds, 1 with a list of what does not.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" = "--root" ]; then
    root=$(cd "$2" && pwd)
    shift 2
fi
build=${1:-}
QT_INCLUDE=${QT_INCLUDE:-/usr/include/x86_64-linux-gnu/qt6}
[ -d "$QT_INCLUDE/QtCore" ] || { echo "Qt headers not found in $QT_INCLUDE"; exit 1; }

status=0
python3 - "$root" "$QT_INCLUDE" <<'PY' || status=1
import os, re, sys

root, qt = sys.argv[1], sys.argv[2]
widget_free = ["comm", "model", "transfer", "shell", "sim", "cli"]
gui_modules = ["QtGui", "QtWidgets", "QtCharts", "QtOpenGL", "QtOpenGLWidgets",
               "QtPrintSupport", "QtSvg", "QtSvgWidgets", "QtUiTools"]
gui_headers = set()
for module in gui_modules:
    folder = os.path.join(qt, module)
    if os.path.isdir(folder):
        gui_headers.update(os.listdir(folder))
    gui_headers.add(module)
core_headers = set(os.listdir(os.path.join(qt, "QtCore")))
gui_headers -= core_headers  # a few names exist in both; Core's are fine

product = widget_free + ["app", "velura", "tests", "bench", "fuzz", "packaging"]

# The layers: besides its own, the folders (or single headers) whose headers a product
# folder may include. Whatever is not listed is refused. Folders missing here (tests,
# bench, fuzz, packaging) may include any of them.
may_use = {
    "comm": [],
    "shell": [],
    "velura": [],
    "model": ["comm"],
    "transfer": ["model", "comm"],
    "sim": ["model", "comm"],
    "cli": ["transfer", "model", "comm"],
    # The virtual gripper mode starts the simulator through its one public header.
    "app": ["velura", "shell", "transfer", "model", "comm", "sim/tarviksimulator.h"],
}
# Single headers of another layer that a folder may name besides its layers: the write
# history's store (shell/) keeps the model's write records and implements its journal,
# and tarvikctl reads the history through that store (and restores a point of it).
also_may_use = {
    "shell": ["model/writerecord.h", "model/devicesnapshot.h", "model/writejournal.h",
              "model/stationinfo.h"],
    "cli": ["shell/historystore.h", "shell/historyfilter.h", "shell/historycsv.h",
            "shell/historydatabaseurl.h", "shell/historyasof.h"],
}
# Of corvane, the widgets name the value types (connection settings, failure causes,
# traffic records, line statistics) and leave its engine, the machine threads and the
# interfaces that drive them, to the model.
refused = {
    "app": ["comm/machinethread.h", "comm/communicationinterface.h",
            "comm/communicationmanager.h", "comm/icommunication.h", "comm/fsm.h",
            "comm/imodbus.h", "comm/idatamodel.h", "comm/threadhandoff.h"],
}
# Any include whose first step is a folder of the source tree names that folder.
folders = {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))}


def spoken(names):
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


def layer_problem(top, target):
    """Why the folder top may not include target, or None when it may."""
    path = os.path.normpath(target)
    first = path.split("/")[0]
    if top not in may_use or first not in folders or first == top:
        return None
    if path in refused.get(top, []):
        return (f"{top} may not include {path} "
                f"({top} uses {first}'s value types, not its engine)")
    if any(path == use or path.startswith(use + "/") for use in may_use[top]):
        return None
    if path in also_may_use.get(top, []):
        return None
    uses = (spoken(may_use[top]) + " only") if may_use[top] else "no other folder"
    return f"{top} may not include {path} ({top} uses {uses})"


problems = []
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
for top in product:
    for dirpath, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if d not in ("corpus", "translations")]
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                m = include.match(line)
                if not m:
                    continue
                quote, target = m.groups()
                where = f"{rel}:{number}"
                if top in widget_free:
                    first = target.split("/")[0]
                    base = os.path.basename(target)
                    if quote == "<" and (first in gui_modules or
                                         ("/" not in target and base in gui_headers)):
                        problems.append(f"{where}: widget-free code includes <{target}>")
                # Either quote: <app/x.h> finds the header just as well on the include path.
                if "/" in target:
                    why = layer_problem(top, target)
                    if why:
                        problems.append(f"{where}: {why}")
                if quote != '"':
                    continue
                if target.startswith("ui_") or target.endswith(".moc") \
                        or target.startswith("moc_"):
                    continue
                if "/" not in target:
                    if not os.path.exists(os.path.join(dirpath, target)):
                        problems.append(f'{where}: "{target}" is not in this folder; '
                                        "name its folder from the source root")
                elif not os.path.exists(os.path.join(root, target)):
                    problems.append(f'{where}: "{target}" is not a path from the source root')
                elif rel.startswith("comm/") and not rel.startswith("comm/private/") \
                        and name.endswith(".h") and target.startswith("comm/private/"):
                    problems.append(f'{where}: a public header of corvane includes '
                                    f'the private "{target}"')
for p in problems:
    print(p)
sys.exit(1 if problems else 0)
PY

if [ -n "$build" ]; then
    # What the two GUI-free programs are linked with, as the build runs it.
    for exe in tarvikctl tarvik-sim; do
        line=$(ninja -C "$build" -t commands "$exe" | tail -n 1)
        for lib in Qt6Widgets Qt6Gui Qt6Charts libvelura libtarvik_app; do
            if grep -q -- "$lib" <<<"$line"; then
                echo "$exe links $lib"
                status=1
            fi
        done
    done
    # Each public header of corvane stands on its own with Qt Core. Each one is a
    # compile of its own (that is the point), so they run side by side.
    flags=(-std=c++17 -fsyntax-only -fPIC -I"$root" -I"$QT_INCLUDE" -I"$QT_INCLUDE/QtCore")
    logs=$(mktemp -d)
    trap 'rm -rf "$logs"' EXIT
    export logs
    printf '%s\0' "$root"/comm/*.h | xargs -0 -P "$(nproc)" -I{} bash -c '
        name=$(basename "$1"); shift
        echo "#include \"comm/$name\"" | c++ "$@" -x c++ - 2>"$logs/$name.log" \
            || touch "$logs/$name.failed"' _ {} "${flags[@]}"
    for failed in "$logs"/*.failed; do
        [ -e "$failed" ] || continue
        name=$(basename "$failed" .failed)
        echo "comm/$name does not compile on its own:"
        sed 's/^/    /' "$logs/$name.log" | head -n 5
        status=1
    done
fi

[ "$status" -eq 0 ] && echo "layout: ok"
exit "$status"
