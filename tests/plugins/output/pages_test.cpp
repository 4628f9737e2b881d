/*
 * Drives the settings pages of the DirectSound, WaveOut, SPDIF and ASIO outputs and checks both
 * what they store and what an output then does. The fixture's open() loads the libraries anew and
 * shows one output's page in a container window, so a second open() shows what survived a restart.
 * A test changes controls, calls apply() or reset() on the page, and reads the result through
 * stored() or from the text of the settings file. Until the first open() there is no page to use.
 */
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/plugins/output/support.h"
#include "tests/plugins/output/test_asio_driver.h"

#include <gtest/gtest.h>

// The pages' resource headers give different controls the same names, so each page's ids are taken under its own name
// before the next header is read.
#include "shared/output/device_page_ids.h"

namespace device_page {
// The constants copy the numbers while the macros still exist, so the #undef lines below leave
// them intact. Each test picks its set with a using directive.
constexpr int device_list = IDC_DEVICE, buffer_slider = IDC_BUFFER;
}

#undef IDC_DEVICE_LABEL
#undef IDC_DEVICE
#undef IDC_BUFFER_LABEL
#undef IDC_BUFFER
#include "plugins/output/spdif/resource.h"

namespace spdif_page {
constexpr int bitrate_list = IDC_BITRATE, block_size_list = IDC_BLOCK_SIZE, resampler_list = IDC_RESAMPLER,
              mode_list = IDC_MODE;
}

#undef IDC_RESAMPLER_LABEL
#undef IDC_RESAMPLER
#undef IDC_RESAMPLING_HINT
#undef IDC_RESAMPLING_GROUP
#undef IDC_MODE
#include "plugins/output/asio/resource.h"

namespace asio_page {
constexpr int priority_list = IDC_PRIORITY, rate_list = IDC_RATE, driver_list = IDC_DRIVER, resample_box = IDC_RESAMPLE;
}

namespace {

class output_page : public testing::Test {
protected:
    // Destroys the window while the libraries are still loaded.
    ~output_page() override { close(); }

    // Starts the program anew, and shows the page of an output.
    void open(const wchar_t* output_name) {
        // The window goes before the libraries, because the page inside it comes from them.
        close();
        libraries.reset();
        libraries.emplace(kit::stage::initialised);
        component = core::create_output(output_name)->get_config_page();
        container.emplace(L"Output", component->get_name());
        container->create(nullptr, false, nullptr);
    }
    void close() {
        // After a close the optional is empty, so the destructor can call this again without
        // destroying the window twice.
        if (container)
            DestroyWindow(container->hwnd);
        container.reset();
    }
    void look(const wchar_t* name) {
        kit::activate(container->hwnd);
        kit::screenshot(name, container->hwnd);
    }
    // The cast to a reference throws std::bad_cast if the page is not a form, so a wrong type
    // fails the test instead of giving a null pointer.
    form& page() { return dynamic_cast<form&>(*component); }
    void choose(int list, const wchar_t* text) {
        ASSERT_TRUE(page().select_text(list, text));
        // Windows sends no CBN_SELCHANGE when a program changes a combo box's selection, so the
        // notification is sent by hand to make the page react as it does to a user.
        SendMessageW(page().hwnd, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), LPARAM(page().item(list)));
    }
    // Joins the values with spaces in the order of the keys. A key that is not stored shows as
    // "?", which tells it from one stored with its default.
    static std::wstring stored(const wchar_t* section, std::initializer_list<const wchar_t*> keys) {
        std::wstring values;
        for (const wchar_t* key : keys)
            values += (values.empty() ? L"" : L" ") + config_section(section).read(key, L"?");
        return values;
    }

    // Members are destroyed in reverse order, so the libraries outlive the container.
    std::optional<kit::loaded_libraries> libraries;
    std::optional<config_container> container;
    // Borrowed, and replaced by each open(); a copy taken earlier must not be used afterwards.
    config_page* component = nullptr;
};

TEST_F(output_page, a_chosen_device_and_buffer_survive_a_restart_and_play) {
    using namespace device_page;
    const std::tuple<const wchar_t*, const wchar_t*, std::wstring> outputs[] = {
        {L"DirectSound", L"vumo_out_ds.dll", L"{00000000-0000-0000-0000-000000000000} 2000"},
        {L"WaveOut", L"vumo_out_wave.dll", L"0 2000"}};
    for (const auto& [name, section, defaults] : outputs) {
        // No entry has this device value, so the page has to fall back to its first entry, as
        // checked below.
        config_section(section).write(L"device", L"99");
        open(name);
        look(format_wide(L"output_page_%s", name).c_str());
        EXPECT_EQ(std::pair(page().selection(device_list), page().slider_pos(buffer_slider)), std::pair(0, 2000));
        // Index 1 needs a second entry in the device list.
        page().select(device_list, 1);
        page().set_slider_pos(buffer_slider, 750);
        component->apply();

        open(name);
        EXPECT_EQ(std::pair(page().selection(device_list), page().slider_pos(buffer_slider)), std::pair(1, 750));
        EXPECT_TRUE(core::create_output(name)->open());
        // The defaults are expected in the settings straight after reset(), with no apply() in
        // between.
        component->reset();
        EXPECT_EQ(stored(section, {L"device", L"buffer"}), defaults);
    }
}

TEST_F(output_page, spdif_keeps_a_mode_for_each_resampler) {
    using namespace spdif_page;
    auto values = [] {
        return stored(L"vumo_out_spdif.dll",
                      {L"device", L"bitrate", L"buffer", L"resample_blocksize", L"resample_type", L"FIR", L"SRC"});
    };
    open(L"SPDIF PassThrough");
    look(L"output_page_spdif");
    EXPECT_EQ(page().selected_text(resampler_list), L"FIR");
    choose(resampler_list, L"SRC");
    choose(mode_list, L"Linear");
    // The mode is stored as soon as it is chosen, under the key named after its resampler; the
    // other keys wait for apply().
    EXPECT_EQ(values(), L"? ? ? ? ? ? 4");
    choose(resampler_list, L"FIR");
    EXPECT_EQ(page().selection(mode_list), 0);
    choose(resampler_list, L"SRC");
    EXPECT_EQ(page().selected_text(mode_list), L"Linear");
    choose(bitrate_list, L"640");
    choose(block_size_list, L"1024");
    component->apply();
    // FIR is still "?" because no mode was chosen while it was the resampler, although its list
    // was shown.
    EXPECT_EQ(values(), L"0 5 1000 1 SRC ? 4");

    open(L"SPDIF PassThrough");
    EXPECT_EQ(page().selected_text(bitrate_list) + page().selected_text(mode_list), L"640Linear");
    component->reset();
    // Only the current resampler goes back to its default mode: FIR gets 0, while SRC keeps 4.
    EXPECT_EQ(values(), L"0 1 1000 5 FIR 0 4");
}

TEST_F(output_page, asio_lists_usable_drivers_and_resamples_at_once) {
    using namespace asio_page;
    auto values = [] {
        return stored(L"vumo_out_asio.dll",
                      {L"driver", L"priority", L"buffer", L"resample", L"resample_type", L"resample_samplerate"});
    };
    // Registered before open() so that the page finds the driver, and held in an optional so that
    // the test can remove it later.
    std::optional<asio_driver_registration> registration(std::in_place);
    open(L"ASIO");
    look(L"output_page_asio");
    EXPECT_EQ(page().choice_count(driver_list), 1);
    EXPECT_EQ(page().selected_text(driver_list), L"시험 드라이버");

    const test_asio_state& driver = load_test_asio_driver();
    auto out = core::create_output(L"ASIO");
    // Writes a short silence first, because the output takes up a changed setting while it is
    // being written to.
    auto device_rate = [&] {
        write_all(*out, kit::silence(0.01));
        return driver.rate.load();
    };
    EXPECT_EQ(device_rate(), 48000);
    choose(rate_list, L"96000");
    EXPECT_EQ(device_rate(), 96000);
    kit::click(kit::centre_of(page().item(resample_box)));
    // Each try writes another silence, so the click may take effect a little after it was sent.
    EXPECT_TRUE(kit::wait_until([&] { return device_rate() == 44100; }));
    out.reset();
    choose(priority_list, L"가장 높게");
    component->apply();
    // Choosing 96000 is stored as index 10, and the cleared box as resample 0. The reset below
    // brings back 7 and 1.
    EXPECT_EQ(values(), L"0 3 300 0 FIR 10");
    component->reset();
    EXPECT_EQ(values(), L"0 2 300 1 FIR 7");

    registration.reset();
    // With the driver gone, the apply stores -1 for it and leaves the other values alone.
    open(L"ASIO");
    component->apply();
    EXPECT_EQ(values(), L"-1 2 300 1 FIR 7");
}

// What a page stores when it is applied unchanged: the keys of a new section in their order, and values that name
// nothing read as their defaults.
TEST_F(output_page, an_unchanged_apply_stores_the_read_values_in_their_order) {
    const struct {
        const wchar_t* output;
        const wchar_t* section;
        const wchar_t* odd_lines;
        std::string fresh;
        // The keys keep the order of odd_lines, not that of a new section. The ASIO priority of 9
        // becomes 0 here, though a new section gets 2.
        std::string corrected;
    } outputs[] = {
        {L"DirectSound", L"vumo_out_ds.dll", L"buffer=750\ndevice={not a device}",
         "device={00000000-0000-0000-0000-000000000000}\r\nbuffer=2000\r\n",
         "buffer=750\r\ndevice={00000000-0000-0000-0000-000000000000}\r\n"},
        {L"WaveOut", L"vumo_out_wave.dll", L"buffer=750\ndevice=0", "device=0\r\nbuffer=2000\r\n",
         "buffer=750\r\ndevice=0\r\n"},
        {L"SPDIF PassThrough", L"vumo_out_spdif.dll",
         L"resample_blocksize=99\nbitrate=-1\nbuffer=750\ndevice=0\nresample_type=FIR\nFIR=1",
         "bitrate=1\r\ndevice=0\r\nbuffer=1000\r\nresample_type=FIR\r\nFIR=0\r\nresample_blocksize=5\r\n",
         "resample_blocksize=5\r\nbitrate=1\r\nbuffer=750\r\ndevice=0\r\nresample_type=FIR\r\nFIR=1\r\n"},
        {L"ASIO", L"vumo_out_asio.dll",
         L"resample_samplerate=11\nbuffer=750\npriority=9\nresample=0\ndriver=0\nresample_type=FIR\nFIR=1",
         "driver=0\r\npriority=2\r\nbuffer=300\r\nresample=1\r\n"
         "resample_type=FIR\r\nFIR=0\r\nresample_samplerate=7\r\n",
         "resample_samplerate=7\r\nbuffer=750\r\npriority=0\r\nresample=0\r\n"
         "driver=0\r\nresample_type=FIR\r\nFIR=1\r\n"},
    };
    // The ASIO rows expect driver=0, which needs a registered driver.
    std::optional<asio_driver_registration> registration(std::in_place);
    auto section_text = [](const wchar_t* section) {
        const std::string file = kit::settings_file();
        const std::string header = "[" + to_utf8(section) + "]\r\n";
        const std::size_t start = file.find(header);
        // No expected text equals "(none)", so a missing section fails the comparison.
        if (start == file.npos)
            return std::string("(none)");
        const std::size_t end = file.find("\r\n[", start + header.size());
        // The added 2 keeps the last line's own line break. In "[a]\r\nx=1\r\n[b]" the header
        // takes 5 characters and end is 8, so 8 + 2 - 0 - 5 = 5 characters are returned:
        // "x=1\r\n".
        return file.substr(start + header.size(), end == file.npos ? file.npos : end + 2 - start - header.size());
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(to_utf8(output.output));
        open(output.output);
        component->apply();
        EXPECT_EQ(section_text(output.section), output.fresh);

        // Removes what the first apply wrote, so that the section starts with just the odd lines
        // in their own order.
        DeleteFileW(kit::program_path(L"vumo_player.ini").c_str());
        kit::store_settings(output.section, output.odd_lines);
        open(output.output);
        component->apply();
        EXPECT_EQ(section_text(output.section), output.corrected);
        DeleteFileW(kit::program_path(L"vumo_player.ini").c_str());
    }
}

} // namespace
