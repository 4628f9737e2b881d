/*
 * Reads and writes presets as XML elements whose own text is the name and whose children hold the
 * values. Each operation opens the document, looks up what it needs and, when it has changed
 * something, saves the document before it returns. Between calls only the path and the number of
 * values are kept, so there is no cached state to refresh.
 */
#include "shared/equalizer/preset_file.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/xml_edit.h"

#include <algorithm>

namespace {

constexpr const char* root_element = "equalizer";
constexpr const char* preset_element = "name";
constexpr double steps_per_decibel = 10;

// An element without text has no name and is passed over.
std::vector<xml_node> presets_in(const xml_edit& document) {
    std::vector<xml_node> presets;
    for (xml_node node = document.find_node(preset_element); node; node = node.next_sibling(preset_element))
        if (!node.text().empty())
            presets.push_back(node);
    return presets;
}

xml_node find_preset(const xml_edit& document, std::wstring_view name) {
    for (xml_node preset : presets_in(document))
        if (equal_ignoring_case(preset.text(), name))
            return preset;
    return {};
}

std::optional<band_values> values_of(xml_node preset, size_t count) {
    band_values values;
    // Values count by their position, not by the names of their elements. A stored -25 becomes
    // -2.5 dB, and text that is no number becomes 0.
    for (xml_node value : preset.children())
        if (const std::wstring text = value.text(); !text.empty())
            values.push_back(parse_int(text).value_or(0) / steps_per_decibel);
    if (values.empty())
        return std::nullopt;
    // Fills up with zeros, or cuts off what goes beyond count.
    values.resize(count);
    return values;
}

void append_preset(xml_node parent, std::wstring_view name, std::span<const double> values) {
    const xml_node preset = parent.add_child(preset_element, name);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string element = i == 0 ? "preamp" : "eq" + std::to_string(i);
        // Fractions of a step are cut toward zero: 2.58 dB are stored as 25.
        preset.add_child(element.c_str(), std::to_wstring(int(values[i] * steps_per_decibel)));
    }
}

} // namespace

std::vector<std::wstring> preset_file::names() const {
    xml_edit document;
    document.open(path_);
    std::vector<std::wstring> names;
    for (xml_node preset : presets_in(document))
        names.push_back(preset.text());
    return names;
}

bool preset_file::contains(std::wstring_view name) const {
    return std::ranges::any_of(names(), [&](const std::wstring& held) { return equal_ignoring_case(held, name); });
}

std::optional<band_values> preset_file::load(std::wstring_view name) const {
    xml_edit document;
    document.open(path_);
    return values_of(find_preset(document, name), value_count_);
}

bool preset_file::add(std::wstring_view name, std::span<const double> values) const {
    xml_edit document;
    // Nothing is saved when open fails or the name exists, so add does not replace a stored
    // preset.
    if (!document.open(path_) || find_preset(document, name))
        return false;
    const xml_node root = document.get_root_node();
    append_preset(root ? root : document.add_root_node(root_element), name, values);
    return document.save();
}

bool preset_file::remove(std::wstring_view name) const {
    xml_edit document;
    document.open(path_);
    xml_node preset = find_preset(document, name);
    if (!preset)
        return true;
    preset.remove();
    return document.save();
}

std::optional<band_values> preset_file::load_single() const {
    xml_edit document;
    document.open(path_);
    // Takes the first preset whatever it is called, so the file may be renamed.
    return values_of(document.find_node(preset_element), value_count_);
}

bool preset_file::save_single(std::span<const double> values) const {
    xml_edit document;
    if (!document.open(path_))
        return false;
    const std::wstring_view file_name = file_name_of(path_);
    // Rock.xml gives the name Rock. Without a dot rfind returns npos, and the whole file name is
    // taken.
    append_preset(document.add_root_node(root_element), file_name.substr(0, file_name.rfind(L'.')), values);
    return document.save();
}
