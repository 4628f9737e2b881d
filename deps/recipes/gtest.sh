licences=(LICENSE)

fetch() { from_debian googletest 1.12.1; }

build() {
    cflags+=" -O1"
    cmake_install . -DCMAKE_CXX_STANDARD=20
}
