#include "common/core/config_var.h"

#include "common/core/critsec.h"
#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/ini_text.h"
#include "common/core/paths.h"
#include "common/core/text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

namespace {

// Any later write gives a file a later time once the clock has passed its time by more than the file system's step,
// which is two seconds on FAT. In 100 ns units.
constexpr ULONGLONG settling_time = 3 * 10'000'000ULL;

// Never destroyed: static objects may save their settings while the process ends.
critsec& settings_lock() {
    static auto* lock = new critsec;
    return *lock;
}

ULONGLONG as_number(FILETIME time) {
    return ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart;
}

struct file_stamp {
    bool present = false;
    ULONGLONG written = 0;
    ULONGLONG size = 0;

    bool operator==(const file_stamp&) const = default;
};

// Empty when the file is there but cannot be looked at.
std::optional<file_stamp> stamp_of(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return file_stamp{true, as_number(data.ftLastWriteTime),
                          ULARGE_INTEGER{{data.nFileSizeLow, data.nFileSizeHigh}}.QuadPart};
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? std::optional(file_stamp{}) : std::nullopt;
}

bool has_settled(const file_stamp& stamp) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return !stamp.present || as_number(now) > stamp.written + settling_time;
}

// The player asks for some hundred values as it starts: the file is read again only when its stamp shows a change. A
// file written within the settling time may change again without a new stamp, so its parse is trusted only within
// the burst of reads that made it.
struct parsed_file {
    std::wstring path;
    file_stamp stamp;
    bool settled = false;
    ini_text settings;
    // What this process wrote last, which a burst may read while the file keeps its stamp: it holds the file as it
    // was read for the write, and the process's own writes since.
    bool own = false;
};

// Under the settings lock; never destroyed, as the lock.
std::optional<parsed_file>& parsed() {
    static auto* file = new std::optional<parsed_file>;
    return *file;
}

// Counts the parses and the writes, under the settings lock, so that a burst knows that the parse it saw is still
// the one held.
unsigned long long parse_generation = 0;
thread_local int burst_depth = 0;
thread_local unsigned long long burst_generation = ~0ULL;

void forget_parse() {
    parsed().reset();
    ++parse_generation;
}

// Under the settings lock, which the caller holds for as long as it reads the result.
const ini_text& current_settings(const std::wstring& path) {
    std::optional<parsed_file>& cached = parsed();
    if (burst_depth && cached && burst_generation == parse_generation && cached->path == path)
        return cached->settings;
    // This process's own last write stands for the file only while the file keeps the stamp that the write left:
    // another program may have removed or rewritten it since.
    const std::optional<file_stamp> stamp = stamp_of(path);
    if (cached && stamp && (cached->settled || (burst_depth && cached->own)) && cached->path == path &&
        cached->stamp == *stamp) {
        burst_generation = parse_generation;
        return cached->settings;
    }
    forget_parse();
    std::optional<std::string> bytes = read_file(path);
    const bool settled = stamp && (bytes || !stamp->present) && has_settled(*stamp);
    cached = parsed_file{path, stamp.value_or(file_stamp{}), settled, ini_text(bytes ? std::move(*bytes) : "")};
    burst_generation = parse_generation;
    return cached->settings;
}

// What this process has just written is what the file holds: the reads of a burst need not look at it again. Under
// the settings lock.
void keep_parse(const std::wstring& path, ini_text settings) {
    const std::optional<file_stamp> stamp = stamp_of(path);
    if (!stamp)
        return;
    parsed() = parsed_file{path, *stamp, false, std::move(settings), true};
    burst_generation = parse_generation;
}

// Within a burst, the parse that a read of the burst or this process's own write made stands for the file for as long
// as the file's stamp is the one that it was made at: a program that ends saves some hundred values, and would read a
// large file again for each. A new stamp is another program's write, which is read. Under the settings lock.
const ini_text* standing_parse(const std::wstring& path) {
    const std::optional<parsed_file>& cached = parsed();
    if (!burst_depth || !cached || cached->path != path ||
        !(cached->settled || cached->own || burst_generation == parse_generation))
        return nullptr;
    const std::optional<file_stamp> stamp = stamp_of(path);
    return stamp && stamp->present && *stamp == cached->stamp ? &cached->settings : nullptr;
}

// A program that ends saves every value, most of them as they were: the parse of the same bytes tells so without
// another one. Under the settings lock.
bool already_holds(const std::wstring& path, const std::optional<std::string>& stored, std::string_view section,
                   std::string_view key, std::string_view value) {
    const std::optional<parsed_file>& cached = parsed();
    return stored && cached && cached->path == path && cached->settings.bytes() == *stored &&
           cached->settings.holds(section, key, value);
}

// The keys whose last write failed, by file, section and key. Under the settings lock; never destroyed, as the lock.
using setting_place = std::tuple<std::wstring, std::wstring, std::wstring>;
std::set<setting_place>& unsaved_places() {
    static auto* places = new std::set<setting_place>;
    return *places;
}

bool note_outcome(setting_place place, bool written) {
    if (written)
        unsaved_places().erase(place);
    else
        unsaved_places().insert(std::move(place));
    return written;
}

// A copy of a settings file that this process has handed to the file's writer and that is not yet known to be on the
// disk: it stands for the file in this process's reads and writes until then. Under the settings lock; never
// destroyed, as the lock.
struct unwritten_file {
    std::shared_ptr<const ini_text> settings;
    unsigned long long serial = 0; // of the newest copy handed over
};
std::map<std::wstring, unwritten_file>& unwritten() {
    static auto* files = new std::map<std::wstring, unwritten_file>;
    return *files;
}
unsigned long long copies_handed = 0;
std::atomic<bool> writes_in_background = false;

const unwritten_file* unwritten_for(const std::wstring& path) {
    const auto found = unwritten().find(path);
    return found == unwritten().end() ? nullptr : &found->second;
}

// What this process takes the file to hold. Under the settings lock, which the caller holds for as long as it reads
// the result.
const ini_text& settings_now(const std::wstring& path) {
    const unwritten_file* copy = unwritten_for(path);
    return copy ? *copy->settings : current_settings(path);
}

struct settings_copy {
    std::wstring path;
    std::shared_ptr<const ini_text> settings;
    std::vector<setting_place> places; // the writes that it holds, in order
    unsigned long long serial = 0;
};

// The copy is on the disk, or failed to get there. Under the settings lock.
void copy_written(settings_copy& copy, bool written) {
    for (setting_place& place : copy.places)
        note_outcome(std::move(place), written);
    const auto found = unwritten().find(copy.path);
    if (found == unwritten().end() || found->second.serial != copy.serial)
        return; // a newer copy is on its way
    unwritten().erase(found);
    forget_parse();
    if (written)
        keep_parse(copy.path, ini_text(copy.settings->bytes()));
}

// Puts one settings file's copies on the disk, one after the other, on a thread of its own, so that the thread that
// changed a setting does not wait while the disk takes the file. A copy that comes while an older one still waits
// takes its place, holding the older one's writes too. Never destroyed, and its thread never ends: the program's end
// waits for it first. Its own lock comes after the settings lock, and is never held while it takes that one.
class settings_writer {
public:
    settings_writer() {
        std::thread([this] { run(); }).detach();
    }

    void hand_over(settings_copy copy) {
        const std::lock_guard hold(lock_);
        if (waiting_)
            copy.places.insert(copy.places.begin(), std::make_move_iterator(waiting_->places.begin()),
                               std::make_move_iterator(waiting_->places.end()));
        waiting_ = std::move(copy);
        changed_.notify_all();
    }

    bool wait_until_idle(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock hold(lock_);
        return changed_.wait_until(hold, deadline, [&] { return !waiting_ && !writing_; });
    }

private:
    void run() {
        std::unique_lock hold(lock_);
        for (;;) {
            changed_.wait(hold, [&] { return waiting_.has_value(); });
            settings_copy copy = std::move(*std::exchange(waiting_, std::nullopt));
            writing_ = true;
            hold.unlock();
            const bool written = write_file(copy.path, copy.settings->bytes());
            {
                auto_sync guard(settings_lock());
                copy_written(copy, written);
            }
            hold.lock();
            writing_ = false;
            changed_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::optional<settings_copy> waiting_;
    bool writing_ = false;
};

// Under the settings lock; never destroyed, as the lock.
std::map<std::wstring, settings_writer*>& writers() {
    static auto* all = new std::map<std::wstring, settings_writer*>;
    return *all;
}

// Puts the settings in the file, or hands them to the file's writer when writes go there, or when a copy is already
// on its way, which this one must follow. Under the settings lock. False when the file kept them out.
bool store(const std::wstring& path, ini_text settings, std::vector<setting_place> places) {
    if (!writes_in_background && !unwritten_for(path)) {
        const bool written = write_file(path, settings.bytes());
        if (written)
            keep_parse(path, std::move(settings));
        for (setting_place& place : places)
            note_outcome(std::move(place), written);
        return written;
    }
    auto copy = std::make_shared<const ini_text>(std::move(settings));
    const unsigned long long serial = ++copies_handed;
    unwritten()[path] = unwritten_file{copy, serial};
    settings_writer*& writer = writers()[path];
    if (!writer)
        writer = new settings_writer;
    writer->hand_over(settings_copy{path, std::move(copy), std::move(places), serial});
    return true;
}

// A settings file as this thread's write burst has left it so far, and the writes that made it so, in order.
struct burst_write {
    std::string section, key, text;
    setting_place place;
};
struct pending_file {
    std::wstring path;
    ini_text settings;
    std::vector<burst_write> writes;
};

thread_local int write_burst_depth = 0;
thread_local std::vector<pending_file>* pending_files = nullptr;

pending_file* pending_for(const std::wstring& path) {
    if (!pending_files)
        return nullptr;
    const auto found = std::ranges::find(*pending_files, path, &pending_file::path);
    return found == pending_files->end() ? nullptr : &*found;
}

// The burst's writes go onto the file as it is now, so that what another program wrote meanwhile stays, or onto the
// copy that this process has on its way to the file.
void save_pending(pending_file& pending) {
    auto_sync guard(settings_lock());
    std::vector<setting_place> places;
    for (burst_write& change : pending.writes)
        places.push_back(std::move(change.place));
    const unwritten_file* copy = unwritten_for(pending.path);
    const std::optional<std::string> stored = copy ? std::optional(copy->settings->bytes()) : read_file(pending.path);
    if (!copy)
        forget_parse();
    // Starting afresh because the file is locked for a moment would drop every other setting.
    if (!stored && file_exists(pending.path)) {
        for (setting_place& place : places)
            note_outcome(std::move(place), false);
        return;
    }
    ini_text settings(stored.value_or(""));
    for (const burst_write& change : pending.writes)
        settings.set(change.section, change.key, change.text);
    if (settings.bytes() != stored) {
        store(pending.path, std::move(settings), std::move(places));
        return;
    }
    if (!copy)
        keep_parse(pending.path, std::move(settings));
    for (setting_place& place : places)
        note_outcome(std::move(place), true);
}

} // namespace

config_write_burst::config_write_burst() {
    if (write_burst_depth++ == 0)
        pending_files = new std::vector<pending_file>;
}

config_write_burst::~config_write_burst() {
    if (--write_burst_depth)
        return;
    const std::unique_ptr<std::vector<pending_file>> files(std::exchange(pending_files, nullptr));
    for (pending_file& pending : *files)
        save_pending(pending);
}

config_read_burst::config_read_burst() {
    if (burst_depth++ == 0)
        burst_generation = ~0ULL;
}

config_read_burst::~config_read_burst() {
    --burst_depth;
}

config_var::config_var() : ini_path_(join_path(program_folder(), L"vumo_player.ini")) {}
config_var::config_var(std::wstring ini_path) : ini_path_(std::move(ini_path)) {}
config_var::~config_var() = default;

stringx config_var::read(const wchar_t* section, const wchar_t* key) const {
    auto_sync guard(settings_lock());
    const pending_file* pending = pending_for(ini_path_);
    const ini_text& settings = pending ? pending->settings : settings_now(ini_path_);
    return from_utf8(settings.get(to_utf8(section), to_utf8(key)).value_or(""));
}

std::vector<stringx> config_var::read_each(const wchar_t* section, std::span<const std::wstring> keys) const {
    auto_sync guard(settings_lock());
    const pending_file* pending = pending_for(ini_path_);
    const ini_text& settings = pending ? pending->settings : settings_now(ini_path_);
    const std::string section_name = to_utf8(section);
    std::vector<stringx> values;
    values.reserve(keys.size());
    for (const std::wstring& key : keys)
        values.push_back(from_utf8(settings.get(section_name, to_utf8(key)).value_or("")));
    return values;
}

int config_var::read_int(const wchar_t* section, const wchar_t* key) const {
    return read(section, key).toint();
}

double config_var::read_float(const wchar_t* section, const wchar_t* key) const {
    return read(section, key).todouble();
}

bool config_var::write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const {
    auto_sync guard(settings_lock());
    setting_place place{ini_path_, or_empty(section), or_empty(key)};
    const std::string section_name = to_utf8(section), key_name = to_utf8(key), text = to_utf8(or_empty(value));
    if (write_burst_depth) {
        pending_file* pending = pending_for(ini_path_);
        if (!pending)
            pending =
                &pending_files->emplace_back(pending_file{ini_path_, ini_text(settings_now(ini_path_).bytes()), {}});
        pending->settings.set(section_name, key_name, text);
        pending->writes.push_back({section_name, key_name, text, std::move(place)});
        return true;
    }
    if (const unwritten_file* copy = unwritten_for(ini_path_)) {
        if (copy->settings->holds(section_name, key_name, text))
            return note_outcome(std::move(place), true);
        ini_text settings(copy->settings->bytes());
        settings.set(section_name, key_name, text);
        return store(ini_path_, std::move(settings), {std::move(place)});
    }
    std::optional<std::string> stored;
    if (const ini_text* standing = standing_parse(ini_path_)) {
        if (standing->holds(section_name, key_name, text))
            return note_outcome(std::move(place), true);
        stored = standing->bytes();
    } else {
        const std::optional<file_stamp> stamp = stamp_of(ini_path_);
        stored = read_file(ini_path_);
        if (already_holds(ini_path_, stored, section_name, key_name, text)) {
            // The parse is what the file held at that stamp, or later: the burst's next writes need not read it.
            if (stamp && burst_depth) {
                parsed()->stamp = *stamp;
                burst_generation = parse_generation;
            }
            return note_outcome(std::move(place), true);
        }
    }
    forget_parse();
    // Starting afresh because the file is locked for a moment would drop every other setting.
    if (!stored && file_exists(ini_path_))
        return note_outcome(std::move(place), false);
    ini_text settings(stored.value_or(""));
    settings.set(section_name, key_name, text);
    if (settings.bytes() != stored)
        return store(ini_path_, std::move(settings), {std::move(place)});
    keep_parse(ini_path_, std::move(settings));
    return note_outcome(std::move(place), true);
}

bool config_var::write_int(const wchar_t* section, const wchar_t* key, int value) const {
    return write(section, key, std::to_wstring(value).c_str());
}

bool config_var::write_float(const wchar_t* section, const wchar_t* key, double value) const {
    return write(section, key, format_wide(L"%f", value).c_str());
}

void write_settings_in_background() {
    writes_in_background = true;
}

bool wait_for_settings_writes(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::vector<settings_writer*> all;
    {
        auto_sync guard(settings_lock());
        for (const auto& [file, writer] : writers())
            all.push_back(writer);
    }
    return std::ranges::all_of(all, [&](settings_writer* writer) { return writer->wait_until_idle(deadline); });
}

bool finish_settings_writes(std::chrono::milliseconds patience) {
    writes_in_background = false;
    return wait_for_settings_writes(patience);
}

std::vector<std::wstring> unsaved_settings_files() {
    auto_sync guard(settings_lock());
    std::set<std::wstring> files;
    for (const auto& [file, section, key] : unsaved_places())
        files.insert(file);
    for (const auto& [file, copy] : unwritten())
        files.insert(file);
    return {files.begin(), files.end()};
}
