// The submenu "라이브러리" of the View menu, which opens the library's windows. UI thread only.
#pragma once

#include "common/services/table_menu_group.h"

class library_menu : public table_menu_group {
public:
    library_menu();
};
