/*
 * Serves loading, saving and deleting with one dialog, told apart by `mode_`. A button or a double
 * click leads to `act`, which works on `store_` and reports success, and that result decides how
 * the dialog closes. After a successful load `values_` holds the preset, for the caller to read
 * once the dialog has ended.
 */
#include "plugins/dsp/equalizer/preset_dialog.h"

#include "common/core/product.h"
#include "common/ui/window.h"
#include "plugins/dsp/equalizer/resource.h"

namespace {

constexpr const wchar_t* message_caption = product_name;
// Indexed by `mode`, so the order has to follow the enumerators: load, save, remove.
constexpr const wchar_t* titles[] = {L"이퀄라이저 불러오기", L"이퀄라이저 저장", L"이퀄라이저 삭제"};
constexpr int longest_name = 1023;

} // namespace

preset_dialog::preset_dialog(mode purpose, preset_file store, band_values values_to_save)
    : framed_dialog(IDD_PRESETS), mode_(purpose), store_(std::move(store)), values_(std::move(values_to_save)) {}

// Only saving needs a name to be typed. In the other modes the name field is hidden and the list
// grows down over its place.
void preset_dialog::lay_out() {
    if (mode_ == mode::save)
        return;
    show(IDC_NAME, false);
    RECT list = child_rect_of(item(IDC_PRESETS));
    list.bottom = child_rect_of(item(IDC_NAME)).bottom;
    place_window(item(IDC_PRESETS), list);
}

void preset_dialog::on_create() {
    set_title(titles[int(mode_)]);
    set_choices(IDC_PRESETS, store_.names());
    SendMessageW(item(IDC_NAME), EM_LIMITTEXT, longest_name, 0);
}

void preset_dialog::on_command(int id, int code) {
    if (id == IDC_ACCEPT || id == IDOK) {
        // After a refusal the dialog stays open, so that the user can correct the name or the
        // selection.
        if (act())
            close(IDOK);
    } else if (id == IDC_DISMISS) {
        close(IDCANCEL);
    } else if (id == IDC_PRESETS && code == LBN_SELCHANGE) {
        // In save mode this offers an existing name as the start of a new one; `save` refuses it
        // unchanged, because names must be unique.
        set_text(IDC_NAME, selected_text(IDC_PRESETS));
    } else if (id == IDC_PRESETS && code == LBN_DBLCLK) {
        on_double_click();
    }
}

void preset_dialog::on_double_click() {
    // Answering no keeps the dialog open. Otherwise it closes whatever `act` returns, unlike the
    // button, and a failure ends it with IDCANCEL.
    if (mode_ != mode::remove || MessageBoxW(hwnd, L"삭제 하시겠습니까?", message_caption, MB_YESNO) == IDYES)
        close(act() ? IDOK : IDCANCEL);
}

bool preset_dialog::act() {
    if (mode_ == mode::save)
        return save();
    if (selection(IDC_PRESETS) < 0)
        return refuse(L"프리셋의 이름을 선택하세요");
    const std::wstring name = selected_text(IDC_PRESETS);
    if (name.empty())
        return refuse(L"프리셋의 이름이 잘못되었습니다");
    if (mode_ == mode::remove)
        return store_.remove(name) || refuse(preset_write_failure);

    const std::optional<band_values> loaded = store_.load(name);
    // A failed load leaves `values_` untouched.
    if (loaded)
        values_ = *loaded;
    return loaded.has_value();
}

bool preset_dialog::save() {
    const std::wstring name = text(IDC_NAME);
    if (name.empty())
        return refuse(L"저장할 프리셋의 이름을 입력하세요");
    if (store_.contains(name))
        return refuse(L"프리셋의 이름이 중복 되었습니다");
    return store_.add(name, values_) || refuse(preset_write_failure);
}

bool preset_dialog::refuse(const wchar_t* reason) {
    MessageBoxW(hwnd, reason, message_caption, MB_OK);
    return false;
}
