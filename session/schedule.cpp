#include "session/schedule.h"

#include "common/core/core.h"
#include "common/core/timer.h"
#include "contracts/action_set.h"
#include "contracts/app_lifecycle.h"
#include "contracts/event_def.h"
#include "contracts/event_manager.h"
#include "contracts/play_manager.h"
#include "contracts/session_manager.h"
#include "session/resource.h"
#include "session/session_control.h"
#include "shared/schedule/schedule_dialog.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

namespace {

constexpr unsigned schedule_dialog_id = IDD_SCHEDULE;
constexpr GUID cast_set_id = make_guid("{6BB38C05-4DC3-4287-A19C-CE357A14AAD9}");
constexpr GUID record_set_id = make_guid("{65245352-B68E-4ECC-A710-DE04924B6A6C}");
enum action : int { start_action = 0, stop_action = 1, close_action = 2 };

struct schedule_item {
    std::int32_t start;
    std::int32_t end;
    std::uint8_t kind;
    std::uint8_t play;
    std::uint8_t close;
    std::uint8_t started;
};

bool same_id(const GUID* first, const GUID& second) {
    return first && std::memcmp(first, &second, sizeof(GUID)) == 0;
}

void run_action(int kind, int index) {
    const GUID& wanted = kind == schedule_cast ? cast_set_id : record_set_id;
    for (auto set : components<action_set>())
        if (same_id(set->get_set_id(), wanted)) {
            set->execute(index, {});
            return;
        }
}

void fire_ended(int kind) {
    const GUID& wanted = kind == schedule_cast ? cast_schedule_ended_id : record_schedule_ended_id;
    const auto events = first_component<event_manager>();
    if (!events)
        return;
    for (auto event : components<event_def>())
        if (same_id(event->get_id(), wanted)) {
            events->fire(event_type::event, event.get(), event_manager::no_param);
            return;
        }
}

// The active playlist becomes the playing one, from its first entry.
void play_active_playlist() {
    play_manager* player = core::get_player(true);
    if (!player)
        return;
    playlist* list = player->get_active_playlist();
    if (!list)
        return;
    player->set_playing_playlist(list->get_id());
    if (list->count() > 0)
        if (const list_info* first = list->entry_at(0))
            player->play(*first);
}

class scheduler final : private timer {
public:
    std::vector<schedule_item> items;

    bool add(int kind, std::time_t start, std::time_t end, bool play, bool close, std::wstring& message) {
        for (auto& item : items) {
            const bool overlaps = (item.start >= start && item.start <= end) ||
                                  (item.end >= start && item.end <= end) ||
                                  (start >= item.start && start <= item.end) || (end >= item.start && end <= item.end);
            if (!overlaps)
                continue;
            if (item.kind != kind) {
                message = L"녹음과 방송 예약시간이 일부 겹칩니다.\n녹음과 방송은 동시에 실행할 수 없습니다";
                return false;
            }
            item.start = static_cast<std::int32_t>(start);
            item.end = static_cast<std::int32_t>(end);
            item.play = play;
            item.close = close;
            return true;
        }
        std::erase_if(items, [&](const schedule_item& item) { return item.kind == kind; });
        items.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end),
                         static_cast<std::uint8_t>(kind), play, close, false});
        set(100);
        return true;
    }

    void remove(int kind) {
        std::erase_if(items, [&](const schedule_item& item) { return item.kind == kind; });
        if (items.empty())
            kill();
    }

private:
    void on_timer() override {
        if (items.empty()) {
            kill();
            return;
        }
        const std::time_t now = std::time(nullptr);
        for (std::size_t index = 0; index < items.size();) {
            schedule_item& item = items[index];
            if (!item.started && now >= item.start) {
                // The tick may run again inside what the actions do (a message box): the item is marked first.
                item.started = true;
                const int kind = item.kind;
                const bool play = item.play;
                bool run = false;
                if (const auto manager = first_component<session_manager>()) {
                    const HWND opened =
                        kind == schedule_cast ? manager->open_cast_window() : manager->open_record_window();
                    run = opened || !sessions().is_started();
                }
                if (run) {
                    run_action(kind, start_action);
                    if (play)
                        play_active_playlist();
                }
                return;
            }
            if (item.started && now >= item.end) {
                const schedule_item ended = item;
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
                if (items.empty())
                    kill();
                if (sessions().is_started()) {
                    run_action(ended.kind, stop_action);
                    if (ended.close)
                        run_action(ended.kind, close_action);
                    if (ended.play)
                        if (play_manager* player = core::get_player(true))
                            player->stop(stop_reason::command);
                    fire_ended(ended.kind);
                }
                return;
            }
            ++index;
        }
    }
};

scheduler& the_scheduler() {
    static scheduler instance;
    return instance;
}

class schedule_lifecycle final : public static_component<app_lifecycle> {
public:
    void on_init() override {
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&classes);
    }
};

static_component_registrar<schedule_lifecycle> lifecycle_record;
static_component_registrar<constant_event_def> record_ended_record(record_schedule_ended_id, L"예약 녹음이 끝났을 때");
static_component_registrar<constant_event_def> cast_ended_record(cast_schedule_ended_id, L"예약 방송이 끝났을 때");

} // namespace

bool add_schedule(int kind, std::time_t start, std::time_t end, bool play, bool close, std::wstring& message) {
    return the_scheduler().add(kind, start, end, play, close, message);
}

void remove_schedule(int kind) {
    the_scheduler().remove(kind);
}

bool find_schedule(int kind, schedule_entry& entry) {
    for (const auto& item : the_scheduler().items)
        if (item.kind == kind) {
            entry = {item.start, item.end, item.play != 0, item.close != 0};
            return true;
        }
    return false;
}

void open_schedule_dialog(int kind, HWND owner) {
    schedule_entry entry;
    const bool existing = find_schedule(kind, entry);
    const bool cast = kind == schedule_cast;
    schedule_dialog dialog({
        .template_id = schedule_dialog_id,
        .library = this_library(),
        .caption_new = cast ? L"방송 예약" : L"녹음 예약",
        .caption_edit = cast ? L"방송 예약 수정" : L"녹음 예약 수정",
        .completion_event = cast ? cast_schedule_ended_id : record_schedule_ended_id,
        .existing =
            existing ? std::optional(schedule_times{entry.start, entry.end, entry.close, entry.play}) : std::nullopt,
        .cancel_entry = [kind] { remove_schedule(kind); },
        .accept =
            [kind](const schedule_times& times, std::wstring& message) {
                return add_schedule(kind, times.start, times.end, times.play, times.close_window, message);
            },
    });
    dialog.run_dialog(owner);
}
