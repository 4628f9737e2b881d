// Reaches a voice effect that the session is running, by its kind and name. UI thread or any caller's thread.
#pragma once

#include "contracts/component.h"

class effect_finder : public component {
public:
    static constexpr GUID kind = make_guid("{119B9DEB-4546-44AC-8053-F4F083654753}");

    // The first running effect whose `get_guid` is `effect_kind` and whose name equals `name` in any case, or null.
    // It stays the session's: the caller does not release it, and it is gone when the user takes it out of the chain.
    virtual component* find(const GUID* effect_kind, const wchar_t* name) = 0;
};
