/*
 * Loads a file's version resource into memory for the length of one create call and copies out the
 * fixed numbers and a set of texts. Each create first clears the old values, so a failed call
 * leaves none behind. The texts exist once per translation, so one translation is chosen before
 * they are looked up.
 */
#include "common/core/file_version_info.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "common/core/paths.h"
#include "common/core/text.h"

namespace {

struct resource_value {
    void* data = nullptr;
    UINT size = 0; // in characters for a text, otherwise in bytes
};

// The result points into `resource`, so it must be copied before that buffer goes; a failed lookup
// gives null and size 0.
resource_value query(const void* resource, const std::wstring& name) {
    resource_value value;
    return VerQueryValueW(resource, name.c_str(), &value.data, &value.size) ? value : resource_value{};
}

// Parts count from the lowest word up: for 5.1.2600.7, high is 0x00050001 and low 0x0A280007, so
// part 3 is 5 and part 0 is 7.
WORD version_part(DWORD high, DWORD low, int part) {
    const WORD parts[] = {LOWORD(low), HIWORD(low), LOWORD(high), HIWORD(high)};
    return part >= 0 && part < std::ssize(parts) ? parts[part] : 0;
}

} // namespace

bool file_version_info::create(const wchar_t* path) {
    reset();
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    std::vector<std::byte> resource(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, resource.data()))
        return false;
    if (const resource_value fixed = query(resource.data(), L"\\"); fixed.size == sizeof fixed_)
        std::memcpy(&fixed_, fixed.data, sizeof fixed_);
    read_texts(resource.data());
    return true;
}

bool file_version_info::create(HINSTANCE module) {
    return create(module_file_path(module).c_str());
}

WORD file_version_info::get_file_version(int part) const {
    return version_part(fixed_.dwFileVersionMS, fixed_.dwFileVersionLS, part);
}

WORD file_version_info::get_product_version(int part) const {
    return version_part(fixed_.dwProductVersionMS, fixed_.dwProductVersionLS, part);
}

void file_version_info::reset() {
    *this = file_version_info();
}

// An exact match anywhere in the table wins over an earlier entry that shares only the low byte:
// Swiss German 0x0807 accepts 0x0407 when 0x0807 is absent. `translation` is written only on
// success.
bool file_version_info::get_translation_id(const void* table, UINT table_bytes, WORD language, DWORD& translation,
                                           bool primary) {
    const std::span entries(static_cast<const DWORD*>(table), table_bytes / sizeof(DWORD));
    auto found = std::ranges::find_if(entries, [=](DWORD entry) { return LOWORD(entry) == language; });
    if (found == entries.end() && primary)
        found = std::ranges::find_if(entries, [=](DWORD entry) { return LOBYTE(entry) == LOBYTE(language); });
    if (found == entries.end())
        return false;
    translation = *found;
    return true;
}

void file_version_info::read_texts(const void* resource) {
    const resource_value table = query(resource, L"\\VarFileInfo\\Translation");
    if (table.size < sizeof(DWORD))
        return;
    // The first entry stands when none of the languages below matches.
    DWORD translation = *static_cast<const DWORD*>(table.data);
    for (LANGID language : {GetUserDefaultLangID(), LANGID{LANG_NEUTRAL}, LANGID{LANG_ENGLISH}})
        if (get_translation_id(table.data, table.size, language, translation, true))
            break;

    const std::pair<const wchar_t*, std::wstring&> texts[] = {
        {L"CompanyName", company_name_},
        {L"FileDescription", file_description_},
        {L"FileVersion", file_version_},
        {L"InternalName", internal_name_},
        {L"LegalCopyright", legal_copyright_},
        {L"OriginalFileName", original_filename_},
        {L"ProductName", product_name_},
        {L"ProductVersion", product_version_},
        {L"Comments", comments_},
        {L"LegalTrademarks", legal_trademarks_},
        {L"PrivateBuild", private_build_},
        {L"SpecialBuild", special_build_},
    };
    // The low word, the language, comes first: 0x04B00409 gives "040904B0".
    const std::wstring prefix = format_wide(L"\\StringFileInfo\\%04X%04X\\", LOWORD(translation), HIWORD(translation));
    // A text that this translation lacks stays empty, as reset left it.
    for (const auto& [key, text] : texts)
        if (const resource_value value = query(resource, prefix + key); value.size > 0)
            text.assign(static_cast<const wchar_t*>(value.data), value.size);
}
