// The file types of all libraries, in the forms that the file dialog and folder scans take.
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/file_type_record.h"

namespace {

// A bar separates the fields of the dialog's list, so one inside a text would shift every pair
// after it.
bool fits_filter(std::wstring_view text) {
    return !text.empty() && text.find(L'|') == text.npos;
}

} // namespace

std::wstring core::build_openfile_mask(bool playlists) {
    std::wstring all_masks;
    std::wstring pairs;
    for (auto type : components<file_type_record>()) {
        std::wstring description = or_empty(type->get_description());
        std::wstring mask = or_empty(type->get_mask());
        if (playlists != (type->get_kind() == file_type::playlist) || !fits_filter(description) || !fits_filter(mask))
            continue;
        // A mask may bring its own closing semicolon; "*.a" and "*.b;" after each other give
        // "*.a;*.b;".
        if (!all_masks.empty() && !all_masks.ends_with(L';'))
            all_masks += L';';
        all_masks += mask;
        pairs += description + L'|' + mask + L'|';
    }
    // The joined entry comes first; with no fitting type the result is empty, not a label without
    // patterns.
    return all_masks.empty() ? std::wstring() : L"지원하는 모든 파일|" + all_masks + L'|' + pairs;
}

std::wstring core::build_openfolder_mask(bool playlists) {
    std::wstring masks;
    for (auto type : components<file_type_record>()) {
        if (type->get_kind() != (playlists ? file_type::playlist : file_type::audio))
            continue;
        masks += or_empty(type->get_mask());
        // Closes each mask here, so the last item ends in a semicolon too; an empty mask adds
        // nothing.
        if (!masks.empty() && !masks.ends_with(L';'))
            masks += L';';
    }
    // "*.a;*.b;" becomes "a;b;".
    return replace_all(masks, L"*.", L"");
}
