// Lists the audio members of one kind of archive, with their tags if the user wants that.
#pragma once

#include "contracts/file_expander.h"

#include <optional>

class archive_expander : public static_component<file_expander> {
public:
    using member_lister = std::optional<std::vector<std::wstring>> (*)(const std::wstring& archive);

    archive_expander(const wchar_t* extension, member_lister list) : extension_(extension), list_(list) {}

    bool expand(const wchar_t* path, std::vector<list_info>& tracks) override;

private:
    const wchar_t* extension_;
    member_lister list_;
};
