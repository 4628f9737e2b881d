// What every output has: a name and a page, the format last written, volume and mute, and the lock that each of its
// operations holds throughout.
#pragma once

#include "common/core/critsec.h"
#include "contracts/output.h"

// The page of the options tree under which the outputs' pages stand.
inline constexpr const wchar_t* output_page_parent = L"Output";
// The tooltip of their buffer sliders.
inline constexpr const wchar_t* milliseconds_label = L"%d 밀리초";

class device_output : public created_component<output> {
public:
    const wchar_t* get_name() override { return name_; }
    config_page* get_config_page() override;
    void set_volume(int volume) override;
    void set_mute(bool muted) override;
    void start_track(double) override {}
    void seek(double, int) override { flush(); }
    void fade_out(int) override {}

protected:
    device_output(const wchar_t* name, const wchar_t* page_name) : name_(name), page_name_(page_name) {}

    // Opens the device for `format`, after closing it if it is open for another.
    bool open_for(const audio_format& format);
    // Called under the lock, when the volume or the mute has changed.
    virtual void level_changed() {}

    const audio_format& format() const { return format_; }
    int audible_volume() const { return muted_ ? 0 : volume_; }

    critsec output_lock;

private:
    const wchar_t* name_;
    const wchar_t* page_name_;
    audio_format format_;
    int volume_ = full_volume;
    bool muted_ = false;
};
