# Every Debian package that building, testing and packaging need.
build_packages=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix cmake ninja-build ccache make nasm libz-mingw-w64-dev
    gcc libc6-dev # FFmpeg's configure insists on a native compiler
    patch bzip2 xz-utils ca-certificates git clang-format librsvg2-bin python3 zip unzip
)
desktop_packages=(
    wine wine64 xvfb openbox xdotool wmctrl x11-utils imagemagick pulseaudio pulseaudio-utils fonts-nanum locales procps
    e2fsprogs mount # the still disk of the tests of the window watcher
)
# These make the tests' fixtures and judge their results. The Python modules are for /usr/bin/python3.
judge_packages=(
    ffmpeg sox libsox-fmt-mp3 vorbis-tools musepack-tools python3-mutagen python3-numpy python3-pil libxml2-utils
    icecast2 openssl p7zip-full cuetools
)

missing_packages() {
    local package installed
    installed=$(dpkg-query --show --showformat='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }')
    for package in "${build_packages[@]}" "${desktop_packages[@]}" "${judge_packages[@]}"; do
        [[ $'\n'$installed$'\n' == *$'\n'$package$'\n'* ]] || echo "$package"
    done
    # Debian's npm conflicts with Node.js from other sources, which brings its own.
    command -v npm >/dev/null || echo npm
}

install_missing_packages() {
    local missing apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=900 -o Acquire::Retries=3)
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || apt=(sudo "${apt[@]}")
    echo "Installing ${missing[*]}" >&2
    "${apt[@]}" update >&2 || echo "Some package lists could not be refreshed; trying with those at hand." >&2
    "${apt[@]}" install --yes --no-install-recommends "${missing[@]}" >&2
}
