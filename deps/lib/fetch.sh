# How recipes get their source. Each function unpacks into the current folder, and keeps its downloads in the cache.

# Runs an apt tool on a private list of the machine's Debian mirrors, leaving the machine's own apt state alone.
private_apt() {
    "$1" -o Dir::Etc::sourcelist="$cache/apt/sources.list" -o Dir::Etc::sourceparts=- -o Acquire::Retries=3 \
        -o Dir::State::lists="$cache/apt/lists" -o Dir::Cache="$cache/apt" -o APT::Sandbox::User="$(id -un)" "${@:2}"
}

# The machine's repositories for its own Debian release, as lines for source packages.
debian_source_list() {
    local suites
    suites="^($(source /etc/os-release && echo "$VERSION_CODENAME")|(old)*stable)(-updates|-security)?$"
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
        awk -v suites="$suites" '$2 ~ suites { print "deb-src", $0, "main non-free" }' | sort -u
}

# Mirrors drop superseded revisions, so an index is trusted for an hour only.
refresh_source_index() (
    mkdir -p "$cache/apt"/{lists,archives}/partial
    exec 8>"$cache/apt/index.lock"
    flock 8
    [[ -n $(find "$cache/apt" -maxdepth 1 -name refreshed -mmin -60) ]] && exit
    debian_source_list >"$cache/apt/sources.list"
    [[ -s $cache/apt/sources.list ]] || { echo "This machine's apt configuration names no Debian mirror."; exit 1; }
    # One unreachable mirror need not stop the download; the next one asks it again.
    if private_apt apt-get update --error-on=any; then touch "$cache/apt/refreshed"; fi
    private_apt apt-cache gencaches
)

# Lists Debian's revisions of one upstream version, newest first.
debian_revisions() {
    local revision upstream
    private_apt apt-cache showsrc --only-source "$1" | awk '$1 == "Version:" { print $2 }' | sort -urV |
        while read -r revision; do
            upstream=${revision#*:}
            if [[ ${upstream%-*} == "$2" ]]; then echo "$revision"; fi
        done
}

# download_debian_source PACKAGE VERSION PART...: the "tar" and "diff" parts of the newest revision that the mirror has.
download_debian_source() {
    local package=$1 version=$2 revision part
    refresh_source_index
    for revision in $(debian_revisions "$package" "$version"); do
        rm -f ./*
        for part in "${@:3}"; do
            private_apt apt-get source --only-source --download-only "--$part-only" "$package=$revision" || continue 2
        done
        return
    done
    echo "No mirror offers $package $version."
    return 1
}

download_npm_package() {
    npm pack --ignore-scripts "$1@$2"
    sha256sum --check <<<"$3  $1-$2.tgz"
}

# download_once FOLDER COMMAND...: runs the command in the folder, unless it has succeeded there before.
download_once() (
    mkdir -p "$1"
    cd "$1"
    exec 7>.lock
    flock 7
    [[ -e .complete ]] && exit
    "${@:2}"
    touch .complete
)

unpack_upstream() {
    local archives=("$1"/*.orig.tar.{gz,bz2,xz}) archive
    for archive in "${archives[@]}"; do tar -xf "$archive" --strip-components=1 --no-same-owner; done
}

# from_debian PACKAGE VERSION: the upstream release with Debian's patches, which carry the security fixes.
from_debian() {
    local downloads=$cache/downloads/$1-$2 patch
    download_once "$downloads" download_debian_source "$1" "$2" tar diff
    unpack_upstream "$downloads"
    tar -xf "$downloads"/*.debian.tar.* --no-same-owner
    [[ -f debian/patches/series ]] || return 0
    for patch in $(awk '$1 !~ /^#/ { print $1 }' debian/patches/series); do patch -p1 <"debian/patches/$patch"; done
}

# from_debian_unpatched PACKAGE VERSION: the upstream release alone.
from_debian_unpatched() {
    local downloads=$cache/downloads/$1-$2-unpatched
    download_once "$downloads" download_debian_source "$1" "$2" tar
    unpack_upstream "$downloads"
}

# from_npm PACKAGE VERSION SHA256
from_npm() {
    local downloads=$cache/downloads/npm-$1-$2
    download_once "$downloads" download_npm_package "$@"
    tar -xf "$downloads/$1-$2.tgz" --strip-components=1 --no-same-owner
}
