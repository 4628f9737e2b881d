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

// Names that differ in the case of their letters are one name.
struct name_hash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view name) const;
};
struct name_equal {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const;
};

// A node of the tree. Its tracks are those at or below it, each path once, in library order; they are numbers into the
// tree's tracks, which do not change while nodes exist. Its children are made when they are first asked for
// (`album_tree::children_of`): a tree of every level of a large library takes far longer to build than the few levels
// that a person opens.
class album_node {
public:
    album_node(album_node* parent, std::wstring name) : parent(parent), name(std::move(name)) {}

    // Also before the children are made.
    bool has_children() const { return children_made_ ? !children_.empty() : goes_deeper_; }

    album_node* parent;
    std::wstring name;
    std::vector<std::uint32_t> tracks;

private:
    friend class album_tree;

    std::vector<std::unique_ptr<album_node>> children_;
    // The tracks that pass through this node but are not among its own, since an earlier one has the same path. A
    // lower level may still hold them.
    std::vector<std::uint32_t> repeats_;
    // Of the root, 0.
    std::size_t depth_ = 0;
    bool goes_deeper_ = false;
    bool children_made_ = false;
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
    // The first level is made at once, the others when they are asked for.
    using path_finder = std::function<std::optional<std::wstring>(const list_info&)>;
    void build_by_path(const path_finder& relative_path);
    void build_by_format();
    // Orders every node's children by name, in any letter case: those made so far, and those made later until the
    // tree is emptied.
    void sort();

    // Forgets the formatted texts of a view, in any letter case.
    void discard_cached_texts(const std::wstring& format);

    album_node& root() { return root_; }
    bool has_tracks() const { return !tracks_.empty(); }
    // Makes them first if need be.
    const std::vector<std::unique_ptr<album_node>>& children_of(album_node& node);
    // The tracks of a node, as records of this tree.
    std::vector<list_info*> tracks_of(const album_node& node);

    // Puts the node into a tree control, with the levels below it down to the first that starts collapsed. The
    // control takes a long time over each of many items, so the others wait until their parent is expanded.
    void insert_items(HWND tree, HTREEITEM parent, album_node& node, int depth);
    // For an item that is being expanded: puts its node's children in, unless they are there already.
    void insert_children(HWND tree, HTREEITEM item, album_node& node);

private:
    struct cached_text {
        std::size_t fingerprint;
        std::wstring text;
    };
    // The texts of the tracks one after another, and where each ends. A filter keystroke reads them all: in one run
    // of memory rather than in records all over the heap, which in a large library is several times as quick.
    struct joined_texts {
        std::wstring joined;
        std::vector<std::size_t> ends;
        std::wstring_view of(std::uint32_t track) const;
    };
    // The levels of each track, as one text with a separator between them.
    struct level_texts {
        std::shared_ptr<const joined_texts> texts;
        wchar_t separator = L'|';
        // What an empty level is called.
        std::wstring_view unnamed;
    };
    struct text_cache {
        // By path.
        std::unordered_map<std::wstring, cached_text> texts;
        // Those of the present tracks, once they have all been looked up. A tree keeps them as long as its nodes.
        std::shared_ptr<const joined_texts> present;
        unsigned generation = 0;
    };

    bool passes_filter(std::wstring_view subject) const;
    const std::wstring& formatted_text(text_cache& cache, std::uint32_t track);
    void make_children(album_node& node);
    void insert_levels(HWND tree, HTREEITEM parent, album_node& node, int depth);
    void pass_down(album_node& node, std::uint32_t track);
    void sort_children(album_node& node);
    album_node& child_named(album_node& parent, std::wstring_view name);
    std::vector<std::unique_ptr<album_node>>& spare_at_depth(std::size_t depth);
    void grow_child_index();

    std::vector<list_info> tracks_;
    // For each track, whether an earlier one has the same path in another case or the same.
    std::vector<bool> repeats_path_;
    std::vector<std::size_t> fingerprints_;
    // Counts the sets of tracks, from 1.
    unsigned generation_ = 0;
    album_node root_{nullptr, root_name};
    std::wstring format_;
    std::wstring filter_;
    // By view format in lower case, then by path; a record that changed since is formatted again.
    std::map<std::wstring, text_cache> cache_;

    // Each filter keystroke builds the tree anew. The nodes of the last tree, with their texts and lists, are kept for
    // the next one, so that a build asks the heap for hardly anything: with a large library in memory each request
    // costs the heap far more than the build itself.
    // By depth below the root.
    std::vector<std::vector<std::unique_ptr<album_node>>> spare_nodes_;
    // Every node but the root, open-addressed by its parent and its name in any case.
    std::vector<album_node*> child_index_;
    std::size_t indexed_children_ = 0;
    level_texts levels_;
    bool sorted_ = false;
};

// Whether `needle` occurs in `text`, in any letter case. Never in an empty text.
bool contains_nocase(std::wstring_view text, std::wstring_view needle);
