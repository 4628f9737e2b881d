#!/usr/bin/env bash
# usage: deps/lib/delayed_import.sh TRIPLET DLL OUTPUT
#
# Writes an import library of the system library DLL.dll that loads it at the first call into it, not at start.
set -euo pipefail
triplet=$1 dll=$2 output=$3
definition=$(mktemp)
trap 'rm -f "$definition"' EXIT
{
    echo "LIBRARY $dll.dll"
    echo EXPORTS
    "$triplet-nm" -g --defined-only "/usr/$triplet/lib/lib$dll.a" | sed -n 's/^[0-9a-f]* T _\{0,1\}\([A-Za-z].*\)$/\1/p' |
        sort -u
} >"$definition"
"$triplet-dlltool" --kill-at --input-def "$definition" --dllname "$dll.dll" --output-delaylib "$output"
