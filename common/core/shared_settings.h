// Settings that a page changes on the UI thread while playback threads read them, under one lock, kept in the section
// of the library that the code is linked into.
#pragma once

#include "common/core/config_section.h"
#include "common/core/critsec.h"
#include "contracts/app_lifecycle.h"

// `Values` starts with its defaults, and can `read` itself from and `write` itself to a config_section.
template <class Values>
class shared_settings {
public:
    Values get() const {
        auto_sync guard(lock_);
        return values_;
    }
    // For this run only.
    void set(const Values& values) {
        auto_sync guard(lock_);
        values_ = values;
    }
    template <class Field>
    void set(Field Values::*field, const Field& value) {
        auto_sync guard(lock_);
        values_.*field = value;
    }
    void save(const Values& values) {
        set(values);
        values.write(own_config_section());
    }
    void load() {
        Values values;
        values.read(own_config_section());
        set(values);
    }
    // Reads the file over the values in use, so that where their rows say so, a value that the file lacks keeps the one
    // in use.
    Values reload() {
        auto_sync guard(lock_);
        values_.read(own_config_section());
        return values_;
    }

private:
    mutable critsec lock_;
    Values values_;
};

template <auto& settings>
class settings_loader : public static_component<app_lifecycle> {
public:
    void on_init() override { settings.load(); }
};
