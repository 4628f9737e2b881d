licences=(COPYING)

fetch() { from_debian libogg 1.3.5; }

build() { cmake_install . -DINSTALL_DOCS=OFF; }
