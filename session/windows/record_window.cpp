/*
 * Takes the recording window from opening to the report at the end of a recording. Opening builds
 * the skin, loads the voice effects and opens the session; start, pause and stop then go through
 * session control, while the timer picks up the engine's messages and ends the recording on them.
 * start_tick_ and file_ describe the recording under way, and stop() clears both, so the methods
 * that report copy what they need before calling it. A change of method rebuilds the whole skin,
 * whose states are then restored from the settings, the session and the members.
 */
#include "session/windows/record_window.h"

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "session/resource.h"
#include "session/schedule.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/voice_effect_chain.h"
#include "session/windows/sheets.h"

#include <string>

namespace {

// Ids of the skin's controls, not of dialog items. The shared window learns most of them through
// record_kind; pause, minimise and the two file texts are handled here alone.
enum control : unsigned {
    close_button = 701,
    record_mixer_button = 703,
    start_button = 704,
    recording_button = 705,
    stop_button = 706,
    idle_stop_button = 707,
    mixing_radio = 708,
    sound_card_radio = 709,
    voice_button = 710,
    effect_button = 711,
    settings_button = 712,
    voice_slider = 713,
    music_slider = 714,
    mixer_slider = 715,
    duck_slider = 716,
    fade_slider = 717,
    pause_button = 718,
    minimise_button = 720,
    schedule_button = 721,
    file_text = 800,
    extension_text = 801,
};

constexpr session_window_kind record_kind{
    .session = session_kind::record,
    .key_scope = record_window_scope,
    .template_id = IDD_RECORD,
    .schedule = schedule_record,
    .page = L"Record",
    .x_key = L"record_pos_x",
    .y_key = L"record_pos_y",
    .settings = &session_settings::record,
    .close_button = close_button,
    .schedule_button = schedule_button,
    .settings_button = settings_button,
    .effect_button = effect_button,
    .start_button = start_button,
    .running_button = recording_button,
    .stop_button = stop_button,
    .idle_stop_button = idle_stop_button,
    .mixing_radio = mixing_radio,
    .sound_card_radio = sound_card_radio,
    .voice_button = voice_button,
    .record_mixer_button = record_mixer_button,
    .voice_slider = voice_slider,
    .music_slider = music_slider,
    .mixer_slider = mixer_slider,
    .duck_slider = duck_slider,
    .fade_slider = fade_slider,
};

} // namespace

record_window::record_window() : only_window(record_kind) {}

HWND record_window::open() {
    // The lambda stands inside a member function and so may call the private constructor, which
    // open_only could not reach by itself.
    const record_window* window = open_only([] { return new record_window; }, HWND(nullptr));
    return window ? window->hwnd : nullptr;
}

// The position is saved while the window still exists, and the session closes after that.
// WM_NCDESTROY follows later and goes to the shared procedure, which drops the skin and waits for
// the fade thread.
LRESULT record_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        kill();
        save_position();
        sessions().close();
        return FALSE;
    }
    return session_window::dialog_proc(message, wparam, lparam);
}

void record_window::on_init() {
    // Comes first because it sets mixing_, by which build_skin picks its parts and open_session
    // its volumes.
    begin_init();
    build_skin();
    voice_effects().load_chain(false);
    sessions().prepare();
    open_session();
}

void record_window::build_skin() {
    // Runs again at each change of method. If the picture does not load, skin_ stays null, which
    // is why show_buttons, start and stop test it.
    skin_.reset();
    const resource_scope resources;
    auto image = skin::load_png_resource(L"PNG", IDR_RECORD_SKIN);
    if (!image)
        return;
    // The sound-card parts must go onto the picture now, because make_skin takes it over in the
    // next step.
    if (!mixing_)
        lay_over(*image, record_sheet::sound_card_parts);
    const _region* region = make_skin(std::move(image), record_sheet::design);

    using sheet = record_sheet;
    const skin_builder add{*skin_, region};
    add.button(close_button, L"닫기", sheet::close);
    add.button(start_button, L"녹음 시작", sheet::start);
    add.button(recording_button, L"녹음 시작", sheet::recording);
    add.button(stop_button, L"녹음 종료", sheet::stop);
    add.button(idle_stop_button, L"녹음 종료", sheet::stop);
    add.button(pause_button, L"일시 정지", sheet::pause);
    add.button(minimise_button, L"최소화", sheet::minimise);
    add_setup_buttons<sheet>(
        add, L"녹음 예약", L"뷰모에서 재생되는 음악과 마이크소리만 믹싱후 저장됨(마이크에 별도 음향효과 적용가능)",
        L"사운드 카드를 통한 녹음을 할 경우 선택(외부 음원<다른 재생기 또는 웹에서 나오는 음원>을 사용할 경우 사용)");
    add.button(voice_button, L"음성", sheet::voice);
    // The music slider gets no id while mixing, and set_shared_controls leaves its position alone
    // in the same case.
    add_volume_sliders<sheet>(add, mixing_ ? std::nullopt : std::optional(music_slider));
    add.text(file_text, {54, 55, 109, 68});
    add.text(extension_text, {54, 75, 109, 88});
    add.text(time_text, {54, 96, 109, 109});
    add_levels<sheet>(add);
    skin_->delete_backup_image();

    // A fresh skin knows nothing of a recording under way, so buttons, sliders and the voice and
    // pause marks are all set again.
    show_buttons(sessions().is_started());
    set_shared_controls();
    skin_->set_check(voice_button, voice_on_);
    skin_->set_check(pause_button, paused_);
    SetWindowTextW(hwnd, L"녹음하기");
    InvalidateRect(hwnd, nullptr, FALSE);
}

void record_window::show_buttons(bool running) {
    if (!skin_)
        return;
    show_transport(running);
    skin_->set_enable(pause_button, running);
    refresh_hover(hwnd);
}

void record_window::start() {
    if (sessions().is_started())
        return;
    // Shows the running buttons ahead of the start. The last line of the method asks the session
    // again, so a start that failed returns to the idle buttons.
    show_buttons(true);
    sessions().start();
    // Set even if the start failed: end_with takes a tick other than 0 to mean that a recording
    // was asked for, and reports the engine's texts as its failure.
    start_tick_ = GetTickCount();
    // The engine keeps the path of the last file that it opened, which a start that failed did not replace.
    file_ = sessions().is_started() ? current_file() : L"";
    const std::wstring& path = file_;
    if (!path.empty() && skin_) {
        // C:\Music\take.one.mp3 shows as "take.one.mp3" with the extension "mp3". Without a
        // backslash npos + 1 wraps to 0, and the whole path is the name.
        skin_->set_caption(file_text, path.substr(path.find_last_of(L'\\') + 1).c_str());
        const auto dot = path.find_last_of(L'.');
        skin_->set_caption(extension_text, dot == std::wstring::npos ? L"" : path.substr(dot + 1).c_str());
    }
    show_buttons(sessions().is_started());
}

namespace {

constexpr job_words record_words{.unit = L"파일", .verb = L"녹음"};

// The name in the window is cut to its first letters, so the end of a recording names its file and folder in full.
std::wstring file_and_folder(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    return L"파일: " + name + L"\n폴더: " + folder;
}

} // namespace

// A stop by the schedule or by an action stays silent: nobody may be there to answer.
void record_window::stop_and_tell() {
    // Both are read before stop(), which ends the session and clears file_.
    const bool was_recording = sessions().is_started();
    const std::wstring path = file_;
    stop();
    if (!was_recording)
        return;
    // The recording counts as done only if the file exists and sound went into it. With 0 bytes
    // the reason speaks of silence, whether or not a file is there; with bytes but no file it says
    // that none was made.
    const bool kept = !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    const bool heard = status.bytes_recorded > 0;
    const std::wstring all_done = L"녹음을 마쳤습니다.\n\n" + file_and_folder(path);
    // The writer removes a file that it wrote nothing into.
    const wchar_t* silent = settings.get(&session_settings::record_remove_silence)
                                ? L"소리가 모두 묵음으로 지워졌습니다\n(녹음 설정의 파일 앞뒤 묵음 제거)"
                                : L"녹음된 소리가 없습니다";
    show_job_ending(hwnd, {.unit = record_words.unit, .verb = record_words.verb, .all_done_line = all_done},
                    {.total = 1,
                     .done = kept && heard ? 1u : 0u,
                     .nothing_reason = heard ? L"녹음 파일이 만들어지지 않았습니다" : silent});
}

// The engine's texts end a recording that was asked for as a failure, naming what it kept of the sound until then.
void record_window::end_with(const std::wstring& texts) {
    // The tick stays set until stop(), whatever the session says of itself by now, so it still
    // tells a failed recording from news that came while idle.
    const bool was_asked = start_tick_ != 0;
    const std::wstring path = file_;
    stop();
    if (!was_asked)
        return show_texts(texts);
    job_tally tally{.total = 1, .failure = texts};
    if (status.bytes_recorded > 0 && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        tally.notes.push_back(L"끊기기 전까지 녹음한 소리는 남아 있습니다.\n" + file_and_folder(path));
    show_job_ending(hwnd, record_words, tally);
}

// Also runs when nothing is being recorded, as end_with calls it for any text. It resets all that
// belongs to one recording; a pause mark left behind would show the next one as paused when it is
// not.
void record_window::stop() {
    sessions().stop();
    start_tick_ = 0;
    file_.clear();
    paused_ = false;
    show_buttons(false);
    if (skin_)
        skin_->set_check(pause_button, false);
}

void record_window::toggle_pause() {
    // start() does not pass paused_ on, so a mark set while idle would show a pause that the
    // session knows nothing of.
    if (!sessions().is_started())
        return;
    paused_ = !paused_;
    skin_->set_check(pause_button, paused_);
    sessions().pause(paused_);
    refresh_hover(hwnd);
}

void record_window::choose_method(bool mixing) {
    // change_method refuses the method already in use and any change during a voice fade; the skin
    // is then left as it is.
    if (change_method(mixing))
        build_skin();
}

// The stop button is caught here because the shared handler would call plain stop(), which reports
// nothing. What this window does not treat itself goes on to that handler.
void record_window::on_command(unsigned id) {
    switch (id) {
    case pause_button:
        toggle_pause();
        break;
    case minimise_button:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case stop_button:
        stop_and_tell();
        break;
    default:
        session_window::on_command(id);
    }
}

void record_window::on_timer() {
    // end_with sets start_tick_ to 0 through stop(), so after a message the last time shown stays
    // in the window.
    if (const std::wstring texts = take_messages(); !texts.empty())
        end_with(texts);
    show_elapsed_time();
}
