// The options page "Cast": the server, the station, the saved copy, the encoder and the stream titles. It edits the
// cast_ settings in memory and checks them before it stores them; the file gets them when the program ends.
#include "session/windows/cast_page.h"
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
#include <optional>

namespace {

// The internal server lets at most this many listen at once.
constexpr int most_listeners = 100'000;
// The text spells out the range 1 to 100000 by hand, so it changes together with most_listeners.
constexpr wchar_t listeners_refusal[] = L"청취자 수는 1에서 100000 사이로 설정하세요";

enum control : int {
    folder_button = IDC_SAVE_FOLDER_BROWSE,
    port_edit = IDC_CAST_PORT,
    password_edit = IDC_CAST_PASSWORD,
    file_rule_box = IDC_SAVE_FILE,
    genre_edit = IDC_CAST_GENRE,
    title_box = IDC_CAST_TITLE,
    encoder_list = IDC_SAVE_ENCODER,
    encoder_button = IDC_SAVE_ENCODER_SETTINGS,
    internal_radio = IDC_CAST_INTERNAL_SERVER,
    outside_radio = IDC_CAST_OUTSIDE_SERVER,
    server_kind_list = IDC_CAST_SERVER_KIND,
    find_address_button = IDC_CAST_FIND_ADDRESS,
    address_edit = IDC_CAST_ADDRESS,
    clients_edit = IDC_CAST_CLIENTS,
    mount_edit = IDC_CAST_MOUNT,
    name_edit = IDC_CAST_NAME,
    homepage_edit = IDC_CAST_HOMEPAGE,
    description_edit = IDC_CAST_DESCRIPTION,
    device_button = IDC_SAVE_DEVICE_SETTINGS,
    folder_edit = IDC_SAVE_FOLDER,
    save_box = IDC_CAST_SAVE,
    reconnect_box = IDC_CAST_RECONNECT,
};

// Values go from the settings to the controls in on_create and back in on_apply, which stores
// nothing until checked_values has passed the whole page. A reset fills the controls with defaults
// and then takes the same way through on_apply.
class cast_page final : public options_page {
public:
    cast_page() : options_page(IDD_CAST_PAGE, L"Cast") {}

private:
    void on_create() override {
        // Both calls come before the settings are read, so that the copy `s`, which fills the
        // controls, holds what they settled.
        settle_cast_address();
        settle_media_folders();
        const session_settings s = settings.get();
        // The stored type is 0 for the internal server, 1 for Icecast and 2 for Shoutcast, one
        // more than the list's index. Type 2 selects index 1; type 0 gives -1, no choice.
        set_choices(server_kind_list, {L"Icecast", L"Shoutcast"}, s.cast_server_type > 0 ? s.cast_server_type - 1 : -1);
        set_checked(internal_radio, s.cast_server_type == 0);
        set_checked(outside_radio, s.cast_server_type != 0);
        set_checked(save_box, s.cast_save);
        set_text(address_edit, s.cast_address);
        set_number(port_edit, s.cast_port);
        set_number(clients_edit, s.cast_client);
        // The password is shown masked, as the template's edit field says.
        set_text(password_edit, s.cast_password);
        set_text(mount_edit, s.cast_mount);
        set_text(name_edit, s.cast_name);
        set_text(homepage_edit, s.cast_homepage);
        set_text(genre_edit, s.cast_genre);
        set_text(description_edit, s.cast_description);
        set_text(folder_edit, s.cast.folder);
        set_choices(file_rule_box, {name_by_date_and_time, name_by_date, name_by_time});
        // The text follows the choices and comes from the settings, so it may be a name that is
        // not among the three offered.
        set_text(file_rule_box, s.cast.file);
        set_choices(title_box, s.cast_titles);
        set_text(title_box, s.cast_title);
        set_checked(reconnect_box, s.cast_reconnect);
        fill_encoder_list(*this, encoder_list, s.cast.encoder, true);
        // Comes last, as it reads the radio buttons and the save box set above.
        enable_dependents();
    }

    void on_command(int id, int) override {
        switch (id) {
        case internal_radio:
        case outside_radio:
        case save_box:
            enable_dependents();
            break;
        case folder_button:
            choose_folder();
            break;
        case find_address_button:
            if (!checked(internal_radio))
                refuse(L"주소 찾기는 내부 서버로 방송할 때 이 컴퓨터의 주소를 찾습니다\n"
                       L"외부 서버의 주소는 직접 입력하십시오");
            else if (const std::wstring address = local_address(); !address.empty())
                set_text(address_edit, address);
            else
                refuse(L"주소를 찾을수 없습니다.\n직접 입력하십시오");
            break;
        case encoder_button:
            // The encoder selected at this moment is configured, even if the page has not been
            // applied yet.
            show_encoder_page(owner_window(), selected_text(encoder_list), writer_use::cast);
            break;
        case device_button:
            show_device_page(owner_window());
            break;
        }
    }

    // Has to be called after code sets the radio buttons or the save box, as on_create and
    // on_reset do; on_command calls it for clicks.
    void enable_dependents() {
        enable(server_kind_list, checked(outside_radio));
        enable({folder_edit, file_rule_box}, checked(save_box));
    }

    void choose_folder() {
        // The folder button is not among the controls that enable_dependents switches, so the
        // click is ignored here while no copy is saved.
        if (!checked(save_box))
            return;
        folder_dialog chooser(true, nullptr);
        if (chooser.modal(owner_window()) == 1 && *chooser.get_path())
            set_text(folder_edit, chooser.get_path());
    }

    // With a null `caption` Windows puts its own default title for errors on the box.
    void refuse(const wchar_t* text, const wchar_t* caption = product_name) const {
        MessageBoxW(owner_window(), text, caption, MB_OK);
    }

    // The extension of the chosen encoder, or empty when none can be made.
    std::wstring chosen_extension() const {
        const auto encoder = core::create_writer(selected_text(encoder_list).c_str());
        return encoder ? encoder->get_extension() : L"";
    }

    // A port of the internal server below 1000 is refused with its own words; beyond it, ports end at 65535.
    std::optional<int> checked_port() const {
        if (!checked(internal_radio))
            return checked_number({port_edit, 1, 65535, L"포트는 1에서 65535 사이로 설정하세요"});
        // The wording is picked before the check runs. A port of 900, or an empty field counted as
        // 0, gets the words about 1000; 70000 gets those about 65535.
        const bool low = number(port_edit).value_or(0) < 1000;
        return checked_number(
            {port_edit, 1000, 65535,
             low ? L"포트는 1000이상으로 설정하세요\n보통 8000 이상이 안전합니다" : L"포트는 65535 이하로 설정하세요"});
    }

    struct typed_numbers {
        int port, clients;
    };

    // Empty when the page holds something that cannot be stored, which it has said.
    std::optional<typed_numbers> checked_values() const {
        // The checks run one after another and the first that fails ends them, so the user gets
        // one message at a time. In the returns below the comma shows the message first and then
        // yields the empty result.
        const bool internal = checked(internal_radio);
        const std::optional<int> port = checked_port();
        if (!port)
            return std::nullopt;
        if (text(address_edit).empty())
            return refuse(L"주소를 입력하세요"), std::nullopt;
        if (text(password_edit).empty())
            return refuse(L"비밀번호를 입력하세요"), std::nullopt;
        // An empty field gets words of its own before the range check, whose text speaks of 1 to
        // 100000.
        if (text(clients_edit).empty())
            return refuse(L"최대 청취인원을 입력하세요"), std::nullopt;
        const std::optional<int> clients = checked_number({clients_edit, 1, most_listeners, listeners_refusal});
        if (!clients)
            return std::nullopt;
        if (!internal) {
            // The index follows the order of the choices in on_create: 0 is Icecast, 1 Shoutcast,
            // negative none. Icecast takes mp3 and ogg alone, while Shoutcast refuses just ogg, so
            // another extension passes with kind 1 and fails with kind 0.
            const int kind = selection(server_kind_list);
            if (kind < 0)
                return refuse(L"외부 서버 형태를 선택하십시오"), std::nullopt;
            const std::wstring extension = chosen_extension();
            if (extension.empty())
                return refuse(L"인코더를 생성할수 없습니다"), std::nullopt;
            if (kind == 0 && !same_text(extension, L"mp3") && !same_text(extension, L"ogg"))
                return refuse(L"Icecast는 mp3, ogg 스트림만 지원합니다", nullptr), std::nullopt;
            if (kind == 1 && same_text(extension, L"ogg"))
                return refuse(L"Shoutcast는 ogg 스트림은 지원하지 않습니다", nullptr), std::nullopt;
        }
        // Folder and file name are required only with the save box checked; without it on_apply
        // stores them as they stand, even empty.
        if (checked(save_box) && text(folder_edit).empty())
            return refuse(L"저장할 폴더를 선택하세요"), std::nullopt;
        if (checked(save_box) && text(file_rule_box).empty())
            return refuse(L"저장할 파일명을 설정하세요"), std::nullopt;
        return typed_numbers{*port, *clients};
    }

    void on_apply() override {
        const std::optional<typed_numbers> numbers = checked_values();
        if (!numbers)
            return;
        // Looked up ahead of the edit, so that no writer is created inside it. The internal server
        // passes the checks without an encoder; the result may then be empty, and the stored
        // encoder stays.
        const std::optional<std::wstring> encoder = chosen_encoder_library(*this, encoder_list);
        const session_settings applied = settings.edit([&](session_settings& s) {
            // Turns the list index back into the stored type, 0 into 1 and 1 into 2. An outside
            // server without a choice would give -1 + 1 = 0, the internal server, but
            // checked_values has refused it by now.
            s.cast_server_type = checked(internal_radio) ? 0 : selection(server_kind_list) + 1;
            s.cast_save = checked(save_box);
            s.cast.file = text(file_rule_box);
            s.cast.folder = text(folder_edit);
            s.cast_address = text(address_edit);
            s.cast_port = numbers->port;
            s.cast_client = numbers->clients;
            s.cast_password = text(password_edit);
            s.cast_mount = text(mount_edit);
            s.cast_name = text(name_edit);
            s.cast_homepage = text(homepage_edit);
            s.cast_genre = text(genre_edit);
            s.cast_description = text(description_edit);
            s.cast_title = text(title_box);
            // Erasing before inserting moves a known title to the front instead of listing it
            // twice: A, B, C with C typed becomes C, A, B. An empty title is not listed.
            std::erase(s.cast_titles, s.cast_title);
            if (!s.cast_title.empty())
                s.cast_titles.insert(s.cast_titles.begin(), s.cast_title);
            if (s.cast_titles.size() > 10)
                s.cast_titles.resize(10);
            s.cast_reconnect = checked(reconnect_box);
            if (encoder)
                s.cast.encoder = *encoder;
            return s;
        });
        // The order of the titles may have changed, so the list is filled again from the settings
        // as the edit left them.
        set_choices(title_box, applied.cast_titles);
        set_text(title_box, applied.cast_title);
    }

    void on_reset() override {
        set_checked(internal_radio, true);
        set_checked(outside_radio, false);
        // When no local address is found, the one in the field stays.
        if (const std::wstring address = local_address(); !address.empty())
            set_text(address_edit, address);
        set_text(port_edit, L"8000");
        set_text(clients_edit, L"100");
        set_text(password_edit, default_password);
        for (const int id : {mount_edit, name_edit, homepage_edit, genre_edit, description_edit})
            set_text(id, L"");
        set_checked(save_box, false);
        set_text(title_box, default_cast_title);
        set_text(folder_edit, documents_music_folder());
        set_text(file_rule_box, name_by_date_and_time);
        // If the default encoder is not on offer, fill_encoder_list goes back to the encoder
        // selected before.
        fill_encoder_list(*this, encoder_list, default_encoder, true);
        set_checked(reconnect_box, true);
        enable_dependents();
        // A reset is stored at once but passes the same checks as typed values: a refusal leaves
        // the defaults in the controls and the settings unchanged.
        on_apply();
    }
};

} // namespace

config_page& cast_options_page() {
    // Built at the first call; later calls return the same page.
    static cast_page page;
    return page;
}
