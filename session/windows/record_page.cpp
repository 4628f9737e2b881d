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
    encoder_list = IDC_SAVE_ENCODER,
    encoder_button = IDC_SAVE_ENCODER_SETTINGS,
    device_button = IDC_SAVE_DEVICE_SETTINGS,
    folder_edit = IDC_SAVE_FOLDER,
};

class record_page final : public options_page {
public:
    record_page() : options_page(IDD_RECORD_PAGE, L"Record") {}

private:
    void on_create() override {
        attach_controls(session_rows());
        settle_media_folders();
        const session_settings s = settings.get();
        set_text(folder_edit, s.record.folder);
        set_choices(file_rule_box, {name_by_date_and_time, name_by_date, name_by_time});
        set_text(file_rule_box, s.record.file);
        fill_encoder_list(*this, encoder_list, s.record.encoder, false);
        show_settings(session_rows(), s);
    }

    void on_command(int id, int) override {
        switch (id) {
        case folder_button: {
            folder_dialog chooser(true, nullptr);
            if (chooser.modal(owner_window()) == 1)
                set_text(folder_edit, chooser.get_path());
            break;
        }
        case encoder_button:
            show_encoder_page(owner_window(), selected_text(encoder_list), writer_use::record);
            break;
        case device_button:
            show_device_page(owner_window());
            break;
        }
    }

    void on_apply() override {
        if (text(folder_edit).empty()) {
            MessageBoxW(owner_window(), L"저장할 폴더 경로을 선택하세요", product_name, MB_OK);
            return;
        }
        if (text(file_rule_box).empty()) {
            MessageBoxW(owner_window(), L"저장할 파일명을 입력하세요", product_name, MB_OK);
            return;
        }
        const std::optional<std::wstring> encoder = chosen_encoder_library(*this, encoder_list);
        settings.edit([&](session_settings& s) {
            s.record.file = text(file_rule_box);
            s.record.folder = text(folder_edit);
            if (encoder)
                s.record.encoder = *encoder;
            read_settings(session_rows(), s);
        });
    }

    void on_reset() override {
        set_text(folder_edit, documents_music_folder());
        set_text(file_rule_box, name_by_date_and_time);
        fill_encoder_list(*this, encoder_list, default_encoder, false);
        show_defaults(session_rows());
        on_apply();
    }
};

} // namespace

config_page& record_options_page() {
    static record_page page;
    return page;
}
