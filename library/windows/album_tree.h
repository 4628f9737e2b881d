// The model behind the album list: the library's tracks grouped level by level into named nodes, by their folders below
// the watched folders or by the "|"-separated parts of a title format, narrowed by a filter. UI thread only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/list_info.h"

class library;

// A node of the tree. Its tracks are those at or below it, each path once, in library order; they are numbers into the
// tree's tracks, which do not change while nodes exist.
class album_node {
public:
    album_node(album_node* parent, std::wstring name) : parent(parent), name(std::move(name)) {}

    album_node* parent;
    std::wstring name;
    std::vector<std::unique_ptr<album_node>> children;
    std::vector<std::uint32_t> tracks;

private:
    friend class album_tree;
    // Children by their name in lower case, while the tree is being built.
    std::unordered_map<std::wstring, album_node*> by_name_;
};

class album_tree {
public:
    static constexpr const wchar_t* root_name = L"모든 음악";

    album_tree();

    // Replaces the tracks, and empties the tree.
    void set_tracks(std::vector<list_info> tracks);
    const std::vector<list_info>& tracks() const { return tracks_; }

    // Empties the tree: the root alone remains.
    void reset();
    // An empty format is the path view. The text of the filter is looked for in any letter case.
    void set_view(const std::wstring& format) { format_ = format; }
    void set_filter(const std::wstring& filter) { filter_ = filter; }
    const std::wstring& view() const { return format_; }

    // Fills the emptied tree by the view: `relative_path` gives a track's place below its watched folder, or nothing.
    using path_finder = std::function<std::optional<std::wstring>(const list_info&)>;
    void build_by_path(const path_finder& relative_path);
    void build_by_format();
    // Orders every node's children by name, in any letter case.
    void sort();

    // Forgets the formatted texts of a view, in any letter case.
    void discard_cached_texts(const std::wstring& format);

    album_node& root() { return root_; }
    // The tracks of a node, as records of this tree.
    std::vector<list_info*> tracks_of(const album_node& node);

    // Puts the node and everything below it into a tree control; only the top level starts expanded.
    static void insert_items(HWND tree, HTREEITEM parent, album_node& node, int depth);

private:
    struct cached_text {
        std::size_t fingerprint;
        std::wstring text;
    };
    using text_cache = std::unordered_map<std::wstring, cached_text>;

    bool passes_filter(const std::wstring& subject) const;
    const std::wstring& formatted_text(std::uint32_t track);
    void insert(std::uint32_t track, const std::vector<std::wstring_view>& levels);

    std::vector<list_info> tracks_;
    // For each track, whether an earlier one has the same path in another case or the same.
    std::vector<bool> repeats_path_;
    album_node root_{nullptr, root_name};
    std::wstring format_;
    std::wstring filter_;
    // By view format in lower case, then by path; a record that changed since is formatted again.
    std::map<std::wstring, text_cache> cache_;
};

// Whether `needle` occurs in `text`, in any letter case. Never in an empty text.
bool contains_nocase(std::wstring_view text, std::wstring_view needle);
