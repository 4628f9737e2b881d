licences=(COPYING)

fetch() { from_debian mpg123 1.31.2; }

build() {
    cflags+=" -D_FILE_OFFSET_BITS=64"
    cmake_install ports/cmake -DBUILD_{PROGRAMS,LIBOUT123}=OFF
}
