// What the main window shows of the playing track: caption, title, clock, format, seek slider, play buttons and
// spectrum. It remembers all of it, so that a new skin can be brought up to date. UI thread only.
#pragma once

#include "common/core/product.h"
#include "contracts/play_status.h"
#include "contracts/stream_listener.h"
#include "ui/main_window/main_skin.h"
#include "ui/main_window/spectrum_bars.h"
#include "ui/main_window/title_renderer.h"

class track_display {
public:
    explicit track_display(main_skin& skin) : skin_(skin) {}

    // After the skin was built, or laid out anew.
    void redraw();
    void leave_skin();

    void show_track(const std::wstring& title);
    void show_title(const std::wstring& title);
    void show_stopped();
    void show_paused(bool paused);
    void show_format(const format_info& format, bool seekable);
    void show_status(const play_status& status, bool seekable);
    void show_buffering(buffering_state state, int percent);
    void show_audio(const audio_format& format, std::span<const std::byte> block);
    void draw_clock();

    // Every 100 ms.
    void tick();

private:
    struct playing_track {
        std::wstring title;
        bool paused = false;
        bool seekable = false;
        bool buffering = false;
        int channels = 0;
        int sample_rate = 0;
        int bitrate = 0;
        int length = 0;
        std::optional<int> position;
    };

    void draw_buttons();
    void draw_seek_slider();
    void draw_format();
    void render_title();
    void step_title();
    RECT title_place() const;
    SIZE title_size() const;
    void paint_title_background();
    dib title_background() const;
    void bind_spectrum();

    main_skin& skin_;
    // None while the player is stopped.
    std::optional<playing_track> track_;
    dib title_surface_;
    title_renderer title_;
    // Where the title was last drawn into the window; empty when the window may show something else there.
    std::optional<int> title_shown_at_;
    // What the clock's cells show; none when the window may show something else there.
    std::optional<std::wstring> clock_shown_;
    spectrum_bars spectrum_;
    int reports_until_bitrate_ = 0;
};
