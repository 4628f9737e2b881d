licences=(libmpcdec/COPYING)

fetch() { from_debian_unpatched libmpc 0.1~r495; }

build() {
    # Its headers define tables that they mean to declare, hence -fcommon.
    static_library mpcdec "$cc" -Iinclude -fcommon -fno-strict-aliasing -- libmpcdec/*.c common/crc32.c
    install_headers mpc include/mpc/*.h
}
