#!/usr/bin/env bash
# Packs a built tree into the Debian package and its debug symbols with CPack:
#   scripts/make-deb.sh BUILD_DIR OUT_DIR
# Puts tarvik-controller_VERSION_ARCH.deb and tarvik-controller-dbgsym_VERSION_ARCH.ddeb
# into OUT_DIR and prints the path of the .deb. The build tree must be complete
# (programs, libraries and manual pages built).
set -euo pipefail
build=$(cd "${1:?usage: make-deb.sh BUILD_DIR OUT_DIR}" && pwd)
out=${2:?usage: make-deb.sh BUILD_DIR OUT_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# CPack's staging folder is a fresh one, so two packings of one tree never meet.
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "make-deb: cpack failed" >&2
    exit 1
fi
shopt -s nullglob
debs=("$work"/*.deb)
ddebs=("$work"/*.ddeb)
if [ ${#debs[@]} -ne 1 ] || [ ${#ddebs[@]} -ne 1 ]; then
    cat "$work/cpack.log" >&2
    echo "make-deb: expected one .deb and one -dbgsym .ddeb, got: ${debs[*]} ${ddebs[*]}" >&2
    exit 1
fi
# CPack lists the debug files in the -dbgsym package's md5sums under the path of its
# staging folder, which dpkg --verify and debsums cannot find, and gives the package
# no copyright. It is packed again with the sums of its own files and, as Debian's
# -dbgsym packages have, its documentation folder a link to the package's.
ddir="$work/dbgsym"
dpkg-deb -R "${ddebs[0]}" "$ddir"
name=$(sed -n 's/^Package: //p' "$ddir/DEBIAN/control")
main=$(sed -n 's/^Package: //p' < <(dpkg-deb -f "${debs[0]}"))
(cd "$ddir" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$ddir/DEBIAN/md5sums"
mkdir -p "$ddir/usr/share/doc"
ln -s "$main" "$ddir/usr/share/doc/$name"
dpkg-deb --root-owner-group -Zgzip -b "$ddir" "${ddebs[0]}" >/dev/null
mv -f "${debs[0]}" "${ddebs[0]}" "$out/"
echo "$out/$(basename "${debs[0]}")"
