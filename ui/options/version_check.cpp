/*
 * Fetches a text from the site, reads its "download" section as INI keys and compares the version
 * found there with the program's own. The answer passes from fetch through read_update_list into a
 * version_report, which says failed unless a step decides otherwise. Nothing is kept between
 * calls.
 */
#include "ui/options/version_check.h"

#include <cstdint>
#include <numeric>

#include "common/core/file_version_info.h"
#include "common/core/ini_text.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/utility.h"

namespace {

constexpr const wchar_t* list_path = L"/player/download.txt";
constexpr const wchar_t* counter_path = L"/player/download/count/count.php";
constexpr std::size_t longest_answer = 1 << 20;

bool is_web_address(std::wstring_view address) {
    return starts_with_ignoring_case(address, L"http://") || starts_with_ignoring_case(address, L"https://");
}

// `site` is taken by value so that one final slash can be dropped. The paths begin with a slash of
// their own, which would otherwise be doubled.
bool fetch(std::wstring site, const wchar_t* path, std::string& answer) {
    if (site.ends_with(L'/'))
        site.pop_back();
    return utility::open_url((site + path).c_str(), nullptr, answer, longest_answer);
}

// Parts 1, 2, 3 and 4 add up as 1, 12, 123, 1234. 64 bits are wide enough for four parts of any
// int value.
std::int64_t number_of(const program_version& version) {
    return std::accumulate(version.parts.begin(), version.parts.end(), std::int64_t{0},
                           [](std::int64_t number, int part) { return number * 10 + part; });
}

version_report read_update_list(const ini_text& list, const program_version& own) {
    // A missing key reads as empty text, and through `number` as 0, as does text that is no
    // number.
    const auto text = [&](const char* key) { return from_ansi(trimmed(list.get("download", key).value_or(""), "\"")); };
    const auto number = [&](const char* key) { return parse_int(text(key)).value_or(0); };
    const program_version offered{{number("version1"), number("version2"), number("version3"), number("version4")},
                                  number("beta") != 0};
    const std::wstring page = text("path");

    // With neither key this is some other text, such as a network's log-in page.
    if (page.empty())
        return {list.get("download", "version1") ? version_report::up_to_date : version_report::failed};
    // This comes before the address test, so a page of another kind counts as a failure only when
    // the version is newer.
    if (!offered.is_newer_than(own))
        return {version_report::up_to_date};

    // The shell would run anything else as a program.
    if (!is_web_address(page))
        return {version_report::failed};
    return {version_report::newer, offered, page};
}

} // namespace

std::wstring program_version::number_text() const {
    return format_wide(L"%d.%d%d%d", parts[0], parts[1], parts[2], parts[3]);
}

bool program_version::is_newer_than(const program_version& other) const {
    // Numbers are compared first, then !beta. At 1234 each, a release gives (1234, true) and a
    // beta (1234, false), so the release is newer than the beta but not the reverse, and two equal
    // versions are not newer than each other.
    return std::pair(number_of(*this), !beta) > std::pair(number_of(other), !other.beta);
}

program_version version_in(const file_version_info& resource) {
    const std::wstring_view build = trimmed(resource.get_private_build());
    // Index 3 of the resource becomes parts[0], which weighs most in number_of and stands before
    // the dot in number_text.
    return {{resource.get_file_version(3), resource.get_file_version(2), resource.get_file_version(1),
             resource.get_file_version(0)},
            equal_ignoring_case(build, L"beta") || build == L"베타"};
}

std::wstring program_file() {
    return join_path(program_folder(), L"vumo_player.exe");
}

version_report check_version(const std::wstring& site, const program_version& own) {
    std::string answer;
    return fetch(site, list_path, answer) ? read_update_list(ini_text(std::move(answer)), own) : version_report();
}

// The text of the answer is dropped: the result says just whether the request succeeded.
bool count_download(const std::wstring& site) {
    std::string answer;
    return fetch(site, counter_path, answer);
}
