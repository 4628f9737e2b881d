needs=(ogg)
licences=(COPYING)

fetch() { from_debian libvorbis 1.3.7; }

build() { cmake_install . -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON; }
