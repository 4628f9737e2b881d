# Debian has no GNU libiconv; this npm package carries its source.
licences=(LICENSE /usr/share/common-licenses/{LGPL-2,GPL-3})

fetch() { from_npm iconv 3.0.1 19d0c9109234dcf12796915a4a9c9496b8ecf3e0d08e4722f99b56e3d0a3dffb; }

build() {
    static_library iconv "$cc" -Isupport -DICONV_CONST=const -DENABLE_EXTRA=1 -- \
        deps/libiconv/lib/iconv.c support/localcharset.c
    install_headers . support/iconv.h
}
