#!/usr/bin/env bash
# usage: deps/lib/exports_definition.sh TRIPLET DLL
#
# Prints a module definition of what DLL exports, each entry under its ordinal and without its name (NONAME), and DATA
# where it lies outside the code.
set -euo pipefail
triplet=$1 dll=$2
definition=$(mktemp)
trap 'rm -f "$definition"' EXIT
{
    echo "LIBRARY \"$(basename "$dll")\""
    echo EXPORTS
    { "$triplet-objdump" -h "$dll" && "$triplet-objdump" -p "$dll"; } | awk '
        function hex(text,   value, i) {
            for (i = 1; i <= length(text); ++i) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
            return value
        }
        $2 == ".text" { text_start = hex($4); text_end = text_start + hex($3) }
        $1 == "ImageBase" { image_base = hex($2) }
        /^Export Address Table -- Ordinal Base/ { base = $NF; in_addresses = 1; next }
        /^\[Ordinal\/Name Pointer\] Table/ { in_addresses = 0; in_names = 1; next }
        in_addresses && /Export RVA/ { sub(/^\t\[ */, ""); rva[$1 + 0] = hex($(NF - 2)) }
        in_names && /^\t\[/ {
            sub(/^\t\[ */, ""); index_ = $1 + 0; name = $2
            address = image_base + rva[index_]
            data = address < text_start || address >= text_end ? " DATA" : ""
            printf "\"%s\" @%d NONAME%s\n", name, index_ + base, data
        }'
} >"$definition"
grep -q ' @' "$definition" || { echo "no exports read from $dll" >&2; exit 1; }
cat "$definition"
