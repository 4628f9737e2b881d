# How recipes compile. Each function works in the unpacked source and installs into $prefix.
# This file is a part of every cache key: changing it rebuilds all dependencies.
triplet=$arch-w64-mingw32
cc=$triplet-gcc-posix
cxx=$triplet-g++-posix
# A section for each function lets the linker lay out first the functions that run as the player starts.
cflags="-O2 -fstack-protector-strong -ffunction-sections"
[[ $arch == i686 ]] && cflags+=" -msse2 -mfpmath=sse -mstackrealign"
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS MAKEFLAGS DESTDIR

# cmake_install SOURCE_FOLDER [OPTION...]
cmake_install() {
    local roots
    roots=$(printf '%s;' "${needed_prefixes[@]}" "/usr/$triplet")
    cmake -S "$1" -B .build -G Ninja -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$arch" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_RC_COMPILER="$triplet-windres" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_{C,CXX}_FLAGS="$cflags" -DCMAKE_{C,CXX}_FLAGS_RELEASE=-DNDEBUG \
        -DCMAKE_{FIND_ROOT,PREFIX}_PATH="$roots" -DCMAKE_FIND_ROOT_PATH_MODE_{LIBRARY,INCLUDE,PACKAGE}=ONLY \
        -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "${@:2}"
    cmake --build .build --parallel "$(nproc)"
    cmake --install .build
}

# autoconf_configure [OPTION...]
autoconf_configure() {
    ./configure --build="$(uname -m)-linux-gnu" --host="$triplet" --prefix="$prefix" --disable-shared \
        CC="$cc" CFLAGS="$cflags" "$@"
}

# static_library NAME COMPILER OPTION... -- SOURCE...: for projects whose own build does not cross-compile.
static_library() {
    local library=$prefix/lib/lib$1.a command=("$2" $cflags -DNDEBUG) need
    for need in "${needed_prefixes[@]}"; do command+=("-I$need/include"); done
    shift 2
    while [[ $1 != -- ]]; do
        command+=("$1")
        shift
    done
    printf '%s\0' "${@:2}" | xargs -0 -P "$(nproc)" -I{} "${command[@]}" -c {} -o {}.o
    printf '%s.o\0' "${@:2}" | xargs -0 "$triplet-ar" rcs "$library"
}

# install_headers SUBFOLDER HEADER...
install_headers() {
    install -D -m 644 -t "$prefix/include/$1" "${@:2}"
}
