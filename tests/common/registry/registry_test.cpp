/*
 * Checks the component registry through the probes of two libraries: the order of enumeration,
 * shared against newly created components, and loading again after unloading. It also compares
 * make_guid with a GUID written out by hand. Components can be found while a kit::loaded_libraries
 * is alive and are gone once it is destroyed.
 */
#include "common/core/core.h"
#include "tests/common/registry/probe.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <gmock/gmock.h>

namespace {

std::vector<std::wstring> all_probes() {
    std::vector<std::wstring> descriptions;
    for (auto found : components<probe>())
        descriptions.push_back(found->describe());
    return descriptions;
}

TEST(registry, orders_components_by_library_and_skips_what_is_not_ours) {
    // Has to exist before the libraries are loaded, so that loading meets a file that is no
    // library.
    kit::write_file(kit::program_path(L"Broken.dll"), "not a library");
    kit::loaded_libraries libraries;
    // A further call must leave the list at the six probes expected below, with no duplicates.
    core::load_library();

    EXPECT_THAT(all_probes(),
                testing::ElementsAre(L"B_probe.dll:static", L"B_probe.dll:pointer", L"B_probe.dll:created",
                                     L"a_probe.dll:static", L"a_probe.dll:pointer", L"a_probe.dll:created"));
    // A library that registers no component does not stay loaded.
    EXPECT_EQ(GetModuleHandleW(L"foreign_library.dll"), nullptr);
    EXPECT_EQ(core::get_common_instance(), GetModuleHandleW(L"vumo_common.dll"));
    // Six probes have the indexes 0 to 5, so -1 and 6 are the nearest values outside and give
    // null.
    EXPECT_EQ(component_at<probe>(-1), nullptr);
    EXPECT_EQ(component_at<probe>(6), nullptr);
}

TEST(registry, shares_static_components_and_makes_created_ones_anew) {
    kit::loaded_libraries libraries;
    auto shared = first_component<probe>();
    EXPECT_EQ(first_component<probe>(), shared);
    {
        // Index 2 is the created probe of B_probe.dll, the library that shared also comes from, so
        // shared counts these two.
        auto one = component_at<probe>(2);
        auto other = component_at<probe>(2);
        EXPECT_EQ(shared->count_created(), 2);
    }
    all_probes();
    EXPECT_EQ(shared->count_created(), 0);
}

TEST(registry, is_empty_after_unloading_and_can_be_loaded_again) {
    { kit::loaded_libraries first_run; }
    EXPECT_EQ(core::enum_count_component(probe::kind), 0);
    EXPECT_EQ(GetModuleHandleW(L"a_probe.dll"), nullptr);

    kit::loaded_libraries second_run;
    EXPECT_EQ(core::enum_count_component(probe::kind), 6);
}

TEST(registry, guid_constants_have_the_byte_order_of_windows) {
    EXPECT_EQ(make_guid("{0E5A1C52-7B0D-4C8E-9F31-5D2A6B7C8D90}"),
              (GUID{0x0E5A1C52, 0x7B0D, 0x4C8E, {0x9F, 0x31, 0x5D, 0x2A, 0x6B, 0x7C, 0x8D, 0x90}}));
}

} // namespace
