/*
 * Asks for a URL, a sort format or a playlist name in modal dialogs and hands the text back. The
 * first two share history_dialog, which takes their differences as arguments: template, combo box,
 * settings section and a test for acceptable text. It fills the list from the settings on creation
 * and writes it back only when a text passes the test.
 */
#include "ui/playlist/text_dialogs.h"

#include "common/core/config_section.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/ui/framed_dialog.h"
#include "ui/playlist/resource.h"

namespace {

constexpr int history_length = 20;
constexpr int longest_line = 1023;
constexpr int longest_name = 1024;

// A combo box whose list is the lines last accepted, kept in a section of the settings.
class history_dialog : public framed_dialog {
public:
    using text_test = bool (*)(std::wstring_view);

    history_dialog(unsigned template_id, int combo_id, const wchar_t* section, text_test accepts)
        : framed_dialog(template_id), combo_id_(combo_id), history_(section), accepts_(accepts) {}

    std::wstring result;

private:
    void on_create() override {
        SendMessageW(item(combo_id_), CB_LIMITTEXT, longest_line, 0);
        recent_lines history;
        load_settings(history_, history_rows, history);
        for (const std::wstring& line : history.lines)
            add_choice(combo_id_, line);
    }

    void on_command(int id, int) override {
        if (id == IDC_TEXT_CANCEL)
            close(IDCANCEL);
        if (id != IDC_TEXT_ACCEPT && id != IDOK)
            return;
        if (accepts_(text(combo_id_)))
            accept();
        else if (is_secure_address(trimmed(text(combo_id_))))
            MessageBoxW(hwnd, L"보안 주소(https://)는 지원하지 않습니다", product_name, MB_OK | MB_ICONWARNING);
        // Refused text closes the dialog with IDOK as well, so callers go by result, which is set
        // only in accept.
        close(IDOK);
    }

    void accept() {
        utility::recent_list(item(combo_id_), text(combo_id_).c_str(), history_length);
        // The saved lines are read from the combo box, so it has to be brought up to date first.
        save_settings(history_, history_rows, recent_lines{choices(combo_id_)});
        result = text(combo_id_);
    }

    struct recent_lines {
        std::vector<std::wstring> lines;
    };
    // Keys recent01 to recent20, as many as recent_list is told to keep.
    static constexpr setting_row<recent_lines> history_rows[] = {
        setting_row<recent_lines>::at<&recent_lines::lines>(L"recent%02d").numbered(1, history_length),
    };

    int combo_id_;
    config_section history_;
    text_test accepts_;
};

class playlist_name_dialog : public framed_dialog {
public:
    playlist_name_dialog(const wchar_t* caption, std::wstring proposal)
        : framed_dialog(IDD_PLAYLIST_NAME), name(std::move(proposal)), caption_(caption) {}

    // Both the proposal and the answer. It still holds the proposal after a cancel, so
    // ask_for_playlist_name looks at the result of run.
    std::wstring name;

private:
    void on_create() override {
        set_title(caption_);
        SendMessageW(item(IDC_PLAYLIST_NAME), EM_LIMITTEXT, longest_name, 0);
        set_text(IDC_PLAYLIST_NAME, name);
    }

    void on_command(int id, int) override {
        if (id != IDOK)
            return;
        name = text(IDC_PLAYLIST_NAME);
        // An empty name leaves the dialog open, since the empty text means cancelled to the
        // caller.
        if (name.empty())
            MessageBoxW(hwnd, L"재생 목록 이름을 입력하십시오", product_name, MB_OK);
        else
            close(IDOK);
    }

    // Not copied, so the caller's text must last until run returns.
    const wchar_t* caption_;
};

} // namespace

std::wstring ask_for_url(HWND owner) {
    history_dialog question(IDD_URL, IDC_URL, L"url", is_network_address);
    question.run(owner);
    return question.result;
}

std::wstring ask_for_sort_format(HWND owner) {
    history_dialog question(IDD_CUSTOM_SORT, IDC_SORT_FORMAT, L"sort",
                            [](std::wstring_view format) { return !format.empty(); });
    question.run(owner);
    return question.result;
}

std::wstring ask_for_playlist_name(HWND owner, const wchar_t* caption, const std::wstring& proposal) {
    playlist_name_dialog question(caption, proposal);
    return question.run(owner) == IDOK ? question.name : std::wstring();
}
