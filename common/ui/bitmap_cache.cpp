/*
 * Keeps weak references keyed by module and id, so the controls alone own the images.
 */
#include "common/ui/bitmap_cache.h"

#include <map>
#include <utility>

#include "common/core/core.h"
#include "common/ui/dib.h"

namespace {

// Creates an empty slot for a new key.
std::weak_ptr<dib>& slot_of(unsigned id) {
    static std::map<std::pair<HINSTANCE, unsigned>, std::weak_ptr<dib>> images;
    return images[{core::get_instance(), id}];
}

} // namespace

std::shared_ptr<dib> bitmap_cache_find(unsigned id) {
    return slot_of(id).lock();
}

std::shared_ptr<dib> bitmap_cache_acquire(unsigned id) {
    if (id == 0)
        return nullptr;
    std::shared_ptr<dib> image = bitmap_cache_find(id);
    if (!image) {
        // Also reached when the last user has let go, so the image is loaded anew.
        image = std::make_shared<dib>();
        image->create_from_resource(id);
        slot_of(id) = image;
    }
    return image;
}
