// The options page "Record": the folder and file-name rule of recordings, the encoder, the fades and the silence trim.
// It edits the record_ settings in memory; the file gets them when the program ends.
#include "session/windows/record_page.h"
#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/utility.h"
#include "common/ui/folder_dialog.h"
#include "common/ui/options_page.h"
#include "contracts/writer.h"
#include "session/resource.h"
#include "session/session_names.h"
#include "session/session_settings.h"
#include "session/windows/page_buttons.h"

#include <cwctype>

namespace {

enum control : int {
    folder_button = IDC_SAVE_FOLDER_BROWSE,
    file_rule_box = IDC_SAVE_FILE,
    fade_box = IDC_RECORD_FADE,
    fade_slider = IDC_RECORD_FADE_SLIDER,
    pause_fade_box = IDC_RECORD_PAUSE_FADE,
    pause_fade_slider = IDC_RECORD_PAUSE_FADE_SLIDER,
    silence_box = IDC_RECORD_REMOVE_SILENCE,
    silence_slider = IDC_RECORD_SILENCE_SLIDER,
    encoder_list = IDC_SAVE_ENCODER,
    encoder_button = IDC_SAVE_ENCODER_SETTINGS,
    device_button = IDC_SAVE_DEVICE_SETTINGS,
    folder_edit = IDC_SAVE_FOLDER,
};

// Works on copies: on_create fills the controls from one snapshot of the settings, and nothing
// goes back until on_apply writes the whole page in a single edit.
class record_page final : public options_page {
public:
    record_page() : options_page(IDD_RECORD_PAGE, L"Record") {}

private:
    void on_create() override {
        // on_apply stores slider positions without scaling, so these ranges are in the units of
        // the settings themselves: milliseconds for the fades, db for the silence level.
        attach_slider(fade_slider, 0, 5000, L"%d 밀리초");
        attach_slider(pause_fade_slider, 0, 5000, L"%d 밀리초");
        attach_slider(silence_slider, -100, 0, L"%d db");
        // Has to run before the snapshot below; what it changes in the settings would otherwise
        // not reach the controls.
        settle_media_folders();
        const session_settings s = settings.get();
        set_text(folder_edit, s.record.folder);
        set_choices(file_rule_box, {name_by_date_and_time, name_by_date, name_by_time});
        // The stored rule goes in as text and not as an index, so it need not be one of the three
        // choices.
        set_text(file_rule_box, s.record.file);
        fill_encoder_list(*this, encoder_list, s.record.encoder, false);
        set_checked(fade_box, s.record_fade);
        set_checked(pause_fade_box, s.record_pause_fade);
        set_checked(silence_box, s.record_remove_silence);
        set_slider_pos(fade_slider, s.record_fade_length);
        set_slider_pos(pause_fade_slider, s.record_pause_fade_length);
        set_slider_pos(silence_slider, s.record_remove_silence_db);
    }

    void on_command(int id, int) override {
        switch (id) {
        case folder_button: {
            folder_dialog chooser(true, nullptr);
            // Any result but 1 leaves the folder as it was. A new folder stands only in the edit
            // box until on_apply.
            if (chooser.modal(owner_window()) == 1)
                set_text(folder_edit, chooser.get_path());
            break;
        }
        case encoder_button:
            // Goes by the name shown in the list, so an encoder that was picked but not yet
            // applied opens its page too.
            show_encoder_page(owner_window(), selected_text(encoder_list), writer_use::record);
            break;
        case device_button:
            show_device_page(owner_window());
            break;
        }
    }

    void on_apply() override {
        // An empty folder or file rule ends the method before the edit, so nothing of the page is
        // stored, not even the fades.
        if (text(folder_edit).empty()) {
            MessageBoxW(owner_window(), L"저장할 폴더 경로을 선택하세요", product_name, MB_OK);
            return;
        }
        if (text(file_rule_box).empty()) {
            MessageBoxW(owner_window(), L"저장할 파일명을 입력하세요", product_name, MB_OK);
            return;
        }
        // Empty when the chosen encoder cannot be made. The stored library then stays, while the
        // other values are saved all the same.
        const std::optional<std::wstring> encoder = chosen_encoder_library(*this, encoder_list);
        settings.edit([&](session_settings& s) {
            s.record.file = text(file_rule_box);
            s.record.folder = text(folder_edit);
            if (encoder)
                s.record.encoder = *encoder;
            s.record_fade = checked(fade_box);
            s.record_pause_fade = checked(pause_fade_box);
            s.record_remove_silence = checked(silence_box);
            s.record_fade_length = slider_pos(fade_slider);
            s.record_pause_fade_length = slider_pos(pause_fade_slider);
            s.record_remove_silence_db = slider_pos(silence_slider);
        });
    }

    // Fills in the defaults and stores them at once: fades and silence trim off, with 2000
    // milliseconds and -40 db waiting on their sliders. on_apply still makes its checks, so if the
    // music folder came back empty, its message would appear and the old settings would stay.
    void on_reset() override {
        set_text(folder_edit, documents_music_folder());
        set_text(file_rule_box, name_by_date_and_time);
        fill_encoder_list(*this, encoder_list, default_encoder, false);
        set_checked(fade_box, false);
        set_checked(pause_fade_box, false);
        set_checked(silence_box, false);
        set_slider_pos(fade_slider, 2000);
        set_slider_pos(pause_fade_slider, 2000);
        set_slider_pos(silence_slider, -40);
        on_apply();
    }
};

} // namespace

// The page is built at the first call and lives until the program ends, so the reference stays
// valid for callers that keep it.
config_page& record_options_page() {
    static record_page page;
    return page;
}
