// Values that one thread changes while others read them, such as the settings that a page applies on the UI thread
// and the playback, session and worker threads read. The holder is the only way to them: a reader takes a copy of the
// whole or of a field under the lock, a writer changes them under it, so that no thread sees a value half written.
// Where the values are settings, they are kept in the section of the library that the code is linked into.
#pragma once

#include "common/core/config_section.h"
#include "common/core/critsec.h"
#include "contracts/app_lifecycle.h"

#include <type_traits>

// `Values` starts with its defaults. `load`, `save` and `reload` ask it to `read` itself from and `write` itself to a
// config_section; a holder that keeps its values elsewhere uses the rest.
template <class Values>
class shared_settings {
public:
    // The copies are const, so that a change made to one by mistake does not build.
    const Values get() const {
        auto_sync guard(lock_);
        return values_;
    }
    template <class Field>
    const Field get(Field Values::*field) const {
        auto_sync guard(lock_);
        return values_.*field;
    }
    // For this run only.
    void set(const Values& values) {
        auto_sync guard(lock_);
        values_ = values;
    }
    template <class Field>
    void set(Field Values::*field, const std::type_identity_t<Field>& value) {
        auto_sync guard(lock_);
        values_.*field = value;
    }
    // Changes the values in place and gives what `change` returns. It runs under the lock that the readers wait for:
    // it stays short, and takes no lock that a thread may hold while it asks the holder.
    template <class Change>
    std::invoke_result_t<Change&, Values&> edit(Change&& change) {
        auto_sync guard(lock_);
        return change(values_);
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
