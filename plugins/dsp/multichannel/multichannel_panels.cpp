/*
 * Builds the skin of the multichannel window from two images and places the controls on it.
 * `build_multichannel_skin` loads the images, adds one region per visible panel, creates the skin
 * at the combined size and then has the two fill functions add controls through `panel`. The
 * control ids tie the result to the window's handlers, so the order of the sprite arrays must
 * match the order of the ids.
 */
#include "plugins/dsp/multichannel/multichannel_panels.h"

#include "common/core/core.h"
#include "common/ui/window.h"
#include "plugins/dsp/multichannel/resource.h"
#include "plugins/dsp/multichannel/sheets.h"
#include "plugins/dsp/multichannel/user_choices.h"

#include <span>

namespace {

constexpr POINT details_origin{432, 0};
constexpr COLORREF text_colour = RGB(0xD9, 0xDF, 0xEA);

// Puts controls on one region of a skin. Several of a kind get consecutive ids.
struct panel {
    void button(unsigned id, const wchar_t* tooltip, const skin_sprite& sprite) const {
        target.add_control(region, make_skin_button(id, tooltip, sprite));
    }

    void sliders(unsigned id, std::span<const RECT> tracks, std::span<const skin_sprite> thumbs) const {
        // `thumbs` must be at least as long as `tracks`. The range runs from 0 to twice the
        // centre, so the neutral position lies exactly in the middle.
        for (size_t i = 0; i < tracks.size(); ++i) {
            auto slider = make_skin_slider(id++, L"", tracks[i], thumbs[i], 2 * user_choices::gain_centre);
            slider->report_on_release = true;
            target.add_control(region, std::move(slider));
        }
    }

    void text(unsigned id, const RECT& place) const {
        auto area = std::make_unique<skin_text>();
        area->id = id;
        area->rect = place;
        area->text_colour = text_colour;
        area->font_size = 9;
        area->text_align = align_middle;
        target.add_static(region, std::move(area));
    }

    void level_bars(unsigned id, std::span<const RECT> places, const RECT& lit) const {
        // Six bars starting at id 19 end at 24, just below `layout_button` at 25. A seventh would
        // take that button's id.
        for (const RECT& place : places) {
            auto bar = std::make_unique<skin_progress>();
            bar->type = static_vertical_progress;
            bar->id = id++;
            bar->rect = place;
            bar->maximum = level_bar_range;
            bar->empty_colour = colour_key;
            bar->show_text = false;
            bar->bar_src = lit;
            target.add_static(region, std::move(bar));
        }
    }

    // Borrowed, as is the region: a panel is used only while `build_multichannel_skin` fills the
    // skin.
    skin& target;
    const _region* region;
};

void fill_main_panel(const panel& main) {
    using sheet = multichannel_sheet;
    main.button(ok_button, L"확인", sheet::ok);
    main.button(cancel_button, L"취소", sheet::cancel);
    main.button(reset_button, L"리셋", sheet::reset);
    main.button(layout_button, L"스피커 선택", sheet::choose_layout);
    main.button(resolution_button, L"샘플 비트 선택", sheet::choose_resolution);
    main.text(output_layout_text, sheet::output_layout);
    main.text(output_resolution_text, sheet::output_resolution);
    main.text(input_layout_text, sheet::input_layout);
    main.text(input_resolution_text, sheet::input_resolution);
    // The tracks take ids 5 to 8, so they must come in the order master, voice, surround, LFE.
    main.sliders(master_slider, sheet::gain_tracks, sheet::gain_thumbs);
    main.level_bars(first_level_bar, sheet::level_bars, sheet::lit_level);
    // The ids run on from 15, so the sprites must come in the order normalize, channel normalize,
    // voice control, surround. Id 19 already belongs to the first level bar.
    for (unsigned id = normalize_box; const skin_sprite& box : sheet::options)
        main.button(id++, L"", box);
}

void fill_detail_panel(const panel& details) {
    using sheet = multichannel_details_sheet;
    details.button(details_button, L"숨기기", sheet::hide);
    details.button(mode_button, L"자세히 선택", sheet::choose_mode);
    details.text(mode_text, sheet::mode);
    details.button(delay_box, L"Delay 사용", sheet::delay);
    details.sliders(first_speaker_slider, sheet::speaker_tracks, sheet::speaker_thumbs);
    details.button(drc_box, L"DRC 사용", sheet::drc);
    // `sliders` takes arrays, so the single track and thumb are passed as spans of length one.
    details.sliders(drc_slider, {&sheet::drc_track, 1}, {&sheet::drc_thumb, 1});
}

} // namespace

std::unique_ptr<skin> build_multichannel_skin(HWND window, bool with_details) {
    const resource_scope resources;
    auto main_image = skin::load_png_resource(L"PNG", IDR_MAIN_PANEL);
    auto details_image = skin::load_png_resource(L"PNG", IDR_DETAIL_PANEL);
    // The detail image is required even while its panel is folded, so a missing one shows at
    // opening and not first at unfolding.
    if (!main_image || !details_image)
        return nullptr;

    auto built = std::make_unique<skin>(false);
    built->subclass(window);
    RECT size = multichannel_sheet::design;
    const panel main{*built, built->add_region({0, 0}, size, std::move(main_image))};
    const _region* details = nullptr;
    if (with_details) {
        details = built->add_region(details_origin, multichannel_details_sheet::design, std::move(details_image));
        // Only the width grows: the right edge becomes 432 plus the width of the detail panel,
        // while the height stays that of the main panel.
        size.right = details_origin.x + width_of(multichannel_details_sheet::design);
    }
    built->create_skin(colour_key, size);

    fill_main_panel(main);
    // `details_button` exists once in either state, as "hide" on the detail panel or "show" on the
    // main one. One handler can therefore toggle both ways.
    if (details)
        fill_detail_panel({*built, details});
    else
        main.button(details_button, L"자세히", multichannel_sheet::show_details);
    built->delete_backup_image();
    InvalidateRect(window, nullptr, FALSE);
    return built;
}
