#include "session/session_names.h"

#include "session/session_settings.h"

#include <windows.h>

std::wstring name_by_rule(const std::wstring& rule, const wchar_t* word) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[128];
    if (rule.empty() || same_text(rule, name_by_date_and_time))
        _snwprintf(name, 128, L"%s %d년 %d월 %d일 %d시 %d분 %d초", word, now.wYear, now.wMonth, now.wDay, now.wHour,
                   now.wMinute, now.wSecond);
    else if (same_text(rule, name_by_date))
        _snwprintf(name, 128, L"%s %d년 %d월 %d일", word, now.wYear, now.wMonth, now.wDay);
    else if (same_text(rule, name_by_time))
        _snwprintf(name, 128, L"%s %d시 %d분 %d초", word, now.wHour, now.wMinute, now.wSecond);
    else
        return rule;
    name[127] = 0;
    return name;
}
