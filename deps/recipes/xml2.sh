needs=(iconv)
licences=(Copyright)

fetch() { from_debian libxml2 2.9.14+dfsg; }

build() {
    cflags+=" -DLIBXML_STATIC"
    cmake_install . -DLIBXML2_WITH_{PYTHON,LZMA,ZLIB,HTTP,FTP,MODULES,PROGRAMS,TESTS,CATALOG,DOCB,DEBUG}=OFF \
        -DLIBXML2_WITH_{SCHEMAS,SCHEMATRON,C14N,XINCLUDE,XPTR}=OFF
    mv "$prefix/include/libxml2/libxml" "$prefix/include"
}
