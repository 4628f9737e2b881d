// The player's own look. UI thread only.
#pragma once

#include "skin/dialog_frames.h"
#include "skin/main_layout.h"
#include "skin/mini_layout.h"
#include "skin/playlist_layout.h"

class default_skin : public static_component<skin_provider> {
public:
    skin* create_skin(int type, const skin_params* params) override;
    void destroy_skin(int type) override;
    dib* get_element(int type, int id) override;
    const RECT* get_rect(int type, int id) override;
    bool has_window_type(int type) override { return layout_of(type); }
    const RECT* get_window_rect(int type) override;
    bool is_resizable(int type) override { return has_window_type(type) && type != skin_main_window; }
    const POINT* get_window_offset(int) override { return nullptr; }

    bool get_visual_settings(int* bars, int* rows, COLORREF* bar_colour, COLORREF* peak_colour) override;
    bool get_rects(RECT* speaker_area, RECT* listener) override;
    COLORREF get_colour() override { return white; }
    COLORREF get_playlist_colour() override { return list_text; }
    COLORREF get_playlist_colour_2() override { return list_selection; }
    COLORREF get_mini_colour() override { return list_text; }
    COLORREF get_mini_colour_2() override { return list_selection; }
    HINSTANCE get_resource_instance() override;

    skin* create_dialog_skin(HWND dialog, RECT rect, const wchar_t* caption, bool minimize) override;
    void destroy_dialog_skin(skin* frame) override;
    void draw_caption(skin* frame, HWND dialog, const wchar_t* caption) override;
    int get_caption_height() override { return dialog_frames::caption_height; }
    COLORREF get_text_colour() override { return white; }
    COLORREF get_back_colour() override { return dialog_interior; }

private:
    static constexpr COLORREF white = RGB(255, 255, 255);
    static constexpr COLORREF list_text = RGB(0, 0, 0);
    static constexpr COLORREF list_selection = RGB(132, 255, 0);
    static constexpr COLORREF dialog_interior = RGB(156, 166, 181);

    window_layout* layout_of(int type);

    main_layout main_layout_;
    mini_layout mini_layout_;
    playlist_layout playlist_layout_;
    dialog_frames dialog_frames_;
};
