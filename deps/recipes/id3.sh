needs=(zlib)
licences=(COPYING)

fetch() { from_debian id3lib3.8.3 3.8.3; }

build() {
    grep -v 'define CXX_HAS_BUGGY_FOR_LOOPS' config.h.win32 >config.h
    # It names the standard streams only in comments; their header would start them in every library that links it.
    grep -rlZ '#include <iostream>' src include | xargs -0 sed -i 's/#include <iostream>/#include <istream>\n#include <ostream>/'
    static_library id3 "$cxx" -std=gnu++14 -w -I. -Iinclude -Iinclude/id3 -DHAVE_CONFIG_H -DID3LIB_LINKOPTION=1 -- src/*.cpp
    install_headers . include/id3.h
    install_headers id3 include/id3/*.h
}
