/*
 * Finds a display name for a layout: any encoding gives one common name, and an unlisted row falls
 * back to stereo.
 */
#include "plugins/dsp/multichannel/layout_choices.h"

const wchar_t* name_of(const channel_layout& layout) {
    if (layout.encoding != encoding_none)
        return L"Dolby surround";
    if (layout.layout == layout_dual_mono + layout_lfe)
        return L"Dual Mono + LFE";
    for (const layout_choice& choice : layout_choices)
        if (choice.row == layout.layout)
            return choice.name;
    return layout_choices[stereo_choice].name;
}
