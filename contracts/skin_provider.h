// Gives the player's windows their look, and frames ordinary dialogs. UI thread only.
//
// contracts/skin_ids.h names what each window's skin holds.
#pragma once

#include "contracts/component.h"

#include <windows.h>

class dib;
class skin;

enum skin_window_type : int {
    // These two are modes of one window: building either ends the other, and they share their elements.
    skin_main_window = 0,
    skin_compact_window = 1,
    skin_playlist_window = 3,
    skin_mini_player = 4,
};

struct skin_params {
    HWND hwnd = nullptr;
    // The main window's equalizer panel, or the mini player's broadcast options.
    bool show_panel = false;
    // The headphone panel in place of the equalizer.
    bool alt_panel = false;
};

// Unknown window types and ids yield null or false. Skins stay the provider's. Elements and rectangles live as long
// as the provider, and change when their window is built again.
class skin_provider : public component {
public:
    static constexpr GUID kind = make_guid("{63FB31DD-4496-4E8C-BEBB-3DB3D5C6B162}");

    // Ends the type's previous skin.
    virtual skin* create_skin(int type, const skin_params* params) = 0;
    virtual void destroy_skin(int type) = 0;
    virtual dib* get_element(int type, int id) = 0;
    virtual const RECT* get_rect(int type, int id) = 0;
    virtual bool has_window_type(int type) = 0;
    // The design size, as last built.
    virtual const RECT* get_window_rect(int type) = 0;
    virtual bool is_resizable(int type) = 0;
    // From the main window's top-left corner; null leaves the place to the caller.
    virtual const POINT* get_window_offset(int type) = 0;

    // The main window's spectrum.
    virtual bool get_visual_settings(int* bars, int* rows, COLORREF* bar_colour, COLORREF* peak_colour) = 0;
    // The headphone panel: where speakers can be dragged, and the listener as an empty rectangle.
    virtual bool get_rects(RECT* speaker_area, RECT* listener) = 0;
    virtual COLORREF get_colour() = 0;
    // Of each list: the text, and then the background of selected rows.
    virtual COLORREF get_playlist_colour() = 0;
    virtual COLORREF get_playlist_colour_2() = 0;
    virtual COLORREF get_mini_colour() = 0;
    virtual COLORREF get_mini_colour_2() = 0;
    // The module that holds the sheets of windows which build their own skin.
    virtual HINSTANCE get_resource_instance() = 0;

    // `rect` is {0, 0, width, height}. The frame's buttons post IDCANCEL and dialog_frame_control::minimize.
    virtual skin* create_dialog_skin(HWND dialog, RECT rect, const wchar_t* caption, bool minimize) = 0;
    virtual void destroy_dialog_skin(skin* frame) = 0;
    virtual void draw_caption(skin* frame, HWND dialog, const wchar_t* caption) = 0;
    // How far a framed dialog moves its children down.
    virtual int get_caption_height() = 0;
    virtual COLORREF get_text_colour() = 0;
    virtual COLORREF get_back_colour() = 0;
};
