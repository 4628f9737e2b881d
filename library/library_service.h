// Reads the library at start and writes it at exit, waiting first for an update that still runs. UI thread only.
#pragma once

#include "contracts/app_lifecycle.h"

class library_store;

class library_service : public static_component<app_lifecycle> {
public:
    explicit library_service(library_store& store) : store_(store) {}

    void on_init() override;
    void on_quit() override;

private:
    library_store& store_;
};
