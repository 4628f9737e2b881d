/*
 * Shows a filter's property pages in the modal OLE frame and makes that frame taller once it
 * appears. As OleCreatePropertyFrame returns only after the frame is closed, a timer set
 * beforehand looks for the window from within the frame's message loop. It finds the frame by
 * title and thread, and enlarges it once.
 */
#include "plugins/dsp/dshow/property_frame.h"

#include "common/core/handles.h"
#include "common/core/timer.h"
#include "common/ui/window.h"

#include <olectl.h>

#include <memory>

namespace {

// The window class of Windows dialogs, which both the frame and the pages inside it have.
constexpr const wchar_t* dialog_class = L"#32770";
constexpr int tab_control = 12320;
constexpr int apply_button = 12321;
constexpr int extra_height = 55;
constexpr unsigned search_interval_ms = 10;

void make_taller(HWND window) {
    const RECT place = screen_rect_of(window);
    resize_window(window, width_of(place), height_of(place) + extra_height);
}

void move_down(HWND child) {
    RECT place = child_rect_of(child);
    OffsetRect(&place, 0, extra_height);
    place_window(child, place);
}

// Pages that were laid out for another font are cut off at the bottom, so the frame gets more room once it is there.
class frame_enlarger : private timer {
public:
    explicit frame_enlarger(std::wstring filter_name) : filter_name_(std::move(filter_name)) {
        set(search_interval_ms);
    }

private:
    void on_timer() override {
        // The system adds a suffix in its own language. A filter named "Echo" is looked for as
        // "Echo", "Echo 속성", "Echo Properties" and so on.
        for (const wchar_t* suffix : {L"", L" 등록 정보", L" 속성", L" Properties"}) {
            const HWND frame = FindWindowW(dialog_class, (filter_name_ + suffix).c_str());
            // FindWindowW searches the windows of all programs, so a namesake of another thread
            // must be passed over.
            if (frame && GetWindowThreadProcessId(frame, nullptr) == GetCurrentThreadId()) {
                // Without this, each further tick would add another 55 pixels.
                kill();
                return enlarge(frame);
            }
        }
    }

    void enlarge(HWND frame) const {
        SetWindowTextW(frame, filter_name_.c_str());
        make_taller(frame);
        for (HWND child : child_windows(frame)) {
            // Tab control and pages grow by as much as the frame, and the buttons move down by as
            // much, so they keep their distance from the bottom edge.
            const int id = GetDlgCtrlID(child);
            if (id == tab_control || has_window_class(child, dialog_class))
                make_taller(child);
            else if (id == IDOK || id == IDCANCEL || id == apply_button)
                move_down(child);
        }
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    std::wstring filter_name_;
};

std::wstring name_in_graph(IBaseFilter& filter) {
    FILTER_INFO info{};
    filter.QueryFilterInfo(&info);
    // QueryFilterInfo hands out a counted reference to the graph, which this pointer exists to
    // release.
    const com_ptr<IFilterGraph> graph(info.pGraph);
    return info.achName;
}

} // namespace

void show_property_frame(IBaseFilter& filter, HWND owner) {
    auto object = com_ptr<IBaseFilter>::share(&filter).query<IUnknown>();
    const auto specifier = object.query<ISpecifyPropertyPages>();
    CAUUID pages{};
    if (!specifier || FAILED(specifier->GetPages(&pages)))
        return;
    // GetPages allocates the array and leaves freeing it to the caller; it has to last until the
    // frame is closed.
    const std::unique_ptr<GUID, decltype(&CoTaskMemFree)> page_ids(pages.pElems, CoTaskMemFree);

    const std::wstring name = name_in_graph(filter);
    frame_enlarger enlarger(name);
    IUnknown* objects[] = {object.get()};
    OleCreatePropertyFrame(owner, 0, 0, name.c_str(), 1, objects, pages.cElems, pages.pElems, 0, 0, nullptr);
}
