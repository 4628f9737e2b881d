/*
 * Moves the settings between the controls and their saved form, and refuses a prebuffer that
 * leaves less than 32 KB of the buffer free.
 */
#include "plugins/input/http/http_stream_page.h"

#include "plugins/input/http/resource.h"

namespace {

constexpr int least_headroom_kb = 32;

} // namespace

http_stream_page::http_stream_page() : options_page(IDD_HTTP_STREAM, L"Http Stream", L"Stream") {}

void http_stream_page::on_create() {
    attach_controls(http_rows);
    show_settings(http_rows, http_settings::load_settings());
}

void http_stream_page::on_apply() {
    http_settings chosen;
    read_settings(http_rows, chosen);
    // With a buffer of 128 KB a prebuffer of 96 is saved; 97 brings the message, and nothing is
    // saved.
    if (chosen.prebuffer_kb + least_headroom_kb > chosen.buffer_kb)
        MessageBoxW(hwnd, L"프리버퍼가 버퍼보다 32KB 이상 작아야합니다.", L"", MB_OK);
    else
        chosen.save();
}

void http_stream_page::on_reset() {
    show_defaults(http_rows);
    on_apply();
}
