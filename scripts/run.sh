#!/usr/bin/env bash
# Installs what is missing, builds, starts the virtual gripper on 127.0.0.1:1502 and
# then the program. The virtual gripper stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/build.sh build

sim_pid=""
connect_args=()
if [ -x build/sim/tarvik-sim ]; then
    build/sim/tarvik-sim --tcp 127.0.0.1:1502 &
    sim_pid=$!
    trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT
    # The program opens on the gripper just started: Connect is all that is left.
    connect_args=(--connect tcp:127.0.0.1:1502)
fi

if [ -x build/app/TarvikController ]; then
    # The program keeps its settings, database and logs beside its working directory.
    mkdir -p run
    cd run
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        exec_prefix=(xvfb-run -a)
    else
        exec_prefix=()
    fi
    "${exec_prefix[@]}" ../build/app/TarvikController "${connect_args[@]}"
else
    echo "Built the communication library and the tools that exist so far;"
    echo "the program itself is not part of the tree yet."
    if [ -n "$sim_pid" ]; then
        echo "The virtual gripper listens on 127.0.0.1:1502; press Ctrl+C to stop it."
        wait "$sim_pid"
    fi
fi
