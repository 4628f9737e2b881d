/*
 * Works out tag and file name changes on copies of the entries and then applies them to the files.
 * edited_records makes the proposed records for one mode; apply_edits takes them with the
 * originals, in the same order, and writes tags, removes tags or renames, one file at a time. Each
 * of these steps returns a resulting record, so edit_failed finds a failure by comparing it with
 * the proposal, and follow_results passes the changes on to the playlist and the library.
 */
#include "plugins/utility/vumo_manager_tag/tag_edits.h"

#include "common/core/core.h"
#include "common/core/tag_failure.h"
#include "common/core/text.h"
#include "common/tags/script_errors.h"
#include "contracts/library.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace {

using text_field = std::wstring list_info::*;

// Ties an input box to the member of the record that it fills. The track is a number, so it has no
// text member to point to and is handled apart wherever field is null.
struct field_box {
    std::wstring tag_texts::*box;
    text_field field; // null for the track number
};

// The order in which a later box sees what an earlier one made.
constexpr field_box field_boxes[] = {
    {&tag_texts::artist, &list_info::artist}, {&tag_texts::title, &list_info::title},
    {&tag_texts::album, &list_info::album},   {&tag_texts::year, &list_info::date},
    {&tag_texts::genre, &list_info::genre},   {&tag_texts::track, nullptr},
};

struct tag_field {
    const wchar_t* name;
    text_field field; // null for the track number
};

constexpr tag_field tag_fields[] = {
    {L"ARTIST", &list_info::artist}, {L"ALBUM", &list_info::album}, {L"TITLE", &list_info::title},
    {L"GENRE", &list_info::genre},   {L"YEAR", &list_info::date},   {L"TRACK", nullptr},
};

// Reads the digits at the front and stops at the first other character: "7/12" gives 7 and "A1"
// gives 0. The cap at each step keeps a long run of digits from overflowing.
int leading_number(std::wstring_view text) {
    long long value = 0;
    for (wchar_t digit : text) {
        if (digit < L'0' || digit > L'9')
            break;
        value = std::min<long long>(value * 10 + (digit - L'0'), INT_MAX);
    }
    return static_cast<int>(value);
}

// Zero or less stands for no track and becomes empty text, so the track can be compared and
// written like the text fields.
std::wstring track_text(int track) {
    return track > 0 ? std::to_wstring(track) : L"";
}

std::wstring field_text(const list_info& record, const tag_field& field) {
    return field.field ? record.*field.field : track_text(record.track);
}

// An empty box leaves its field alone; clearing a field takes a result of %remove%. In the track
// box %autotrack% gives the place in the list counted from 1, so position 2 becomes track 3, and
// any other result goes through leading_number.
void edit_fields(const tag_texts& texts, list_info& record, int position) {
    for (const field_box& box : field_boxes) {
        const std::wstring& format = texts.*box.box;
        if (format.empty())
            continue;
        const std::wstring result = core::title_format(format.c_str(), &record);
        if (is_script_error(result))
            continue; // a broken format leaves the field as it was
        const bool remove = equal_ignoring_case(result, L"%remove%");
        if (box.field)
            record.*box.field = remove ? L"" : result;
        else
            record.track = remove                                        ? 0
                           : equal_ignoring_case(result, L"%autotrack%") ? position + 1
                                                                         : leading_number(result);
    }
}

// Runs of blanks match runs of blanks; everything else exactly. The length matched in the text, or nullopt.
std::optional<std::size_t> literal_at(std::wstring_view literal, std::wstring_view text, std::size_t at) {
    // An empty literal matches with length 0, so a pattern that opens with a field starts at the
    // beginning of the text.
    std::size_t in_text = at;
    for (std::size_t in_literal = 0; in_literal < literal.size();) {
        if (in_text >= text.size())
            return std::nullopt;
        // Both runs are skipped whole, whatever their lengths: a literal of blank, dash, blank
        // matches two blanks, a dash and two blanks, and the length returned is then 5, not 3.
        if (literal[in_literal] == L' ' && text[in_text] == L' ') {
            while (in_literal < literal.size() && literal[in_literal] == L' ')
                ++in_literal;
            while (in_text < text.size() && text[in_text] == L' ')
                ++in_text;
            continue;
        }
        if (literal[in_literal] != text[in_text])
            return std::nullopt;
        ++in_literal;
        ++in_text;
    }
    return in_text - at;
}

void store(const std::wstring& name, std::wstring value, list_info& record) {
    value = std::wstring(trimmed(trimmed(value, L" "), L" \t\r\n"));
    // A part that came out empty leaves the field as it was. A name that fits none of the fields
    // below is passed over, which lets a pattern skip a piece of the text.
    if (value.empty())
        return;
    // The rest of a name that did not follow the pattern is seldom a number; it must not clear the track.
    if (equal_ignoring_case(name, L"track") && value.front() >= L'0' && value.front() <= L'9')
        record.track = leading_number(value);
    for (const auto& [field_name, field] :
         {std::pair{L"artist", &list_info::artist}, std::pair{L"title", &list_info::title},
          std::pair{L"album", &list_info::album}, std::pair{L"year", &list_info::date},
          std::pair{L"genre", &list_info::genre}})
        if (equal_ignoring_case(name, field_name))
            record.*field = value;
}

// The text of a tag value that is to stand in a file name: it may not name a folder of its own.
std::wstring without_separators(std::wstring text) {
    std::ranges::replace(text, L'\\', L'_');
    std::ranges::replace(text, L'/', L'_');
    return text;
}

// A name inside the file's folder: subfolders that the format names, but no drive, no root and no way up.
bool stays_in_folder(std::wstring_view name) {
    if (name.empty() || name.find(L':') != std::wstring_view::npos || name.front() == L'\\' || name.front() == L'/')
        return false;
    // Trimming blanks and dots catches "." and ".." as well as parts made of blanks. So
    // "Album\Song" passes, while "..\Song" and a name with two backslashes in a row do not.
    for (std::wstring_view part : split(name, L'\\'))
        if (part.empty() || trimmed(part, L" .").empty())
            return false;
    return true;
}

// Whether one of the players is on this file, paused or not. Windows may let a file that is being read be renamed, but
// the user is told that a playing track keeps its name.
bool is_playing(const std::wstring& path) {
    // Both players are asked. Paths are compared without regard to case, as Windows file names
    // usually differ in more than case.
    for (bool main : {true, false})
        if (play_manager* player = core::get_player(main))
            if (const auto current = player->get_current();
                current && CompareStringOrdinal(current->path.c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL)
                return true;
    return false;
}

// Why a new name cannot be given before it is tried; empty when nothing stands in its way.
std::wstring rename_refusal(const std::wstring& folder, const std::wstring& name, const std::wstring& path) {
    // The backslash is missing from this set on purpose, because a format may name a subfolder;
    // stays_in_folder judges those.
    if (name.find_first_of(L"<>:\"/|?*") != std::wstring::npos ||
        std::ranges::any_of(name, [](wchar_t each) { return each < L' '; }))
        return L"파일 이름에 쓸 수 없는 글자가 있습니다 (/ : * ? \" < > |)";
    if (!stays_in_folder(name))
        return L"파일이 있는 폴더 밖을 가리키는 이름입니다";
    // The length limit holds for each part between backslashes, not for the name as a whole.
    for (std::wstring_view part : split(std::wstring_view(name), L'\\'))
        if (part.size() > 255)
            return L"이름이 너무 깁니다";
    // MAX_PATH is 260 and counts the closing null, so folder and name together may reach 259
    // characters.
    if (folder.size() + name.size() >= MAX_PATH)
        return L"경로가 너무 깁니다";
    if (is_playing(path))
        return L"재생 중인 파일입니다";
    return {};
}

std::wstring rename_error(DWORD error, const std::wstring& new_path) {
    switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return L"같은 이름의 파일이 이미 있습니다";
    // Renaming makes no folders, so a subfolder that the format names must exist already. The
    // message shows the new path up to its last backslash.
    case ERROR_PATH_NOT_FOUND:
        return L"폴더가 없습니다: " + new_path.substr(0, new_path.rfind(L'\\'));
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return L"다른 프로그램이 쓰고 있거나 바꿀 권한이 없습니다";
    case ERROR_FILE_NOT_FOUND:
        return L"파일이 없습니다";
    }
    return format_wide(L"이름을 바꾸지 못했습니다 (오류 %lu)", error);
}

} // namespace

bool is_script_error(const std::wstring& result) {
    return holds_script_error(result);
}

// Walks through the pattern field by field and ends each value at the first place where the
// literal after the field matches. With "%artist% - %title%" the text "A - B - C" gives the artist
// "A" and the title "B - C". The result is false when a literal that was looked for is not found,
// but the values read along the way are stored all the same.
bool match_pattern(const std::wstring& pattern, const std::wstring& text, list_info& record) {
    std::size_t in_pattern = 0, at = 0;
    bool followed = true;
    const std::size_t first = pattern.find(L'%');
    const std::wstring_view lead = std::wstring_view(pattern).substr(0, first);
    // If the text before the first field does not fit, reading still goes on, from the start of
    // the text.
    if (const auto matched = literal_at(lead, text, 0))
        at = *matched;
    else
        followed = false;
    in_pattern = first;
    while (in_pattern != std::wstring::npos && in_pattern < pattern.size() && at <= text.size()) {
        const std::size_t close = pattern.find(L'%', in_pattern + 1);
        if (close == std::wstring::npos)
            break;
        const std::wstring name = pattern.substr(in_pattern + 1, close - in_pattern - 1);
        const std::size_t next = pattern.find(L'%', close + 1);
        const std::wstring_view literal = std::wstring_view(pattern).substr(
            close + 1, next == std::wstring::npos ? std::wstring::npos : next - close - 1);
        std::wstring value;
        // A field with no literal behind it, whether the last one or one directly before another
        // field, takes all the remaining text.
        if (literal.empty()) {
            value = text.substr(at);
            at = text.size();
        } else {
            std::optional<std::size_t> found_length;
            // The search begins at the current place, so a value may be empty; store then leaves
            // its field alone.
            std::size_t found = at;
            for (; found < text.size(); ++found)
                if ((found_length = literal_at(literal, text, found)))
                    break;
            if (found_length) {
                value = text.substr(at, found - at);
                at = found + *found_length;
            } else {
                // The literal is nowhere in the rest, so this field takes all of it and the loop
                // ends below.
                value = text.substr(at);
                at = text.size();
                followed = false;
            }
        }
        if (!name.empty())
            store(name, value, record);
        in_pattern = next;
        // Once the text is used up, the remaining fields of the pattern keep their old values;
        // this alone does not make the result false.
        if (at >= text.size())
            break;
    }
    return followed;
}

std::vector<list_info> edited_records(tag_mode mode, const tag_texts& texts, const std::vector<list_info>& records,
                                      std::vector<std::wstring>* unmatched) {
    // Working on a copy keeps the count and order of the records, by which apply_edits pairs them
    // with the originals.
    std::vector<list_info> edited = records;
    for (std::size_t position = 0; position < edited.size(); ++position) {
        list_info& record = edited[position];
        switch (mode) {
        case tag_mode::fields:
            edit_fields(texts, record, static_cast<int>(position));
            break;
        case tag_mode::pattern:
            // Both formats are needed, or the record stays as it is. A source that does not follow
            // the pattern is reported through unmatched when the caller gave one, though some of
            // its fields may have been filled.
            if (!texts.source_format.empty() && !texts.pattern.empty()) {
                const std::wstring source = core::title_format(texts.source_format.c_str(), &record);
                if (!is_script_error(source) && !match_pattern(texts.pattern, source, record) && unmatched)
                    unmatched->push_back(source);
            }
            break;
        case tag_mode::removal:
            // This is only the wanted outcome. The file is changed later by remove_tags, whose
            // result edit_failed compares with these empty fields.
            record.artist = record.title = record.album = record.date = record.genre = L"";
            record.track = 0;
            break;
        case tag_mode::rename: {
            // In this mode display carries the file name: "C:\Music\a.mp3" gives "a.mp3". An empty
            // format or a script error leaves it at that.
            const std::size_t slash = record.path.rfind(L'\\');
            record.display = record.path.substr(slash == std::wstring::npos ? 0 : slash + 1);
            if (texts.rename_format.empty())
                break;
            // The format runs on a copy without separators, so an artist "A/B" becomes "A_B" and
            // names no folder, while a backslash written in the format itself still does. The
            // record keeps its true values.
            list_info safe = record;
            for (std::wstring* text : {&safe.artist, &safe.title, &safe.album, &safe.date, &safe.genre})
                *text = without_separators(*text);
            const std::wstring name = core::title_format(texts.rename_format.c_str(), &safe);
            // The extension is taken from the present name and added to the new one, so the format
            // must not supply it: "a.mp3" with the result "b" becomes "b.mp3".
            const std::size_t dot = record.display.rfind(L'.');
            if (!is_script_error(name))
                record.display = name + (dot == std::wstring::npos ? L"" : record.display.substr(dot));
            break;
        }
        }
    }
    return edited;
}

// Sets only the fields whose text differs and returns edited once the update has succeeded. In
// other cases it returns original; with nothing to change that equals the proposal in all tag
// fields, so edit_failed sees a failure only where a change was wanted.
list_info write_tags(const list_info& original, const list_info& edited) {
    std::vector<const tag_field*> changed;
    for (const tag_field& field : tag_fields)
        if (field_text(original, field) != field_text(edited, field))
            changed.push_back(&field);
    if (changed.empty())
        return original;
    const component_ptr<stream> source = core::create_stream(edited.path.c_str(), false);
    const component_ptr<tag> fields = source ? core::create_tag(source.get(), &edited) : nullptr;
    if (!fields)
        return original;
    for (const tag_field* field : changed)
        fields->set_field(field->name, field_text(edited, *field).c_str());
    return fields->update() ? edited : original;
}

list_info remove_tags(const list_info& original) {
    list_info result = original;
    {
        // The inner scope lets go of the tag and the stream before the file is opened again below,
        // so the second reading starts afresh on the changed file.
        const component_ptr<stream> source = core::create_stream(original.path.c_str(), false);
        const component_ptr<tag> fields = source ? core::create_tag(source.get(), &original) : nullptr;
        if (!fields)
            return original;
        fields->remove(); // the component changes the file itself
    }
    // What the format could not remove stays shown.
    const component_ptr<stream> source = core::create_stream(original.path.c_str(), false);
    const component_ptr<tag> fields = source ? core::create_tag(source.get(), &original) : nullptr;
    for (const tag_field& field : tag_fields) {
        // If no tag can be opened after the removal, each field counts as empty and the track as
        // 0.
        const std::wstring left = fields ? or_empty(fields->get_field(field.name)) : L"";
        if (field.field)
            result.*field.field = left;
        else
            result.track = leading_number(left);
    }
    return result;
}

list_info rename_file(const list_info& original, const list_info& edited, std::wstring* why) {
    const std::size_t slash = original.path.rfind(L'\\');
    // The folder keeps its closing backslash, so "C:\Music\a.mp3" and the name "b.mp3" give
    // "C:\Music\b.mp3". A path without a backslash gives an empty folder.
    const std::wstring folder = original.path.substr(0, slash == std::wstring::npos ? 0 : slash + 1);
    const std::wstring new_path = folder + edited.display;
    // Keeping the name is no failure, so why is left untouched. The comparison is exact, and a
    // change of case alone therefore goes on to the rename.
    if (new_path == original.path)
        return original;
    const std::wstring refusal = rename_refusal(folder, edited.display, original.path);
    if (!refusal.empty()) {
        if (why)
            *why = refusal;
        return original;
    }
    // No flag for replacing is given, so a file that already has the new name makes the call fail
    // and is not overwritten. The error code has to be read before another system call can change
    // it.
    if (!MoveFileExW(original.path.c_str(), new_path.c_str(), MOVEFILE_COPY_ALLOWED)) {
        if (why)
            *why = rename_error(GetLastError(), new_path);
        return original;
    }
    list_info renamed = edited;
    renamed.path = new_path;
    return renamed;
}

std::vector<applied_edit> apply_edits(tag_mode mode, const std::vector<list_info>& originals,
                                      const std::vector<list_info>& edited) {
    std::vector<applied_edit> applied;
    // Holds the paths given out so far in this run, so that a later file that wants one of them
    // gets a message of its own.
    std::vector<std::wstring> new_paths;
    for (std::size_t index = 0; index < std::min(originals.size(), edited.size()); ++index) {
        const list_info& before = originals[index];
        const list_info& after = edited[index];
        // Added before the work begins, so each pair has its element, in order, also when the edit
        // fails. Entries beyond the shorter list are left out.
        applied_edit& edit = applied.emplace_back();
        if (mode == tag_mode::rename) {
            // Without a backslash rfind returns npos, and adding 1 wraps it to 0, which gives an
            // empty folder as in rename_file.
            const std::wstring new_path = before.path.substr(0, before.path.rfind(L'\\') + 1) + after.display;
            const bool taken = std::ranges::any_of(new_paths, [&](const std::wstring& earlier) {
                return CompareStringOrdinal(earlier.c_str(), -1, new_path.c_str(), -1, TRUE) == CSTR_EQUAL;
            });
            if (taken && new_path != before.path) {
                edit.result = before;
                edit.failure = L"앞의 파일이 같은 이름을 받았습니다";
                continue;
            }
            edit.result = rename_file(before, after, &edit.failure);
            // Success is judged by the resulting path. A file that keeps its name counts as well,
            // so its path is noted and a later file cannot claim it.
            if (!edit_failed(mode, after, edit.result)) {
                edit.failure.clear();
                new_paths.push_back(new_path);
            } else if (edit.failure.empty()) {
                edit.failure = L"이름을 바꾸지 못했습니다";
            }
            continue;
        }
        // The result is checked against the proposal, not against the original, so a removal that
        // left some field filled is reported as failed.
        edit.result = mode == tag_mode::removal ? remove_tags(before) : write_tags(before, after);
        if (edit_failed(mode, after, edit.result))
            edit.failure = tag_failure_reason(edit.result);
    }
    return applied;
}

bool edit_failed(tag_mode mode, const list_info& edited, const list_info& result) {
    // The backslash in front makes the whole name count: for "new.mp3" a path that ends in
    // "\renew.mp3" is no success.
    if (mode == tag_mode::rename) // the display may name a subfolder
        return !result.path.ends_with(L"\\" + edited.display);
    return std::ranges::any_of(
        tag_fields, [&](const tag_field& field) { return field_text(edited, field) != field_text(result, field); });
}

void follow_results(const std::vector<list_info>& originals, const std::vector<list_info>& results, playlist* list,
                    bool update_library) {
    library* store = update_library ? core::get_library() : nullptr;
    for (std::size_t index = 0; index < std::min(originals.size(), results.size()); ++index) {
        const list_info& before = originals[index];
        const list_info& after = results[index];
        // Equal records need no update, which also covers the edits that gave back the original.
        if (before == after)
            continue;
        // The entry may have no id or may have left the list in the meantime; only one that is
        // still found is updated.
        if (list && !after.entry_id.empty() && list->locate_entry(after.entry_id.c_str()) != list->end())
            list->update_entry(after.entry_id.c_str(), after);
        // A changed path is reported as old and new path, and an unchanged one as an update of the
        // fields, so each file leads to one of the two calls.
        if (store && before.path != after.path)
            store->rename_entry(before.path.c_str(), after.path.c_str());
        else if (store)
            store->update_entry(after, true);
    }
}
