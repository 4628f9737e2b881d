#include "common/ui/dib.h"

#include "common/core/core.h"
#include "common/core/files.h"
#include "common/core/handles.h"
#include "common/core/text.h"
#include "common/ui/resource_bytes.h"

#include <ole2.h>
#include <olectl.h>
#include <shlwapi.h>

namespace {

constexpr int himetric_per_inch = 2540;

com_ptr<IPicture> picture_from(std::string_view bytes) {
    const com_ptr<IStream> stream(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    com_ptr<IPicture> picture;
    if (stream && !bytes.empty())
        OleLoadPicture(stream.get(), bytes.size(), FALSE, IID_IPicture, picture.put_void());
    return picture;
}

SIZE pixels_of(SIZE himetric) {
    const window_dc screen;
    return {MulDiv(himetric.cx, GetDeviceCaps(screen.get(), LOGPIXELSX), himetric_per_inch),
            MulDiv(himetric.cy, GetDeviceCaps(screen.get(), LOGPIXELSY), himetric_per_inch)};
}

} // namespace

bool dib::create_from_file(const wchar_t* bmp_path) {
    return take_copy_of(LoadImageW(nullptr, bmp_path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

bool dib::create_from_resource(unsigned bitmap_id) {
    const wchar_t* name = MAKEINTRESOURCEW(bitmap_id);
    return take_copy_of(LoadImageW(core::get_instance(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)) ||
           load_from_resource(L"Bitmap", name);
}

bool dib::take_copy_of(HANDLE loaded_bitmap) {
    clear();
    const unique_bitmap loaded(static_cast<HBITMAP>(loaded_bitmap));
    BITMAP facts;
    if (!loaded || !GetObjectW(loaded.get(), sizeof facts, &facts) || !create(facts.bmWidth, facts.bmHeight))
        return false;
    const unique_dc source(CreateCompatibleDC(nullptr));
    const gdi_selection selected(source.get(), loaded.get());
    load_picture_blt(source.get(), 0, 0);
    return true;
}

bool dib::load_from_file(const wchar_t* path) {
    return decode(read_file(or_empty(path)).value_or(""), nullptr, false);
}

bool dib::load_from_file(const wchar_t* path, int width, int height, bool stretch) {
    const SIZE size{width, height};
    return decode(read_file(or_empty(path)).value_or(""), &size, stretch);
}

bool dib::load_from_resource(const wchar_t* type, const wchar_t* name) {
    return decode(resource_bytes(type, name), nullptr, false);
}

bool dib::load_from_resource(const wchar_t* type, const wchar_t* name, int width, int height, bool stretch) {
    const SIZE size{width, height};
    return decode(resource_bytes(type, name), &size, stretch);
}

bool dib::decode(std::string_view bytes, const SIZE* size, bool stretch) {
    clear();
    const com_ptr<IPicture> picture = picture_from(bytes);
    SIZE himetric;
    if (!picture || FAILED(picture->get_Width(&himetric.cx)) || FAILED(picture->get_Height(&himetric.cy)))
        return false;
    const SIZE own = pixels_of(himetric);
    const SIZE whole = size ? *size : own;
    if (!create(whole.cx, whole.cy))
        return false;
    const SIZE drawn = stretch ? whole : own;
    if (SUCCEEDED(
            picture->Render(memdc_, 0, 0, drawn.cx, drawn.cy, 0, himetric.cy, himetric.cx, -himetric.cy, nullptr)))
        return true;
    clear();
    return false;
}
