#!/usr/bin/env bash
# Writes a program's manual page, gzip-compressed, from its own --help and --version,
# so that the page says what the program does, never what it used to do:
#   make-manpage.sh PROGRAM "WHAT IT IS" OUT.1.gz
# For a program whose help lists commands ("Commands:", one usage line each, and
# 'PROGRAM COMMAND --help' for each command), the list becomes a section COMMANDS with
# every command's own help.
set -euo pipefail
program=${1:?usage: make-manpage.sh PROGRAM DESCRIPTION OUT}
description=${2:?}
out=${3:?}
name=$(basename "$program")
HELP2MAN=${HELP2MAN:-help2man}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program that opens a window must not need a display for its help; in a build with
# AddressSanitizer, a leak report at exit must not cost the page.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

help=$("$program" --help)
args=()
if grep -qx 'Commands:' <<<"$help"; then
    mapfile -t commands < <(sed -n '/^Commands:$/,/^$/{s/^  \([a-z][a-z-]*\).*/\1/p}' \
        <<<"$help")
    # roff: a backslash is written \e, a line starting with . or ' gets \& in front.
    {
        echo '[COMMANDS]'
        for c in "${commands[@]}"; do
            usage=$(sed -n "s/^  \($c\b.*\)/\1/p" <<<"$help" | head -n 1)
            echo ".SS \"${usage//\"/\\(dq}\""
            echo '.nf'
            # The command's own text: after its usage line, up to the options that
            # every command shares (described once above).
            "$program" "$c" --help \
                | sed -n '2,${/^Connection (/q;/^  --json /q;/^Exit codes:/q;p}' \
                | sed -e '1{/^$/d}' -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
            echo '.fi'
        done
    } >"$work/commands.h2m"
    if [ "${#commands[@]}" -eq 0 ]; then
        echo "make-manpage: no commands in $name --help" >&2
        exit 1
    fi
    args+=(--include="$work/commands.h2m")
    # help2man would run the usage lines together into one paragraph: the program's
    # help is given to it without them, through a stand-in of the same name.
    mkdir "$work/bin"
    {
        echo '#!/bin/sh'
        echo 'if [ "$1" = --help ]; then'
        printf '    %q --help | sed '\''/^Commands:$/,/^$/d'\''\n' "$program"
        echo 'else'
        printf '    exec %q "$@"\n' "$program"
        echo 'fi'
    } >"$work/bin/$name"
    chmod +x "$work/bin/$name"
    program="$work/bin/$name"
fi

"$HELP2MAN" --no-info --section=1 --name="$description" \
    "${args[@]}" --output="$work/$name.1" "$program"
gzip -9n -c "$work/$name.1" >"$out.tmp"
mv -f "$out.tmp" "$out"
