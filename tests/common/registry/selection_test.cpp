/*
 * Checks which decoder core::create_input picks for a stream, and how the registered file types
 * are joined into dialog and folder masks. The toy formats are the candidates, and a decoder is
 * recognised by the bitrate it reports, with 0 for none.
 */
#include "common/core/core.h"
#include "contracts/input.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

namespace {

TEST(selection, prefers_the_content_type_then_a_redirect_then_the_first_decoder_that_opens) {
    kit::loaded_libraries libraries;
    auto source = core::create_stream(kit::temp_file(L"a.toy", "").c_str(), false);
    auto chosen = [&](const wchar_t* content_type, const list_info& track) {
        source->content_type = content_type;
        format_info format;
        auto decoder = core::create_input(source.get(), &track, resolution_int16, 0);
        return decoder ? decoder->get_format(&format)->bitrate : 0;
    };

    EXPECT_EQ(chosen(L"audio/toy3", {.path = L"a.toy", .title = L"redirect"}), 3);
    // The decoder for toy1 accepts the type but does not open, so the redirect's decoder, marked
    // 9, is next.
    EXPECT_EQ(chosen(L"audio/toy1", {.path = L"a.toy", .title = L"redirect"}), 9);
    // With no type and no redirect, the .toy decoders are tried in turn: 1 does not open, 2 does.
    EXPECT_EQ(chosen(L"", {.path = L"a.toy"}), 2);
    EXPECT_EQ(chosen(L"", {.path = L"a.other"}), 0);

    list_info track{.path = L"a.toy"};
    EXPECT_NE(core::create_input(nullptr, &track, resolution_int16, 0), nullptr);
}

TEST(selection, builds_the_masks_of_the_file_dialog_and_of_folder_scans) {
    EXPECT_EQ(core::build_openfile_mask(false), L"");
    kit::loaded_libraries libraries;

    // The type named "A|B" is absent, as a bar separates the fields of this mask, yet its "ab" is
    // in the folder mask below.
    EXPECT_EQ(core::build_openfile_mask(false), L"지원하는 모든 파일|*.toy;*.ty+;*.box|Toy|*.toy;*.ty+|Box|*.box|");
    EXPECT_EQ(core::build_openfile_mask(true), L"지원하는 모든 파일|*.list|List|*.list|");
    EXPECT_EQ(core::build_openfolder_mask(false), L"toy;ty+;ab;");
    EXPECT_EQ(core::build_openfolder_mask(true), L"list;");
}

} // namespace
