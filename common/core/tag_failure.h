// Why a file's tag could not be written, for the words with which a tag save ends.
#pragma once

#include "common/export.h"
#include "contracts/list_info.h"

#include <string>

// As far as can be told after the write: the user can act on most of these ("읽기 전용 파일입니다").
VUMO_API std::wstring tag_failure_reason(const list_info& track);

// Whether another program has the file open without letting others write or rename it.
VUMO_API bool is_held_by_another_program(const std::wstring& path);
