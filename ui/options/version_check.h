// Asks an update site whether it has a newer program. No windows; any thread.
#pragma once

#include <array>
#include <string>

struct program_version {
    // "1.234" for the parts 1, 2, 3 and 4.
    std::wstring number_text() const;
    // Each part weighs as one decimal digit. Of two equal numbers, a release is newer than a beta.
    bool is_newer_than(const program_version& other) const;

    std::array<int, 4> parts{};
    bool beta = false;
};

class file_version_info;

program_version version_in(const file_version_info& resource);
// The file whose version resource speaks for the whole program.
std::wstring program_file();

struct version_report {
    enum { failed, up_to_date, newer } outcome = failed;
    // Of a newer program. The page is an http or https address.
    program_version version;
    std::wstring download_page;
};

// `site` is a scheme and a host, such as "https://example.org". Both block while the site answers.
version_report check_version(const std::wstring& site, const program_version& own);
bool count_download(const std::wstring& site);
