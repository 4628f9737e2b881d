#include "common/tags/script/builtins.h"

#include "common/core/text.h"

#include <windows.h>

#include <optional>

namespace {

constexpr std::size_t none = script_view::npos;

std::size_t find_last(script_view text, wchar_t wanted) {
    const char32_t either_origin[] = {wanted, wanted | data_mark};
    return text.find_last_of(script_view(either_origin, std::size(either_origin)));
}

script_string after_last(script_view text, wchar_t separator) {
    const std::size_t at = find_last(text, separator);
    return at == none ? script_string() : script_string(text.substr(at + 1));
}

script_string file_name(script_arguments args) {
    const script_view stem = script_view(args[0]).substr(0, find_last(args[0], L'.'));
    const std::size_t slash = find_last(stem, L'\\');
    return script_string(slash == none ? stem : stem.substr(slash + 1));
}

script_string file_extension(script_arguments args) {
    return after_last(args[0], L'.');
}

script_string folder_name(script_arguments args) {
    return after_last(script_view(args[0]).substr(0, find_last(args[0], L'\\')), L'\\');
}

std::wstring date_text(const SYSTEMTIME& time) {
    constexpr const wchar_t* months[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                         L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    return format_wide(L"%ls %02d %04d", months[time.wMonth - 1], time.wDay, time.wYear);
}

std::wstring time_text(const SYSTEMTIME& time) {
    return format_wide(L"%02d:%02d:%02d", time.wHour, time.wMinute, time.wSecond);
}

SYSTEMTIME now() {
    SYSTEMTIME time;
    GetLocalTime(&time);
    return time;
}

script_string system_date(script_arguments) {
    return script_from_source(date_text(now()));
}

script_string system_time(script_arguments) {
    return script_from_source(time_text(now()));
}

struct file_status {
    std::uint64_t size;
    SYSTEMTIME modified;
};

std::optional<file_status> query_status(script_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(plain_text(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    file_status status{.size = std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow};
    SYSTEMTIME utc;
    if (!FileTimeToSystemTime(&data.ftLastWriteTime, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &status.modified))
        status.modified = {.wYear = 1601, .wMonth = 1, .wDay = 1};
    return status;
}

script_string describe_file(const script_string& path, std::wstring (*describe)(const file_status&)) {
    const auto status = query_status(path);
    return status ? script_from_source(describe(*status)) : U"<!-- Can't open file: " + path + U" -->";
}

script_string size_in_bytes(script_arguments args) {
    return describe_file(args[0], [](const file_status& file) { return std::to_wstring(file.size); });
}

script_string size_in_kilobytes(script_arguments args) {
    return describe_file(args[0], [](const file_status& file) { return format_wide(L"%2.1f", file.size / 1024.0); });
}

script_string file_date(script_arguments args) {
    return describe_file(args[0], [](const file_status& file) { return date_text(file.modified); });
}

script_string file_time(script_arguments args) {
    return describe_file(args[0], [](const file_status& file) { return time_text(file.modified); });
}

script_string file_exists(script_arguments args) {
    return script_from_truth(query_status(args[0]).has_value());
}

constexpr script_function table[] = {
    {U"FName", file_name, 1, U"Text", U"Output \"File Name\""},
    {U"FExt", file_extension, 1, U"Text", U"Output \"File Extension\""},
    {U"Dir", folder_name, 1, U"Text", U"Output \"Folder\""},
    {U"SysDate", system_date, 0, U"", U"Current system date"},
    {U"SysTime", system_time, 0, U"", U"Current system time"},
    {U"Size", size_in_bytes, 1, U"Path", U"File size, in bytes"},
    {U"SizeK", size_in_kilobytes, 1, U"Path", U"File size, in kilobytes"},
    {U"Date", file_date, 1, U"Path", U"File modification date"},
    {U"Time", file_time, 1, U"Path", U"File modification time"},
    {U"FExist", file_exists, 1, U"file", U"If \"file\" exists output \"1\", else \"0\""},
};

} // namespace

std::span<const script_function> file_builtins() {
    return table;
}
