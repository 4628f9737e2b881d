// Turns a top-level window into a borderless one that is painted from images and shaped by their colour key.
// UI thread only.
//
// A builder calls, in this order: subclass; add_region; create_skin, or add_resize_region for each piece and
// create_resize_skin; add_control and add_static; delete_backup_image.
//
// The window is posted WM_COMMAND(id, skin::drawn_control) by buttons, and WM_HSCROLL or WM_VSCROLL by sliders, with
// SB_THUMBPOSITION and the slider's id as LPARAM. It is sent msg_skin_resized after the user resized it. The skin may
// be destroyed from within any of these. Unknown ids are ignored.
#pragma once

#include "common/ui/skin/skin_lists.h"
#include "common/ui/skin/skin_regions.h"

#include <optional>

class VUMO_API skin {
public:
    static constexpr LPARAM drawn_control = -1;

    explicit skin(bool resizable);
    skin(const skin&) = delete;
    skin& operator=(const skin&) = delete;
    virtual ~skin();

    // Also gets msg_skin_resized, and as WM_COMMAND(id, 0) every command that is not a child window's.
    HWND owner = nullptr;

    void subclass(HWND window);
    // Gives the window back, and deletes the regions, controls and statics.
    void unsubclass();
    // The picture from which the window is painted. Whoever draws into it invalidates the window.
    HDC get_dc() const { return canvas_.get_memdc(); }
    const dib& get_canvas() const { return canvas_; }
    // Made at the first need.
    HWND get_tooltip() const;

    // Null when the image is missing or damaged. Mostly transparent pixels become `colour_key`.
    static std::unique_ptr<dib> load_png_resource(const wchar_t* type, DWORD id);
    static std::unique_ptr<dib> load_png_from_file(const wchar_t* path);
    // Never null; empty when the image is missing or damaged.
    static std::unique_ptr<dib> load_bitmap_from_file(const wchar_t* path);
    static std::unique_ptr<dib> load_bitmap_resource(DWORD id);
    static std::unique_ptr<dib> load_picture_from_file(const wchar_t* path);
    static std::unique_ptr<dib> load_picture_resource(const wchar_t* type, DWORD id);

    _region* add_region(POINT pos, const RECT& rect, std::unique_ptr<dib> image);
    // The piece stays the caller's, and must outlive the skin's use of it.
    void add_resize_region(_resize_region* piece);
    void add_resize_region_ex(_resize_region* piece);
    void create_skin(COLORREF key, const RECT& rect);
    void create_resize_skin(COLORREF key, const RECT& design, bool keep_size = false);
    void refresh_skin(const RECT& rect);
    // Lays the window out for the size of `rect`, never below the design size. Controls are redrawn, statics are not.
    void refresh_resize_skin(const RECT& rect, bool invalidate);
    void delete_backup_image() { clear_region(); }
    void clear_region() { regions_.clear(); }

    void add_control(const _region* region, std::unique_ptr<skin_control> control);
    // Hands the record back; null when it is not this skin's.
    std::unique_ptr<skin_control> delete_control(skin_control* control);
    // Deletes the statics too.
    void clear_control();
    skin_control* get_control(unsigned id) const;
    skin_scroll* get_slider(unsigned id) const;
    // Of overlapping visible controls, the one whose centre is nearest to the window's origin.
    skin_control* find_control(POINT point) const;
    void set_visible(unsigned id, bool visible);
    void set_enable(unsigned id, bool enabled);
    void set_check(unsigned id, bool checked);
    void refresh_control(unsigned id);
    // Takes the hover look off the control under the pointer.
    void refresh();

    void set_position(unsigned id, int position);
    // These two yield -1 for what is no slider. A scroll message has room for 16 bits only: its receiver gets the
    // whole value from get_reported_position, whatever set_position has done since.
    int get_position(unsigned id) const;
    int get_reported_position(unsigned id) const;
    void get_range(unsigned id, int& minimum, int& maximum) const;
    void set_range(unsigned id, int minimum, int maximum);
    void set_value_label(unsigned id, std::function<std::wstring(int value)> label);

    void add_static(const _region* region, std::unique_ptr<skin_static> area);
    skin_static* get_static(unsigned id) const;
    void refresh_static(unsigned id);
    void set_static_visible(unsigned id, bool visible);
    // A progress bar shows its new caption with its next position.
    void set_caption(unsigned id, const wchar_t* text);
    const wchar_t* get_caption(unsigned id) const;
    void set_progress_position(unsigned id, int position);
    int get_progress_position(unsigned id) const;
    void get_progress_range(unsigned id, int& minimum, int& maximum) const;
    void set_progress_range(unsigned id, int minimum, int maximum);

    void set_list_control(std::unique_ptr<skin_list_control> list) { list_control_ = std::move(list); }
    skin_list_control* get_list_control() const { return list_control_.get(); }
    void set_list_detail(std::unique_ptr<skin_list_detail> detail) { list_detail_ = std::move(detail); }
    skin_list_detail* get_list_detail() const { return list_detail_.get(); }
    void set_check(skin_list_item& item, bool checked);
    void refresh_list_control();
    void set_list_visible(bool visible);
    void set_list_item_visible(skin_list_item& item, bool visible);
    void refresh_list_detail();
    void set_list_detail_visible(bool visible);

private:
    static constexpr UINT_PTR repeat_timer = 0x534B494E;

    enum class look { plain, hover, pressed };

    struct resize_gesture {
        piece_code grip;
        // The rubber band, on the screen.
        RECT frame;
    };

    static LRESULT CALLBACK wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Nothing when the message goes on to the window's own procedure.
    std::optional<LRESULT> window_proc(UINT message, WPARAM wparam, LPARAM lparam);
    void release_window();
    void on_paint();
    void forward_command(WORD id);
    bool on_set_cursor();
    void invalidate(const RECT& rect);
    void set_tool(UINT_PTR tool_id, const RECT& rect, const wchar_t* text);
    void set_tool_text(UINT_PTR tool_id, const wchar_t* text);
    // The tooltip of a control under the pointer; for a slider with a value label, with its value.
    std::wstring hover_text(const skin_control& control) const;

    void start_canvas(int width, int height, COLORREF key);
    void shape_window(bool resize);
    void carry_controls(const RECT& piece, POINT offset);

    const _resize_region* grip_at(POINT point) const;
    void begin_resize(const _resize_region& piece);
    void continue_resize(POINT point);
    RECT end_resize();
    void finish_resize();

    void on_mouse_move(POINT point);
    void on_lbutton_down(POINT point);
    void on_lbutton_up(POINT point);
    void on_capture_lost();
    skin_control* active_control_at(POINT point) const;
    void set_hot(skin_control* control);
    void press(skin_control& control, POINT point);
    void click(skin_control& control);
    void post_command(unsigned id);
    void end_repeat();

    void draw_control(skin_control& control, look wanted = look::plain);
    void draw_caption_of(const skin_button& button, look wanted);
    void show_control(skin_control& control, bool visible);
    void update_tool(const skin_control& control);

    void prepare_track(skin_scroll& slider, const _region& region);
    void move_thumb(skin_scroll& slider, int offset);
    void begin_drag(skin_scroll& slider, POINT point);
    void continue_drag(POINT point);
    void end_drag();
    void report(skin_scroll& slider);

    skin_progress* get_progress(unsigned id) const;
    void draw_static(const skin_static& area);
    void update_tool(const skin_static& area);
    void select_list_item(const skin_control& chosen);

    const bool resizable_;
    HWND hwnd_ = nullptr;
    WNDPROC old_proc_ = nullptr;
    struct tool_entry {
        UINT_PTR id;
        RECT rect;
        std::wstring text;
    };
    mutable HWND tooltip_ = nullptr;
    // In the tooltip's order, whether or not it has been made.
    std::vector<tool_entry> tools_;

    dib canvas_;
    COLORREF key_colour_ = colour_key;
    RECT design_rect_{};
    std::vector<std::unique_ptr<_region>> regions_;
    std::vector<_resize_region*> resize_regions_;
    // Before the controls, which draw from it.
    skin_looks looks_;
    // In the order of hit-testing.
    std::vector<std::unique_ptr<skin_control>> controls_;
    std::vector<std::unique_ptr<skin_static>> statics_;
    std::unique_ptr<skin_list_control> list_control_;
    std::unique_ptr<skin_list_detail> list_detail_;

    skin_control* hot_control_ = nullptr;
    skin_control* repeat_control_ = nullptr;
    skin_scroll* dragged_slider_ = nullptr;
    std::optional<resize_gesture> resize_;
};
