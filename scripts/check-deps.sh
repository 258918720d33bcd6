#!/usr/bin/env bash
# Fails when the build, the tests or the scripts use something that scripts/deps.sh
# would not install on a fresh machine. A package that merely happens to be installed
# here hides such a gap until the next fresh machine, so every file actually used is
# traced to the Debian package that owns it, and that package must be in deps.sh's
# list or a dependency of one that is.
#   scripts/check-deps.sh [BUILD_DIR]      (default: build; needs a configured tree)
# Works offline: it asks only dpkg and apt's local cache.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || { echo "check-deps: $cache is missing: configure first" >&2; exit 2; }

used=()   # files the build, tests or scripts use, each traced to its package

# CMake package configurations the configure step loaded (Qt6Charts_DIR=..., and so on).
while IFS= read -r dir; do
    for f in "$dir"/*Config.cmake "$dir"/*-config.cmake; do
        [ -f "$f" ] && used+=("$f")
    done
done < <(sed -n 's/^[A-Za-z0-9_]*_DIR:PATH=\(\/.*\)$/\1/p' "$cache" | sort -u)

# Libraries found through pkg-config and programs found by find_program: the cache's
# file paths that lie in the system's folders. FindOpenGL also looks for EGL and GLU,
# which nothing here links; a machine without them builds all the same.
while IFS= read -r f; do
    [ -e "$f" ] && used+=("$f")
done < <(grep -vE '^OPENGL_(egl|glu)_' "$cache" \
    | sed -n 's/^[A-Za-z0-9_]*:FILEPATH=\(\/usr\/.*\)$/\1/p' | sort -u)

# Python modules the peers import, found with the interpreter the tests run.
python=/usr/bin/python3
used+=("$python")
mapfile -t modules < <(find tests bench scripts fuzz -name '*.py' -print0 2>/dev/null \
    | xargs -0 -r sed -n -E 's/^[[:space:]]*(from|import)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*).*/\2/p' \
    | sort -u)
# pymodbus imports its serial support only when a serial server starts.
modules+=(serial_asyncio)
# One interpreter for all of them: a module that does not import is named as missing.
while IFS= read -r where; do
    used+=("$where")
done < <("$python" - "${modules[@]}" <<'PY'
import importlib, sys
for name in sys.argv[1:]:
    try:
        module = importlib.import_module(name)
    except ImportError:
        print("/nonexistent/python/" + name)
        continue
    if getattr(module, "__file__", None):   # built into the interpreter otherwise
        print(module.__file__)
PY
)

# Programs the tests, benchmarks and scripts start by name.
for p in socat rb sb mbpoll xvfb-run Xvfb xauth cmake ninja clang++ \
         /usr/lib/qt6/bin/lupdate /usr/lib/qt6/bin/lrelease \
         cpack help2man dpkg-shlibdeps dpkg-buildflags dpkg-deb objcopy readelf file lintian \
         man unshare tshark text2pcap; do
    f=$(command -v "$p" 2>/dev/null || true)
    used+=("${f:-/nonexistent/program/$p}")
done

# The PostgreSQL server the history's tests start (tests/support/postgresserver.cpp).
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
for p in initdb pg_ctl postgres psql; do
    used+=("${pgbin:-/nonexistent/postgresql}/$p")
done
used+=("$(command -v runuser 2>/dev/null || echo /nonexistent/program/runuser)")

# bash-completion's functions, which the completion's test loads.
used+=(/usr/share/bash-completion/bash_completion)

# Files loaded at run time: Qt plugins, Qt's own Chinese catalogue, the CJK font.
qtplugins=$(dirname "$(dirname "$(readlink -f \
    "$(sed -n 's/^Qt6Core_DIR:PATH=//p' "$cache")")")")/qt6/plugins
for f in "$qtplugins/platforms/libqoffscreen.so" "$qtplugins/platforms/libqxcb.so" \
         "$qtplugins/sqldrivers/libqsqlite.so" "$qtplugins/sqldrivers/libqsqlpsql.so" \
         "$qtplugins/iconengines/libqsvgicon.so" \
         "$qtplugins/imageformats/libqsvg.so" "$qtplugins/imageformats/libqgif.so" \
         /usr/share/qt6/translations/qtbase_zh_CN.qm; do
    used+=("$f")
done
font=$(fc-match -f '%{file}' 'Noto Sans CJK SC:lang=zh-cn' 2>/dev/null || true)
case "$font" in
    *CJK*) used+=("$font") ;;
    *) used+=("/nonexistent/font/Noto Sans CJK SC") ;;
esac

# The packages that deps.sh installs, and everything they pull in.
mapfile -t listed < <(bash scripts/deps.sh --list)
allowed=$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
        --no-conflicts --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null \
    | sed -n -E 's/^ *\|?(Pre)?Depends: <?([^ >]+)>?$/\2/p; s/^([^ <][^ ]*)$/\1/p' \
    | sed 's/:.*$//' | sort -u)

missing=0
# dpkg's file lists, read once for every path (as dpkg -S does, without its start-up
# per call). dpkg knows a file by the path it was installed under, so each file is also
# looked up by its resolved path and (with /bin being /usr/bin here) without /usr.
declare -A owner_of=()
queries=$(mktemp)
trap 'rm -f "$queries"' EXIT
for f in "${used[@]}"; do
    [ -e "$f" ] && printf '%s\n%s\n%s\n' "$f" "$(readlink -f "$f")" "${f#/usr}" >>"$queries"
done
while IFS= read -r line; do
    path=${line#*.list:}          # /var/lib/dpkg/info/PKG[:ARCH].list:PATH
    pkg=${line%%.list:*}
    pkg=${pkg##*/}
    [ -n "${owner_of[$path]:-}" ] || owner_of[$path]=${pkg%%:*}
done < <(grep -HxF -f "$queries" /var/lib/dpkg/info/*.list 2>/dev/null || true)

declare -A reported=()
for f in "${used[@]}"; do
    if [ ! -e "$f" ]; then
        echo "check-deps: $f: not found (is its package in scripts/deps.sh?)"
        missing=1
        continue
    fi
    owner=""
    for candidate in "$f" "$(readlink -f "$f")" "${f#/usr}"; do
        owner=${owner_of[$candidate]:-}
        [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || continue   # not a packaged file (a build product or a local install)
    if ! grep -qxF "$owner" <<<"$allowed"; then
        if [ -z "${reported[$owner]:-}" ]; then
            echo "check-deps: $f belongs to $owner, which scripts/deps.sh does not install"
            reported[$owner]=1
        fi
        missing=1
    fi
done

if [ $missing -ne 0 ]; then
    echo "check-deps: FAILED: add the packages named above to scripts/deps.sh"
    exit 1
fi
echo "check-deps: every package used (${#used[@]} files) is installed by scripts/deps.sh"
