/*
 * Accepts only locations with the CD prefix and keeps the text as its path.
 */
#include "plugins/input/cdda/cdda_stream.h"

#include "common/core/text.h"
#include "plugins/input/cdda/track_path.h"

bool cdda_stream::open(const wchar_t* location) {
    if (!location || !starts_with_ignoring_case(location, cdda_prefix))
        return false;
    path = location;
    return true;
}
