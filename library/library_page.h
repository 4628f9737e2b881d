// The options page "Library": the watched folders, and the button that rebuilds the library from them; the folders
// take effect with the update. Also the address of the Korean radio ranking site, which takes effect when applied.
// UI thread only.
#pragma once

#include "common/ui/options_page.h"

class library_store;

class library_page : public options_page {
public:
    explicit library_page(library_store& store);

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;

    void add_folder();
    void delete_folder();
    void update();

    library_store& store_;
};
