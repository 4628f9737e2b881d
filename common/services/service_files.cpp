#include "common/services/service_files.h"

#include "common/core/files.h"
#include "common/core/job_ending.h"
#include "common/core/paths.h"

service_file::service_file(const wchar_t* name) : path_(join_path(program_folder(), name)) {
    document_.open(path_);
}

bool service_file::remove() {
    return DeleteFileW(path_.c_str()) || !file_exists(path_);
}

void report_failed_save(HWND owner, const wchar_t* name) {
    const DWORD error = GetLastError();
    const std::wstring path = join_path(program_folder(), name);
    show_job_ending(owner, {.unit = L"설정 파일", .verb = L"저장"},
                    {.total = 1, .failure = write_failure_reason(path, error), .notes = {path}});
}
