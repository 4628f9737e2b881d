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
    # The functions: a thunk with its import address. 32-bit names carry one more underscore than the DLL's own.
    "$triplet-nm" -g --defined-only "/usr/$triplet/lib/lib$dll.a" |
        awk -v prefix="$([[ $triplet == i686-* ]] && echo _)" '
            $2 == "I" && $3 ~ /^__imp_/ { imported[substr($3, 7)] = 1 }
            $2 == "T" { thunks[$3] = 1 }
            END { for (name in thunks) if (name in imported) print substr(name, 1 + length(prefix)) }' |
        sort -u
} >"$definition"
"$triplet-dlltool" --kill-at --input-def "$definition" --dllname "$dll.dll" --output-delaylib "$output"
