#!/usr/bin/env bash
# Packs a built tree into the Debian package and checks it as a plant's IT would meet
# it:   scripts/check-package.sh BUILD_DIR
#   - lintian finds no error, and every warning it gives is explained in README.md;
#   - the package holds every file it promises, Depends was computed, the binaries are
#     stripped and their debug information is in the -dbgsym package;
#   - dpkg installs it into a throwaway root folder (its own database, the maintainer
#     scripts run), the programs run from there on their run path and print the
#     package's version, tarvikctl reads a device from the packaged tarvik-sim, both
#     manual pages render, the completion completes; dpkg then purges it and nothing
#     of it is left;
#   - the installed program, run by a user (nobody, through the launcher, which clears
#     away what its earlier versions made) and by root, keeps its settings, database
#     and logs in the user's data folder and changes nothing in the installation;
#   - the post-install script asks a running udev (and only a running one) to reload
#     the rules and never touches group memberships.
# Runs as root (dpkg, a private mount namespace for the serial-port completion, and
# setpriv to run the program as nobody).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-package.XXXXXX")
sim_pid=""
gui_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null && wait "$gui_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Nothing may lean on a display or on the build tree's libraries.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LD_LIBRARY_PATH

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
deb=$(bash scripts/make-deb.sh "$build" "$tmp/dist") || fail "packing"
[ "$(basename "$deb")" = "tarvik-controller_${version}_amd64.deb" ] || fail "named $deb"
ddeb="$tmp/dist/tarvik-controller-dbgsym_${version}_amd64.ddeb"
[ -f "$ddeb" ] || fail "no debug symbol package $ddeb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version $(dpkg-deb -f "$deb" Version)"

echo "== lintian"
lintian --fail-on error "$deb" "$ddeb" \
    >"$tmp/lintian.txt" 2>&1 || { cat "$tmp/lintian.txt"; fail "lintian reports errors"; }
cat "$tmp/lintian.txt"
# README.md lists each warning with its reason.
while read -r tag; do
    grep -q -- "\`$tag\`" README.md || fail "lintian warning $tag is not explained in README.md"
done < <(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' "$tmp/lintian.txt" | sort -u)

echo "== contents"
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$tmp/contents.txt"
for f in /usr/bin/TarvikController /usr/bin/tarvikctl /usr/bin/tarvik-sim \
         /usr/bin/tarvik-controller \
         /usr/lib/tarvik-controller/libcorvane.so.1 /usr/lib/tarvik-controller/libvelura.so.1 \
         /usr/share/applications/tarvik-controller.desktop \
         /usr/share/icons/hicolor/scalable/apps/tarvik-controller.svg \
         /usr/lib/udev/rules.d/60-tarvik-serial.rules \
         /usr/share/man/man1/tarvikctl.1.gz /usr/share/man/man1/tarvik-sim.1.gz \
         /usr/share/bash-completion/completions/tarvikctl \
         /usr/share/doc/tarvik-controller/copyright /usr/share/doc/tarvik-controller/changelog.gz
do
    grep -qxF "$f" "$tmp/contents.txt" || fail "$f is not in the package"
done
# Headers and unversioned library links belong to a development package, not here.
! grep -E '^/usr/include/|\.so$' "$tmp/contents.txt" || fail "development files packaged"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libmodbus5 libc6 libqt6sql6-sqlite; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
dpkg-deb --info "$deb" postinst >/dev/null || fail "no postinst"

echo "== debug symbols"
dpkg-deb -x "$deb" "$tmp/x"
dpkg-deb --contents "$ddeb" | awk '{ print $6 }' >"$tmp/ddeb.txt"
elves=0
while IFS= read -r -d '' f; do
    kind=$(file -b "$f")
    [[ $kind == ELF* ]] || continue
    elves=$((elves + 1))
    [[ $kind != *"not stripped"* ]] || fail "${f#"$tmp"/x} is not stripped"
    id=$(readelf -n "$f" | sed -n 's/^ *Build ID: *//p')
    grep -qx "./usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" "$tmp/ddeb.txt" \
        || fail "debug information of ${f#"$tmp"/x} (build id $id) not in the -dbgsym package"
done < <(find "$tmp/x" -type f -print0)
[ "$elves" -eq 5 ] || fail "$elves programs and libraries in the package, expected 5"

echo "== install into a throwaway root"
root="$tmp/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# Its own database and log; the maintainer scripts run here with DPKG_ROOT set, and
# the system's libraries stand in for the dependencies that database does not know.
dpkg_root() {
    dpkg --instdir="$root" --admindir="$admin" --log="$tmp/dpkg.log" \
        --force-script-chrootless --force-depends --force-not-root "$@"
}
dpkg_root -i "$deb" >"$tmp/install.txt" 2>&1 || { cat "$tmp/install.txt"; fail "dpkg -i"; }
grep -q 'sudo usermod -aG dialout' "$tmp/install.txt" \
    || { cat "$tmp/install.txt"; fail "postinst does not say how to join dialout"; }
bin="$root/usr/bin"
for p in TarvikController tarvikctl tarvik-sim; do
    out=$("$bin/$p" --version) || fail "$p --version"
    [ "$out" = "$p $version" ] || fail "$p --version printed '$out', not '$p $version'"
    # The libraries come from the package's own folder, found through the run path.
    for lib in libcorvane.so.1 libvelura.so.1; do
        where=$(ldd "$bin/$p" | sed -n "s|^\s*$lib => \(/[^ ]*\) .*|\1|p")
        [ -z "$where" ] && [ "$p" != TarvikController ] && continue
        [ "$(dirname "$(readlink -f "$where")")" = "$root/usr/lib/tarvik-controller" ] \
            || fail "$p finds $lib at '${where:-nowhere}'"
    done
done
# The launcher hands --version over without touching a per-user folder.
[ "$(HOME="$tmp/home" "$bin/tarvik-controller" --version)" = "TarvikController $version" ] \
    || fail "tarvik-controller --version"
[ ! -e "$tmp/home" ] || fail "tarvik-controller --version made a folder"

echo "== the installed program keeps its files in the user's data folder"
# Everything under the throwaway root, to see that running the program changes nothing
# there.
snapshot() { find "$root" -path "$root/var" -prune -o -printf '%p %y %s %T@ %l\n' | sort; }
snapshot >"$tmp/root-before.txt"
# Starts the program without a display (COMMAND...), waits until debug.txt in the
# folder FOLDER says that the settings, database and logs are there, and stops it.
run_gui() {
    local folder=$1 line
    shift
    # From a working directory of its own, which must stay empty.
    mkdir -p "$tmp/cwd"
    chmod 0777 "$tmp/cwd"
    (cd "$tmp/cwd" && QT_QPA_PLATFORM=offscreen exec "$@" >"$tmp/gui.txt" 2>&1) &
    gui_pid=$!
    line="Settings in $folder/Settings.ini, database in $folder/database/database.db,"
    line="$line logs in $folder/log/"
    for _ in $(seq 300); do
        grep -qsF "$line" "$folder"/log/*/debug.txt && break
        kill -0 "$gui_pid" 2>/dev/null || { cat "$tmp/gui.txt"; fail "$* ended"; }
        sleep 0.1
    done
    kill "$gui_pid"
    wait "$gui_pid" || true
    gui_pid=""
    grep -qsF "$line" "$folder"/log/*/debug.txt \
        || { cat "$tmp/gui.txt" "$folder"/log/*/debug.txt; fail "$* did not say: $line"; }
    [ -s "$folder/Settings.ini" ] || fail "$*: no $folder/Settings.ini"
    [ -s "$folder/database/database.db" ] || fail "$*: no $folder/database/database.db"
    [ -z "$(ls -A "$tmp/cwd")" ] || fail "$* wrote into its working directory: $(ls -A "$tmp/cwd")"
}
# A user, who cannot write into the installation, through the launcher, with the
# folder the launcher of earlier versions left: its copy of the program, its bin/log/
# and its lib link go, the settings kept there are read again.
user="$tmp/user"
mine="$user/data/TarvikController"
mkdir -p "$mine/bin/log/20240101" "$user/run"
cp "$bin/TarvikController" "$mine/bin/TarvikController"
echo old >"$mine/bin/log/20240101/log.txt"
ln -s "$root/usr/lib" "$mine/lib"
printf '[AppWindow]\nTheme=1\n[Kept]\nFrom=before\n' >"$mine/Settings.ini"
chmod 0755 "$tmp"
chown -R nobody:nogroup "$user"
chmod 0700 "$user/run"
run_gui "$mine" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -u TARVIK_HOME HOME="$user" XDG_DATA_HOME="$user/data" XDG_RUNTIME_DIR="$user/run" \
    "$bin/tarvik-controller"
if [ -e "$mine/bin" ] || [ -L "$mine/lib" ]; then
    fail "the launcher left the old copy: $(ls -l "$mine")"
fi
[ "$(cat "$mine/log/20240101/log.txt")" = old ] || fail "the old logs did not move to log/"
for kept in From=before Theme=1; do
    grep -qx "$kept" "$mine/Settings.ini" \
        || fail "the settings kept in $mine were not the ones used: $(cat "$mine/Settings.ini")"
done
grep -qx 'BootAnimationFlag=1' "$mine/Settings.ini" || fail "the program did not use $mine"
# A copy of the program outside any installation, in a folder the user cannot write
# (the libraries named by LD_LIBRARY_PATH): the folder is tried, and the files go to
# the data folder all the same.
plain="$tmp/plain"
mkdir -p "$plain"
cp "$bin/TarvikController" "$plain/TarvikController"
run_gui "$user/data2/TarvikController" setpriv --reuid=nobody --regid=nogroup \
    --clear-groups env -u TARVIK_HOME HOME="$user" XDG_DATA_HOME="$user/data2" \
    XDG_RUNTIME_DIR="$user/run" \
    LD_LIBRARY_PATH="$root/usr/lib/tarvik-controller" "$plain/TarvikController"
[ "$(ls -A "$plain")" = TarvikController ] \
    || fail "the copy wrote beside itself: $(ls -A "$plain")"
# An administrator, who could write there, runs the program itself: still the data
# folder, in the administrator's home.
admin_home="$tmp/admin"
mkdir -p "$admin_home/run"
chmod 0700 "$admin_home/run"
run_gui "$admin_home/.local/share/TarvikController" \
    env -u XDG_DATA_HOME -u TARVIK_HOME HOME="$admin_home" XDG_RUNTIME_DIR="$admin_home/run" \
    "$bin/TarvikController"
snapshot >"$tmp/root-after.txt"
diff "$tmp/root-before.txt" "$tmp/root-after.txt" \
    || fail "running the program changed the installation"
# What --print-paths says is where the files went.
paths=$(env -u XDG_DATA_HOME -u TARVIK_HOME HOME="$admin_home" "$bin/tarvik-controller" \
    --print-paths)
expected="settings $admin_home/.local/share/TarvikController/Settings.ini
database $admin_home/.local/share/TarvikController/database
log $admin_home/.local/share/TarvikController/log"
[ "$paths" = "$expected" ] || fail "--print-paths printed: $paths"
rm -rf "$user" "$admin_home" "$plain"

echo "== tarvikctl against the packaged tarvik-sim"
"$bin/tarvik-sim" --tcp 127.0.0.1:0 >"$tmp/sim.txt" 2>&1 &
sim_pid=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^listening tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$tmp/sim.txt")
    [ -n "$port" ] && break
    kill -0 "$sim_pid" 2>/dev/null || { cat "$tmp/sim.txt"; fail "tarvik-sim ended"; }
    sleep 0.1
done
[ -n "$port" ] || { cat "$tmp/sim.txt"; fail "tarvik-sim did not listen"; }
"$bin/tarvikctl" --tcp "127.0.0.1:$port" info >"$tmp/info.txt" 2>&1 \
    || { cat "$tmp/info.txt"; fail "tarvikctl info"; }
grep -qi 'serial' "$tmp/info.txt" || { cat "$tmp/info.txt"; fail "info shows no device"; }
kill "$sim_pid"
wait "$sim_pid" || true
sim_pid=""

echo "== manual pages"
for page in tarvikctl tarvik-sim tarvik-controller; do
    name=$page
    [ "$page" = tarvik-controller ] && name=TarvikController
    man_file="$root/usr/share/man/man1/$page.1.gz"
    MANWIDTH=80 MAN_KEEP_STDERR=1 man --warnings -l "$man_file" >"$tmp/man.txt" 2>"$tmp/man.err" \
        || fail "man -l $page"
    [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "man -l $page warns"; }
    # Made from the packaged program: its name, version and options.
    grep -q "^${name^^}(1)" "$tmp/man.txt" || fail "$page(1) has no header"
    grep -q "$name $version" "$tmp/man.txt" || fail "$page(1) is not of version $version"
    grep -q -- '--version' "$tmp/man.txt" || fail "$page(1) lacks --version"
done
man_tarvikctl=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/tarvikctl.1.gz")
for c in $("$bin/tarvikctl" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z]*\).*/\1/p'); do
    grep -Eq "^   $c( |$)" <<<"$man_tarvikctl" || fail "tarvikctl(1) does not describe $c"
done
grep -q -- '--dry-run' <<<"$man_tarvikctl" || fail "tarvikctl(1) lacks the commands' options"

echo "== bash completion"
# Completes a command line in a fresh bash with bash-completion and the packaged
# completion loaded: complete WORD... prints the offers, one a line.
cat >"$tmp/complete.sh" <<EOF
source /usr/share/bash-completion/bash_completion
source "$root/usr/share/bash-completion/completions/tarvikctl"
PATH="$bin:\$PATH"
cd "$tmp/files"
COMP_WORDS=("\$@")
COMP_CWORD=\$((\$# - 1))
COMP_LINE="\$*"
COMP_POINT=\${#COMP_LINE}
_tarvikctl tarvikctl "\${COMP_WORDS[COMP_CWORD]}" "\${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "\${COMPREPLY[@]}" | sort
EOF
mkdir -p "$tmp/files/params"
touch "$tmp/files/params.cfg"
complete() { bash "$tmp/complete.sh" tarvikctl "$@"; }
expect() {
    local want=$1 got
    shift
    got=$(complete "$@" | paste -sd ' ')
    [ "$got" = "$want" ] || fail "completing 'tarvikctl $*': '$got', expected '$want'"
}
commands=$("$bin/tarvikctl" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z]*\).*/\1/p' | sort)
expect "$(paste -sd ' ' <<<"$commands")" ""
expect "import info" i
expect "--data-bits --dry-run" --tcp 127.0.0.1 import --d
expect "E N O" --parity ""
expect "params params.cfg" --tcp 127.0.0.1 export par
expect "" --tcp 127.0.0.1 read ""
expect "diff export import info save write" batch params.cfg ""
touch "$tmp/files/bus.pcap"
expect "bus.pcap params" --rtu /dev/ttyUSB0 monitor --read ""
expect "--duration" --rtu /dev/ttyUSB0 monitor --du
# A diff against another device takes an id, not a file.
expect "--against-id" --tcp 127.0.0.1 diff --again
expect "params params.cfg" --tcp 127.0.0.1 diff par
expect "" --tcp 127.0.0.1 --id 2 diff --against-id 1 par
# Serial ports for --rtu, from a /dev of its own (with the null device and the file
# descriptors bash needs) in a private mount namespace.
mkdir -p "$tmp/dev/serial/by-id"
touch "$tmp/dev/ttyUSB0" "$tmp/dev/ttyACM1" "$tmp/dev/serial/by-id/usb-FTDI_RS485-if00-port0" \
    "$tmp/dev/null"
ln -s /proc/self/fd "$tmp/dev/fd"
got=$(unshare --mount bash -c \
    'mount --bind /dev/null "$1/null" && mount --rbind "$1" /dev && shift && bash "$@"' \
    _ "$tmp/dev" "$tmp/complete.sh" tarvikctl --rtu "" | paste -sd ' ') \
    || fail "completion in a mount namespace"
[ "$got" = "/dev/serial/by-id/usb-FTDI_RS485-if00-port0 /dev/ttyACM1 /dev/ttyUSB0" ] \
    || fail "completing --rtu: '$got'"

echo "== post-install script"
dpkg-deb -e "$deb" "$tmp/control"
fake="$tmp/fakebin"
mkdir -p "$fake"
# A udevadm that records its calls; its ping answers as a running udev would, or not.
cat >"$fake/udevadm" <<EOF
#!/bin/sh
echo "\$*" >>"$tmp/udevadm.log"
case "\$*" in *--ping*) [ -e "$tmp/udev-runs" ] ;; esac
EOF
# Group memberships are the administrator's: these must never be called.
for tool in usermod gpasswd adduser addgroup groupmod; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$tmp/groups.log" >"$fake/$tool"
done
chmod +x "$fake"/*
run_script() {
    rm -f "$tmp/udevadm.log"
    env -u DPKG_ROOT PATH="$1" /bin/sh "$tmp/control/$2" "$3" >"$tmp/script.txt" 2>&1 \
        || { cat "$tmp/script.txt"; fail "$2 $3 with PATH=$1"; }
}
touch "$tmp/udev-runs"
run_script "$fake:/usr/bin:/bin" postinst configure
grep -qx 'control --reload-rules' "$tmp/udevadm.log" || fail "postinst did not reload the rules"
grep -q '^trigger ' "$tmp/udevadm.log" || fail "postinst did not apply the rule to plugged ports"
grep -q 'usermod -aG dialout' "$tmp/script.txt" || fail "postinst: no word on dialout"
run_script "$fake:/usr/bin:/bin" postrm remove
grep -qx 'control --reload-rules' "$tmp/udevadm.log" || fail "postrm did not reload the rules"
# udev not running (a chroot, a container), or no udevadm at all: nothing asked, no failure.
rm -f "$tmp/udev-runs"
run_script "$fake:/usr/bin:/bin" postinst configure
! grep -vq -- '--ping' "$tmp/udevadm.log" || fail "postinst asked a udev that does not run"
run_script /nonexistent postinst configure
run_script /nonexistent postrm purge
[ ! -e "$tmp/groups.log" ] || fail "a maintainer script changed groups: $(cat "$tmp/groups.log")"

echo "== purge"
dpkg_root --purge tarvik-controller >"$tmp/purge.txt" 2>&1 \
    || { cat "$tmp/purge.txt"; fail "dpkg --purge"; }
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || fail "left behind after purge: $left"
left=$(find "$admin/info" -name 'tarvik-controller*')
[ -z "$left" ] || fail "dpkg database keeps $left"
! dpkg_root -L tarvik-controller >/dev/null 2>&1 || fail "dpkg -L still lists the package"
status=$(dpkg_root -s tarvik-controller 2>&1 || true)
! grep -q '^Status: install ok installed' <<<"$status" || fail "dpkg -s: still installed"

echo "package: ok ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
