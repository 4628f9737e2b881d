/*
 * Builds the equalizer's menu from one table and carries out the chosen row. A row's position in
 * `items` is the index that all the menu calls use, so captions, actions and marks stay in step by
 * order alone. Choosing a preset passes its values to the equalizer and remembers the row for the
 * radio mark; a command runs its function instead.
 */
#include "plugins/dsp/equalizer/equalizer_menu.h"

#include "plugins/dsp/equalizer/equalizer10.h"
#include "plugins/dsp/equalizer/preset_commands.h"

#include <algorithm>
#include <optional>

namespace {

// What is set decides the kind: `values` makes a preset, `run` a command, and a separator has
// neither. `execute` looks at `values` first, so a row should not have both.
struct item {
    const wchar_t* caption = nullptr;
    std::optional<equalizer_values> values;
    void (*run)() = nullptr;
};

constexpr item preset(const wchar_t* caption, const equalizer_values& values) {
    return {.caption = caption, .values = values};
}

constexpr item command(const wchar_t* caption, void (*run)()) {
    return {.caption = caption, .run = run};
}

constexpr item separator(const wchar_t* caption) {
    return {.caption = caption};
}

// A "|" in a caption starts a deeper menu level, and a last part of "-" is a separating line. The
// order is more than looks: `switch_item` and `reset_item` are compared with positions in this
// table, so they have to follow when the row that toggles (position 0) or the one that resets
// (position 2) moves. A preset needs all its numbers, since those left out would become 0 without
// a complaint from the compiler.
constexpr item items[] = {
    command(L"Equalizer|사용", [] { equalizer10::instance().toggle(); }),
    separator(L"Equalizer|-"),
    preset(L"Equalizer|Reset", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    preset(L"Equalizer|Preset|환경 효과|Wide", {-2, -4, -2, 0, 0, 1, 2, 1, 0, -1, -3}),
    preset(L"Equalizer|Preset|환경 효과|Large Hall", {1.3, 0, 0, 0, 0, -2, -3, -4, -4, -3, 2}),
    preset(L"Equalizer|Preset|환경 효과|Romantic", {-0.9, 10, 6, -3, 1, 1, -4, 2, 0, -2, 4}),
    preset(L"Equalizer|Preset|환경 효과|In The Room", {-1.4, -6, -2, 4, 0, 0, 0, 0, 0, -6, -9}),
    separator(L"Equalizer|Preset|환경 효과|-"),
    preset(L"Equalizer|Preset|환경 효과|Rear Sound", {-1.9, -6, -3, 0, 0, 0, -1, 0, -3, -4, -6}),
    preset(L"Equalizer|Preset|환경 효과|Clean Touch", {-2.2, 0, 3.5, 0.5, -2, -3, -3.5, -3, -0.5, 1.5, 4.5}),
    preset(L"Equalizer|Preset|환경 효과|Closet", {-3.6, 0, 3, 4, 1, 0, -3, -4, -4, -3, 0}),
    preset(L"Equalizer|Preset|환경 효과|Dance Pumping", {-1.2, 9, 7, 0, 0, 0, 0, -3, -3, 0, -9}),
    preset(L"Equalizer|Preset|환경 효과|4 Front Headphones", {-1.9, 6.5, 6, 3.5, 2, 0, -3, -4, -2, 0, 0}),
    preset(L"Equalizer|Preset|환경 효과|Phone Line", {-3, -12, -12, -12, -12, 6, 6, 6, -12, -12, -12}),
    preset(L"Equalizer|Preset|환경 효과|Subway Tunnel", {-4.2, -4.5, -2, 0, 1.5, 2, 1, -1, -2, -4.5, 0}),
    preset(L"Equalizer|Preset|Jazz|Spacious", {0, 0, 1, 0, 0, -3, -5, -1, -4, -2, -1}),
    preset(L"Equalizer|Preset|Jazz|Soft", {-0.4, 4, 3, 1, 0, -2, -4, -4, 3, -2, 2}),
    preset(L"Equalizer|Preset|Oldies|Total Unmuffle", {0.5, 2, 1, 0, 0, 0, 0, 2, -2, -3, 0}),
    preset(L"Equalizer|Preset|Oldies|Total Wide A", {-1.7, 2, 1, 0, 0, 0, 0, 2, -2, -3, 0}),
    preset(L"Equalizer|Preset|Oldies|Total Wide B", {0.2, 2, 1, 0, 0, 0, 0, 2, -2, -3, 0}),
    preset(L"Equalizer|Preset|Oldies|Mono Expand", {0.3, 0, 0, 0, 0, 0, 0, -2, -4, 1, 5}),
    preset(L"Equalizer|Preset|Oldies|Swing", {0.9, 5, 4, 3, 0, 0, 0, 0, 2, 4, 6}),
    preset(L"Equalizer|Preset|Oldies|Swing2", {-0.3, 9, 9, 0, 0, -1.5, 0, 2.5, 0.5, -3.5, 12}),
    preset(L"Equalizer|Preset|Pop|'70", {-0.4, 1, 2, 0, 0, 0, -1, -3, 0, 0, 3}),
    preset(L"Equalizer|Preset|Pop|Fat Bass", {-2.7, 9, 9, 0, 0, 0, 0, 0, 0, 2, 6}),
    preset(L"Equalizer|Preset|Pop|Moderate", {-1.6, 8, 4, 1, 0, 0, -4, 0, -4, 0, 0}),
    preset(L"Equalizer|Preset|Pop|More Bass", {-2.5, 9, 7, 2, 0, 0, 0, -3, -3, 0, -9}),
    preset(L"Equalizer|Preset|Pop|Preset A", {-1.9, 0, 2, 1, -1, -2, -2, -3, -3, -2, 0}),
    preset(L"Equalizer|Preset|Pop|Preset B", {-1.9, 7, 4, -2, -4, -2, -4, -3, 1, 3, 5}),
    preset(L"Equalizer|Preset|Pop|Spacious", {-1.9, 0, 0, 2, 1, -4, -2, -2, 0, 2, 0}),
    preset(L"Equalizer|Preset|Rock|Crisp", {-2.7, 0, 2, 3, 2, 0, -2, -5, -2, 3, 0}),
    preset(L"Equalizer|Preset|Rock|Spacious", {-3.7, 0, 2, 2, 0, 0, -3, -5, -4, 2, 0}),
    preset(L"Equalizer|Preset|Rock|Soft Preset A", {-1.5, 7, 3.5, 1, 0, 0, -4, 0, -4, 0, 0}),
    preset(L"Equalizer|Preset|Rock|Soft Preset B", {-3.1, 2, 4, 1, 0, -3, -4, -2, -4, 0, 2}),
    command(L"Equalizer|Preset|사용자 정의|불러 오기", load_named_preset),
    command(L"Equalizer|Preset|사용자 정의|저장", save_named_preset),
    command(L"Equalizer|Preset|사용자 정의|삭제", delete_named_preset),
    separator(L"Equalizer|Preset|사용자 정의|-"),
    command(L"Equalizer|Preset|사용자 정의|파일 열기", open_preset_file),
    command(L"Equalizer|Preset|사용자 정의|파일 저장", save_preset_file),
};

// An index outside the table gives an empty item, with a null caption and nothing to carry out.
// The callers therefore need no range check of their own.
item item_at(int index) {
    return index >= 0 && index < std::ssize(items) ? items[index] : item{};
}

bool is_flat() {
    // An exact comparison is enough, as Reset sets plain zeros. A single value of 0.1 already
    // makes the curve not flat.
    return std::ranges::all_of(equalizer10::instance().values(), [](double value) { return value == 0; });
}

} // namespace

int equalizer_menu::get_count() {
    return int(std::size(items));
}

// The pointer leads to a string literal, so it stays valid after the copied item is gone.
void equalizer_menu::get_caption(int index, const wchar_t** caption) {
    *caption = item_at(index).caption;
}

void equalizer_menu::execute(int index, const std::vector<list_info*>&) {
    const item chosen = item_at(index);
    if (chosen.values) {
        // Set before the values are applied, because that calls the listeners: one that asks for
        // the radio mark then gets the new row. Commands leave the remembered row alone, so
        // switching the equalizer off and on keeps the mark.
        last_preset_item_ = index;
        equalizer10::instance().apply_preset(chosen.values->data());
    } else if (chosen.run) {
        // A separator or an index outside the table has no function and gets past both tests
        // without effect.
        chosen.run();
    }
}

bool equalizer_menu::is_checked(int index) {
    // Asks the equalizer itself and keeps no copy, so the tick is right even when the switch was
    // changed elsewhere.
    return index == switch_item && equalizer10::instance().is_enabled();
}

bool equalizer_menu::is_radio_checked(int index) {
    // The mark follows the row last chosen here and not a comparison of values, so moving a slider
    // afterwards does not remove it. Reset has a second way to be marked: it is so whenever all
    // values are 0, for instance when a flat curve was loaded at the start and no preset has been
    // chosen yet.
    return index == last_preset_item_ || (index == reset_item && is_flat());
}
