#include "session/record_window.h"
#include "session/record_mixer_dialog.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/action_manager.h"
#include "contracts/play_callback.h"
#include "contracts/play_manager.h"
#include "contracts/window_snapper.h"
#include "session/level_meters.h"
#include "session/resource.h"
#include "session/schedule.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "session/sheets.h"
#include "session/voice_effect_chain.h"
#include "session/voice_fade.h"
#include "session/window_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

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
    time_text = 802,
    music_level_text = 803,
    voice_level_text = 804,
    duck_text = 805,
    fade_text = 806,
    music_meter = 807,
    voice_meter = 808,
};

record_window* open_window = nullptr;

} // namespace

record_window::record_window() {
    open_window = this;
}

record_window::~record_window() {
    meter_window = nullptr;
    open_window = nullptr;
}

record_window* record_window::current() {
    return open_window;
}

HWND record_window::open() {
    if (open_window)
        return nullptr;
    auto* window = new record_window;
    const resource_scope resources;
    if (!window->create(IDD_RECORD, nullptr)) {
        delete window;
        return nullptr;
    }
    window->restore_position();
    ShowWindow(window->hwnd, SW_SHOWNORMAL);
    return window->hwnd;
}

void record_window::step_slider(unsigned id, int delta, int minimum, int maximum) {
    if (skin_)
        step_skin_slider(hwnd, *skin_, id, delta, minimum, maximum);
}

bool record_window::pretranslate_message(MSG* message) {
    if (hwnd && forward_key(hwnd, *message, record_window_scope))
        return true;
    return hwnd && message->hwnd == hwnd && IsDialogMessageW(hwnd, message);
}

void record_window::restore_position() {
    restore_window_position(hwnd, L"record_pos_x", L"record_pos_y");
}

LRESULT record_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_init();
        return TRUE;
    case WM_COMMAND:
        on_command(LOWORD(wparam));
        return TRUE;
    case WM_HSCROLL:
        on_slider(static_cast<unsigned>(lparam));
        return TRUE;
    case music_data_message:
    case music_stopped_message:
    case voice_peak_message:
    case capture_stopped_message:
        if (skin_)
            show_meter_message(*skin_, message, wparam, mixing_);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return TRUE;
    case WM_DESTROY: {
        kill();
        save_window_position(hwnd, L"record_pos_x", L"record_pos_y");
        sessions().close();
        return FALSE;
    }
    case WM_NCDESTROY:
        skin_.reset();
        fading_ = false;
        fader_.wait();
        hwnd = nullptr;
        delete this;
        return TRUE;
    default:
        return FALSE;
    }
}

void record_window::on_init() {
    meter_window = hwnd;
    if (const auto snapper = first_component<window_snapper>())
        snapper->register_window(hwnd);
    voice_on_ = false;
    mixing_ = settings.record_mixing == 0;
    build_skin();
    voice_effects().load_chain(false);
    session_control& session = sessions();
    session.prepare();
    session.choose_record_line(settings.record_mixer);
    session.set_record_line_volume(settings.record_mixer_volume);
    session.set_capture_type(settings.capture_type != 0 ? 1 : 0);
    session.open();
    show_messages(false);
    session.set_voice(false);
    session.set_capture_method(mixing_ ? 0 : 1);
    session.set_music_volume(mixing_ ? session.get_main_volume() : settings.record_music_volume);
    session.set_mini_music_volume(mixing_ ? session.get_mini_volume() : settings.record_music_volume);
    session.set_voice_volume(0);
    start_tick_ = 0;
    set(100);
}

void record_window::show_messages(bool stop_recording) {
    std::wstring texts = take_messages();
    if (texts.empty())
        return;
    MessageBoxW(hwnd, (texts + L"\n").c_str(), L"VuMo Player", MB_OK);
    if (stop_recording)
        stop();
}

void record_window::build_skin() {
    skin_.reset();
    const resource_scope resources;
    auto image = skin::load_png_resource(L"PNG", IDR_RECORD_SKIN);
    if (!image)
        return;
    if (!mixing_)
        lay_over(*image, record_sheet::sound_card_parts);
    skin_ = std::make_unique<skin>(false);
    skin_->subclass(hwnd);
    const _region* region = skin_->add_region({0, 0}, record_sheet::design, std::move(image));
    skin_->create_skin(colour_key, record_sheet::design);

    using sheet = record_sheet;
    const skin_builder add{*skin_, region};
    add.button(close_button, L"닫기", sheet::close);
    add.button(start_button, L"녹음 시작", sheet::start);
    add.button(recording_button, L"녹음 시작", sheet::recording);
    add.button(stop_button, L"녹음 종료", sheet::stop);
    add.button(idle_stop_button, L"녹음 종료", sheet::stop);
    add.button(pause_button, L"일시 정지", sheet::pause);
    add.button(minimise_button, L"최소화", sheet::minimise);
    add.button(schedule_button, L"녹음 예약", sheet::schedule);
    add.button(settings_button, L"환경 설정", sheet::settings);
    add.button(effect_button, L"이펙트", sheet::effects);
    add.button(record_mixer_button, L"녹음 믹서 열기", sheet::mixer);
    add.button(mixing_radio, L"뷰모에서 재생되는 음악과 마이크소리만 믹싱후 저장됨(마이크에 별도 음향효과 적용가능)",
               sheet::mixing);
    add.button(
        sound_card_radio,
        L"사운드 카드를 통한 녹음을 할 경우 선택(외부 음원<다른 재생기 또는 웹에서 나오는 음원>을 사용할 경우 사용)",
        sheet::sound_card);
    add.button(voice_button, L"음성", sheet::voice);
    add.slider(voice_slider, sheet::voice_track, sheet::voice_thumb, 1000);
    if (!mixing_) {
        add.slider(music_slider, sheet::music_track, sheet::music_thumb, 1000, &sheet::music_track_image);
    }
    add.slider(mixer_slider, sheet::mixer_track, sheet::mixer_thumb, 1000);
    add.slider(duck_slider, sheet::duck_track, sheet::duck_thumb, 1000);
    add.slider(fade_slider, sheet::fade_track, sheet::fade_thumb, 2500);
    add.text(file_text, {54, 55, 109, 68});
    add.text(extension_text, {54, 75, 109, 88});
    add.text(time_text, {54, 96, 109, 109});
    if (mixing_) {
        add.text(music_level_text, {117, 105, 146, 115}, align_centre);
        add.meter(music_meter, {127, 68, 136, 100}, sheet::lit_level);
    }
    add.text(voice_level_text, mixing_ ? RECT{150, 105, 177, 115} : RECT{128, 105, 166, 116}, align_centre);
    add.meter(voice_meter, mixing_ ? RECT{159, 68, 168, 100} : RECT{144, 58, 153, 100}, sheet::lit_level);
    add.text(duck_text, {254, 71, 288, 83}, align_left, 8);
    add.text(fade_text, {254, 102, 288, 114}, align_left, 8);
    skin_->delete_backup_image();

    show_buttons(sessions().is_started());
    skin_->set_check(mixing_radio, mixing_);
    skin_->set_check(sound_card_radio, !mixing_);
    skin_->set_check(voice_button, voice_on_);
    skin_->set_check(pause_button, paused_);
    skin_->set_position(voice_slider, settings.record_voice_volume);
    skin_->set_position(mixer_slider, settings.record_mixer_volume);
    skin_->set_position(duck_slider, settings.record_fade_music_volume);
    skin_->set_position(fade_slider, settings.record_fade_duration);
    if (!mixing_)
        skin_->set_position(music_slider, settings.record_music_volume);
    skin_->set_caption(duck_text, printed(L"%d", settings.record_fade_music_volume).c_str());
    skin_->set_caption(fade_text, printed(L"%d", settings.record_fade_duration).c_str());
    skin_->set_enable(mixer_slider, !mixing_);
    skin_->set_enable(record_mixer_button, !mixing_);
    if (mixing_) {
        skin_->set_progress_position(music_meter, 0);
        skin_->set_caption(music_level_text, L"inf");
    }
    SetWindowTextW(hwnd, L"녹음하기");
    InvalidateRect(hwnd, nullptr, FALSE);
}

void record_window::show_buttons(bool running) {
    if (!skin_)
        return;
    skin_->set_visible(start_button, !running);
    skin_->set_visible(recording_button, running);
    skin_->set_visible(stop_button, running);
    skin_->set_visible(idle_stop_button, !running);
    skin_->set_enable(pause_button, running);
    refresh_hover(hwnd);
}

void record_window::start() {
    if (sessions().is_started())
        return;
    show_buttons(true);
    sessions().start();
    start_tick_ = GetTickCount();
    const std::wstring path = current_file();
    if (!path.empty() && skin_) {
        skin_->set_caption(file_text, path.substr(path.find_last_of(L'\\') + 1).c_str());
        const auto dot = path.find_last_of(L'.');
        skin_->set_caption(extension_text, dot == std::wstring::npos ? L"" : path.substr(dot + 1).c_str());
    }
    show_buttons(sessions().is_started());
}

void record_window::stop() {
    sessions().stop();
    start_tick_ = 0;
    paused_ = false;
    show_buttons(false);
    if (skin_)
        skin_->set_check(pause_button, false);
}

void record_window::toggle_pause() {
    if (!sessions().is_started())
        return;
    paused_ = !paused_;
    skin_->set_check(pause_button, paused_);
    sessions().pause(paused_);
    refresh_hover(hwnd);
}

void record_window::toggle_voice() {
    if (fading_)
        return;
    fader_.wait();
    voice_on_ = !voice_on_;
    skin_->set_check(voice_button, voice_on_);
    fading_ = true;
    if (fader_.create())
        fader_.priority(THREAD_PRIORITY_IDLE);
    else
        fading_ = false;
}

void record_window::choose_method(bool mixing) {
    if (fading_ || mixing == mixing_)
        return;
    mixing_ = mixing;
    settings.record_mixing = mixing ? 0 : 1;
    sessions().set_capture_method(settings.record_mixing);
    build_skin();
}

void record_window::open_settings() {
    if (settings_window_)
        return;
    auto* container = new config_container(nullptr, L"Record");
    settings_window_ = container;
    container->create(hwnd, true, &settings_window_);
}

void record_window::on_command(unsigned id) {
    switch (id) {
    case close_button:
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        break;
    case start_button:
        start();
        break;
    case stop_button:
        stop();
        break;
    case pause_button:
        toggle_pause();
        break;
    case minimise_button:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case schedule_button:
        open_schedule_dialog(schedule_record, hwnd);
        break;
    case settings_button:
        open_settings();
        break;
    case effect_button:
        voice_effects().open_effect_window(hwnd);
        break;
    case mixing_radio:
    case sound_card_radio:
        choose_method(id == mixing_radio);
        break;
    case voice_button:
        toggle_voice();
        break;
    case record_mixer_button:
        if (!mixing_)
            open_record_mixer_dialog(hwnd, session_kind::record);
        break;
    }
}

void record_window::on_slider(unsigned id) {
    if (!skin_)
        return;
    const int position = skin_->get_position(id);
    switch (id) {
    case voice_slider:
        settings.record_voice_volume = position;
        sessions().set_voice_volume(position);
        break;
    case music_slider:
        settings.record_music_volume = position;
        if (!voice_on_)
            sessions().set_music_volume(position);
        break;
    case mixer_slider:
        settings.record_mixer_volume = position;
        sessions().set_record_line_volume(position);
        break;
    case duck_slider:
        settings.record_fade_music_volume = position;
        skin_->set_caption(duck_text, printed(L"%d", position).c_str());
        break;
    case fade_slider:
        settings.record_fade_duration = position;
        skin_->set_caption(fade_text, printed(L"%d", position).c_str());
        break;
    }
}

void record_window::on_timer() {
    show_messages(true);
    if (start_tick_ != 0 && skin_) {
        const DWORD elapsed = GetTickCount() - start_tick_;
        wchar_t clock[32];
        _snwprintf(clock, 32, L"%02u:%02u:%02u", elapsed / 3600000, elapsed / 60000 % 60, elapsed / 1000 % 60);
        clock[31] = 0;
        skin_->set_caption(time_text, clock);
    }
}

int record_window::fade_thread::run() {
    record_window& window = window_;
    session_control& session = sessions();
    const bool mixing = window.mixing_;
    const voice_fade_levels levels{
        .duration_ms = settings.record_fade_duration,
        .music_while_voice = settings.record_fade_music_volume,
        .voice = settings.record_voice_volume,
        .music = mixing ? session.get_main_volume() : settings.record_music_volume,
        .mini_music = mixing ? session.get_mini_volume() : settings.record_music_volume,
        .coarse = session.get_capture_type() == 0 && !mixing,
    };
    run_voice_fade(window.voice_on_, levels, window.fading_);
    window.fading_ = false;
    return 0;
}
