#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct asio_driver_entry {
    std::wstring name;
    CLSID clsid;
};

// The first 20 drivers of the registry that have a registered class. The page and the device both use this list, so a
// stored index means the same to both.
std::vector<asio_driver_entry> asio_driver_list();
