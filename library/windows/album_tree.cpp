/*
 * Groups the library's tracks into a tree by the levels of a text, either the relative path or a
 * formatted view, and inserts its nodes into a tree control. The building functions lay all texts
 * end to end and pass each track that passes the filter into the root's children. Deeper children
 * are made from a node's own tracks when children_of first asks for them. Nodes refer to tracks by
 * index, so set_tracks resets the tree first; reset keeps the nodes for reuse. One hash table
 * finds the children of all nodes by parent and name.
 */
#include "library/windows/album_tree.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "common/core/core.h"
#include "common/core/text.h"

namespace {

constexpr const wchar_t* unknown_level = L"???";

// Tells whether a cached text still fits its track. A field belongs in here if a change to it
// alone must have the text formatted again. The multiplication makes the order count, so swapping
// artist and title changes the result.
std::size_t fingerprint_of(const list_info& track) {
    std::size_t hash = std::hash<double>{}(track.length);
    for (const std::wstring* text :
         {&track.path, &track.artist, &track.title, &track.album, &track.date, &track.genre, &track.display})
        hash = hash * 1'000'003 ^ std::hash<std::wstring>{}(*text);
    for (int number : {track.track, track.bitrate, track.samplerate, track.channels, int(track.subtrack)})
        hash = hash * 1'000'003 ^ std::hash<int>{}(number);
    return hash;
}

std::size_t index_slot_of(const album_node* parent, std::wstring_view name) {
    // The parent takes part, so that the same name below two parents leads to different places in
    // the one table.
    return name_hash()(name) ^ std::hash<const album_node*>()(parent) * 0x9E37'79B9u;
}

} // namespace

std::size_t name_hash::operator()(std::wstring_view name) const {
    std::uint64_t hash = 14'695'981'039'346'656'037u;
    // Letters A to Z are folded to lower case, because names that name_equal holds equal must have
    // equal hashes: "Jazz" and "JAZZ" name one node.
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
    // Makes the joined texts in the cache outdated. The texts of single tracks stay and are
    // checked by fingerprint, so an unchanged track is not formatted again.
    ++generation_;
    fingerprints_.clear();
    for (const list_info& track : tracks_)
        fingerprints_.push_back(fingerprint_of(track));
    repeats_path_.assign(tracks_.size(), false);
    std::unordered_set<std::wstring> paths;
    paths.reserve(tracks_.size());
    // Marks each track whose path came earlier, in any case: paths A, B, a give false, false,
    // true. pass_down can then skip its search for the unmarked ones.
    for (std::size_t index = 0; index < tracks_.size(); ++index)
        repeats_path_[index] = !paths.insert(lower_case(tracks_[index].path)).second;
}

void album_tree::reset() {
    // Level by level, so that a node is used again at its own depth, where its lists have about the room needed.
    std::size_t first_freed = spare_at_depth(0).size();
    for (auto& child : root_.children_)
        spare_at_depth(0).push_back(std::move(child));
    root_.children_.clear();
    // Nodes from first_freed on were freed just now; those before it are clean already. With 3
    // spares at depth 0 and 2 children of the root, the nodes 3 and 4 are emptied and their
    // children join depth 1, where the next round goes on behind its older spares.
    for (std::size_t depth = 0; first_freed < spare_nodes_[depth].size(); ++depth) {
        // Called before the references below are taken, because it may enlarge the outer list and
        // so move the inner ones. It also makes sure that depth + 1 exists.
        const std::size_t first_freed_below = spare_at_depth(depth + 1).size();
        for (std::size_t index = first_freed; index < spare_nodes_[depth].size(); ++index) {
            album_node& node = *spare_nodes_[depth][index];
            for (auto& child : node.children_)
                spare_nodes_[depth + 1].push_back(std::move(child));
            node.children_.clear();
            node.tracks.clear();
            node.repeats_.clear();
            node.goes_deeper_ = false;
            node.children_made_ = false;
        }
        first_freed = first_freed_below;
    }
    // The entries point to nodes that are now spare. The table keeps its size for the next build.
    std::ranges::fill(child_index_, nullptr);
    indexed_children_ = 0;
    root_.tracks.clear();
    root_.name = root_name;
    root_.children_made_ = false;
    levels_ = {};
    sorted_ = false;
}

std::vector<std::unique_ptr<album_node>>& album_tree::spare_at_depth(std::size_t depth) {
    if (depth >= spare_nodes_.size())
        spare_nodes_.resize(depth + 1);
    return spare_nodes_[depth];
}

std::wstring_view album_tree::joined_texts::of(std::uint32_t track) const {
    // A text begins where the one before it ends. For "ab", "" and "cde" the ends are 2, 2 and 5,
    // so track 2 starts at 2 and has 3 letters.
    const std::size_t start = track == 0 ? 0 : ends[track - 1];
    return std::wstring_view(joined).substr(start, ends[track] - start);
}

bool album_tree::passes_filter(std::wstring_view subject) const {
    return filter_.empty() || contains_nocase(subject, filter_);
}

void album_tree::build_by_path(const path_finder& relative_path) {
    auto places = std::make_shared<joined_texts>();
    places->ends.reserve(tracks_.size());
    std::vector<std::uint32_t> passing;
    for (std::uint32_t index = 0; index < tracks_.size(); ++index) {
        const list_info& track = tracks_[index];
        // The filter looks at the full path, not at the relative one that makes the levels.
        if (passes_filter(track.path))
            if (const std::optional<std::wstring> place = relative_path(track)) {
                places->joined += *place;
                passing.push_back(index);
            }
        // A track left out still gets an end, equal to the one before, so that the ends stay in
        // step with the track indexes.
        places->ends.push_back(places->joined.size());
    }
    levels_ = {std::move(places), L'\\', {}};
    root_.children_made_ = true;
    for (std::uint32_t index : passing)
        pass_down(root_, index);
}

void album_tree::build_by_format() {
    // The key ignores case, and discard_cached_texts has to form it in the same way.
    text_cache& cache = cache_[lower_case(format_)];
    // The joined text serves again while the tracks are the same, so a change of the filter
    // formats nothing.
    if (cache.generation != generation_ || !cache.present) {
        auto present = std::make_shared<joined_texts>();
        present->ends.reserve(tracks_.size());
        for (std::uint32_t index = 0; index < tracks_.size(); ++index) {
            present->joined += formatted_text(cache, index);
            present->ends.push_back(present->joined.size());
        }
        cache.present = std::move(present);
        cache.generation = generation_;
    }
    // levels_ shares the ownership of the texts. They remain for children made later, even after
    // discard_cached_texts has erased the cache entry.
    levels_ = {cache.present, L'|', unknown_level};
    root_.children_made_ = true;
    for (std::uint32_t index = 0; index < tracks_.size(); ++index)
        if (passes_filter(levels_.texts->of(index)))
            pass_down(root_, index);
}

const std::wstring& album_tree::formatted_text(text_cache& cache, std::uint32_t index) {
    const list_info& track = tracks_[index];
    auto [place, added] = cache.texts.try_emplace(track.path);
    // Records with the same path share one entry, and a different fingerprint replaces its text.
    // The caller therefore copies the text before it asks for the next.
    if (added || place->second.fingerprint != fingerprints_[index])
        place->second = {fingerprints_[index], core::title_format(format_.c_str(), &track)};
    return place->second.text;
}

const std::vector<std::unique_ptr<album_node>>& album_tree::children_of(album_node& node) {
    if (!node.children_made_)
        make_children(node);
    return node.children_;
}

// The tracks that pass through a node go down in library order, as they went into it, so that each child keeps the
// place of its first track and the first of each path.
void album_tree::make_children(album_node& node) {
    // Set before any child exists, so that a node without deeper levels is not examined again.
    node.children_made_ = true;
    if (!node.goes_deeper_)
        return;
    // Merges two lists that both ascend: tracks 2 and 7 with repeat 5 go down as 2, 5, 7.
    auto own = node.tracks.begin();
    auto repeated = node.repeats_.begin();
    while (own != node.tracks.end() || repeated != node.repeats_.end())
        pass_down(node, repeated == node.repeats_.end() || (own != node.tracks.end() && *own < *repeated)
                            ? *own++
                            : *repeated++);
    if (sorted_)
        sort_children(node);
}

// Into the child of the node that the track's level at the node's depth names, unless its levels end at the node.
void album_tree::pass_down(album_node& node, std::uint32_t index) {
    const std::wstring_view text = levels_.texts->of(index);
    std::size_t start = 0;
    // Skips one level for each step of depth. At a node of depth 1, "Rock|Queen|Live" gives the
    // level "Queen", while "Rock" has no separator left and its track stays at the node.
    for (std::size_t depth = 0; depth < node.depth_; ++depth) {
        const std::size_t separator = text.find(levels_.separator, start);
        if (separator == std::wstring_view::npos)
            return;
        start = separator + 1;
    }
    const std::size_t end = text.find(levels_.separator, start);
    // For the last level end is npos; the count is then far too large, and substr cuts it at the
    // end of the text.
    std::wstring_view level = text.substr(start, end - start);
    if (level.empty())
        level = levels_.unnamed;

    album_node& child = child_named(node, level);
    // A node lists a path once. A further record of it goes to repeats_, since its levels may lead
    // elsewhere below this node.
    const std::wstring& path = tracks_[index].path;
    // Only a track whose path came before can be there already.
    if (child.tracks.empty() || !repeats_path_[index] || std::ranges::none_of(child.tracks, [&](std::uint32_t held) {
            return equal_ignoring_case(tracks_[held].path, path);
        }))
        child.tracks.push_back(index);
    else
        child.repeats_.push_back(index);
    child.goes_deeper_ |= end != std::wstring_view::npos;
}

album_node& album_tree::child_named(album_node& parent, std::wstring_view name) {
    // Keeps the table at most half full, so that the search below always meets an empty slot. A
    // table of 64 holds 32 nodes; for the 33rd, 2 * 33 = 66 makes it grow, as does the first node
    // in a table of size 0.
    if (2 * (indexed_children_ + 1) > child_index_.size())
        grow_child_index();
    // The size is 64 doubled any number of times, a power of two, so the mask replaces a division.
    const std::size_t mask = child_index_.size() - 1;
    std::size_t slot = index_slot_of(&parent, name) & mask;
    for (; child_index_[slot]; slot = (slot + 1) & mask) {
        album_node& held = *child_index_[slot];
        if (held.parent == &parent && name_equal()(held.name, name))
            return held;
    }
    std::unique_ptr<album_node> child;
    // A spare node was emptied by reset, so it needs just its parent, name and depth.
    if (std::vector<std::unique_ptr<album_node>>& spare = spare_at_depth(parent.depth_); spare.empty()) {
        child = std::make_unique<album_node>(&parent, std::wstring(name));
    } else {
        child = std::move(spare.back());
        spare.pop_back();
        child->parent = &parent;
        child->name.assign(name);
    }
    child->depth_ = parent.depth_ + 1;
    ++indexed_children_;
    // The slot is the empty one where the search ended, and nothing has touched the table since.
    // The node's address stays the same when children_ grows or is sorted, because children_ holds
    // pointers.
    return *(child_index_[slot] = parent.children_.emplace_back(std::move(child)).get());
}

void album_tree::grow_child_index() {
    std::vector<album_node*> held =
        std::exchange(child_index_, std::vector<album_node*>(std::max<std::size_t>(64, 2 * child_index_.size())));
    const std::size_t mask = child_index_.size() - 1;
    for (album_node* node : held) {
        if (!node)
            continue;
        // Each node needs a new slot because the mask has changed. No names are compared, as the
        // nodes held are distinct.
        std::size_t slot = index_slot_of(node->parent, node->name) & mask;
        while (child_index_[slot])
            slot = (slot + 1) & mask;
        child_index_[slot] = node;
    }
}

void album_tree::sort() {
    // The flag has make_children sort the children made later. The walk below goes through the
    // children that exist and makes none.
    sorted_ = true;
    std::vector<album_node*> pending{&root_};
    while (!pending.empty()) {
        album_node* node = pending.back();
        pending.pop_back();
        sort_children(*node);
        for (auto& child : node->children_)
            pending.push_back(child.get());
    }
}

void album_tree::sort_children(album_node& node) {
    std::ranges::sort(node.children_,
                      [](const auto& a, const auto& b) { return compare_ignoring_case(a->name, b->name) < 0; });
}

void album_tree::discard_cached_texts(const std::wstring& format) {
    cache_.erase(lower_case(format));
}

std::vector<list_info*> album_tree::tracks_of(const album_node& node) {
    std::vector<list_info*> records;
    records.reserve(node.tracks.size());
    for (std::uint32_t index : node.tracks)
        records.push_back(&tracks_[index]);
    // The pointers lead into tracks_ and hold until set_tracks replaces it.
    return records;
}

namespace {

// A tree control that redraws itself after each item spends most of a rebuild on that: it draws once, at the end.
class drawing_held {
public:
    explicit drawing_held(HWND tree) : tree_(tree) { SendMessageW(tree_, WM_SETREDRAW, FALSE, 0); }
    ~drawing_held() {
        // Switching drawing on again does not repaint what changed meanwhile, hence the call after
        // it.
        SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(tree_, nullptr, TRUE);
    }
    drawing_held(const drawing_held&) = delete;
    drawing_held& operator=(const drawing_held&) = delete;

private:
    HWND tree_;
};

} // namespace

void album_tree::insert_items(HWND tree, HTREEITEM parent, album_node& node, int depth) {
    const drawing_held held(tree);
    insert_levels(tree, parent, node, depth);
}

void album_tree::insert_children(HWND tree, HTREEITEM item, album_node& node) {
    // A node expanded before still has its items; inserting again would double them.
    if (TreeView_GetChild(tree, item))
        return;
    const drawing_held held(tree);
    for (auto& child : children_of(node))
        insert_levels(tree, item, *child, 1);
}

void album_tree::insert_levels(HWND tree, HTREEITEM parent, album_node& node, int depth) {
    // Depth 0 is inserted open together with its children; at depth 1 the recursion stops, and
    // cChildren alone gives the item its button. Expanding it then leads to insert_children.
    const bool expanded = depth < 1;
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = TVI_LAST};
    insertion.item = {.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN,
                      .state = expanded ? UINT(TVIS_EXPANDED) : 0u,
                      .stateMask = TVIS_EXPANDED,
                      .pszText = const_cast<wchar_t*>(node.name.c_str()),
                      .cChildren = node.has_children() ? 1 : 0,
                      .lParam = reinterpret_cast<LPARAM>(&node)};
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, LPARAM(&insertion)));
    // The expanded state set at insertion does not fetch children by itself, so they are inserted
    // here.
    if (expanded)
        for (auto& child : children_of(node))
            insert_levels(tree, item, *child, depth + 1);
}
