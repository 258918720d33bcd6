#!/usr/bin/env bash
# Installs the Debian packages the build, the program, the tests, the benchmarks and
# the scripts need; packages already present are skipped, and the package lists are
# refreshed only when something is missing.
#   scripts/deps.sh          install what is missing
#   scripts/deps.sh --list   print the list, one package a line (scripts/check-deps.sh)
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-charts-dev qt6-serialport-dev qt6-svg-dev qt6-tools-dev
    qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n libqt6sql6-sqlite libgl-dev
    # Qt Charts' CMake package needs Qt OpenGL's, which qt6-charts-dev does not pull in.
    libqt6opengl6-dev
    libmodbus-dev
    # The write history's plant database: Qt's driver, and a real server for the tests.
    libqt6sql6-psql postgresql
    socat lrzsz mbpoll python3 python3-pymodbus python3-serial
    # pymodbus' serial server imports serial_asyncio.
    python3-serial-asyncio
    xvfb xauth fonts-noto-cjk
    clang libclang-rt-14-dev
    # scripts/check-deps.sh finds owners and dependencies of what the build used.
    dpkg apt
    # The Debian package (scripts/package.sh, scripts/check-package.sh): manual pages
    # from the programs' help, dependencies by dpkg-shlibdeps, debug symbols split off
    # by binutils' objcopy, the package checked by lintian, its manual pages shown by
    # man and its completion run under bash-completion in a mount namespace of its own
    # (unshare).
    help2man dpkg-dev binutils file lintian man-db bash-completion util-linux
    # Wireshark's decoder, the independent reader of the bus monitor's capture files
    # (text2pcap, which makes Modbus TCP captures for its tests, comes with it).
    tshark
)

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    # tshark's common package asks whether non-root users may capture; the answer
    # does not matter here (nothing captures from an interface), so no question.
    if printf '%s\n' "${missing[@]}" | grep -qx tshark; then
        echo "wireshark-common wireshark-common/install-setuid boolean false" \
            | $SUDO debconf-set-selections
    fi
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
