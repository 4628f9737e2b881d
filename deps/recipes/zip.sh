needs=(zlib)
licences=(LICENSE)

fetch() { from_debian libzip 1.7.3; }

build() {
    cmake_install . -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_{COMMONCRYPTO,GNUTLS,MBEDTLS,OPENSSL,BZIP2,LZMA}=OFF \
        -DBUILD_{TOOLS,REGRESS,EXAMPLES,DOC}=OFF
}
