/*
 * Keeps a cd_disc for each CD drive, a slot of cached texts beside it and a count of the reader's
 * users, all in one shared registry behind a recursive lock. acquire_disc() builds the drive list
 * when needed, rereads the table of contents and counts a hold, which release_disc() gives back.
 * The registry owns the discs, so the plain pointers it hands out are valid only until
 * delete_drive_list(). Searching by serial leaves another drive active, while the letter functions
 * put the previous one back.
 */
#include "plugins/input/cdda/disc_registry.h"

#include "plugins/input/cdda/cd_reader.h"

#include <array>
#include <cwctype>
#include <memory>

namespace {

constexpr int slot_count = 100;

struct registry {
    int users = 0;
    bool reader_ready = false;
    bool init_failed = false;
    bool drive_list_built = false;
    // discs[i] and slots[i] belong to the same drive. Discs are held by pointer so that their
    // addresses survive the vector's growth.
    std::vector<std::unique_ptr<cd_disc>> discs;
    std::array<drive_slot, slot_count> slots;
};

registry& state() {
    static registry shared;
    return shared;
}

// The serial of the disc now in the drive.
void note_serial(drive_slot& slot) {
    // Cached texts are good for one serial only, so a changed disc empties them; the same disc put
    // back keeps them.
    if (slot.disc->disc_serial() != slot.cached_serial) {
        slot.cached_tracks.clear();
        slot.cached_serial = slot.disc->disc_serial();
    }
}

} // namespace

critsec& reader_lock() {
    static critsec lock;
    return lock;
}

bool acquire_reader() {
    auto_sync hold(reader_lock());
    registry& shared = state();
    // The count goes up even when initialisation fails, so each call needs its release_reader(),
    // whatever it returned. With two users, only the step from 0 to 1 initialises and only the
    // step from 1 to 0 shuts down.
    if (shared.users++ == 0) {
        shared.reader_ready = false;
        if (!shared.init_failed) {
            shared.reader_ready = cd_reader::instance().init(cd_reader::windows_transport, L"CDrip.Ini") == 0;
            shared.init_failed = !shared.reader_ready;
        }
    }
    return shared.reader_ready;
}

void release_reader() {
    auto_sync hold(reader_lock());
    registry& shared = state();
    if (shared.users > 0 && --shared.users == 0 && !shared.init_failed) {
        cd_reader::instance().deinit();
        shared.reader_ready = false;
    }
}

void build_drive_list() {
    auto_sync hold(reader_lock());
    registry& shared = state();
    if (shared.drive_list_built)
        return;
    // Set before the reader is tried, so after a failure the list stays empty and is not attempted
    // again until delete_drive_list() resets the flag.
    shared.drive_list_built = true;
    // Counts as a user only within this function; a caller that goes on to use the drives needs
    // its own, or the reader is shut down on return.
    reader_user user;
    if (!user.ready())
        return;
    shared.slots = {};
    for (int i = 0; i < cd_reader::instance().drive_count() && i < slot_count; ++i)
        shared.discs.push_back(std::make_unique<cd_disc>());
}

void delete_drive_list() {
    auto_sync hold(reader_lock());
    registry& shared = state();
    // Slots let go of their pointers before the discs are destroyed, so a late release_disc()
    // finds no match and does nothing.
    for (drive_slot& slot : shared.slots)
        slot.disc = nullptr, slot.use_count = 0;
    shared.discs.clear();
    shared.drive_list_built = false;
}

int disc_count() {
    auto_sync hold(reader_lock());
    return int(state().discs.size());
}

drive_slot& slot_of(int drive) {
    // The index is not checked and must lie in 0 to 99. The array never moves, so the reference
    // stays valid, but its contents change under the lock.
    return state().slots[drive];
}

int drive_of(const cd_disc* disc) {
    auto_sync hold(reader_lock());
    registry& shared = state();
    // Looks through the owned discs, so a disc is found whether or not anyone holds it.
    for (int i = 0; i < int(shared.discs.size()); ++i)
        if (shared.discs[i].get() == disc)
            return i;
    return -1;
}

cd_disc* acquire_disc(int drive) {
    auto_sync hold(reader_lock());
    build_drive_list();
    registry& shared = state();
    if (drive < 0 || drive >= int(shared.discs.size()))
        return nullptr;
    cd_reader::instance().set_active_drive(drive);
    drive_slot& slot = shared.slots[drive];
    slot.disc = shared.discs[drive].get();
    slot.disc->refresh_toc();
    // Must follow refresh_toc(), so that the serial compared is that of the disc now inserted.
    note_serial(slot);
    ++slot.use_count;
    return slot.disc;
}

void release_disc(cd_disc* disc) {
    if (!disc)
        return;
    auto_sync hold(reader_lock());
    for (drive_slot& slot : state().slots) {
        if (slot.disc == disc && slot.use_count > 0) {
            // Holds nest: after two acquisitions the first release leaves the pointer and the
            // second clears it. The cached texts stay for the next holder.
            if (--slot.use_count == 0)
                slot.disc = nullptr;
            return;
        }
    }
}

int find_drive_by_letter(wchar_t letter) {
    auto_sync hold(reader_lock());
    cd_reader& reader = cd_reader::instance();
    const int previous = reader.get_active_drive();
    int found = -1;
    for (int i = 0; i < reader.drive_count() && found < 0; ++i) {
        reader.set_active_drive(i);
        // Drive parameters are those of the active drive, hence the switching and the restore
        // afterwards. Index 3 gives L'D', which a lower-case L'd' also matches.
        if (wchar_t(L'A' + reader.get_drive_params().letter_index) == std::towupper(letter))
            found = i;
    }
    reader.set_active_drive(previous);
    return found;
}

wchar_t letter_of_drive(int drive) {
    auto_sync hold(reader_lock());
    cd_reader& reader = cd_reader::instance();
    const int previous = reader.get_active_drive();
    reader.set_active_drive(drive);
    const wchar_t letter = wchar_t(L'A' + reader.get_drive_params().letter_index);
    reader.set_active_drive(previous);
    return letter;
}

int find_slot_by_serial(std::uint32_t serial) {
    auto_sync hold(reader_lock());
    for (int i = 0; i < disc_count(); ++i) {
        cd_disc* disc = acquire_disc(i);
        const bool matches = disc && disc->disc_serial() == serial;
        // Only the index is returned, so the hold is given back whether or not the serial matches.
        release_disc(disc);
        if (matches)
            return i;
    }
    return -1;
}

cd_disc* find_disc_by_serial(std::uint32_t serial) {
    auto_sync hold(reader_lock());
    for (int i = 0; i < disc_count(); ++i) {
        cd_disc* disc = acquire_disc(i);
        // A match is returned still held, and the caller must release it; discs that do not match
        // are released at once.
        if (disc && disc->disc_serial() == serial)
            return disc;
        release_disc(disc);
    }
    return nullptr;
}

cd_disc* find_disc_by_serial_and_letter(std::uint32_t serial, wchar_t letter) {
    auto_sync hold(reader_lock());
    // Finding the letter first means that only one drive has its table of contents reread.
    const int wanted = find_drive_by_letter(letter);
    if (wanted < 0)
        return nullptr;
    cd_disc* disc = acquire_disc(wanted);
    if (disc && disc->disc_serial() == serial)
        return disc;
    release_disc(disc);
    return nullptr;
}

// previous_drive has to be read before the disc is acquired, because acquiring it already changes
// the active drive.
held_disc::held_disc(cd_disc* disc, int previous_drive) : previous_drive_(previous_drive), disc_(disc) {}

held_disc::~held_disc() {
    // A null disc is accepted here, so the earlier drive becomes active again even after a search
    // that found nothing.
    release_disc(disc_);
    cd_reader::instance().set_active_drive(previous_drive_);
}
