# What scripts/test, scripts/run and scripts/bench share. They source it from the root of the checkout.
source scripts/lib/packages.sh

# Prints the comment that opens the running script, and ends it.
usage() {
    sed -n '2,/^[^#]/s/^# \?//p' "scripts/${0##*/}" >&2
    exit 2
}

# build PRESET TARGET...
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
    cmake --build "build/$preset" --target "$@"
}
