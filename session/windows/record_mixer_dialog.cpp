/*
 * Offers the record mixer's lines in a modal list with check boxes and makes the ticked row the
 * record line of the given session kind. Filling the list and correcting its ticks raise the same
 * notification that enforces the single tick, so two flags mute the handler while the code itself
 * changes the list. The chosen row leaves the dialog in a public optional. After an OK it is
 * stored first, then handed to the session together with the volume kept for that kind.
 */
#include "session/windows/record_mixer_dialog.h"
#include "common/core/product.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "session/capture/mixer_lines.h"
#include "session/resource.h"
#include "session/session_settings.h"

#include <commctrl.h>

#include <optional>

namespace {

class record_mixer_dialog final : public framed_dialog {
public:
    explicit record_mixer_dialog(int current) : framed_dialog(IDD_RECORD_MIXER), current_(current) {}

    std::optional<int> chosen;

private:
    list_ctrl& rows() const { return list(IDC_RECORD_MIXER_LIST); }

    void on_create() override {
        list_ctrl& lines = attach_list(IDC_RECORD_MIXER_LIST, IDC_RECORD_MIXER_SCROLL);
        ListView_SetExtendedListViewStyleEx(lines.hwnd, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                                            LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        lines.insert_column(0, L"name", LVCFMT_LEFT, client_rect_of(lines.hwnd).right);
        for (const auto& line : mixer().record_lines())
            lines.insert_item(lines.get_item_count(), line.name.c_str());
        // The stored line may be negative or beyond the present list, such as 5 on a card with 3
        // lines. No row starts ticked then, and OK asks for one.
        if (current_ >= 0 && current_ < lines.get_item_count()) {
            lines.select_only(current_);
            ListView_SetCheckState(lines.hwnd, current_, TRUE);
            ListView_EnsureVisible(lines.hwnd, current_, FALSE);
        }
        filling_ = false;
    }

    // The selected row is the only ticked one. Ticking a row that is not selected selects it first.
    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != IDC_RECORD_MIXER_LIST || notification.code != LVN_ITEMCHANGED || filling_ ||
            keeping_)
            return 0;
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(notification);
        const HWND list = rows().hwnd;
        // State image 2 is the ticked box, so this holds just for a change from unticked to
        // ticked, not for a mere change of selection.
        const bool ticked = (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) &&
                            (change.uOldState & LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(2);
        // Selecting and ticking below send LVN_ITEMCHANGED straight back into this method; the
        // flag stops that recursion.
        keeping_ = true;
        if (ticked && change.iItem >= 0 && !(ListView_GetItemState(list, change.iItem, LVIS_SELECTED) & LVIS_SELECTED))
            rows().select_only(change.iItem);
        const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        // With row 1 selected and row 0 ticked, row 0 loses its tick and row 1 gets one. Unticking
        // the selected row ticks it again. Without a selection `selected` is -1, which matches no
        // row, so the ticks all go.
        for (int row = 0; row < rows().get_item_count(); ++row)
            if (static_cast<bool>(ListView_GetCheckState(list, row)) != (row == selected))
                ListView_SetCheckState(list, row, row == selected);
        keeping_ = false;
        return 0;
    }

    void on_command(int id, int) override {
        if (id == IDOK)
            accept();
    }

    void accept() {
        for (int row = 0; row < rows().get_item_count(); ++row)
            if (ListView_GetCheckState(rows().hwnd, row)) {
                chosen = row;
                close(IDOK);
                return;
            }
        MessageBoxW(hwnd, L"녹음 믹서를 선택하세요", product_name, MB_OK);
    }

    int current_;
    bool filling_ = true;
    bool keeping_ = false;
};

} // namespace

void open_record_mixer_dialog(HWND owner, session_kind kind) {
    const bool cast = kind == session_kind::cast;
    session_kind_settings session_settings::*const own = cast ? &session_settings::cast : &session_settings::record;
    record_mixer_dialog dialog(settings.get(own).mixer);
    if (dialog.run(owner) != IDOK || !dialog.chosen)
        return;
    const int line = *dialog.chosen;
    // The edit hands back the volume of the same kind, which is applied once the new line has been
    // chosen.
    const int volume = settings.edit([&](session_settings& s) {
        (s.*own).mixer = line;
        return (s.*own).mixer_volume;
    });
    sessions().choose_record_line(line);
    sessions().set_record_line_volume(volume);
}
