#include "library/windows/album_tree.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <unordered_set>

#include "common/core/core.h"
#include "common/core/text.h"

namespace {

constexpr const wchar_t* unknown_level = L"???";

std::size_t fingerprint_of(const list_info& track) {
    std::size_t hash = std::hash<double>{}(track.length);
    for (const std::wstring* text :
         {&track.path, &track.artist, &track.title, &track.album, &track.date, &track.genre, &track.display})
        hash = hash * 1'000'003 ^ std::hash<std::wstring>{}(*text);
    for (int number : {track.track, track.bitrate, track.samplerate, track.channels, int(track.subtrack)})
        hash = hash * 1'000'003 ^ std::hash<int>{}(number);
    return hash;
}

} // namespace

std::size_t name_hash::operator()(std::wstring_view name) const {
    std::uint64_t hash = 14'695'981'039'346'656'037u;
    for (wchar_t letter : name)
        hash = (hash ^ std::uint64_t(letter >= L'A' && letter <= L'Z' ? letter + (L'a' - L'A') : letter)) *
               1'099'511'628'211u;
    return static_cast<std::size_t>(hash);
}

bool name_equal::operator()(std::wstring_view a, std::wstring_view b) const {
    return equal_ignoring_case(a, b);
}

bool contains_nocase(std::wstring_view text, std::wstring_view needle) {
    return !text.empty() && contains_ignoring_case(text, needle);
}

album_tree::album_tree() = default;

void album_tree::set_tracks(std::vector<list_info> tracks) {
    reset();
    tracks_ = std::move(tracks);
    ++generation_;
    fingerprints_.clear();
    for (const list_info& track : tracks_)
        fingerprints_.push_back(fingerprint_of(track));
    repeats_path_.assign(tracks_.size(), false);
    std::unordered_set<std::wstring> paths;
    paths.reserve(tracks_.size());
    for (std::size_t index = 0; index < tracks_.size(); ++index)
        repeats_path_[index] = !paths.insert(lower_case(tracks_[index].path)).second;
}

void album_tree::reset() {
    root_.children.clear();
    root_.tracks.clear();
    root_.by_name_.clear();
    root_.name = root_name;
}

bool album_tree::passes_filter(const std::wstring& subject) const {
    return filter_.empty() || contains_nocase(subject, filter_);
}

void album_tree::build_by_path(const path_finder& relative_path) {
    for (std::uint32_t index = 0; index < tracks_.size(); ++index) {
        const list_info& track = tracks_[index];
        if (!passes_filter(track.path))
            continue;
        const std::optional<std::wstring> place = relative_path(track);
        if (!place)
            continue;
        std::vector<std::wstring_view> levels = split(*place, L'\\');
        if (levels.empty())
            levels.emplace_back();
        insert(index, levels);
    }
}

void album_tree::build_by_format() {
    text_cache& cache = cache_[lower_case(format_)];
    const bool resolved = cache.generation == generation_;
    if (!resolved)
        cache.of_track.assign(tracks_.size(), nullptr);
    for (std::uint32_t index = 0; index < tracks_.size(); ++index) {
        const std::wstring& text = resolved ? *cache.of_track[index] : formatted_text(cache, index);
        if (!passes_filter(text))
            continue;
        std::vector<std::wstring_view> levels = split(text, L'|');
        if (levels.empty())
            levels.emplace_back();
        for (std::wstring_view& level : levels)
            if (level.empty())
                level = unknown_level;
        insert(index, levels);
    }
    cache.generation = generation_;
}

const std::wstring& album_tree::formatted_text(text_cache& cache, std::uint32_t index) {
    const list_info& track = tracks_[index];
    auto [place, added] = cache.texts.try_emplace(track.path);
    if (added || place->second.fingerprint != fingerprints_[index])
        place->second = {fingerprints_[index], core::title_format(format_.c_str(), &track)};
    return *(cache.of_track[index] = &place->second.text);
}

void album_tree::insert(std::uint32_t index, const std::vector<std::wstring_view>& levels) {
    const list_info& track = tracks_[index];
    album_node* node = &root_;
    for (std::wstring_view level : levels) {
        auto place = node->by_name_.find(level);
        if (place == node->by_name_.end()) {
            auto& child = node->children.emplace_back(std::make_unique<album_node>(node, std::wstring(level)));
            place = node->by_name_.emplace(child->name, child.get()).first;
            child->tracks.push_back(index);
        } else {
            album_node& child = *place->second;
            // Only a track whose path came before can be there already.
            if (!repeats_path_[index] || std::ranges::none_of(child.tracks, [&](std::uint32_t held) {
                    return equal_ignoring_case(tracks_[held].path, track.path);
                }))
                child.tracks.push_back(index);
        }
        node = place->second;
    }
}

void album_tree::sort() {
    std::vector<album_node*> pending{&root_};
    while (!pending.empty()) {
        album_node* node = pending.back();
        pending.pop_back();
        std::ranges::sort(node->children,
                          [](const auto& a, const auto& b) { return compare_ignoring_case(a->name, b->name) < 0; });
        for (auto& child : node->children)
            pending.push_back(child.get());
    }
}

void album_tree::discard_cached_texts(const std::wstring& format) {
    cache_.erase(lower_case(format));
}

std::vector<list_info*> album_tree::tracks_of(const album_node& node) {
    std::vector<list_info*> records;
    records.reserve(node.tracks.size());
    for (std::uint32_t index : node.tracks)
        records.push_back(&tracks_[index]);
    return records;
}

void album_tree::insert_items(HWND tree, HTREEITEM parent, album_node& node, int depth) {
    const bool expanded = depth < 1;
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = TVI_LAST};
    insertion.item = {.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN,
                      .state = expanded ? UINT(TVIS_EXPANDED) : 0u,
                      .stateMask = TVIS_EXPANDED,
                      .pszText = const_cast<wchar_t*>(node.name.c_str()),
                      .cChildren = node.children.empty() ? 0 : 1,
                      .lParam = reinterpret_cast<LPARAM>(&node)};
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, LPARAM(&insertion)));
    if (expanded)
        for (auto& child : node.children)
            insert_items(tree, item, *child, depth + 1);
}

void album_tree::insert_children(HWND tree, HTREEITEM item, album_node& node) {
    if (TreeView_GetChild(tree, item))
        return;
    for (auto& child : node.children)
        insert_items(tree, item, *child, 1);
}
