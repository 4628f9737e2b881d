# Debian ships zlib for MinGW-w64 ready-made, in libz-mingw-w64-dev.
licences=(/usr/share/doc/libz-mingw-w64-dev/copyright)

fetch() { cp "/usr/$triplet"/{include/{zlib,zconf}.h,lib/libz.a} .; }

build() {
    cp libz.a "$prefix/lib"
    install_headers . zlib.h zconf.h
}
