#include "ui/options/options_dialog.h"

#include <array>

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/services/key_routing.h"
#include "common/ui/control_art.h"
#include "common/ui/form.h"
#include "common/ui/side_window_place.h"
#include "common/ui/skin/skin.h"
#include "common/ui/splitter.h"
#include "common/ui/tree_ctrl.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "contracts/config_page.h"
#include "contracts/skin_ids.h"
#include "contracts/skin_sheets.h"
#include "contracts/window_snapper.h"
#include "ui/app_settings.h"
#include "ui/options/options_tree.h"
#include "ui/options/resource.h"
#include "ui/skin_sheet_loader.h"
#include "ui/stored_place.h"

namespace {

constexpr GUID options_set_id = make_guid("{E36F8BC5-5E11-4C84-99F6-8AB0FC140BD3}");
constexpr GUID options_scope = make_guid("{AF7F5AC0-036C-4AD9-859C-AD64DC5D76BD}");
// The corner where the dialog last closed.
constexpr const wchar_t* place_key = L"config";

constexpr RECT window_rect{0, 0, 645, 449};
constexpr RECT title_rect{200, 30, 610, 50};
constexpr RECT page_rect{200, 60, 610, 385};
constexpr RECT category_rect{200, 60, 610, 410};
constexpr RECT tree_rect{16, 28, 187, 413};
constexpr RECT splitter_range{16, 26, 187, 414};
constexpr POINT button_row{200, 390};
constexpr int button_gap = 10;
constexpr unsigned title_id = 1;

class options_dialog : public form {
public:
    void open(HWND owner) {
        if (!hwnd && create_window(this_library(), IDD_OPTIONS, owner))
            ShowWindow(hwnd, SW_SHOWNORMAL);
    }

    void save() {
        if (page_)
            page_->apply();
    }

    void reset() {
        if (page_)
            page_->reset();
    }

    void close() {
        if (hwnd)
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
    }

    bool pretranslate_message(MSG* message) override {
        if (!hwnd || (message->hwnd != hwnd && !IsChild(hwnd, message->hwnd)))
            return false;
        run_key_bindings(*message, {hwnd, &options_scope});
        return IsDialogMessageW(hwnd, message);
    }

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_CLOSE)
            DestroyWindow(hwnd);
        else if (message == msg_page_pressed)
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, GetMessagePos());
        else
            return form::dialog_proc(message, wparam, lparam);
        return TRUE;
    }

private:
    void set_up() override {
        if (const auto snapper = first_component<window_snapper>())
            snapper->register_window(hwnd);
        build_skin();
        back_color = colour_in(page_rect);
        text_color = white_color;
        form::set_up();
    }

    void on_create() override {
        place_splitter();
        move_window_to(item(IDC_OPTIONS_RESET), button_row);
        move_window_to(item(IDC_OPTIONS_SAVE),
                       {child_rect_of(item(IDC_OPTIONS_RESET)).right + button_gap, button_row.y});
        fill_tree();
        if (app_section().has(place_key))
            restore_place(hwnd, place_key);
        else
            place_beside_player(hwnd);
    }

    void on_destroy() override {
        store_place(hwnd, place_key);
        drop_page();
        skin_.reset();
    }

    void on_command(int id, int) override {
        if (id == IDC_OPTIONS_SAVE)
            save();
        else if (id == IDC_OPTIONS_RESET)
            reset();
        else if (id == IDCANCEL)
            close();
    }

    LRESULT on_notify(const NMHDR& notification) override {
        if (notification.idFrom != IDC_OPTIONS_TREE || !skin_)
            return 0;
        if (notification.code == static_cast<UINT>(NM_CUSTOMDRAW))
            // The tree reads the colours of the item back from the record it sent.
            return draw_tree_item(const_cast<NMTVCUSTOMDRAW&>(reinterpret_cast<const NMTVCUSTOMDRAW&>(notification)));
        if (notification.code == TVN_SELCHANGEDW)
            if (const TVITEMW& chosen = reinterpret_cast<const NMTREEVIEWW&>(notification).itemNew; chosen.hItem)
                show_page(options_tree[chosen.lParam]);
        return 0;
    }

    // The chosen page keeps its highlight while the keyboard works the page: the colours that the tree itself gives a
    // selection without the focus would hide the white label.
    static LRESULT draw_tree_item(NMTVCUSTOMDRAW& draw) {
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (draw.nmcd.uItemState & CDIS_SELECTED)) {
            draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
        }
        return CDRF_DODEFAULT;
    }

    void build_skin() {
        skin_ = std::make_unique<skin>(true);
        skin_->subclass(hwnd);
        const _region* sheet = skin_->add_region({}, options_sheet::design, load_skin_sheet(skin_sheet::options));
        for (std::size_t code = 0; code < pieces_.size(); ++code) {
            pieces_[code] = {.code = static_cast<piece_code>(code),
                             .source = options_sheet::piece_sources[code],
                             .layout = options_sheet::piece_layouts[code]};
            skin_->add_resize_region(&pieces_[code]);
        }
        skin_->create_resize_skin(colour_key, options_sheet::design);
        skin_->add_control(sheet, make_skin_button(IDCANCEL, L"닫기", options_sheet::close));
        skin_->refresh_resize_skin(window_rect, true);
        add_title();
        skin_->delete_backup_image();
    }

    // The title is wider than the sheet, so its background comes from the frame as it is laid out.
    void add_title() {
        const _region frame{window_rect, {}, std::make_unique<dib>(skin_->get_canvas().copy())};
        auto title = std::make_unique<skin_text>();
        title->id = title_id;
        title->rect = title_rect;
        title->text_colour = white_color;
        title->bold = true;
        title->text_align = align_middle;
        skin_->add_static(&frame, std::move(title));
    }

    COLORREF colour_in(const RECT& area) const {
        return skin_->get_canvas().get_pixel((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    }

    void place_splitter() {
        const resource_scope bitmaps(core::get_common_instance());
        splitter_.init(item(IDC_OPTIONS_SPLITTER), true, bitmap_splitter, splitter_range);
        move_window_to(splitter_.hwnd, {splitter_range.right, splitter_range.top});
    }

    void fill_tree() {
        tree_.init(item(IDC_OPTIONS_TREE));
        place_window(tree_.hwnd, tree_rect);
        tree_.set_bkcolor(colour_in(tree_rect));
        tree_.set_text_color(white_color);
        tree_.set_line_color(black_color);

        // All labels are in view at once. Only this style lets a tree have rows of an odd height.
        change_style(tree_.hwnd, 0, TVS_NONEVENHEIGHT);
        tree_.set_item_height(height_of(tree_rect) / std::ssize(options_tree));

        HTREEITEM branch = nullptr;
        for (LPARAM index = 0; const options_label& label : options_tree) {
            const HTREEITEM added = tree_.insert_item(label.text, label.is_top_level ? TVI_ROOT : branch);
            tree_.set_item_data(added, index++);
            if (label.is_top_level)
                branch = added;
            else
                tree_.expand(branch, TVE_EXPAND);
        }
        tree_.select_item(tree_.get_root_item());
    }

    void show_page(const options_label& label) {
        drop_page();
        skin_->set_caption(title_id, label.text);
        page_ = find_component<config_page>(
            [&](config_page& page) { return equal_ignoring_case(or_empty(page.get_name()), label.page_name); });
        page_window_ = page_ ? page_->create(hwnd, back_color, 0, text_color, 0) : nullptr;
        if (page_window_) {
            // Behind the tree in the tab order, and before the buttons.
            const RECT& room = label.layout == page_layout::category ? category_rect : page_rect;
            SetWindowPos(page_window_, tree_.hwnd, room.left, room.top, width_of(room), height_of(room),
                         SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        for (int button : {IDC_OPTIONS_RESET, IDC_OPTIONS_SAVE})
            show(button, label.layout == page_layout::settings);
    }

    // A page that has been shown elsewhere meanwhile has lost this window already.
    void drop_page() {
        if (IsChild(hwnd, page_window_))
            DestroyWindow(page_window_);
        page_window_ = nullptr;
        page_.reset();
    }

    std::array<_resize_region, std::size(options_sheet::piece_sources)> pieces_;
    std::unique_ptr<skin> skin_;
    tree_ctrl tree_;
    splitter splitter_;
    component_ptr<config_page> page_;
    HWND page_window_ = nullptr;
};

options_dialog the_dialog;

constexpr action_item actions[] = {
    {L"환경설정 저장\tCtrl+S", [] { the_dialog.save(); }},
    {L"환경설정 리셋\tCtrl+R", [] { the_dialog.reset(); }},
    {L"환경설정 닫기", [] { the_dialog.close(); }},
};

} // namespace

void show_options_dialog(HWND owner) {
    the_dialog.open(owner);
}

options_action_set::options_action_set() : table_action_set(options_set_id, options_scope, actions) {}
