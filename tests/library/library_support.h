// What the tests of the library share: a listener's journal, toy audio files and a hand-written library file.
#pragma once

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/library.h"
#include "library/library_store.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using texts = std::vector<std::wstring>;

// Notes every notice, such as "renamed C:\a.mp3 C:\b.mp3": entries by path, then title.
class journal : public library_listener {
public:
    texts take() { return std::exchange(lines_, {}); }

    void on_entry_updated(const list_info& entry) override { note(L"updated %s %s", entry.path, entry.title); }
    void on_entry_renamed(const list_info& entry, const list_info& renamed) override {
        note(L"renamed %s %s", entry.path, renamed.path);
    }
    void on_entry_copied(const list_info& source, const list_info& copy) override {
        note(L"copied %s %s", source.path, copy.path);
    }
    void on_entry_removed(const list_info& entry) override { note(L"removed %s", entry.path); }
    void on_cleared() override { note(L"cleared"); }

private:
    void note(const wchar_t* format, const auto&... arguments) { lines_.push_back(format_wide(format, arguments...)); }

    texts lines_;
};

// An audio file of the toy kind "*.toy", whose title is its name. Its lines "NAME=value" are its tag.
std::wstring toy_track(const std::wstring& path, const std::string& fields = "");
// Opening a toy file named "slow.toy" waits until this is set.
inline std::atomic<bool> slow_track_may_open = true;
inline std::atomic<bool> slow_track_opening = false;

std::wstring library_file();
// A library file of these folders and entries, each entry a "path" element of the given attributes.
std::string library_xml(const texts& folders, const std::vector<std::pair<std::wstring, std::string>>& entries);

texts paths_of(library& store);
texts paths_of(const std::vector<list_info>& entries);
