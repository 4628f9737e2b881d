// Lists the tracks of the disc in a drive ("cdda://D.cda") or the one track that a ".cda" file names, with the
// texts of the drive's cache, which a lookup fills the first time. Runs on the thread that adds files, under the
// reader lock, the lookup window included.
#pragma once

#include "contracts/file_expander.h"

class cdda_expander final : public static_component<file_expander> {
public:
    bool expand(const wchar_t* path, std::vector<list_info>& tracks) override;
};

class cd_disc;
struct drive_slot;

// The lookup window over the main window.
void run_lookup_modally(drive_slot& slot, const cd_disc& disc);
