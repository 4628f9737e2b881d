needs=(zlib)
licences=(LICENSE)

fetch() { from_debian libpng1.6 1.6.39; }

build() {
    cp scripts/pnglibconf.h.prebuilt pnglibconf.h
    static_library png "$cc" -DPNG_INTEL_SSE -- png.c png{error,get,mem,pread,read,rio,rtran,rutil,set,trans}.c \
        png{wio,write,wtran,wutil}.c intel/*.c
    install_headers . png.h pngconf.h pnglibconf.h
}
