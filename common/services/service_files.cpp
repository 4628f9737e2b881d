#include "common/services/service_files.h"

#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/product.h"

service_file::service_file(const wchar_t* name) : path_(join_path(program_folder(), name)) {
    document_.open(path_);
}

bool service_file::remove() {
    return DeleteFileW(path_.c_str()) || !file_exists(path_);
}

void report_failed_save(HWND owner) {
    MessageBoxW(owner, L"설정 파일을 저장하지 못했습니다", product_name, MB_OK);
}
