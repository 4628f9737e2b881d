// Turning a path or an address into track records.
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/track_record.h"
#include "common/core/utility.h"
#include "contracts/file_expander.h"
#include "contracts/playlist_reader.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

#include <algorithm>

namespace {

// A server can invent new names for ever, so that watching for a repeated name is not enough.
constexpr std::size_t max_playlist_depth = 8;
// The count covers a whole add_file call and never goes down. The hundredth fetched playlist still
// gives its network entries as tracks, but none of them is opened to see whether it is a playlist
// too.
constexpr int max_fetched_playlists = 100;

bool read_playlist(const std::wstring& path, std::vector<list_info>& entries) {
    for (auto reader : components<playlist_reader>())
        if (reader->read(path.c_str(), entries))
            return true;
    return false;
}

// One call of add_file, with the playlists that it has entered.
class path_adder {
public:
    explicit path_adder(std::vector<list_info>& tracks) : tracks_(tracks) {}

    bool add(const std::wstring& path) {
        if (path.empty() || is_open_playlist(path))
            return false;
        std::vector<list_info> entries;
        if (!read_playlist(path, entries))
            return add_single_path(path);
        // Eight playlists can be open inside one another. A ninth is read but its entries are
        // dropped, and the answer is still true, without the playlist itself being listed as a
        // track.
        if (open_playlists_.size() < max_playlist_depth)
            add_entries(path, entries);
        return true;
    }

private:
    // Local paths are compared in full and in lower case, so that two spellings of one file match.
    // A network address is kept as it is, since its case can matter.
    static std::wstring identity_of(const std::wstring& path) {
        return is_network_address(path) ? path : lower_case(full_path(path));
    }

    bool is_open_playlist(const std::wstring& path) const {
        return !open_playlists_.empty() && std::ranges::count(open_playlists_, identity_of(path)) > 0;
    }

    void add_entries(const std::wstring& playlist_path, const std::vector<list_info>& entries) {
        bool fetched = is_network_address(playlist_path);
        fetched_playlists_ += fetched;
        open_playlists_.push_back(identity_of(playlist_path));
        for (const list_info& entry : entries) {
            // A server has no say over which local files are opened.
            if (fetched && !is_network_address(entry.path))
                continue;
            if (fetched && (!entry.title.empty() || fetched_playlists_ >= max_fetched_playlists))
                tracks_.push_back({.path = entry.path});
            else
                add(entry.path);
            utility::message_pump();
        }
        // Only the chain of open playlists is guarded. Once this one has left it, a later entry
        // may name it again, and its tracks are then added a second time.
        open_playlists_.pop_back();
    }

    bool add_single_path(const std::wstring& path) {
        list_info track{.path = path};
        // A network address is listed unopened, with nothing but its path. A local file needs an
        // expander that accepts it, which adds the rows itself, or a tag; otherwise it gives no
        // row.
        if (!is_network_address(path)) {
            for (auto expander : components<file_expander>())
                if (expander->expand(path.c_str(), tracks_))
                    return true;
            if (!read_tag(track))
                return false;
        }
        tracks_.push_back(std::move(track));
        return true;
    }

    static bool read_tag(list_info& track) {
        // The tag is made from the raw stream pointer. Declared in this order, the tag is
        // destroyed before the stream.
        auto source = core::create_stream(track.path.c_str(), false);
        auto fields = source ? core::create_tag(source.get(), &track) : nullptr;
        if (fields)
            fill_track_record(track, *fields);
        return fields != nullptr;
    }

    std::vector<list_info>& tracks_;
    std::vector<std::wstring> open_playlists_;
    int fetched_playlists_ = 0;
};

} // namespace

bool core::add_file(const wchar_t* path, std::vector<list_info>& tracks) {
    return path_adder(tracks).add(or_empty(path));
}
