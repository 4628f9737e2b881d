// The key-bindable actions of the record and cast windows. Each does nothing while its window is closed, and steps a
// slider by the id that the window's kind gives it.
#include "session/windows/window_actions.h"
#include "common/services/table_action_set.h"
#include "session/schedule.h"
#include "session/session_control.h"
#include "session/session_settings.h"
#include "session/voice_effect_chain.h"
#include "session/windows/cast_window.h"
#include "session/windows/record_window.h"

namespace {

constexpr GUID record_set_id = make_guid("{65245352-B68E-4ECC-A710-DE04924B6A6C}");
constexpr GUID cast_set_id = make_guid("{6BB38C05-4DC3-4287-A19C-CE357A14AAD9}");

// The action is a template argument, so each lambda yields a plain function of its own that a
// constant table can hold. The window is looked up at every run and no pointer is kept, since the
// user may have closed it since the last key.
template <void (*action)(record_window&)>
void on_record() {
    if (record_window* window = record_window::open_one())
        action(*window);
}

// Runs in both layouts of the cast window; actions that need controls of the full one go through
// on_full_cast.
template <void (*action)(cast_window&)>
void on_cast() {
    if (cast_window* window = cast_window::open_one())
        action(*window);
}

// Only the full layout has the mixing method and the sliders.
template <void (*action)(cast_window&)>
void on_full_cast() {
    // The window is tested first, as is_mini can't be asked of a closed one.
    if (cast_window* window = cast_window::open_one(); window && !window->is_mini())
        action(*window);
}

// A slider that only the sound-card method shows.
template <class Window>
void step_in_sound_card_method(Window& window, unsigned id, int delta) {
    // Asks the window which method it shows now. While mixing, the key leaves the slider alone.
    // The range is the one that add_volume_sliders gives these sliders.
    if (!window.is_mixing())
        window.step_slider(id, delta, 0, 1000);
}

// The steps are a hundredth of each range, 10 of 1000 and 25 of 2500, so a hundred presses cross
// any slider. The limits repeat the maxima in add_volume_sliders and must change along with them.
// Closing is posted, so that the action has returned before the window begins to go.
const action_item record_items[] = {
    {L"녹음 시작", on_record<[](record_window& w) { w.start(); }>},
    {L"녹음 정지", on_record<[](record_window& w) {
         // Without a started session the key does nothing, and stop() is not run for an idle
         // window.
         if (sessions().is_started())
             w.stop();
     }>},
    {L"녹음창 닫기", on_record<[](record_window& w) { PostMessageW(w.hwnd, WM_CLOSE, 0, 0); }>},
    {L"녹음 일시 정지", on_record<[](record_window& w) { w.toggle_pause(); }>},
    {L"녹음 최소화", on_record<[](record_window& w) { ShowWindow(w.hwnd, SW_MINIMIZE); }>},
    {L"녹음 예약", on_record<[](record_window& w) { open_schedule_dialog(schedule_record, w.hwnd); }>},
    {L"녹음 환경설정", on_record<[](record_window& w) { w.open_settings(); }>},
    {L"녹음 방식(믹싱, 믹서)",
     on_record<[](record_window& w) { w.choose_method(settings.get(&session_settings::record).mixing != 0); }>},
    {L"녹음 믹서 열기"},
    {L"녹음 효과 창", on_record<[](record_window& w) { voice_effects().open_effect_window(w.hwnd); }>},
    {L"녹음 멘트", on_record<[](record_window& w) { w.toggle_voice(); }>},
    {L"녹음 배경음악 크기 작게",
     on_record<[](record_window& w) { w.step_slider(w.kind().duck_slider, -10, 0, 1000); }>},
    {L"녹음 배경음악 크기 크게", on_record<[](record_window& w) { w.step_slider(w.kind().duck_slider, 10, 0, 1000); }>},
    {L"녹음 음악크기 변환 시간 작게",
     on_record<[](record_window& w) { w.step_slider(w.kind().fade_slider, -25, 0, 2500); }>},
    {L"녹음 음악크기 변환 시간 크게",
     on_record<[](record_window& w) { w.step_slider(w.kind().fade_slider, 25, 0, 2500); }>},
    {L"녹음 믹서 볼륨 작게",
     on_record<[](record_window& w) { step_in_sound_card_method(w, w.kind().mixer_slider, -10); }>},
    {L"녹음 믹서 볼륨 크게",
     on_record<[](record_window& w) { step_in_sound_card_method(w, w.kind().mixer_slider, 10); }>},
    {L"녹음 음악 볼륨 작게",
     on_record<[](record_window& w) { step_in_sound_card_method(w, w.kind().music_slider, -10); }>},
    {L"녹음 음악 볼륨 크게",
     on_record<[](record_window& w) { step_in_sound_card_method(w, w.kind().music_slider, 10); }>},
    {L"녹음 음성 볼륨 작게", on_record<[](record_window& w) { w.step_slider(w.kind().voice_slider, -10, 0, 1000); }>},
    {L"녹음 음성 볼륨 크게", on_record<[](record_window& w) { w.step_slider(w.kind().voice_slider, 10, 0, 1000); }>},
};

// What exists in the full layout alone goes through on_full_cast: the method, the sliders and the
// monitor choice. The mini mode's own key must stay with on_cast, or it could switch to the mini
// layout but never back. The monitor key goes round three modes by the remainder: 0 gives 1, 1
// gives 2, and 2 gives 0.
const action_item cast_items[] = {
    {L"방송 시작", on_cast<[](cast_window& w) { w.start(); }>},
    {L"방송 정지", on_cast<[](cast_window& w) {
         // A cast can be on its way before the session counts as started. The second test lets the
         // key call off such a start too.
         if (sessions().is_started() || w.is_starting())
             w.stop();
     }>},
    {L"방송창 닫기", on_cast<[](cast_window& w) { PostMessageW(w.hwnd, WM_CLOSE, 0, 0); }>},
    {L"방송 예약", on_cast<[](cast_window& w) { open_schedule_dialog(schedule_cast, w.hwnd); }>},
    {L"방송창 미니모드", on_cast<[](cast_window& w) { w.toggle_mini(); }>},
    {L"방송 환경설정", on_cast<[](cast_window& w) { w.open_settings(); }>},
    {L"방송 글자 보내기 시간 설정", on_cast<[](cast_window& w) { w.choose_title_time(); }>},
    {L"방송 글자 보내기", on_cast<[](cast_window& w) { w.send_typed_title(); }>},
    {L"방송 형태(뷰모, 믹서)",
     on_full_cast<[](cast_window& w) { w.choose_method(settings.get(&session_settings::cast).mixing != 0); }>},
    {L"방송 믹서 열기"},
    {L"방송 효과 창", on_cast<[](cast_window& w) { voice_effects().open_effect_window(w.hwnd); }>},
    {L"방송 멘트", on_cast<[](cast_window& w) { w.toggle_voice(); }>},
    {L"방송 배경음악 크기 작게",
     on_full_cast<[](cast_window& w) { w.step_slider(w.kind().duck_slider, -10, 0, 1000); }>},
    {L"방송 배경음악 크기 크게",
     on_full_cast<[](cast_window& w) { w.step_slider(w.kind().duck_slider, 10, 0, 1000); }>},
    {L"방송 음악크기 변환 시간 작게",
     on_full_cast<[](cast_window& w) { w.step_slider(w.kind().fade_slider, -25, 0, 2500); }>},
    {L"방송 음악크기 변환 시간 크게",
     on_full_cast<[](cast_window& w) { w.step_slider(w.kind().fade_slider, 25, 0, 2500); }>},
    {L"방송 믹서 볼륨 작게",
     on_full_cast<[](cast_window& w) { step_in_sound_card_method(w, w.kind().mixer_slider, -10); }>},
    {L"방송 믹서 볼륨 크게",
     on_full_cast<[](cast_window& w) { step_in_sound_card_method(w, w.kind().mixer_slider, 10); }>},
    {L"방송 음악 볼륨 작게",
     on_full_cast<[](cast_window& w) { step_in_sound_card_method(w, w.kind().music_slider, -10); }>},
    {L"방송 음악 볼륨 크게",
     on_full_cast<[](cast_window& w) { step_in_sound_card_method(w, w.kind().music_slider, 10); }>},
    {L"방송 음성 볼륨 작게", on_full_cast<[](cast_window& w) { w.step_slider(w.kind().voice_slider, -10, 0, 1000); }>},
    {L"방송 음성 볼륨 크게", on_full_cast<[](cast_window& w) { w.step_slider(w.kind().voice_slider, 10, 0, 1000); }>},
    {L"방송 CJ 환경 선택(음악, 음성, 모두 소거)",
     on_full_cast<[](cast_window& w) { w.choose_monitor((w.monitor_mode() + 1) % 3); }>},
};

} // namespace

// The set is built at the first call, and later calls return the same object, so a caller may keep
// the reference. It is given the table in this file, which lasts as long as the library is loaded.
action_set& record_actions() {
    static table_action_set actions(record_set_id, record_window_scope, record_items);
    return actions;
}

// Built in the same way. The id, the scope and the table belong together: the scope is that of the
// cast window, whose keys are to find these items and not those of the record window.
action_set& cast_actions() {
    static table_action_set actions(cast_set_id, cast_window_scope, cast_items);
    return actions;
}
