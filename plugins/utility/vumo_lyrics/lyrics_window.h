// The window "가사창": the lyrics of the playing track or of a chosen entry, from its LYRICS tag in an edit or from
// the lyrics site in a web browser, in a skin of its own that the user resizes by its edges. One at most. While it is
// open, a queue takes the tracks that the main player starts, on its playback thread, and a 300 ms timer on the UI
// thread shows the newest. Everything else: UI thread.
#pragma once

#include "common/core/timer.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "common/ui/skin/skin.h"
#include "contracts/list_info.h"
#include "plugins/utility/vumo_lyrics/browser_host.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class lyrics_mode { text, page };

struct lyrics_content {
    lyrics_mode mode = lyrics_mode::page;
    std::wstring text; // the lyrics, or the address
};

// What the window shows for a track, or for none.
lyrics_content lyrics_for(const list_info* track);

class lyrics_window final : public only_window<lyrics_window, framed_dialog> {
public:
    // Fills the open window, or opens one.
    static void show_lyrics(const list_info* track);
    // The view-menu item: closes the open window, or opens one for the playing or selected track.
    static void toggle();
    // Any thread. Kept only while the window is open.
    static void queue_track(const list_info& track);

    const lyrics_content& content() const { return content_; }

private:
    lyrics_window();

    class follower : public timer {
    public:
        void on_timer() override;
    };

    void on_create() override;
    void on_closed() override;
    void on_command(int id, int code) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    void build_skin();
    void resize_skin();
    void draw_title();
    void display(const lyrics_content& content);
    void lay_out_controls();
    void store_position() const;

    lyrics_content content_;
    std::wstring title_;
    std::unique_ptr<skin> skin_;
    std::array<_resize_region, 9> pieces_;
    bool resizing_ = false;
    browser_host browser_;
    follower follower_;
};
