licences=(COPYING LICENSE)

fetch() { from_debian lame 3.100; }

build() {
    autoconf_configure --disable-{frontend,decoder,gtktest}
    make -j"$(nproc)" -C libmp3lame install
    install_headers lame include/lame.h
}
