#!/usr/bin/env bash
# usage: deps/lib/cxx_runtime.sh TRIPLET ORDER FOLDER [--spread]
#
# Links the C++ runtime DLL, libstdc++-6.dll, from the compiler's own static library into FOLDER, with the import
# library libstdc++.dll.a beside it. The compiler ships the DLL ready-made, but with its functions in no useful order:
# a start that runs a few dozen of them keeps most of its megabyte of code in memory. Here the functions that ORDER
# names (one a line, "#" for comments) come first. The DLL exports what the compiler's own exports, under the same
# ordinals, less the few that only its shared build defines, and by ordinal alone: a loader that looks a name up reads
# names from all over a table of 5,800 of them. --spread gives each function that ORDER does not name 64 kB of its own,
# so that the pages in memory tell which of them ran; the linker's map of it is written to FOLDER/libstdc++-6.map.
set -euo pipefail
triplet=$1 order=$2 folder=$3 spread=${4:-}
lib=$(dirname "$0")
compiler=$triplet-g++-posix
archive=$("$compiler" -print-file-name=libstdc++.a)
shipped=$("$compiler" -print-file-name=libstdc++-6.dll)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$triplet-nm" -g --defined-only "$archive" 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u >"$work/defined"
# The 32-bit names carry one more underscore in the archive than in the DLL's table.
[[ $triplet == i686-* ]] && sed -i 's/^_//' "$work/defined"
# The shipped DLL's exports, those of them that the static library defines.
"$lib/exports_definition.sh" "$triplet" "$shipped" |
    awk 'FNR == NR { defined[$0] = 1; next }
         /^"/ { name = $1; gsub(/"/, "", name); if (!(name in defined)) next }
         { print }' "$work/defined" - >"$work/exports.def"

"$lib/linker_script.py" "$triplet-ld" "$order" $spread >"$work/layout.x"
options=(-s)
[[ -z $spread ]] || options=(-Wl,-Map,"$folder/libstdc++-6.map")
# Left to the linker, a 32-bit base follows from the output's path and may fall among the system's libraries, which
# would then be moved at every start; this one lies between the codec libraries and ours.
[[ $triplet != i686* ]] || options+=(-Wl,--image-base,0x57800000)
mkdir -p "$folder"
"$triplet-gcc-posix" -shared -shared-libgcc -o "$folder/libstdc++-6.dll" "$work/exports.def" \
    -Wl,-T,"$work/layout.x" -Wl,--no-insert-timestamp -Wl,--file-alignment,4096 "${options[@]}" \
    -Wl,--whole-archive "$archive" -Wl,--no-whole-archive -lpthread
"$triplet-dlltool" --input-def "$work/exports.def" --dllname libstdc++-6.dll --output-lib "$folder/libstdc++.dll.a"
