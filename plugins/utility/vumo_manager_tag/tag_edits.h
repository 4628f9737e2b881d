// What a tag manager run makes of the selected tracks, and how it is written: field edits from title formats, fields
// taken from a text by a pattern, tag removal, and new file names. Computing keeps no state and writes nothing; the
// writers change files first and tell the playlist and the library only of what the files now hold. Any one thread.
#pragma once

#include "contracts/list_info.h"

#include <string>
#include <vector>

class playlist;

enum class tag_mode : int { fields = 0, pattern = 1, removal = 2, rename = 3 };

struct tag_texts {
    std::wstring artist, album, year, genre, track, title;
    std::wstring source_format, pattern, rename_format;
};

// Whether the title format failed: its result holds one of the language's error texts.
bool is_script_error(const std::wstring& result);

// Takes the fields that the pattern names out of the text into the record. False when the text did not follow the
// pattern: one of its literal parts was not found. A track value that is no number keeps the track as it was.
bool match_pattern(const std::wstring& pattern, const std::wstring& text, list_info& record);

// The edited copies, in order. For renaming, each display becomes the new file name. `unmatched`, when given, receives
// the source texts that did not follow the pattern.
std::vector<list_info> edited_records(tag_mode mode, const tag_texts& texts, const std::vector<list_info>& records,
                                      std::vector<std::wstring>* unmatched = nullptr);

// Each changes the file and returns the record as the file now has it: the edited one after a successful write, the
// original otherwise. Only the fields that differ from the original are written.
list_info write_tags(const list_info& original, const list_info& edited);
list_info remove_tags(const list_info& original);
// The new name is the edited display, inside the file's own folder; an existing file is never replaced. `why`, when
// given, receives the reason of a rename that was refused or failed.
list_info rename_file(const list_info& original, const list_info& edited, std::wstring* why = nullptr);

// What a run made of one file, and why it did not come out as edited.
struct applied_edit {
    list_info result;
    std::wstring failure; // empty when the file came out as edited
};

// Writes, removes or renames each file in order. Two rows that would take one name are told apart from a name that
// another file held before the run.
std::vector<applied_edit> apply_edits(tag_mode mode, const std::vector<list_info>& originals,
                                      const std::vector<list_info>& edited);

// Whether the file did not come out as edited: a write, removal or rename that failed or was refused.
bool edit_failed(tag_mode mode, const list_info& edited, const list_info& result);

// Tells the playlist (which may be null) and the library of the files that changed. UI thread.
void follow_results(const std::vector<list_info>& originals, const std::vector<list_info>& results, playlist* list,
                    bool update_library);
