#include "plugins/input/http/http_settings.h"

#include "common/core/config_section.h"
#include "common/core/shared_settings.h"

namespace {

shared_settings<http_settings> shared;

} // namespace

http_settings http_settings::load_settings() {
    return shared.reload();
}

http_settings http_settings::current() {
    return shared.get();
}

void http_settings::save() const {
    shared.save(*this);
}

void http_settings::read(const config_section& section) {
    ::load_settings(section, http_rows, *this);
}

void http_settings::write(const config_section& section) const {
    save_settings(section, http_rows, *this);
}
