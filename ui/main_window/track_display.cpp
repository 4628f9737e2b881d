/*
 * Keeps the last reported state of the playing track in track_ and paints it into the current
 * skin. The show_ methods store what is reported and repaint the parts it touches; the draw_
 * methods read it back from there, so redraw can fill a new skin without a new report. show_track
 * has to come first, since title, format, status and buffering reports are dropped while track_ is
 * empty, and show_stopped empties it again. The title is rendered when it changes and then moved
 * along by tick. clock_shown_ and title_shown_at_ remember what the window shows, to save needless
 * drawing.
 */
#include "ui/main_window/track_display.h"

#include "common/core/text.h"
#include "common/ui/window.h"
#include "ui/main_window/main_settings.h"
#include "ui/main_window/spectrum_levels.h"
#include "ui/main_window/track_time.h"

namespace {

constexpr COLORREF full_title_colour = 0xFFFFFF;
// A COLORREF is laid out as 0x00BBGGRR, so this is red 0x0C, green 0x3A and blue 0: a dark green.
constexpr COLORREF small_title_colour = 0x003A0C;
constexpr int title_points = 8;
// A variable bitrate would be unreadable if every report changed it.
constexpr int reports_per_bitrate = 3;
constexpr int most_channels_shown = main_element::last_channels - main_element::first_channels + 1;

// 127.9 gives 127. The range is tested before the cast, which would be undefined for a value that
// no int can hold; NaN fails the test too. The 0 returned then makes draw_format leave the bitrate
// area blank.
int whole_kilobits(double bitrate) {
    return bitrate >= 1 && bitrate < INT_MAX ? static_cast<int>(bitrate) : 0;
}

} // namespace

// Forgetting the clock's cells first makes draw_clock paint them all, for a new skin shows none of
// them yet. render_title does the same for the title's position.
void track_display::redraw() {
    clock_shown_.reset();
    draw_buttons();
    draw_seek_slider();
    draw_format();
    draw_clock();
    render_title();
    bind_spectrum();
}

void track_display::leave_skin() {
    clock_shown_.reset();
    spectrum_.unbind();
}

void track_display::show_track(const std::wstring& title) {
    // A track can be paused, and a stream can begin to buffer, before its session has reported the start.
    const playing_track before = track_.value_or(playing_track{});
    // Starts from defaults, so nothing of the previous track's format or time is carried over. The
    // empty position differs from any number, so the first show_status draws the slider and the
    // clock even at second 0.
    track_ = playing_track{.paused = before.paused, .buffering = before.buffering};
    draw_buttons();
    show_title(title);
}

void track_display::show_title(const std::wstring& title) {
    if (!track_)
        return;
    track_->title = title;
    SetWindowTextW(skin_.window(), title.c_str());
    render_title();
}

void track_display::show_stopped() {
    // Has to run while track_ still exists, because show_buffering does nothing without one and
    // the buffering text would stay visible. The draw calls after the reset then take their branch
    // for no track and blank their areas.
    show_buffering(buffering_state::finished, 0);
    track_.reset();
    SetWindowTextW(skin_.window(), product_name);
    draw_buttons();
    draw_seek_slider();
    draw_format();
    draw_clock();
    render_title();
}

void track_display::show_paused(bool paused) {
    if (track_)
        track_->paused = paused;
    draw_buttons();
    draw_seek_slider();
}

void track_display::show_format(const format_info& format, bool seekable) {
    if (!track_)
        return;
    track_->channels = format.channels;
    track_->sample_rate = format.samplerate;
    track_->bitrate = whole_kilobits(format.bitrate);
    track_->length = whole_seconds(format.duration);
    track_->seekable = seekable;
    draw_format();
    draw_seek_slider();
}

void track_display::show_status(const play_status& status, bool seekable) {
    if (!track_)
        return;
    // The position is rounded to the nearest second, 59.6 to 60, while the length is truncated.
    const int position = whole_seconds(status.position + 0.5);
    const int length = whole_seconds(status.duration);
    // Reports within the same second compare equal here, so the slider and the clock are drawn
    // only when a whole second, the length or the seekability changes.
    if (track_->position != position || track_->length != length || track_->seekable != seekable) {
        track_->position = position;
        track_->length = length;
        track_->seekable = seekable;
        draw_seek_slider();
        draw_clock();
    }
    // The counter runs 0, 1, 2, 0, so a new bitrate is accepted on the first, fourth and seventh
    // report; on the others the old number stays.
    if (reports_until_bitrate_ == 0 && track_->bitrate != whole_kilobits(status.bitrate)) {
        track_->bitrate = whole_kilobits(status.bitrate);
        draw_format();
    }
    reports_until_bitrate_ = (reports_until_bitrate_ + 1) % reports_per_bitrate;
}

void track_display::show_buffering(buffering_state state, int percent) {
    if (!track_)
        return;
    // A progress report leaves the flag alone: only started and finished switch it.
    if (state != buffering_state::progress)
        track_->buffering = state == buffering_state::started;
    // The buffering text stands over the title.
    title_shown_at_.reset();
    if (skin* shown = skin_.get()) {
        shown->set_caption(main_static::buffering, format_wide(L"버퍼링중 (%d)", percent).c_str());
        shown->set_static_visible(main_static::buffering, track_->buffering);
        shown->set_progress_position(main_static::buffering, percent);
    }
}

void track_display::show_audio(const audio_format& format, std::span<const std::byte> block) {
    // The number of levels is taken from the bound spectrum, so that there is one for each bar.
    spectrum_.set_values(spectrum_levels(format, block, spectrum_.bar_count()));
}

// Without a track no blocks come from a player, so empty ones are fed in for as long as the
// spectrum is still running.
void track_display::tick() {
    if (track_)
        step_title();
    else if (spectrum_.is_running())
        show_audio(audio_format(), {});
}

void track_display::draw_buttons() {
    const bool sounding = track_ && !track_->paused;
    skin_.show_one_of(main_control::play, main_control::pause, sounding ? main_control::pause : main_control::play);
    skin_.set_enable(main_control::stop, track_.has_value());
}

void track_display::draw_seek_slider() {
    const bool seekable = track_ && track_->seekable;
    // While the user drags the thumb, reports must not pull it away. A track that cannot be sought
    // overrides the drag, and its slider falls back to the range 0 to 0.
    if (!seekable || !skin_.is_dragged(main_control::seek)) {
        const int length = seekable ? track_->length : 0;
        const int position = seekable ? track_->position.value_or(0) : 0;
        // The thumb goes home while there still is a range to move it in.
        if (skin_.range(main_control::seek) != std::pair(0, length)) {
            skin_.set_value(main_control::seek, 0);
            skin_.set_range(main_control::seek, 0, length);
        }
        if (skin_.value(main_control::seek) != position)
            skin_.set_value(main_control::seek, position);
    }
    // A paused track keeps its position on the slider, but cannot be sought with it. track_ is
    // read only after seekable has shown that it exists.
    skin_.set_enable(main_control::seek, seekable && !track_->paused);
}

void track_display::draw_format() {
    // The areas are cleared first, because a value that is unknown or out of range is not drawn
    // and would otherwise leave the previous one standing.
    for (unsigned area : {main_static::channels, main_static::bitrate, main_static::sample_rate})
        skin_.erase(area);
    if (!track_)
        return;
    // The channel pictures lie in a row starting with mono, so 2 channels pick first_channels + 1.
    if (track_->channels >= 1 && track_->channels <= most_channels_shown)
        skin_.draw_element(main_static::channels, main_element::first_channels + track_->channels - 1);
    if (track_->bitrate > 0)
        skin_.draw_number(main_static::bitrate, track_->bitrate);
    // Shown in whole kHz: 44100 gives 44.
    if (track_->sample_rate > 0)
        skin_.draw_number(main_static::sample_rate, track_->sample_rate / 1000);
}

// Only the cells whose sign changed are drawn: the text changes once a second, mostly in its last digit.
void track_display::draw_clock() {
    // Stays empty without a track or before its first position, which erases the cells below.
    // Remaining time is shown only for a track that can be sought.
    std::wstring text;
    if (track_ && track_->position)
        text = clock_text(*track_->position, track_->length, main_state().time_remaining && track_->seekable);
    for (unsigned cell = main_static::first_time_cell; cell <= main_static::last_time_cell; ++cell) {
        const std::size_t index = cell - main_static::first_time_cell;
        const wchar_t sign = index < text.size() ? text[index] : L'\0';
        // From "00:03:59" to "00:04:00" only the cells at index 4, 6 and 7 are drawn. A cell
        // beyond the end of either text counts as L'\0', and without a remembered text no cell is
        // skipped.
        if (clock_shown_ && sign == (index < clock_shown_->size() ? (*clock_shown_)[index] : L'\0'))
            continue;
        if (!sign)
            skin_.erase(cell);
        else
            skin_.draw_element(cell, sign == L':' ? main_element::time_separator
                                                  : main_element::first_time_digit + sign - L'0');
    }
    clock_shown_ = std::move(text);
}

void track_display::render_title() {
    const RECT place = title_place();
    title_surface_ = title_background();
    title_shown_at_.reset();
    if (!track_)
        return skin_.draw(title_surface_, {place.left, place.top});
    // The target is the member itself, so its address holds when paint_title_background assigns a
    // new surface to it.
    title_.set_target(&title_surface_);
    title_.render({.colour = skin_.is_small() ? small_title_colour : full_title_colour, .points = title_points},
                  track_->title);
    // title_shown_at_ is empty here, so the title is drawn at once instead of at the next tick,
    // unless the buffering text covers it.
    step_title();
}

// While the title rests at an end, or fits its area exactly, the window is left as it is.
void track_display::step_title() {
    // Callers must have checked track_. The title stands still under the buffering text; a skin
    // without a buffering area lets it move on.
    if (track_->buffering && skin_.area(main_static::buffering))
        return;
    // Read before step moves the title on, since this is the position the window gets and
    // title_shown_at_ has to record.
    const int left = title_.left();
    const bool unchanged = title_shown_at_ == left && title_surface_.get_width() == title_size().cx &&
                           title_surface_.get_height() == title_size().cy;
    if (!unchanged)
        paint_title_background();
    // Runs even when nothing will be painted, so that a resting title still advances through its
    // rest.
    title_.step(1);
    if (unchanged)
        return;
    const RECT place = title_place();
    skin_.draw_opaque(title_surface_, {place.left, place.top});
    title_shown_at_ = left;
}

// In the small window the area grows with the window.
RECT track_display::title_place() const {
    if (const skin_static* area = skin_.area(main_static::title))
        return area->rect;
    RECT place = skin_.rect(main_rect::compact_title);
    // The compact title keeps its distance from the window's right edge: with a design 300 wide, a
    // client area of 420 and a title ending at 200, it now ends at 320.
    place.right += client_rect_of(skin_.window()).right - skin_.rect(main_rect::compact_design).right;
    return place;
}

SIZE track_display::title_size() const {
    // Measured on the background, not on the area's rectangle, because the surface is a copy of
    // that background and step_title compares the two.
    if (const skin_static* area = skin_.area(main_static::title))
        return {area->background.get_width(), area->background.get_height()};
    return {width_of(title_place()), height_of(title_place())};
}

// Into the surface that the title is drawn on, which is made anew only when the area has changed its size.
void track_display::paint_title_background() {
    const SIZE size = title_size();
    if (title_surface_.get_width() != size.cx || title_surface_.get_height() != size.cy) {
        title_surface_ = title_background();
    } else if (const skin_static* area = skin_.area(main_static::title)) {
        // Painting over the whole surface wipes out the title at its old position before step
        // draws it anew.
        area->background.draw(title_surface_.get_memdc(), 0, 0);
    } else if (const dib* tile = skin_.element(main_element::compact_title_tile)) {
        tile->draw_tile(title_surface_.get_memdc(), 0, 0, size.cx, size.cy);
    }
}

dib track_display::title_background() const {
    if (const skin_static* area = skin_.area(main_static::title))
        return area->background.copy();
    const dib* tile = skin_.element(main_element::compact_title_tile);
    return tile ? tile->tiled(width_of(title_place()), height_of(title_place())) : dib();
}

void track_display::bind_spectrum() {
    const skin_static* area = skin_.area(main_static::spectrum);
    spectrum_bars::look look;
    if (!area ||
        !skin_.provider().get_visual_settings(&look.bar_count, &look.rows, &look.bar_colour, &look.peak_colour))
        return spectrum_.unbind();
    // The corner and the background are copied, so the drawing callback holds no pointer into the
    // skin's area. It does hold this object, and leave_skin unbinds it.
    const POINT corner{area->rect.left, area->rect.top};
    spectrum_.bind(look, area->background.copy(),
                   [this, corner](const dib& frame) { skin_.draw_opaque(frame, corner); });
}
