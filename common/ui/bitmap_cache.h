#pragma once

#include <memory>

#include "common/export.h"

class dib;

// Controls that show the same bitmap resource share one image, which is deleted when its last user lets go. Ids are
// those of the module that `core::get_instance` names. User-interface thread only.

// The image if somebody holds it, otherwise null.
VUMO_API std::shared_ptr<dib> bitmap_cache_find(unsigned id);

// Null for id 0; an empty image for a resource that does not exist.
VUMO_API std::shared_ptr<dib> bitmap_cache_acquire(unsigned id);
