#include "common/core/redirect.h"

#include <iterator>
#include <string>
#include <vector>

#include "common/core/text.h"
#include "common/core/thread.h"

namespace {

constexpr DWORD poll_interval_ms = 100;
constexpr DWORD reader_patience_ms = 5000;
constexpr DWORD dead_reader_exit_code = static_cast<DWORD>(-2);
constexpr DWORD piece_size = 512;
constexpr DWORD pipe_size = 64 << 10;

// The child inherits its two pipe ends and nothing else. Holding the pipe of a sibling that starts at the same moment
// would keep that one from ever seeing the end of its input.
unique_handle start_hidden(std::wstring command_line, HANDLE input, HANDLE output) {
    HANDLE inherited[] = {input, output};
    for (HANDLE handle : inherited)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<std::byte> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return {};
    STARTUPINFOEXW startup{.StartupInfo = {.cb = sizeof startup,
                                           .dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW,
                                           .wShowWindow = SW_HIDE,
                                           .hStdInput = input,
                                           .hStdOutput = output,
                                           .hStdError = output},
                           .lpAttributeList = attributes};
    PROCESS_INFORMATION child{};
    if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                  nullptr, nullptr) &&
        CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                       nullptr, &startup.StartupInfo, &child))
        CloseHandle(child.hThread);
    DeleteProcThreadAttributeList(attributes);
    return unique_handle(child.hProcess);
}

} // namespace

class redirect::reader : public thread {
public:
    explicit reader(redirect& owner) : owner_(owner) {}
    ~reader() override { wait(); }

    int run() override {
        owner_.deliver_output();
        return 0;
    }

private:
    redirect& owner_;
};

redirect::redirect() = default;

redirect::~redirect() {
    redirect::close();
}

void redirect::write_stdout(const char*, int) {}
void redirect::write_stderr(const wchar_t*) {}

bool redirect::open(const wchar_t* command_line) {
    redirect::close();
    const DWORD error = start(command_line);
    if (error == ERROR_SUCCESS)
        return true;
    write_stderr(format_wide(L"Redirect console error: %x\r\n", error).c_str());
    redirect::close();
    SetLastError(error);
    return false;
}

void redirect::close() {
    if (reader_) {
        SetEvent(stop_.get());
        // An override may call this on the reader thread; the handles then stay for the owner's next call.
        if (reader_->id() == GetCurrentThreadId())
            return;
        if (!reader_->wait(reader_patience_ms)) {
            write_stderr(L"The redir thread is dead\r\n");
            TerminateThread(reader_->handle(), dead_reader_exit_code);
        }
        reader_.reset();
    }
    for (unique_handle* handle : {&stop_, &process_, &input_, &output_})
        handle->reset();
}

unsigned redirect::input_stdin(const void* data, int bytes) {
    DWORD count = 0;
    if (bytes <= 0 || !input_ || !child_is_running() || !WriteFile(input_.get(), data, bytes, &count, nullptr))
        return 0;
    return count;
}

std::optional<DWORD> redirect::finish(DWORD milliseconds) {
    input_.reset();
    DWORD exit_code = 0;
    if (!process_ || WaitForSingleObject(process_.get(), milliseconds) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.get(), &exit_code))
        return std::nullopt;
    reader_->wait(reader_patience_ms);
    return exit_code;
}

DWORD redirect::start(const wchar_t* command_line) {
    unique_handle child_input;
    unique_handle child_output;
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_ || !CreatePipe(child_input.put(), input_.put(), nullptr, pipe_size) ||
        !CreatePipe(output_.put(), child_output.put(), nullptr, pipe_size))
        return GetLastError();
    process_ = start_hidden(command_line, child_input.get(), child_output.get());
    if (!process_)
        return GetLastError();
    if (!child_is_running())
        return ERROR_PROCESS_ABORTED;
    reader_ = std::make_unique<reader>(*this);
    return reader_->create() ? ERROR_SUCCESS : ERROR_MAX_THRDS_REACHED;
}

bool redirect::child_is_running() const {
    return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

// An anonymous pipe can be neither waited for nor read with a time-out, hence the polling.
void redirect::deliver_output() {
    const HANDLE endings[] = {process_.get(), stop_.get()};
    while (drain()) {
        if (WaitForMultipleObjects(std::size(endings), endings, FALSE, poll_interval_ms) != WAIT_TIMEOUT) {
            drain();
            return;
        }
    }
}

// Delivers what is waiting now, so that a child that never pauses cannot hold up `close`. False once the pipe is done.
bool redirect::drain() {
    DWORD waiting = 0;
    bool readable = PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &waiting, nullptr);
    while (readable && waiting > 0) {
        char piece[piece_size];
        DWORD count = 0;
        readable = ReadFile(output_.get(), piece, std::min(waiting, piece_size), &count, nullptr);
        if (count > 0)
            write_stdout(piece, static_cast<int>(count));
        waiting -= count;
    }
    if (!readable && GetLastError() != ERROR_BROKEN_PIPE && GetLastError() != ERROR_NO_DATA)
        write_stderr(L"Read stdout pipe error\r\n");
    return readable;
}
