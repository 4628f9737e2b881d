#include "common/core/download.h"

#include <wininet.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "common/core/handles.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/utility.h"

namespace {

constexpr char agent[] = "Internet Explorer";
constexpr DWORD connect_timeout_ms = 2000;
constexpr DWORD receive_timeout_ms = 5000;
constexpr DWORD chunk_size = 16 << 10;
constexpr auto wait_step = std::chrono::milliseconds(10);

struct internet_closer {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using unique_internet = handle_owner<HINTERNET, internet_closer>;

// Nothing when the header is missing, or the protocol is not HTTP.
std::optional<DWORD> header_number(HINTERNET request, DWORD header) {
    DWORD number = 0;
    DWORD size = sizeof number;
    if (!HttpQueryInfoA(request, header | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr))
        return std::nullopt;
    return number;
}

// What the fetching thread shares with the caller, who may have stopped waiting for it.
struct fetch {
    download_request request;
    std::atomic<bool> abandoned = false;
    unique_handle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::optional<std::string> body;
    // When the server last sent something, or the request began.
    std::atomic<std::chrono::steady_clock::rep> last_heard =
        std::chrono::steady_clock::now().time_since_epoch().count();

    bool is_wanted() const { return !abandoned && !stop_signal::is_program_closing(); }
    void heard() { last_heard = std::chrono::steady_clock::now().time_since_epoch().count(); }
    std::chrono::steady_clock::time_point heard_at() const {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(last_heard.load()));
    }
};

std::optional<std::string> read_body(HINTERNET request, fetch& job) {
    const std::size_t limit = job.request.size_limit;
    const std::size_t announced = header_number(request, HTTP_QUERY_CONTENT_LENGTH).value_or(0);
    if (announced > limit)
        return std::nullopt;
    std::string body;
    char chunk[chunk_size];
    // A read waits until its buffer is full, so it asks only for what has arrived.
    for (DWORD available = 0, count = 0;
         job.is_wanted() && InternetQueryDataAvailable(request, &available, 0, 0) &&
         InternetReadFile(request, chunk, std::min(std::max(available, DWORD{1}), chunk_size), &count);) {
        if (count == 0)
            return body.size() < announced ? std::nullopt : std::optional(std::move(body));
        if (count > limit - body.size())
            return std::nullopt;
        job.heard();
        body.append(chunk, count);
    }
    return std::nullopt;
}

std::optional<std::string> fetch_body(fetch& job) {
    const unique_internet session(InternetOpenA(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return std::nullopt;
    DWORD timeout = connect_timeout_ms;
    InternetSetOptionA(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    timeout = receive_timeout_ms;
    InternetSetOptionA(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);

    const std::string extra = to_ansi(job.request.headers);
    const unique_internet request(InternetOpenUrlA(
        session.get(), to_ansi(job.request.url).c_str(), extra.empty() ? nullptr : extra.c_str(),
        static_cast<DWORD>(extra.size()), INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0));
    if (!request)
        return std::nullopt;
    job.heard();
    // A peer that closed without a word leaves no status.
    const std::optional<DWORD> status = header_number(request.get(), HTTP_QUERY_STATUS_CODE);
    if (!status || *status < HTTP_STATUS_OK || *status >= HTTP_STATUS_AMBIGUOUS)
        return std::nullopt;
    return read_body(request.get(), job);
}

// False once the thread is asked to quit; the request stays for the loop that ends at it.
bool dispatch_waiting_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

} // namespace

bool wait_taking_messages(HANDLE done, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* stop) {
    const bool has_windows = IsGUIThread(FALSE);
    const unsigned generation = stop_signal::download_generation();
    for (;;) {
        if (stop_signal::is_program_closing() || stop_signal::is_set() || (stop && *stop) ||
            generation != stop_signal::download_generation() || std::chrono::steady_clock::now() >= deadline)
            return false;
        const auto step = static_cast<DWORD>(wait_step.count());
        const DWORD seen = has_windows ? MsgWaitForMultipleObjectsEx(1, &done, step, QS_ALLINPUT, MWMO_INPUTAVAILABLE)
                                       : WaitForSingleObject(done, step);
        if (seen == WAIT_OBJECT_0)
            return true;
        if (has_windows && !dispatch_waiting_messages())
            return false;
    }
}

std::optional<std::string> download(const download_request& request) {
    // Nor does a fetch begin that would be given up at once.
    if (request.url.empty() || stop_signal::is_program_closing() || stop_signal::is_set())
        return std::nullopt;
    auto job = std::make_shared<fetch>();
    if (!job->done)
        return std::nullopt;
    job->request = request;
    job->request.stop = nullptr; // the caller's flag may be gone before the fetch ends
    const auto deadline = std::chrono::steady_clock::now() + request.patience;
    try {
        std::thread([job] {
            std::optional<std::string> body = fetch_body(*job);
            job->body = std::move(body);
            SetEvent(job->done.get());
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    // The wait is renewed each time the server is heard from, until the whole patience is spent.
    for (;;) {
        const bool watch_silence = request.silence.count() > 0;
        const auto until = watch_silence ? std::min(deadline, job->heard_at() + request.silence) : deadline;
        if (wait_taking_messages(job->done.get(), until, request.stop))
            return std::move(job->body);
        const auto now = std::chrono::steady_clock::now();
        const bool timed_out = now >= until && !stop_signal::is_program_closing() && !stop_signal::is_set() &&
                               !(request.stop && *request.stop);
        if (timed_out && now < deadline && job->heard_at() + request.silence > now)
            continue;
        job->abandoned = true;
        if (timed_out && now < deadline && request.given_up_for_silence)
            *request.given_up_for_silence = true;
        return std::nullopt;
    }
}

bool utility::open_url(const wchar_t* url, const wchar_t* headers, std::string& data, std::size_t size_limit) {
    std::optional<std::string> body =
        download({.url = or_empty(url), .headers = or_empty(headers), .size_limit = size_limit});
    data = body ? std::move(*body) : std::string();
    return body.has_value();
}
