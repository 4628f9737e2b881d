// The container, with the system's filter graph and filters that are installed for each test.
#include "common/audio/dsp_chain.h"
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "plugins/dsp/dshow/resource.h"
#include "tests/kit/allocations.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/plugins/dsp/support.h"
#include "tests/plugins/dsp/test_dshow_filters.h"

#include <gtest/gtest.h>

#include <strmif.h>
#include <uuids.h>

#include <thread>

namespace {

constexpr const wchar_t* effect_name = L"DirectShow Container";
// The system's own pass-through filter.
constexpr GUID sample_grabber_id = make_guid("{C1F400A0-3F08-11D3-9F0B-006008039E37}");
// The fixture registers no class under this id, so a chain that names it holds a filter that
// cannot be created.
constexpr GUID missing_filter_id = make_guid("{5E0A7C10-0000-4000-8000-0000000000FF}");

std::wstring text_of(const GUID& id) {
    // The text form of a GUID has 38 characters with its braces, and one more for the terminator.
    wchar_t text[39];
    StringFromGUID2(id, text, std::size(text));
    return text;
}

// Divides and offsets 16-bit samples as the test filters do.
kit::sound scaled(kit::sound sound, int divisor, int offset = 0) {
    // The division drops the fraction before the offset is added: -5 with divisor 2 and offset
    // 1024 becomes -2 + 1024 = 1022. Integer steps are needed because the tests compare samples
    // exactly.
    for (double& sample : sound.samples)
        sample = (int(sample * 32768) / divisor + offset) / 32768.0;
    return sound;
}

// Registers the test filters with COM for the length of one test and hands out effect objects
// whose chain is read from the settings. A test stores the chain through effect_with first, and
// finds a second user of the same effect while the first is alive.
class dshow_container : public testing::Test {
protected:
    dshow_container() {
        const std::wstring library = kit::program_path(L"test_dshow_filters.dll");
        for (const GUID& id : classes) {
            const std::wstring key = L"CLSID\\" + text_of(id) + L"\\InprocServer32";
            // The size is in bytes: two for each character and two for the terminator.
            RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, library.c_str(), 2 * library.size() + 2);
            RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), L"ThreadingModel", REG_SZ, L"Both", sizeof L"Both");
        }
        CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2, mapper.put_void());
    }
    ~dshow_container() override {
        // Entries in the filter list go first, while the mapper is still held, then the class
        // keys. Both are system-wide and would otherwise reach later tests.
        for (const GUID& id : listed)
            mapper->UnregisterFilter(nullptr, nullptr, id);
        for (const GUID& id : classes)
            RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + text_of(id)).c_str());
    }

    // Makes a filter known to the system's list of audio filters.
    void list(const GUID& id, const wchar_t* name) {
        const REGPINTYPES audio{&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};
        // One input pin and one output pin, both for PCM audio. Version 2 of the structure is what
        // makes the mapper read the pins from rgPins2.
        const REGFILTERPINS2 pins[] = {{0, 1, 1, &audio}, {REG_PINFLAG_B_OUTPUT, 1, 1, &audio}};
        // With this merit the system does not pick the filter by itself when it builds graphs for
        // other programs.
        REGFILTER2 filter{.dwVersion = 2, .dwMerit = MERIT_DO_NOT_USE};
        filter.cPins2 = 2;
        filter.rgPins2 = pins;
        ASSERT_HRESULT_SUCCEEDED(mapper->RegisterFilter(id, name, nullptr, nullptr, nullptr, &filter));
        // A failed registration returns from the assertion above, so the destructor unregisters
        // just what was registered.
        listed.push_back(id);
    }

    // An effect object with that stored chain, provided that no other object is alive.
    component_ptr<dsp_filter> effect_with(const std::vector<GUID>& chain) const {
        // The list must be stored before the effect is looked up, or the object would start with
        // the chain of an earlier test step.
        section.write(L"list", stored_form(chain));
        return find_dsp_filter(effect_name);
    }
    static std::wstring stored_form(const std::vector<GUID>& chain) {
        std::vector<std::wstring> texts;
        for (const GUID& id : chain)
            texts.push_back(text_of(id));
        // Two filters are stored as "{first}|{second}", in the order in which they run.
        return join(texts, L"|");
    }

    // gain_page_id is not a filter but the property page of the gain filter, and needs a class key
    // like the others.
    static constexpr GUID classes[] = {gain_filter_id,     gain_page_id,      offset_filter_id,  lagging_filter_id,
                                       doubling_filter_id, failing_filter_id, hanging_filter_id, narrowing_filter_id};
    const config_section section{L"vumo_dsp_dshow.dll"};
    const kit::sound block = kit::noise(0.05);
    // Declared before the mapper, so the mapper is released while the libraries are still loaded.
    kit::loaded_libraries libraries{kit::stage::initialised};
    com_ptr<IFilterMapper2> mapper;
    std::vector<GUID> listed;
};

TEST_F(dshow_container, an_empty_chain_returns_blocks_of_any_size_and_format_at_16_bit_precision) {
    const auto effect = effect_with({});
    for (const kit::sound& in : {block, kit::noise(1), block.slice(0, 1), kit::noise(0.3, 2, 48000, 6)}) {
        // 16-bit sound must come back exactly; 24 and 32 bits lose their lower bits on the way, so
        // for them a signal-to-noise ratio above 70 dB is enough.
        EXPECT_EQ(process_sound(*effect, in), in);
        EXPECT_GT(kit::snr(in, process_sound(*effect, in, 24)), 70);
        EXPECT_GT(kit::snr(in, process_sound(*effect, in, 32)), 70);
    }

    const float samples[] = {1, -1, 0, 1};
    const std::string floats(reinterpret_cast<const char*>(samples), sizeof samples);
    // The mask 0x30 places the two channels at the back. The effect must return both the bytes and
    // this unusual layout untouched.
    const audio_format rear_pair(2, 44100, 32, audio_format::ieee_float, 0x30);
    audio_format format = rear_pair;
    EXPECT_EQ(process_block(*effect, floats, format), floats);
    EXPECT_EQ(format, rear_pair);
    int bytes = -1;
    // 16 bytes are two stereo frames of 32-bit floats; without a buffer the call must return null
    // rather than read them.
    EXPECT_EQ(effect->process(nullptr, 16, &bytes, &rear_pair, &format), nullptr);
    EXPECT_EQ(process_block(*effect, "", format), "");
}

// The gain filter halves, the missing filter is skipped, the grabber passes samples on and the
// offset filter adds 1024, which makes sample / 2 + 1024.
TEST_F(dshow_container, the_stored_chain_runs_in_order_without_its_page_and_outlives_its_first_thread) {
    const auto effect = effect_with({gain_filter_id, missing_filter_id, sample_grabber_id, offset_filter_id});
    const kit::sound in = kit::noise(1);
    // Each session runs on a thread that ends before the next begins, so the effect must keep
    // working when its first caller's thread is gone.
    for (int session = 0; session < 2; ++session)
        std::thread([&] { EXPECT_EQ(process_sound(*effect, in), scaled(in, 2, 1024)); }).join();
    // Four filters are stored, but the page shows just the three that could be created.
    EXPECT_EQ(shown_page(effect_name)->choice_count(IDC_USED), 3);
}

TEST_F(dshow_container, a_filter_may_change_the_rate_up_to_96_kilohertz) {
    const auto effect = effect_with({doubling_filter_id, gain_filter_id});
    EXPECT_EQ(process_sound(*effect, kit::noise(0.1, 1, 48000)).rate, 96000);
    // 96000 would be doubled to 192000, which is above the limit. The whole chain is then
    // bypassed, so the halving of the gain filter does not show either.
    EXPECT_EQ(process_sound(*effect, kit::noise(0.1, 1, 96000)), kit::noise(0.1, 1, 96000));
}

TEST_F(dshow_container, blocks_pass_unchanged_when_a_filter_fails_hangs_or_does_not_connect) {
    for (const GUID& id : {failing_filter_id, hanging_filter_id, narrowing_filter_id}) {
        // The gain filter stands first, so an unchanged block proves that no half-processed sound
        // gets out when the second filter is at fault.
        const auto effect = effect_with({gain_filter_id, id});
        for (int n = 0; n < 50; ++n)
            ASSERT_EQ(process_sound(*effect, block), block);
    }
}

// The lagging filter holds back one block, so what comes out shows whether a graph still has the
// block from before: no frames after a start or a seek, the previous block otherwise.
TEST_F(dshow_container, two_users_keep_their_audio_apart_and_a_seek_empties_only_the_players_graph) {
    const auto playback = effect_with({lagging_filter_id}), conversion = find_dsp_filter(effect_name);
    const kit::sound other = kit::noise(0.05, 2);
    EXPECT_EQ(process_sound(*playback, block).frames(), 0u);
    EXPECT_EQ(process_sound(*conversion, other).frames(), 0u);
    report_track_start(true);
    // Neither the start of a track nor a reset may drop the block that is held; it comes out with
    // the next call.
    playback->reset();
    EXPECT_EQ(process_sound(*playback, block), block);

    report_seek();
    // The conversion still gives back its own held block after the seek, even when called from
    // another thread, while the player's graph starts empty.
    std::thread([&] { EXPECT_EQ(process_sound(*conversion, other), other); }).join();
    EXPECT_EQ(process_sound(*playback, block).frames(), 0u);
}

TEST_F(dshow_container, blocks_allocate_nothing) {
    const auto effect = effect_with({});
    std::string pcm = kit::to_pcm(block, 24);
    const auto run = [&] {
        audio_format format(2, 44100, 24);
        int bytes = 0;
        for (int n = 0; n < 4; ++n)
            effect->process(pcm.data(), int(pcm.size()), &bytes, &format, &format);
    };
    // The first run may allocate its buffers; the count covers the second run alone.
    run();
    EXPECT_EQ(kit::count_allocations(run), 0);
}

TEST_F(dshow_container, the_page_edits_the_chain_of_every_user_and_stores_it) {
    list(gain_filter_id, L"Test Gain");
    list(offset_filter_id, L"Test Offset");
    list(missing_filter_id, L"Test Missing");
    // Registered with the same pins as the others, so what sets it apart in the list is its name
    // and its id.
    list(lagging_filter_id, L"Test DECODER");
    const auto playback = effect_with({offset_filter_id}), conversion = find_dsp_filter(effect_name);
    const auto expect_from_both = [&](const kit::sound& expected) {
        EXPECT_EQ(process_sound(*playback, block), expected);
        EXPECT_EQ(process_sound(*conversion, block), expected);
    };
    expect_from_both(scaled(block, 1, 1024));

    const shown_page page(effect_name);
    // The offset filter is hidden because it is already in the chain; it returns to this list once
    // the chain is emptied below.
    for (const wchar_t* hidden : {L"Test DECODER", L"ACM Wrapper", L"Test Offset"})
        EXPECT_FALSE(page->select_text(IDC_AVAILABLE, hidden)) << hidden;
    for (const wchar_t* name : {L"Test Missing", L"Test Gain"}) {
        ASSERT_TRUE(page->select_text(IDC_AVAILABLE, name));
        page.click(IDC_ADD);
    }
    // The missing filter can be chosen but not added, so the chain grows from one filter to two.
    EXPECT_EQ(page->choice_count(IDC_USED), 2);
    // Offset first, then gain: a sample of 100 becomes (100 + 1024) / 2 = 562.
    expect_from_both(scaled(scaled(block, 1, 1024), 2));
    page.click(IDC_UP);
    // The gain filter is already first after one click, and the second must change nothing. A
    // sample of 100 now gives 100 / 2 + 1024 = 1074.
    page.click(IDC_UP);
    expect_from_both(scaled(block, 2, 1024));
    page.screenshot(L"dshow_page");

    // The click opens the filter's property frame, which the second function finds by its title
    // and closes with OK. Accepting the page raises the divisor from 2 to 4, so 100 gives 1049.
    kit::meanwhile([&] { page.click(IDC_CONFIGURE); },
                   [] {
                       const HWND frame =
                           kit::wait_for_window([](HWND it) { return kit::title_of(it) == L"Test Gain"; });
                       kit::activate(frame);
                       kit::screenshot(L"dshow_property_frame", frame);
                       kit::click(kit::centre_of(GetDlgItem(frame, IDOK)));
                   });
    expect_from_both(scaled(block, 4, 1024));

    // Puts the gain filter behind the offset filter again, so the stored order differs from the
    // one heard last.
    page.click(IDC_DOWN);
    page.page.apply();
    EXPECT_EQ(section.read(L"list"), stored_form({offset_filter_id, gain_filter_id}));
    // Resetting clears the stored list at once and empties the chain of both living users, with no
    // further apply.
    page.page.reset();
    EXPECT_EQ(section.read(L"list"), L"");
    EXPECT_TRUE(page->select_text(IDC_AVAILABLE, L"Test Offset"));
    expect_from_both(block);
}

} // namespace
