licences=(COPYING README)

fetch() { from_debian faad2 2.10.1; }

build() {
    static_library faad "$cc" -Iinclude -Ilibfaad -DHAVE_{STDINT_H,STRING_H,MEMCPY,LRINTF} -DSTDC_HEADERS \
        -DPACKAGE_VERSION='"2.10.1"' -- libfaad/*.c
    install_headers . include/neaacdec.h
}
