# The 32-bit Wine system, in which the i686 program and its tests run: a Debian 12 made from Debian's packages into a
# folder of the cache, and entered as a chroot in namespaces of its own. The machine's own Wine stays as it is: beside
# wine32 the `wine` command prefers it, and the 64-bit runs fail. Sourced after scripts/lib/packages.sh; needs root.

# The system's packages: Wine for both architectures (the desk's keeper is a 64-bit program), the desk and the judges, and
# what the tests and the launcher call besides.
source scripts/lib/packages.sh
wine32_packages=(
    wine32:i386 "${desktop_packages[@]}" "${judge_packages[@]}"
    cmake python3 g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 clang-format librsvg2-bin zip unzip curl
    ca-certificates
)

wine32_cache=${XDG_CACHE_HOME:-$HOME/.cache}/vumo/wine32

# A static i386 program of three instructions that ends with code 42; where the kernel cannot run it, no 32-bit Wine can
# run either.
kernel_runs_i386() {
    local program
    program=$(mktemp)
    printf '\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x03\0\x01\0\0\0\x54\x80\x04\x08\x34\0\0\0\0\0\0\0\0\0\0\0\x34\0\x20\0\x01\0\0\0\0\0\0\0' >"$program"
    printf '\x01\0\0\0\0\0\0\0\0\x80\x04\x08\0\x80\x04\x08\x60\0\0\0\x60\0\0\0\x05\0\0\0\0\x10\0\0' >>"$program"
    printf '\xb8\x01\0\0\0\xbb\x2a\0\0\0\xcd\x80' >>"$program"
    chmod +x "$program"
    local code=0
    "$program" 2>/dev/null || code=$?
    rm -f "$program"
    ((code == 42))
}

# The Debian suites that the machine's apt reads, as lines of "URI SUITE COMPONENT...".
debian_suites() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
        awk '$2 ~ /^bookworm/ { components[$1 " " $2] = components[$1 " " $2] " " $3 }
             END { for (suite in components) print suite components[suite] }' | sort
}

# make_wine32_system FOLDER
make_wine32_system() {
    local folder=$1 mirror apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o Acquire::Retries=3)
    mirror=$(debian_suites | awk '$2 == "bookworm" { print $1; exit }')
    [[ -n $mirror ]] || {
        echo "The machine's apt reads no bookworm suite, from which to make the 32-bit Wine system." >&2
        return 1
    }
    if ! command -v debootstrap >/dev/null; then
        "${apt[@]}" -o DPkg::Lock::Timeout=900 install --yes --no-install-recommends debootstrap >&2 || return
    fi
    debootstrap --variant=minbase bookworm "$folder" "$mirror" >&2 &&
        debian_suites | sed 's/^/deb /' >"$folder/etc/apt/sources.list" &&
        touch "$folder/etc/hosts" &&
        in_wine32_system "$folder" / dpkg --add-architecture i386 &&
        in_wine32_system "$folder" / "${apt[@]}" update >&2 &&
        in_wine32_system "$folder" / "${apt[@]}" install --yes --no-install-recommends "${wine32_packages[@]}" >&2 &&
        in_wine32_system "$folder" / "${apt[@]}" clean
}

# Beside each system lies its lock, which every run that uses the system holds shared until it ends, and which is taken
# only while the cache's own lock is held: a run that makes a system removes only the others that nobody holds.

# hold_wine32_system FOLDER: holds the system's lock for as long as the calling shell lives.
hold_wine32_system() {
    local held
    exec {held}>"$1.lock" && flock --shared "$held"
}

# prune_wine32_systems KEEP: removes the other systems, and the halves of interrupted makes, unless a run holds them.
prune_wine32_systems() {
    local folder
    for folder in "$wine32_cache"/*/; do
        folder=${folder%/}
        [[ $folder != "$1" ]] || continue
        {
            flock --exclusive --nonblock 9 && rm -rf "$folder" "$folder.lock" ||
                echo "Leaving the 32-bit Wine system in $folder, which another run is using." >&2
        } 9>"$folder.lock"
    done
}

# Sets wine32_folder to the folder of the system, made if missing or if its package list or the way it is made has
# changed since, and holds it for the rest of the calling shell.
wine32_system() {
    ((EUID == 0)) || {
        echo "The 32-bit Wine system is made and entered as root only." >&2
        return 1
    }
    kernel_runs_i386 || {
        echo "This machine's kernel does not run i386 programs, so the 32-bit program cannot run here." >&2
        return 1
    }
    local key folder cache_lock
    key=$( (printf '%s\n' "${wine32_packages[@]}" && declare -f debian_suites make_wine32_system) | sha256sum | head -c 12)
    folder=$wine32_cache/$key
    mkdir -p "$wine32_cache" && exec {cache_lock}>"$wine32_cache/lock" && flock "$cache_lock" || return
    local ready=false
    if hold_wine32_system "$folder"; then
        if [[ -e $folder/.complete ]]; then
            ready=true
        else
            echo "Making the 32-bit Wine system in $folder" >&2
            prune_wine32_systems "$folder"
            make_wine32_system "$folder.new" && touch "$folder.new/.complete" && mv "$folder.new" "$folder" && ready=true
        fi
    fi
    exec {cache_lock}>&-
    $ready && wine32_folder=$folder
}

# in_wine32_system [--display] [--lend PATH]... FOLDER CHECKOUT COMMAND...
#
# Runs the command as root in the system, in private mount, PID and IPC namespaces, with the checkout at the same path
# as outside, and the machine's host names. Its /tmp is new each time, so its desks' displays are its own; --display
# lends it the user's display and sound server instead. --lend shows it another file or folder, at the same path.
in_wine32_system() {
    local shared=()
    while [[ $1 == --* ]]; do
        case $1 in
        --display) shared+=(/tmp/.X11-unix ${XAUTHORITY:+"$XAUTHORITY"} ${XDG_RUNTIME_DIR:+"$XDG_RUNTIME_DIR"}) ;;
        --lend) shared+=("$2") && shift ;;
        esac
        shift
    done
    # Whatever runs inside ends with the command.
    unshare --mount --pid --ipc --fork --kill-child --propagation private /bin/sh -ec '
        system=$1 checkout=$2 shared=$3
        shift 3
        mount -t proc proc "$system/proc"
        mount --rbind /dev "$system/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$system/dev/shm"
        mkdir -p "$system/tmp"
        mount -t tmpfs -o mode=1777 tmpfs "$system/tmp"
        mount --bind /etc/hosts "$system/etc/hosts"
        lend() {
            if [ -d "$1" ]; then mkdir -p "$system$1"; else mkdir -p "$system${1%/*}" && touch "$system$1"; fi
            mount --bind "$1" "$system$1"
        }
        [ "$checkout" = / ] || lend "$checkout"
        printf "%s\n" "$shared" | while IFS= read -r path; do [ -z "$path" ] || lend "$path"; done
        exec chroot "$system" /usr/bin/env -C "$checkout" "$@"' sh "$1" "$2" "$(printf '%s\n' "${shared[@]}")" "${@:3}"
}
