// Finds the texts of a disc's tracks, from CDDB, else from CD-Text, else the defaults of its table of contents, and
// stores them in the drive's cache. Runs on the lookup window's thread while its caller holds the disc and the
// reader lock.
#pragma once

#include <string>
#include <vector>

class cd_disc;
struct drive_slot;

// What the lookup tells and asks the user.
class lookup_view {
public:
    virtual void show_site(const std::wstring& host) = 0;
    virtual void show_step(const wchar_t* text) = 0;
    // The index of the match to read.
    virtual int choose(const std::vector<std::wstring>& choices) = 0;

protected:
    ~lookup_view() = default;
};

void look_up_disc(drive_slot& slot, const cd_disc& disc, lookup_view& view);
