// The stream savings that wait for their time, in memory only, and the 200 ms timer that starts and stops their
// ripper windows. UI thread.
#pragma once

#include "common/core/timer.h"
#include "contracts/component.h"

#include <ctime>
#include <string>
#include <vector>

inline constexpr GUID all_scheduled_saved_event_id = make_guid("{1D3F6B98-EAB7-4FED-B69E-9DA43A91130B}");

struct ripper_schedule_entry {
    std::wstring url, folder, file_name;
    bool retry = true;
    bool want_metadata = true;
    std::time_t start = 0;
    std::time_t end = 0;
    bool close_window = false;
    bool started = false;
};

class ripper_schedule : public timer {
public:
    static ripper_schedule& instance();

    std::wstring add(const ripper_schedule_entry& entry);
    // Keeps the started flag.
    void update(const std::wstring& id, const ripper_schedule_entry& entry);
    void remove(const std::wstring& id);
    bool get(const std::wstring& id, ripper_schedule_entry& entry) const;
    const std::vector<std::wstring>& ids() const { return ids_; }
    const std::vector<ripper_schedule_entry>& entries() const { return entries_; }

    void on_timer() override;

private:
    std::wstring next_id();

    std::vector<std::wstring> ids_;
    std::vector<ripper_schedule_entry> entries_;
    std::uint64_t id_counter_ = 0;
};
