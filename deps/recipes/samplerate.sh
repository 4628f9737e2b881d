licences=(COPYING)

fetch() { from_debian libsamplerate 0.2.2; }

build() { cmake_install . -DLIBSAMPLERATE_EXAMPLES=OFF; }
