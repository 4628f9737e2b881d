licences=(COPYING)

fetch() { from_debian a52dec 0.7.4; }

build() {
    : >config.h
    static_library a52 "$cc" -std=gnu89 -I. -Iinclude -- liba52/*.c
    install_headers a52dec include/{a52,attributes,mm_accel}.h
}
