// A kind that only tests know, whose components say where they come from.
#pragma once

#include "contracts/component.h"

#include <string>

class probe : public component {
public:
    static constexpr GUID kind = make_guid("{0E5A1C52-7B0D-4C8E-9F31-5D2A6B7C8D90}");

    // "library:label"
    virtual std::wstring describe() = 0;
    // How many created probes of this library have not been released.
    virtual int count_created() = 0;
};
