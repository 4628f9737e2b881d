# Its licence and the GPL (faad, a52) must not meet in one DLL.
licences=(license.txt acknow.txt)

fetch() { from_debian unrar-nonfree 6.2.6; }

build() {
    local sources
    mapfile -t sources < <(sed -nE 's/.*<ClCompile Include="([^"]+)".*/\1/p' UnRARDll.vcxproj)
    static_library unrar "$cxx" -w -DRARDLL -DUNRAR -DSILENT -- "${sources[@]}"
    install_headers unrar dll.hpp
}
