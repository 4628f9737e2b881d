// The passwords of archives, kept in memory only, until the program ends. Any thread may call these.
#pragma once

#include <optional>
#include <string>

std::optional<std::wstring> known_password(const std::wstring& archive);
// For a password that has worked.
void remember_password(const std::wstring& archive, const std::wstring& password);
// Waits for the user. Nothing when they cancel, or the program ends meanwhile.
std::optional<std::wstring> ask_password(const std::wstring& archive);
