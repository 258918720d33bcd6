#!/usr/bin/env bash
# Builds the Debian package from a clean RelWithDebInfo build:
#   scripts/package.sh [BUILD_DIR]          (default: build-package, emptied first)
# Leaves dist/tarvik-controller_VERSION_amd64.deb and the debug symbols beside it,
# dist/tarvik-controller-dbgsym_VERSION_amd64.ddeb, and prints package.deb_mb and
# package.build_s (configure, build and packing).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
dir=${1:-build-package}
start=$(date +%s.%N)
rm -rf "$dir"
# Debian's hardening flags, as its own packages are built: fortified C library calls,
# stack protector and clash protection, relocations read-only and bound at start.
# (CMake takes no CPPFLAGS, so the preprocessor's go with the compiler's.)
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
export CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" CFLAGS="$(flags CPPFLAGS) $(flags CFLAGS)"
export LDFLAGS="$(flags LDFLAGS)"
# The package holds the programs only: tests and benchmarks are not built.
bash scripts/build.sh "$dir" -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_BENCH=OFF
deb=$(bash scripts/make-deb.sh "$dir" dist)
end=$(date +%s.%N)
lintian --fail-on error "$deb" "${deb%/*}/$(dpkg-deb -f "$deb" Package)-dbgsym_$(
    dpkg-deb -f "$deb" Version)_$(dpkg-deb -f "$deb" Architecture).ddeb"

echo "package: $deb"
echo "package: Depends: $(dpkg-deb -f "$deb" Depends)"
awk -v bytes="$(stat -c %s "$deb")" 'BEGIN { printf "package.deb_mb: %.2f\n", bytes / 1048576 }'
awk -v s="$start" -v e="$end" 'BEGIN { printf "package.build_s: %.0f\n", e - s }'
