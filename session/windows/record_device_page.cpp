// The options page "Record Device": how sound is captured for recording and broadcasting alike (waveIn or kernel
// streaming, the device, the capture thread's priority), and which mixer lines stand for the playback microphone, the
// playback wave and the record microphone when the card's own are not found. It edits the capture_ settings in memory;
// the file gets them when the program ends. While a session is open its device and lines cannot change.
#include "session/windows/record_device_page.h"
#include "common/core/product.h"
#include "common/ui/options_page.h"
#include "session/capture/mixer_lines.h"
#include "session/resource.h"
#include "session/session_control.h"
#include "session/session_settings.h"

namespace {

enum control : int {
    wave_radio = IDC_DEVICE_WAVE,
    kernel_radio = IDC_DEVICE_KERNEL_STREAMING,
    device_list = IDC_DEVICE_LIST,
    priority_list = IDC_DEVICE_PRIORITY,
    playback_microphone_list = IDC_DEVICE_PLAYBACK_MICROPHONE,
    playback_wave_list = IDC_DEVICE_PLAYBACK_WAVE,
    record_microphone_list = IDC_DEVICE_RECORD_MICROPHONE,
};

constexpr const wchar_t* priorities[] = {L"보통", L"보통보다 높게", L"아주 높게", L"가장 높게"};

std::vector<std::wstring> names_of(const std::vector<mixer_lines::line>& lines) {
    std::vector<std::wstring> names;
    for (const auto& each : lines)
        names.push_back(each.name);
    return names;
}

class record_device_page final : public options_page {
public:
    record_device_page() : options_page(IDD_RECORD_DEVICE_PAGE, L"Record Device") {}

private:
    void on_create() override {
        settle_mixer_defaults();
        const session_settings s = settings.get();
        set_checked(wave_radio, s.capture_type == 0);
        set_checked(kernel_radio, s.capture_type != 0);
        set_choices(device_list, mixer().capture_devices(), s.capture_device);
        set_choices(priority_list, priorities, s.capture_priority);
        const mixer_lines lines = lines_of(s.capture_device);
        auto chosen = [](int stored, int detected) { return stored >= 0 ? stored : detected; };
        select(playback_microphone_list, chosen(s.capture_playback_microphone, lines.playback_microphone()));
        select(playback_wave_list, chosen(s.capture_playback_wave, lines.playback_wave()));
        select(record_microphone_list, chosen(s.capture_record_microphone, lines.record_microphone()));
    }

    // Fills the three line lists from a mixer wrapper of the page's own, so that the session's stays as it is.
    mixer_lines lines_of(int device) {
        mixer_lines lines;
        lines.select_capture_device(device);
        set_choices(playback_microphone_list, names_of(lines.playback_lines()));
        set_choices(playback_wave_list, names_of(lines.playback_lines()));
        set_choices(record_microphone_list, names_of(lines.record_lines()));
        return lines;
    }

    void show_detected_lines(int device) {
        const mixer_lines lines = lines_of(device);
        select(playback_microphone_list, lines.playback_microphone());
        select(playback_wave_list, lines.playback_wave());
        select(record_microphone_list, lines.record_microphone());
    }

    // While a session window is open, the device and the lines go back to what the session was prepared with.
    bool refused_while_open() {
        if (!sessions().is_opened())
            return false;
        MessageBoxW(owner_window(), L"현재 녹음장치가 실행되고 있습니다\n녹음/방송창을 닫은 후 설정하십시오",
                    product_name, MB_OK);
        const session_settings s = settings.get();
        select(device_list, s.capture_device);
        select(playback_microphone_list, s.capture_playback_microphone);
        select(playback_wave_list, s.capture_playback_wave);
        select(record_microphone_list, s.capture_record_microphone);
        return true;
    }

    void on_command(int id, int code) override {
        if (code != CBN_SELCHANGE || id == priority_list || refused_while_open())
            return;
        if (id == device_list)
            show_detected_lines(selection(device_list));
    }

    void on_apply() override {
        const int capture_type = checked(wave_radio) ? 0 : 1;
        settings.set(&session_settings::capture_type, capture_type);
        sessions().set_capture_type(capture_type);
        settings.edit([&](session_settings& s) {
            // Without any capture device there is nothing to choose, and the stored device stays.
            if (selection(device_list) >= 0)
                s.capture_device = selection(device_list);
            s.capture_priority = selection(priority_list);
            s.capture_playback_microphone = selection(playback_microphone_list);
            s.capture_playback_wave = selection(playback_wave_list);
            s.capture_record_microphone = selection(record_microphone_list);
        });
    }

    void on_reset() override {
        if (refused_while_open())
            return;
        set_checked(wave_radio, true);
        set_checked(kernel_radio, false);
        select(device_list, 0);
        select(priority_list, 3);
        show_detected_lines(0);
        on_apply();
    }
};

} // namespace

config_page& record_device_options_page() {
    static record_device_page page;
    return page;
}
