#include "tests/kit/still_disk.h"

#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/tools.h"

#include <atomic>

namespace kit {

namespace {

// Runs a shell script with `$as` before each command that needs root.
void run_as_root(const std::string& script, const command& arguments) {
    output_of(command{"/bin/sh", "-ec", R"sh([ "$(id -u)" = 0 ] && as= || as="sudo -n"; )sh" + script, "sh"} +
              arguments);
}

} // namespace

still_disk::still_disk() {
    static std::atomic<int> count;
    const std::wstring name = format_wide(L"still disk %d", ++count);
    image_ = temp_path(name + L".img");
    folder_ = temp_folder(name);
    run_as_root(R"(
        truncate -s 16M "$1"
        mkfs.ext4 -q -F "$1"
        $as mount -o loop "$1" "$2"
        $as chmod 1777 "$2")",
                {image_, folder_});
}

// Lazily, since a file of the test's may still be open there; the loop device goes with the last of them.
still_disk::~still_disk() {
    try {
        run_as_root(R"(
            $as fsfreeze --unfreeze "$1" 2>/dev/null || true
            $as umount --lazy "$1")",
                    {folder_});
    } catch (...) {
    }
}

// The thaw is a process of its own, which outlives the script and whatever becomes of the test.
void still_disk::stand_still_for(int milliseconds) {
    run_as_root(R"(
        $as fsfreeze --freeze "$1"
        (sleep "$2"; $as fsfreeze --unfreeze "$1") </dev/null >/dev/null 2>&1 &)",
                {folder_, milliseconds / 1000.0});
}

} // namespace kit
