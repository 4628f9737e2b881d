// The discs of the CD drives and the texts last found for each, shared by the input, the track listing and the
// lookup. Every function takes the reader lock, which callers also hold around a whole piece of work on a disc; the
// lock is recursive.
#pragma once

#include <cstdint>
#include <vector>

#include "common/core/critsec.h"
#include "plugins/input/cdda/cd_disc.h"

struct drive_slot {
    cd_disc* disc = nullptr;                 // while held
    std::vector<track_record> cached_tracks; // audio tracks, in TOC order
    std::uint32_t cached_serial = 0;
    int use_count = 0;
};

critsec& reader_lock();

// Each user counts itself once; the first initialises the reader, and a failed initialisation is not tried again.
bool acquire_reader();
void release_reader();

// A user of the reader that gives it back when it leaves the scope.
class reader_user {
public:
    reader_user() : ready_(acquire_reader()) {}
    ~reader_user() { release_reader(); }
    reader_user(const reader_user&) = delete;
    reader_user& operator=(const reader_user&) = delete;
    bool ready() const { return ready_; }

private:
    bool ready_;
};

void build_drive_list();
// Deletes the discs; the plug-in's exit.
void delete_drive_list();
int disc_count();

// Reads the table of contents again; the drive becomes the active one. Null for an index beyond the drives.
cd_disc* acquire_disc(int drive);
void release_disc(cd_disc* disc);
drive_slot& slot_of(int drive);
// The index of the drive whose slot holds the disc, or -1.
int drive_of(const cd_disc* disc);

int find_drive_by_letter(wchar_t letter);
wchar_t letter_of_drive(int drive);
int find_slot_by_serial(std::uint32_t serial);
cd_disc* find_disc_by_serial(std::uint32_t serial);
cd_disc* find_disc_by_serial_and_letter(std::uint32_t serial, wchar_t letter);

// Holds a disc until the scope ends, then makes the drive that was active before it active again.
class held_disc {
public:
    held_disc(cd_disc* disc, int previous_drive);
    ~held_disc();
    held_disc(const held_disc&) = delete;
    held_disc& operator=(const held_disc&) = delete;
    cd_disc* get() const { return disc_; }
    cd_disc* operator->() const { return disc_; }
    explicit operator bool() const { return disc_ != nullptr; }

private:
    int previous_drive_;
    cd_disc* disc_;
};
