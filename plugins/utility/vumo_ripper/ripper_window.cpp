/*
 * Runs a saving as a small state machine driven by a window timer. After start has checked the
 * fields, each tick either begins a connection, waits for one, shows the progress of a running
 * ripper, or deals with one that has ended by moving to the next address or stopping. A connection
 * is opened on its own thread in a connect_attempt shared with the window, and a posted message
 * brings the ripper back to the UI thread. Stopping, closing and retrying all pass through
 * close_ripper, which gives up a pending connection and adds the file's size to the total.
 */
#include "plugins/utility/vumo_ripper/ripper_window.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/thread.h"
#include "common/core/utility.h"
#include "common/ui/folder_dialog.h"
#include "contracts/list_info.h"
#include "contracts/main_window.h"
#include "contracts/stream_failures.h"
#include "plugins/utility/vumo_ripper/resource.h"
#include "plugins/utility/vumo_ripper/ripper_schedule.h"
#include "shared/schedule/schedule_dialog.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

constexpr UINT_PTR save_timer = 1;
// Posted by a connection's thread when its `open` has ended.
constexpr UINT msg_connected = WM_APP + 1;
// The longest that a stop waits for a connection's thread: its waits on the station end at once when it is given up,
// but a host name being looked up cannot be cut short. The exit waits once for all of them, and less.
constexpr DWORD longest_wait_for_connection = 2000;
constexpr DWORD longest_wait_at_exit = 1000;
constexpr unsigned tick_milliseconds = 200;
constexpr int stored_entries = 100, recent_kept = 20;

constexpr const wchar_t* help_text =
    L"1. 기능\n1) 기존 녹음방식(디코딩 및 재인코딩)과는 달리 바로 저장하므로 음질저하가 없습니다.\n"
    L"2) 메타데이터가 있는 방송일 경우(샤우트캐스트) 큐시트를 저장함으로써\n   트랙 정보를 확인할 수 있습니다.\n"
    L"3) 추출하고자 하는 방송을 동시에 제한없이 저장할 수 있습니다.\n"
    L"4) 지원하는 형식은 MP2/MP3, Ogg Vorbis, AAC, AAC Plus, AC3 스트림입니다.\n";

// The address and folder last typed, and the lists of those last saved from.
struct box_choices {
    std::vector<std::wstring> recent_urls;
    std::wstring url;
    std::vector<std::wstring> recent_folders;
    std::wstring folder;
};

using choice_row = setting_row<box_choices>;

// Loading and storing both go through this one table, so the keys cannot differ between them.
constexpr choice_row choice_rows[] = {
    choice_row::at<&box_choices::recent_urls>(L"url%02d").numbered(0, stored_entries),
    choice_row::at<&box_choices::url>(L"url"),
    choice_row::at<&box_choices::recent_folders>(L"folder%02d").numbered(0, stored_entries),
    choice_row::at<&box_choices::folder>(L"folder"),
};

std::wstring clock_of(std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    return format_wide(L"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
}

// A clock set back gives zero, not a negative time. Hours do not wrap at a day: 90061 seconds read
// "25:01:01".
std::wstring duration_since(std::time_t start) {
    const long long seconds = std::max<long long>(0, std::time(nullptr) - start);
    return format_wide(L"%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

// The connections' threads that have not ended yet, those of windows that have gone too.
std::atomic<int> connections_running = 0;

// Zero stands for an empty file and for one that is missing or cannot be queried. The two halves
// make one 64-bit size: high 1 and low 0 are 4294967296 bytes.
std::int64_t size_of(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return std::int64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

} // namespace

// One station's `open`, on a thread of its own, which keeps this library loaded while it runs. The window takes the
// ripper when the thread has posted that it is done; one that is given up is left to its thread, which then closes it
// and sends the window nothing.
struct ripper_window::connect_attempt {
    // Set by the window and polled by the thread through its stop signal, so it is atomic and
    // needs no lock.
    std::atomic<bool> given_up = false;
    // Belongs to the thread until finished is set; after that to the window, unless left_alone was
    // set first.
    std::unique_ptr<stream_ripper> ripper = std::make_unique<stream_ripper>();
    // The starting value also serves when no thread could be started: on_connected then treats it
    // as a failed connection.
    rip_result result = rip_result::no_connection;
    // Manual reset: once set it stays set, so a wait that begins after the thread has ended
    // returns at once.
    unique_handle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::mutex mutex; // over the two below
    bool finished = false;
    bool left_alone = false; // the window went on without the thread, which then ends the ripper itself
};

ripper_window::ripper_window(std::wstring initial_url, std::wstring schedule_id)
    : listed_window(IDD_RIPPER), initial_url_(std::move(initial_url)), schedule_id_(std::move(schedule_id)) {
    snaps_to_windows = true;
    has_minimize_button = opens_beside_player = true;
    key_scope = &ripper_scope;
    frame_caption = L"음악 방송 저장";
}

ripper_window* ripper_window::create_window(const std::wstring& initial_url, const std::wstring& schedule_id) {
    HWND owner = nullptr;
    if (auto main = first_component<main_window>())
        owner = main->get_hwnd();
    return open_new([&] { return new ripper_window(initial_url, schedule_id); }, owner);
}

void ripper_window::open_window(const std::wstring& initial_url) {
    create_window(initial_url, L"");
}

ripper_window* ripper_window::find(const std::wstring& schedule_id) {
    // Windows without a schedule all have an empty id, so an empty one must match none of them.
    for (ripper_window* window : open_ones())
        if (window->hwnd && !schedule_id.empty() && window->schedule_id_ == schedule_id)
            return window;
    return nullptr;
}

// A start may close the window, which then takes its object with it.
void ripper_window::start_scheduled(const std::wstring& schedule_id) {
    if (ripper_window* window = find(schedule_id)) {
        // The handle is copied first because start can destroy the object; a stale handle only
        // makes the later call fail.
        const HWND shown = window->hwnd;
        if (!window->saving_)
            window->start();
        SetForegroundWindow(shown);
        return;
    }
    // on_create has already filled the fields from the schedule entry, so start finds them ready.
    // A window opened by the scheduler is minimized, while one already open is brought to the
    // front.
    if (ripper_window* window = create_window(L"", schedule_id)) {
        const HWND shown = window->hwnd;
        window->start();
        ShowWindow(shown, SW_MINIMIZE);
    }
}

void ripper_window::show_scheduled(const std::wstring& schedule_id) {
    if (ripper_window* window = find(schedule_id)) {
        ShowWindow(window->hwnd, SW_RESTORE);
        SetForegroundWindow(window->hwnd);
        return;
    }
    create_window(L"", schedule_id);
}

bool ripper_window::stop_scheduled(const std::wstring& schedule_id, bool close_window) {
    ripper_window* window = find(schedule_id);
    if (!window)
        return false;
    if (window->saving_)
        window->stop();
    // Closes directly, not through on_cancel, which would ask the user while a saving runs. True
    // is returned for any open window, even one that was not saving.
    if (close_window)
        window->close();
    return true;
}

ripper_window* ripper_window::active_one() {
    const HWND active = GetActiveWindow();
    // GetActiveWindow is null when no window of this thread is active; the test of hwnd keeps an
    // object without a window from matching that null.
    for (ripper_window* window : open_ones())
        if (window->hwnd && window->hwnd == active)
            return window;
    return nullptr;
}

void ripper_window::on_create() {
    // Later steps override earlier ones: the defaults, then the settings last stored, then the
    // address given by the caller, then the schedule entry.
    set_saving(false);
    set_checked(IDC_RETRY, true);
    set_checked(IDC_WANT_METADATA, true);
    load_settings();
    if (!initial_url_.empty())
        set_text(IDC_URL, initial_url_);
    if (ripper_schedule_entry entry; !schedule_id_.empty() && ripper_schedule::instance().get(schedule_id_, entry)) {
        set_text(IDC_URL, entry.url);
        set_text(IDC_FOLDER, entry.folder);
        set_text(IDC_FILE_NAME, entry.file_name);
        set_checked(IDC_RETRY, entry.retry);
        set_checked(IDC_WANT_METADATA, entry.want_metadata);
    }
}

void ripper_window::load_settings() {
    box_choices stored;
    ::load_settings(own_config_section(), choice_rows, stored);
    set_choices(IDC_URL, stored.recent_urls);
    set_choices(IDC_FOLDER, stored.recent_folders);
    set_text(IDC_URL, stored.url);
    set_text(IDC_FOLDER, stored.folder);
}

void ripper_window::store_settings() const {
    save_settings(own_config_section(), choice_rows,
                  box_choices{.recent_urls = choices(IDC_URL),
                              .url = text(IDC_URL),
                              .recent_folders = choices(IDC_FOLDER),
                              .folder = text(IDC_FOLDER)});
}

// Reads the fields into urls_ and target_base_, and shows a message for the first one refused.
// Success leaves at least one address in urls_, which begin_connect needs for its index.
bool ripper_window::check_fields() {
    urls_.clear();
    url_index_ = 0;
    auto refuse = [&](const wchar_t* message) {
        MessageBoxW(hwnd, message, product_name, MB_OK);
        return false;
    };
    const std::wstring url = std::wstring(trimmed(text(IDC_URL)));
    if (url.empty())
        return refuse(L"주소를 입력하세요");
    // Only the typed address is tested here. Those that come out of a list are judged by the
    // ripper's open, and on_connected reports the result.
    if (!starts_with_ignoring_case(url, L"http://"))
        return refuse(L"지원하지 않는 프로토콜입니다.(HTTP 지원)");
    // A list address is fetched while the window takes its messages, and a close meanwhile ends the command.
    std::vector<list_info> entries;
    bool found = false;
    if (!survives([&] { found = core::add_file(url.c_str(), entries); }))
        return false;
    if (!found)
        return refuse(L"주소가 잘못 되었습니다");
    for (const list_info& entry : entries)
        urls_.push_back(entry.path);
    if (urls_.empty())
        return refuse(L"잘못된 주소입니다\n다시 한번 확인하십시오.");
    std::wstring folder = std::wstring(trimmed(text(IDC_FOLDER)));
    if (folder.empty())
        return refuse(L"저장할 폴더를 선택하십시오");
    if (!utility::check_directory(folder.c_str()))
        return refuse(L"저장할 폴더가 잘못되었습니다\n다시 한번 확인하십시오");
    const std::wstring name = std::wstring(trimmed(text(IDC_FILE_NAME)));
    if (name.empty())
        return refuse(L"저장할 파일을 입력하십시오");
    if (!folder.ends_with(L'\\'))
        folder += L'\\';
    // Folder "C:\Radio" and name "show" give "C:\Radio\show". This is only a base: the path of the
    // file written is asked of the ripper.
    target_base_ = folder + utility::check_filename(name.c_str()).wstr();
    return true;
}

bool ripper_window::start() {
    if (!check_fields())
        return false;
    const std::wstring url = std::wstring(trimmed(text(IDC_URL)));
    const std::wstring name = std::wstring(trimmed(text(IDC_FILE_NAME)));
    set_title(name);
    // The options are copied into members because later reconnections work from these and not from
    // the controls.
    retry_ = checked(IDC_RETRY);
    want_metadata_ = checked(IDC_WANT_METADATA);
    start_time_ = std::time(nullptr);
    saved_bytes_ = 0;
    // The reason to show if nothing gets saved; a more definite failure replaces it later.
    nothing_saved_because_ = L"방송에서 받은 소리가 없습니다";
    // No connection is made here: the first tick, 200 ms later, finds neither a ripper nor an
    // attempt and begins one.
    SetTimer(hwnd, save_timer, tick_milliseconds, nullptr);
    set_saving(true);
    // Read before the recent list is changed and put back after, so the box ends with what was
    // typed.
    const std::wstring typed_folder = text(IDC_FOLDER);
    utility::recent_list(item(IDC_URL), url.c_str(), recent_kept);
    set_text(IDC_URL, url);
    utility::recent_list(item(IDC_FOLDER), typed_folder.c_str(), recent_kept);
    set_text(IDC_FOLDER, typed_folder);
    return true;
}

// The line "저장 완료" stands only where something was saved; a saving that never reached the station, or got
// nothing from it, says so instead.
void ripper_window::stop() {
    KillTimer(hwnd, save_timer);
    set_saving(false);
    // Has to come before the status line is built, since closing adds the last file to
    // saved_bytes_, which decides between "saved" and the reason for nothing.
    close_ripper();
    const std::wstring saved_line = L"저장 완료 : " + clock_of(start_time_) + L" - " + clock_of(std::time(nullptr));
    set_status(
        job_ending_line({.unit = L"파일", .verb = L"저장", .all_done_line = saved_line},
                        {.total = 1, .done = saved_bytes_ > 0 ? 1u : 0u, .nothing_reason = nothing_saved_because_}));
}

// A connection still being made is given up first. An empty file of a connection that brought nothing is no saving: it
// goes, and the count stays as it was.
void ripper_window::close_ripper(bool window_stays) {
    // Comes before the test of ripper_, because ending an attempt can hand over a ripper that must
    // be closed here too.
    end_connect(window_stays);
    if (!ripper_)
        return;
    // Closed before its size is read, so that the file is complete. After a tick that saw the
    // connection end this is the second close of the same ripper, so close has to bear being
    // repeated.
    ripper_->close();
    const std::wstring& path = ripper_->target_path();
    if (const std::int64_t size = size_of(path); size > 0)
        saved_bytes_ += size;
    else if (!path.empty())
        DeleteFileW(path.c_str());
    // Last, because path refers into the ripper. A second call of close_ripper then finds nothing
    // to do.
    ripper_.reset();
}

void ripper_window::next_address() {
    close_ripper();
    // Goes round the list: with three addresses 0, 1, 2, 0; with one address the same is tried
    // again. The lower bound of 1 keeps the modulus from being zero. The next tick makes the
    // connection.
    url_index_ = (url_index_ + 1) % std::max<std::size_t>(urls_.size(), 1);
    set_status(L"재접속 중입니다");
}

void ripper_window::begin_connect() {
    auto attempt = std::make_shared<connect_attempt>();
    // Counted before the thread starts, so the thread cannot lower the count before it was raised.
    ++connections_running;
    // The thread gets copies of the handle, address, path and option, and a share of the attempt,
    // but never the window object, which may be gone before open returns.
    const bool started =
        start_keeping_library(this_library(), [attempt, hwnd = hwnd, url = urls_[url_index_], target = target_base_,
                                               metadata = want_metadata_]() mutable {
            {
                // The inner block ends the stop signal's scope with open, before the result is
                // handed over.
                const stop_signal::thread_scope until_given_up([&] { return attempt->given_up.load(); });
                attempt->result = attempt->ripper->open(url, target, metadata);
            }
            bool left_alone = false;
            {
                // The lock settles who ends the ripper. If finished is set first, the window takes
                // it; if the window sets left_alone first, the thread closes it below. Without the
                // lock both or neither could do so.
                const std::lock_guard lock(attempt->mutex);
                attempt->finished = true;
                left_alone = attempt->left_alone;
                if (!attempt->given_up)
                    PostMessageW(hwnd, msg_connected, 0, 0);
            }
            // Set after finished, so a window woken by it in time finds the attempt finished and
            // takes the ripper.
            SetEvent(attempt->done.get());
            if (left_alone) {
                attempt->ripper->close();
                if (const std::wstring& path = attempt->ripper->target_path(); !path.empty() && size_of(path) == 0)
                    DeleteFileW(path.c_str());
            }
            // The thread's share goes before the count drops, so that a ripper left to this thread
            // is destroyed by the time let_connections_end sees zero.
            attempt.reset();
            --connections_running;
        });
    if (!started) {
        --connections_running;
        attempt->finished = true; // as a connection that failed
        PostMessageW(hwnd, msg_connected, 0, 0);
    }
    // In time for on_connected even if the thread has already ended: its message is posted, and
    // this same UI thread handles it only after returning to its message loop.
    connecting_ = std::move(attempt);
}

// Gives up a connection being made. While the window stays, its thread is waited for, and what it made is taken if
// it ends in time; otherwise the thread ends the ripper itself.
void ripper_window::end_connect(bool window_stays) {
    if (!connecting_)
        return;
    // Cleared first, so a message already posted by this attempt finds nothing to take.
    const std::shared_ptr<connect_attempt> attempt = std::exchange(connecting_, nullptr);
    // Before the wait, since this is what makes the thread's own waits end early.
    attempt->given_up = true;
    if (window_stays)
        WaitForSingleObject(attempt->done.get(), longest_wait_for_connection);
    {
        const std::lock_guard lock(attempt->mutex);
        // Decided under the same lock in which the thread sets finished. This also covers a thread
        // that ends just after the wait has run out.
        attempt->left_alone = !attempt->finished;
    }
    if (!attempt->left_alone)
        ripper_ = std::move(attempt->ripper);
}

void ripper_window::let_connections_end() {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    for (const DWORD start = GetTickCount(); connections_running > 0 && GetTickCount() - start < longest_wait_at_exit;)
        Sleep(10);
}

void ripper_window::on_connected() {
    if (!connecting_)
        return; // from a connection given up meanwhile
    // The message does not say which attempt it came from. One left from an earlier attempt can
    // arrive while a new one is still connecting, and must not take its ripper while the thread
    // uses it.
    if (const std::lock_guard lock(connecting_->mutex); !connecting_->finished)
        return;
    const std::shared_ptr<connect_attempt> attempt = std::exchange(connecting_, nullptr);
    // Taken whatever the result, so that next_address or stop closes it and removes an empty file.
    ripper_ = std::move(attempt->ripper);
    // Only a failed connection and a wrong answer are retried, and only when asked; the other
    // failures end the saving at once. stop writes a closing line of its own, so the particular
    // message is set after it.
    switch (attempt->result) {
    case rip_result::started:
        return set_status(L"접속중입니다");
    case rip_result::no_connection:
        nothing_saved_because_ = L"방송에 접속하지 못했습니다";
        if (retry_)
            return next_address();
        stop();
        return set_status(L"접속 실패");
    case rip_result::not_a_station:
        nothing_saved_because_ = L"방송 서버의 응답이 아닙니다";
        if (retry_)
            return next_address();
        stop();
        return set_status(L"접속 실패: " + nothing_saved_because_);
    case rip_result::bad_address:
        stop();
        return set_status(L"주소형식이 잘못되었습니다");
    case rip_result::secure_address:
        stop();
        return set_status(L"보안 주소(https://)는 지원하지 않습니다");
    case rip_result::no_file:
        stop();
        return set_status(L"파일 생성 에러");
    }
    // Reached only by a result that none of the cases names.
    stop();
    set_status(L"알수 없는 오류");
}

void ripper_window::tick() {
    // Between connections there is no ripper: either an attempt is under way and the tick waits
    // for its message, or a new one is begun.
    if (!ripper_) {
        if (!connecting_)
            begin_connect();
        return;
    }
    if (ripper_->is_running()) {
        const std::wstring size = utility::make_number_string(std::to_wstring(ripper_->total_bytes()).c_str()).wstr();
        return set_status(format_wide(L"저장 시간 : %s ( 용량 : %s )", duration_since(start_time_), size));
    }
    // The connection ended: its file and cue sheet are complete, and the next one begins a new file. A file that
    // could not be written ends the saving, since the next would fare no better.
    ripper_->close();
    // The reason is set before stop is called, because stop puts it into its line when nothing was
    // saved.
    if (ripper_->write_failed())
        nothing_saved_because_ = L"파일에 쓰지 못했습니다";
    // Another connection to a station that sends no audio would bring none either.
    if (ripper_->is_undecodable()) {
        nothing_saved_because_ = stream_failure::cannot_decode;
        return stop();
    }
    // next_address closes the ripper again, and there the size of the finished file is counted.
    if (retry_ && !ripper_->write_failed())
        return next_address();
    const std::wstring failed = L"저장 실패 -> 시간: " + duration_since(start_time_);
    stop();
    set_status(failed);
}

// The one place that changes saving_, so the flag, the two buttons and the locked fields stay in
// step.
void ripper_window::set_saving(bool saving) {
    saving_ = saving;
    show(IDC_START, !saving);
    show(IDC_STOP, saving);
    enable({IDC_URL, IDC_FOLDER, IDC_FILE_NAME, IDC_RETRY, IDC_WANT_METADATA, IDC_CHOOSE_FOLDER}, !saving);
}

void ripper_window::set_status(const std::wstring& status) {
    set_text(IDC_STATUS, status);
}

void ripper_window::choose_folder() {
    // Callers outside the dialog can reach this too, so disabling the button is not enough to keep
    // the folder fixed during a saving.
    if (saving_)
        return;
    folder_dialog chooser;
    if (chooser.modal(hwnd) == IDOK)
        set_text(IDC_FOLDER, chooser.get_path());
}

void ripper_window::show_help() {
    MessageBoxW(hwnd, help_text, product_name, MB_OK);
}

void ripper_window::start_or_stop() {
    if (saving_)
        stop();
    else
        start();
}

void ripper_window::on_command(int id, int) {
    switch (id) {
    case IDC_START:
    case IDOK:
        // Enter arrives as IDOK even while the start button is hidden, so a running saving must be
        // left alone here.
        if (!saving_)
            start();
        return;
    case IDC_STOP:
        return stop();
    case IDC_CHOOSE_FOLDER:
        return choose_folder();
    case IDC_SHOW_HELP:
        return show_help();
    case IDC_SCHEDULE:
        return put_on_schedule();
    case 503:
        ShowWindow(hwnd, SW_MINIMIZE);
        return;
    }
}

void ripper_window::on_timer(UINT_PTR id) {
    // A timer message already queued can still arrive after KillTimer; without the test of saving_
    // it would begin a new connection after a stop.
    if (id == save_timer && saving_)
        tick();
}

// Leaves the times, close_window and started at their defaults. The callers fill in the times and
// close_window, and the schedule's update keeps started.
ripper_schedule_entry ripper_window::entry_of_fields() const {
    return {.url = text(IDC_URL),
            .folder = text(IDC_FOLDER),
            .file_name = text(IDC_FILE_NAME),
            .retry = checked(IDC_RETRY),
            .want_metadata = checked(IDC_WANT_METADATA)};
}

void ripper_window::put_on_schedule() {
    if (!check_fields())
        return;
    ripper_schedule& schedule = ripper_schedule::instance();
    ripper_schedule_entry existing;
    // The id can outlive its entry, which the schedule drops once it has ended. The dialog then
    // opens as for a new entry.
    const bool has_entry = !schedule_id_.empty() && schedule.get(schedule_id_, existing);
    schedule_dialog dialog(
        {.template_id = IDD_RIPPER_SCHEDULE,
         .library = this_library(),
         .caption_new = L"방송 저장 예약",
         .caption_edit = L"방송 저장 예약 수정",
         .completion_event = all_scheduled_saved_event_id,
         .existing = has_entry ? std::optional(schedule_times{existing.start, existing.end, existing.close_window})
                               : std::nullopt,
         .cancel_entry = [&] { schedule.remove(schedule_id_); }});
    if (dialog.run_dialog(hwnd) != IDOK)
        return;
    if (dialog.cancelled) {
        // Without the id the window is an ordinary one again: the scheduler no longer finds it,
        // and closing it writes nothing back.
        schedule_id_.clear();
        return;
    }
    ripper_schedule_entry entry = entry_of_fields();
    entry.start = dialog.times.start;
    entry.end = dialog.times.end;
    entry.close_window = dialog.times.close_window;
    if (has_entry)
        schedule.update(schedule_id_, entry);
    else
        schedule_id_ = schedule.add(entry);
}

void ripper_window::on_cancel() {
    // Closing a scheduled window that is not saving puts its edited fields back into the entry
    // with the times unchanged. A refused field keeps the window open.
    if (!schedule_id_.empty() && !saving_) {
        if (!check_fields())
            return;
        if (ripper_schedule_entry entry; ripper_schedule::instance().get(schedule_id_, entry)) {
            ripper_schedule_entry changed = entry_of_fields();
            changed.start = entry.start;
            changed.end = entry.end;
            changed.close_window = entry.close_window;
            ripper_schedule::instance().update(schedule_id_, changed);
        }
    }
    if (saving_ &&
        MessageBoxW(hwnd, L"현재 방송을 저장하고 있습니다\n종료하겠습니까?", product_name, MB_YESNO) != IDYES)
        return;
    KillTimer(hwnd, save_timer);
    // No wait for a pending connection, as the window is going; its thread closes what it made.
    close_ripper(false);
    close();
}

LRESULT ripper_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == msg_connected) {
        on_connected();
        return TRUE;
    }
    if (message == WM_DESTROY) {
        // Covers closes that do not come through on_cancel, such as the scheduler's; after
        // on_cancel it finds nothing left. The settings can still be read here because child
        // controls are destroyed only after their parent gets WM_DESTROY.
        close_ripper(false);
        store_settings();
    }
    return framed_dialog::dialog_proc(message, wparam, lparam);
}
