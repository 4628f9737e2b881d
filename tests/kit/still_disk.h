// A small disk of the test's own, mounted on a folder of its temporary folder, that can be made to stand still for a
// while, as a disk that other programs keep busy holds a save. A thread that writes to a file there while it stands
// still waits in the kernel, where it cannot stop, until the disk goes on; the disk goes on at the time asked however
// the test ends. A file there is to be opened before the disk stands still: opening one to write, or cutting it short,
// waits for the disk inside Wine's server, which every program of the desk waits for meanwhile.
//
// Mounting a disk needs root, or sudo without a password, as installing the packages does.
#pragma once

#include <string>

namespace kit {

class still_disk {
public:
    still_disk();
    ~still_disk();
    still_disk(const still_disk&) = delete;
    still_disk& operator=(const still_disk&) = delete;

    // The folder on which the disk is mounted. No closing backslash.
    const std::wstring& folder() const { return folder_; }
    // From now on, writes there wait for `milliseconds`.
    void stand_still_for(int milliseconds);

private:
    std::wstring image_, folder_;
};

} // namespace kit
