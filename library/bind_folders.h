// Bind folders: named selections of audio files on disk, each a few folders and an optional filter on the files'
// paths, kept in "library\bindfolder.xml" beside this library. Nothing of the files is stored; each use scans the
// folders anew. The file is read and written by each call. UI thread only.
#pragma once

#include <string>
#include <vector>

struct bind_folder_location {
    std::wstring path;
    bool include_subfolders = false;

    bool operator==(const bind_folder_location&) const = default;
};

// How the filter keeps a file, from the text that the condition makes of its path.
enum class bind_filter_mode : int {
    any_keyword = 0,
    every_keyword = 1,
    nonzero_number = 2,
};

struct bind_folder {
    // A GUID in registry form, given when the definition is first saved. Compared exactly.
    std::wstring key;
    std::wstring name;
    std::vector<bind_folder_location> folders;
    bool filter_enabled = false;
    // A title format, evaluated for a record that holds nothing but the file's path.
    std::wstring condition;
    // Separated by "|". Every piece counts, the empty one too, which every text contains.
    std::wstring keywords;
    int mode = 0;

    bool operator==(const bind_folder&) const = default;
};

std::wstring bind_folder_file();

// The keys and names of the stored definitions, in file order.
void read_bind_folder_list(std::vector<std::wstring>& keys, std::vector<std::wstring>& names);
// False when no definition has the key.
bool read_bind_folder(const std::wstring& key, bind_folder& definition);
// Gives a new definition its key, and puts it last in the file: an edited one moves to the end. False when the file
// could not be written; a file that did not parse is set aside first.
bool save_bind_folder(bind_folder& definition);
// False when the file could not be written.
bool delete_bind_folder(const std::wstring& key);

// The audio files of the folders, each folder's sorted by code unit, that the filter keeps.
std::vector<std::wstring> collect_bind_folder_files(const bind_folder& definition);
std::vector<std::wstring> collect_bind_folder_files(const std::wstring& key);
