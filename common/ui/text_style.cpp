#include "common/ui/text_style.h"

#include "common/core/handles.h"
#include "common/core/utility.h"
#include "common/ui/window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int points_per_inch = 72;
constexpr int quarter_turn = 900;

// DrawText lays a turned font out as if it ran across, which puts it outside the box.
void draw_upwards(HDC dc, const wchar_t* text, const RECT& box, unsigned format) {
    const int length = lstrlenW(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, length, &extent);
    const int spare_along = height_of(box) - extent.cx;
    const int along = format & DT_CENTER ? spare_along / 2 : format & DT_RIGHT ? spare_along : 0;
    const int across = format & DT_VCENTER ? (width_of(box) - extent.cy) / 2 : 0;
    ExtTextOutW(dc, box.left + across, box.bottom - along, ETO_CLIPPED, &box, text, length, nullptr);
}

// The fonts of the styles drawn lately. A window draws the same few styles many times a second, and making a font asks
// the system for its faces each time. Fonts may be selected on any thread; one that is dropped from the cache while a
// thread draws with it lives until that drawing ends.
class font_cache {
public:
    std::shared_ptr<const unique_font> font_for(const LOGFONTW& description) {
        const std::lock_guard lock(mutex_);
        const auto found = std::ranges::find_if(entries_, [&](const entry& kept) {
            // Zero-filled: every byte, the unused end of the face's name too, tells styles apart.
            return std::memcmp(&kept.description, &description, sizeof description) == 0;
        });
        if (found != entries_.end()) {
            std::rotate(entries_.begin(), found, found + 1);
            return entries_.front().font;
        }
        auto font = std::make_shared<const unique_font>(CreateFontIndirectW(&description));
        if (!*font)
            return font;
        if (entries_.size() == capacity)
            entries_.pop_back();
        entries_.insert(entries_.begin(), {description, font});
        return font;
    }

private:
    static constexpr std::size_t capacity = 16;

    struct entry {
        LOGFONTW description;
        std::shared_ptr<const unique_font> font;
    };

    std::mutex mutex_;
    std::vector<entry> entries_; // the latest first
};

font_cache& fonts() {
    static font_cache cache;
    return cache;
}

} // namespace

std::wstring default_font_face() {
    return utility::get_default_logfont(nullptr)->lfFaceName;
}

int default_font_points() {
    int points = 0;
    utility::get_default_logfont(&points);
    return points;
}

bool default_font_is_bold() {
    return utility::get_default_logfont(nullptr)->lfWeight == FW_BOLD;
}

LOGFONTW logfont_of(const text_style& style, HDC) {
    LOGFONTW font{.lfHeight = -MulDiv(style.points, utility::text_pixels_per_inch, points_per_inch),
                  .lfEscapement = style.horizontal ? 0 : quarter_turn,
                  .lfOrientation = style.horizontal ? 0 : quarter_turn,
                  .lfWeight = style.bold ? FW_BOLD : FW_NORMAL,
                  .lfItalic = style.italic,
                  .lfUnderline = style.underline,
                  .lfStrikeOut = style.strike_out,
                  .lfCharSet = utility::get_default_logfont(nullptr)->lfCharSet};
    style.face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}

void draw_styled_text(HDC dc, const wchar_t* text, const RECT& box, const text_style& style, unsigned format,
                      bool smooth) {
    if (!text || !*text)
        return;
    LOGFONTW description = logfont_of(style, dc);
    description.lfQuality = smooth ? DEFAULT_QUALITY : NONANTIALIASED_QUALITY;
    const auto font = fonts().font_for(description);

    const int saved = SaveDC(dc);
    SelectObject(dc, *font ? font->get() : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style.colour);
    RECT bounds = box;
    if (style.horizontal)
        DrawTextW(dc, text, -1, &bounds, format & ~DT_MODIFYSTRING);
    else
        draw_upwards(dc, text, box, format);
    RestoreDC(dc, saved);
}
