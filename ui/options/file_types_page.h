// Makes the program the shell's handler for the ticked file types, and adds its verbs to folders.
#pragma once

#include "common/ui/options_page.h"

class file_types_page : public options_page {
public:
    file_types_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void on_reset() override;

    std::vector<std::wstring> extensions_of(int row) const;
    void tick_all(bool ticked);
};
