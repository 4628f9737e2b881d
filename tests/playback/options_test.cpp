/*
 * Follows the playback settings between the settings file, the running components and the two
 * options pages. The first two tests load and unload the libraries themselves and read the file
 * between runs; the others open a page in a real window and work its controls. The tables of
 * defaults serve both as what a fresh start writes and as what a reset brings back.
 */
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/options_page.h"
#include "contracts/mpeg_decoder.h"
#include "contracts/replaygain_applier.h"
#include "contracts/silence_remover.h"
#include "playback/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/screenshot.h"
#include "tests/playback/rig.h"

#include <map>

namespace {

using stored_values = std::map<std::wstring, double>;

// The numbers as they stand in the file. The preamp is in hundredths of a decibel, so 500 is 5 dB.
const stored_values general_defaults{{L"decoder_resolution", 0},
                                     {L"decoder_dither", 0},
                                     {L"playback_priority", 1},
                                     {L"replaygain_mode", 0},
                                     {L"replaygain_preamp", 500}};
// Lengths are in milliseconds; the silence level is in decibels, not hundredths.
const stored_values advanced_defaults{
    {L"auto_cross_enable", 0},        {L"auto_cross_length", -2000}, {L"force_cross_enable", 0},
    {L"force_cross_length", -1000},   {L"fade_enable", 0},           {L"fade_length", 1000},
    {L"seek_fade_enable", 0},         {L"seek_fade_length", 200},    {L"remove_silence_enable", 0},
    {L"remove_silence_method", 1},    {L"remove_silence_rms", 100},  {L"remove_silence_db", -40},
    {L"remove_silence_length", 5000}, {L"visual_enable", 1},         {L"visual_length", 100}};

config_section section() {
    return config_section(L"vumo_playback.dll");
}

void expect_stored(const stored_values& expected) {
    // The fallback 12345 equals no expected value, so a missing key fails. Keys that are not
    // listed go unchecked.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(section().read_float(key.c_str(), 12345), value) << key;
}

class listed_decoder : public static_component<mpeg_decoder> {
public:
    listed_decoder(const wchar_t* name, bool hidden) : name_(name), hidden_(hidden) {}
    bool is_hidden() override { return hidden_; }
    const wchar_t* get_name() override { return name_; }

private:
    // Not copied, so the name must outlive the decoder, as a literal does.
    const wchar_t* name_;
    bool hidden_;
};

// Two decoders to choose from and one that the page must leave out. A fresh start settles on
// mpg123.
static_component_registrar<listed_decoder> usual_decoder(L"mpg123", false), second_decoder(L"second", false),
    hidden_decoder(L"hidden", true);

// A page in a window of its own.
class shown_page {
public:
    explicit shown_page(const std::wstring& name) : container_(nullptr, name.c_str()) {
        container_.create(nullptr, false, nullptr);
        kit::activate(container_.hwnd);
        auto found = find_component<config_page>([&](config_page& page) { return page.get_name() == name; });
        // The cast is not checked: the name must be that of a page derived from options_page.
        page_ = static_cast<options_page*>(found.get());
        kit::pump_for(200);
        kit::screenshot(name, container_.hwnd);
    }
    // Runs before the members are destroyed, so the window goes while container_ still exists.
    ~shown_page() { DestroyWindow(container_.hwnd); }
    options_page* operator->() const { return page_; }

private:
    config_container container_;
    options_page* page_;
};

using options = engine_test;

} // namespace

TEST(settings_file, gets_the_defaults_and_brings_changes_back_after_a_restart) {
    { kit::loaded_libraries first_run(kit::stage::initialised); }
    expect_stored(general_defaults);
    expect_stored(advanced_defaults);
    EXPECT_EQ(section().read(L"output"), L"DirectSound");
    EXPECT_EQ(section().read(L"mpeg_decoder"), L"mpg123");
    {
        kit::loaded_libraries second_run(kit::stage::initialised);
        first_component<playback_settings>()->set_output(L"Other");
        first_component<playback_settings>()->set_remove_silence(true, silence_method::peak, 70, -35.5, 900);
        first_component<replaygain_applier>()->set_mode(replaygain_mode::album);
        // 29.7 hundredths, stored as 29: the fraction is cut off, not rounded.
        first_component<replaygain_applier>()->set_preamp(0.297);
    }
    {
        kit::loaded_libraries third_run(kit::stage::initialised);
        EXPECT_EQ(first_component<playback_settings>()->get_output(), L"Other");
        EXPECT_TRUE(first_component<silence_remover>()->is_enabled());
    }
    // Read after a third run, so the values have also lived through being loaded again. In double
    // precision 0.29 * 100 is slightly below 29, so cutting off a second time would leave 28.
    expect_stored({{L"remove_silence_method", 0},
                   {L"remove_silence_rms", 70},
                   {L"remove_silence_db", -35.5},
                   {L"remove_silence_length", 900},
                   {L"replaygain_mode", 2},
                   {L"replaygain_preamp", 29}});
}

TEST(settings_file, a_run_keeps_every_value_byte_for_byte) {
    { kit::loaded_libraries first_run(kit::stage::initialised); }
    // Each value here differs from its default, so one that is not read back shows up. The form
    // counts too: the file is compared as text, down to the zeros of -35.500000.
    kit::store_settings(L"vumo_playback.dll",
                        L"mpeg_decoder=second\noutput=Other\ndecoder_resolution=1\ndecoder_dither=2\n"
                        L"playback_priority=3\nauto_cross_enable=1\nauto_cross_length=-3000\nforce_cross_enable=1\n"
                        L"force_cross_length=-500\nfade_enable=1\nfade_length=1500\nseek_fade_enable=1\n"
                        L"seek_fade_length=300\nremove_silence_enable=1\nremove_silence_method=0\n"
                        L"remove_silence_rms=80\nremove_silence_db=-35.500000\nremove_silence_length=900\n"
                        L"visual_enable=0\nvisual_length=200");
    const std::string before = kit::settings_file();

    { kit::loaded_libraries second_run(kit::stage::initialised); }

    EXPECT_EQ(kit::settings_file(), before);
}

TEST_F(options, the_general_page_shows_applies_and_resets) {
    // No output has this name, so the page falls back to DirectSound; the decoder is found
    // although its case differs.
    settings->set_output(L"Unplugged");
    settings->set_mpeg_decoder(L"SECOND");
    settings->set_dither(3);
    shown_page page(L"playback_general");
    EXPECT_EQ(page->selected_text(IDC_OUTPUT), L"DirectSound");
    EXPECT_EQ(page->selected_text(IDC_MPEG_DECODER), L"second");
    EXPECT_EQ(page->choice_count(IDC_MPEG_DECODER), 2);
    EXPECT_EQ(page->selected_text(IDC_DITHER), L"Noise Shape");

    page->select_text(IDC_OUTPUT, L"Other");
    page->select_text(IDC_RESOLUTION, L"24비트 고정소수점");
    page->select_text(IDC_PRIORITY, L"아주 높게");
    page->select_text(IDC_REPLAYGAIN_MODE, L"트랙 게인");
    page->set_slider_pos(IDC_PREAMP, -1150);
    page->apply();
    // The dither was not touched on the page, and applying keeps the 3 set before.
    expect_stored({{L"decoder_resolution", 1},
                   {L"decoder_dither", 3},
                   {L"playback_priority", 2},
                   {L"replaygain_mode", 1},
                   {L"replaygain_preamp", -1150}});
    EXPECT_EQ(section().read(L"output"), L"Other");
    EXPECT_EQ(settings->get_output(), L"Other");
    EXPECT_EQ(first_component<replaygain_applier>()->get_preamp(), -11.5);

    page->reset();
    // The reset is stored at once, without an apply.
    expect_stored(general_defaults);
    EXPECT_EQ(settings->get_output(), L"DirectSound");
    EXPECT_EQ(settings->get_mpeg_decoder(), L"mpg123");
}

TEST_F(options, the_advanced_page_shows_applies_and_resets) {
    auto remover = first_component<silence_remover>();
    // Set before the page opens, which has to pick it up and write it back with the rest.
    settings->set_fade(true, 2500);
    shown_page page(L"playback_advance");

    // Mouse clicks that turn each control over: visual starts on and goes off. Removal comes last,
    // so the wait for it below covers the earlier clicks too.
    for (int id : {IDC_AUTO_CROSS, IDC_VISUAL, IDC_METHOD_PEAK, IDC_REMOVE_SILENCE})
        kit::click(kit::point_in(page->item(id), 5, 8));
    ASSERT_TRUE(kit::wait_until([&] { return page->checked(IDC_REMOVE_SILENCE); }));
    EXPECT_FALSE(page->checked(IDC_METHOD_LOUDNESS));
    page->set_slider_pos(IDC_AUTO_CROSS_LENGTH, -10000);
    page->set_slider_pos(IDC_SILENCE_THRESHOLD, -75);
    page->apply();

    stored_values changed{{L"auto_cross_enable", 1},     {L"auto_cross_length", -10000}, {L"fade_enable", 1},
                          {L"fade_length", 2500},        {L"visual_enable", 0},          {L"remove_silence_enable", 1},
                          {L"remove_silence_method", 0}, {L"remove_silence_db", -75}};
    // insert skips keys that are already there, so the changed values stay and the defaults fill
    // in the rest.
    changed.insert(advanced_defaults.begin(), advanced_defaults.end());
    expect_stored(changed);
    EXPECT_TRUE(remover->is_enabled());

    page->reset();
    expect_stored(advanced_defaults);
    EXPECT_FALSE(remover->is_enabled());
}

// Each length and level shows in the tip of its slider, also after a reset has moved them all.
TEST_F(options, the_advanced_page_shows_each_value_in_the_tip_of_its_slider) {
    shown_page page(L"playback_advance");
    // Moved away from its default, so that the expected 100 proves that the reset renewed the tip.
    page->set_slider_pos(IDC_VISUAL_LENGTH, 450);
    page->reset();
    const std::pair<int, const wchar_t*> tips[] = {{IDC_AUTO_CROSS_LENGTH, L"-2000 밀리초"},
                                                   {IDC_FADE_LENGTH, L"1000 밀리초"},
                                                   {IDC_VISUAL_LENGTH, L"100 밀리초"},
                                                   {IDC_SILENCE_THRESHOLD, L"-40 dB"},
                                                   {IDC_SILENCE_LENGTH, L"5000 밀리초"}};
    for (const auto& [slider, text] : tips) {
        // Two moves, so that the pointer travels over the slider even if it was already at the
        // centre.
        kit::move_mouse(kit::point_in(page->item(slider), 1, 1));
        kit::move_mouse(kit::centre_of(page->item(slider)));
        EXPECT_TRUE(kit::wait_until([&] { return kit::shown_tip_text() == text; }))
            << slider << ": " << to_utf8(kit::shown_tip_text().value_or(L"no tip"));
    }
}
