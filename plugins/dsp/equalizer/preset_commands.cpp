/*
 * Carries out the equalizer's preset commands by asking through a modal window and then acting on
 * the answer. Presets kept by name go through `run_dialog` and one store in the program folder;
 * single files go through `choose_file`. Both return an empty optional when nothing was chosen,
 * and `apply` then leaves the equalizer as it is.
 */
#include "plugins/dsp/equalizer/preset_commands.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/ui/file_dialog.h"
#include "contracts/main_window.h"
#include "plugins/dsp/equalizer/equalizer10.h"
#include "plugins/dsp/equalizer/preset_dialog.h"

namespace {

HWND owner_window() {
    const auto window = first_component<main_window>();
    return window ? window->get_hwnd() : nullptr;
}

// The values that the dialog ended with; nothing when it was cancelled.
std::optional<band_values> run_dialog(preset_dialog::mode mode) {
    // Only a reference to the live values; the dialog gets a copy of its own below, in the type
    // that `preset_file` works with.
    const equalizer_values& current = equalizer10::instance().values();
    const preset_file store(join_path(program_folder(), L"vumo_equalizer.xml"), equalizer_value_count);
    // An empty list to choose from would leave the user asking where the presets are.
    if (mode != preset_dialog::mode::save && store.names().empty()) {
        MessageBoxW(owner_window(), L"저장된 프리셋이 없습니다\n사용자 정의 > 저장으로 지금의 이퀄라이저를 저장하세요",
                    product_name, MB_OK | MB_ICONINFORMATION);
        return std::nullopt;
    }
    preset_dialog dialog(mode, store, {current.begin(), current.end()});
    // After loading these are the preset's values. The save and delete commands ignore the result,
    // since the dialog has then already changed the store.
    return dialog.run(owner_window()) == IDOK ? std::optional(dialog.values()) : std::nullopt;
}

std::optional<preset_file> choose_file(bool to_open) {
    file_dialog dialog(to_open, to_open ? nullptr : L"veq", nullptr,
                       OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"veq 파일|*.veq||", owner_window());
    if (dialog.modal() != IDOK || dialog.get_path().empty())
        return std::nullopt;
    return preset_file(dialog.get_path(), equalizer_value_count);
}

// An empty optional stands for a cancelled dialog as well as for a preset that could not be
// loaded.
void apply(const std::optional<band_values>& values) {
    if (values)
        equalizer10::instance().apply_preset(values->data());
}

} // namespace

void load_named_preset() {
    apply(run_dialog(preset_dialog::mode::load));
}

void save_named_preset() {
    run_dialog(preset_dialog::mode::save);
}

void delete_named_preset() {
    run_dialog(preset_dialog::mode::remove);
}

void open_preset_file() {
    if (const auto file = choose_file(true))
        apply(file->load_single());
}

void save_preset_file() {
    // Cancelling skips `save_single` and the message, so only a failed write is reported.
    if (const auto file = choose_file(false); file && !file->save_single(equalizer10::instance().values()))
        MessageBoxW(owner_window(), preset_write_failure, product_name, MB_OK);
}
