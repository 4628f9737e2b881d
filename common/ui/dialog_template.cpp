#include "common/ui/dialog_template.h"

#include <cstring>
#include <optional>

#include "common/core/byte_reader.h"
#include "common/core/handles.h"
#include "common/core/utility.h"

namespace {

constexpr int points_per_inch = 72;
constexpr std::uint16_t extended_signature = 0xFFFF;
constexpr std::uint16_t ordinal_marker = 0xFFFF;

// A menu or class entry: nothing, an ordinal, or a string.
void skip_name_or_ordinal(byte_reader& in) {
    const std::uint16_t first = in.u16_le();
    if (first == ordinal_marker)
        in.u16_le();
    else
        for (std::uint16_t unit = first; unit != 0 && in.ok();)
            unit = in.u16_le();
}

void skip_string(byte_reader& in) {
    for (std::uint16_t unit = in.u16_le(); unit != 0 && in.ok();)
        unit = in.u16_le();
}

// Where the point size stands, after the header, the menu, the class and the title.
std::optional<std::size_t> point_size_offset(std::span<const std::byte> bytes) {
    byte_reader in(bytes);
    const std::uint16_t version = in.u16_le();
    const bool extended = version == 1 && in.u16_le() == extended_signature;
    DWORD style = 0;
    if (extended) {
        in.u32_le(); // help id
        in.u32_le(); // extended style
        style = in.u32_le();
    } else {
        in = byte_reader(bytes);
        style = in.u32_le();
        in.u32_le(); // extended style
    }
    in.bytes(2 + 4 * 2); // item count, x, y, cx, cy
    skip_name_or_ordinal(in);
    skip_name_or_ordinal(in);
    skip_string(in);
    if (!in.ok() || !(style & DS_SETFONT) || in.remaining() < 2)
        return std::nullopt;
    return in.position();
}

} // namespace

int points_for_screen(int points, int screen_pixels_per_inch) {
    const int wanted = MulDiv(points, utility::text_pixels_per_inch, points_per_inch);
    int fitting = MulDiv(wanted, points_per_inch, screen_pixels_per_inch) + 1;
    while (fitting > 1 && MulDiv(fitting, screen_pixels_per_inch, points_per_inch) > wanted)
        --fitting;
    return fitting;
}

std::vector<std::byte> template_for_screen(std::span<const std::byte> bytes, int screen_pixels_per_inch) {
    const std::optional<std::size_t> offset = point_size_offset(bytes);
    if (!offset)
        return {};
    std::uint16_t points = 0;
    std::memcpy(&points, bytes.data() + *offset, sizeof points);
    // 0x7FFF asks for the message-box font, which has no size here.
    if (points == 0 || points == 0x7FFF)
        return {};
    const auto changed = static_cast<std::uint16_t>(points_for_screen(points, screen_pixels_per_inch));
    if (changed == points)
        return {};
    std::vector<std::byte> copy(bytes.begin(), bytes.end());
    std::memcpy(copy.data() + *offset, &changed, sizeof changed);
    return copy;
}

std::vector<std::byte> template_for_screen(HINSTANCE module, unsigned id) {
    const int screen = GetDeviceCaps(window_dc().get(), LOGPIXELSY);
    if (screen == utility::text_pixels_per_inch)
        return {};
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    const void* data = found ? LockResource(LoadResource(module, found)) : nullptr;
    if (!data)
        return {};
    return template_for_screen({static_cast<const std::byte*>(data), SizeofResource(module, found)}, screen);
}
