/*
 * Turns an archive's path into one track per audio member. The lister given at construction
 * supplies the names, which are filtered by extension and then optionally opened one by one for
 * their tags. On the UI thread a progress window accompanies the loop and can end it early, which
 * still counts as success with the tracks gathered so far.
 */
#include "plugins/input/archive/archive_expander.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/track_record.h"
#include "common/core/utility.h"
#include "plugins/input/archive/archive_dialogs.h"
#include "plugins/input/archive/archive_page.h"
#include "plugins/input/archive/archive_tag.h"
#include "plugins/input/archive/ui_thread.h"
#include "shared/decoding/file_names.h"

namespace {

// A name with "|" could not be told from the archive's path.
void keep_audio_files(std::vector<std::wstring>& names) {
    const std::wstring extensions = L';' + core::build_openfolder_mask(false);
    std::erase_if(names, [&](const std::wstring& name) {
        // The semicolons on both sides make the extension match a whole entry: `;mp;` is not found
        // within `;mp3;`.
        std::wstring item = L';' + std::wstring(extension_of(name)) + L';';
        return !contains_ignoring_case(extensions, item) || name.find(L'|') != name.npos;
    });
}

bool read_tag(list_info& track) {
    archive_tag member;
    if (!member.open(nullptr, &track))
        return false;
    fill_track_record(track, member);
    return true;
}

} // namespace

bool archive_expander::expand(const wchar_t* path, std::vector<list_info>& tracks) {
    auto names = names_file_of(extension_, nullptr, path) ? list_(path) : std::nullopt;
    if (!names)
        return false;
    keep_audio_files(*names);

    const bool with_tags = reads_tags_of_members();
    std::optional<listing_progress> progress;
    if (ui_thread::is_current())
        progress.emplace(path);
    for (std::size_t index = 0; index < names->size(); ++index) {
        const std::wstring& name = (*names)[index];
        // Lets the progress window handle its input, so that a click on cancel is seen by the
        // check below.
        utility::message_pump();
        if (progress && progress->was_stopped())
            break;
        // Counts the member about to be read: of three names, the first shows 33, the second 66,
        // the last 100.
        if (progress)
            progress->update(name, int((index + 1) * 100 / names->size()));
        list_info track{.subtrack = true, .path = name + L'|' + path};
        // When tags are wanted, a member whose tag cannot be read is left out of the list.
        if (!with_tags || read_tag(track))
            tracks.push_back(std::move(track));
    }
    return true;
}
