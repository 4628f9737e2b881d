#include "plugins/input/http/http_stream_page.h"

#include "plugins/input/http/resource.h"

namespace {

constexpr int slider_min_kb = 64;
constexpr int slider_max_kb = 256;
constexpr int least_headroom_kb = 32;

} // namespace

http_stream_page::http_stream_page() : options_page(IDD_HTTP_STREAM, L"Http Stream", L"Stream") {}

void http_stream_page::on_create() {
    attach_slider(IDC_PREBUFFER, slider_min_kb, slider_max_kb, L"%d KB");
    attach_slider(IDC_BUFFER, slider_min_kb, slider_max_kb, L"%d KB");
    show_settings(http_settings::load_settings());
}

void http_stream_page::on_apply() {
    http_settings chosen{slider_pos(IDC_PREBUFFER), slider_pos(IDC_BUFFER), checked(IDC_METADATA)};
    if (chosen.prebuffer_kb + least_headroom_kb > chosen.buffer_kb)
        MessageBoxW(hwnd, L"프리버퍼가 버퍼보다 32KB 이상 작아야합니다.", L"", MB_OK);
    else
        chosen.save();
}

void http_stream_page::on_reset() {
    show_settings({});
    on_apply();
}

void http_stream_page::show_settings(const http_settings& settings) {
    set_slider_pos(IDC_PREBUFFER, settings.prebuffer_kb);
    set_slider_pos(IDC_BUFFER, settings.buffer_kb);
    set_checked(IDC_METADATA, settings.wants_metadata);
}
