// A hidden console program with pipes: the owner writes to its input, and a reader thread hands all that it prints to
// `write_stdout`. A derived class calls `close` in its own destructor, since that thread uses its overrides.
#pragma once

#include <memory>
#include <optional>

#include "common/core/handles.h"
#include "common/export.h"

class VUMO_API redirect {
public:
    redirect();
    virtual ~redirect();

    // Stops the reader and closes the pipes. The child is not ended: it sees the end of its input.
    virtual void close();
    // On the reader thread: the child's standard output and error, at most 512 bytes at a time.
    virtual void write_stdout(const char* data, int bytes);
    // On either thread: this class's own failures.
    virtual void write_stderr(const wchar_t* text);

    // False when the child cannot be started, or has ended already.
    bool open(const wchar_t* command_line);
    // Blocks while the pipe is full. Returns the count written, 0 once the child has ended.
    unsigned input_stdin(const void* data, int bytes);
    // Ends the child's input, waits until it has ended and all its output is delivered, and returns its exit code.
    // Nothing when it is still running after `milliseconds`.
    std::optional<DWORD> finish(DWORD milliseconds);

private:
    class reader;

    DWORD start(const wchar_t* command_line);
    bool child_is_running() const;
    void deliver_output();
    bool drain();

    std::unique_ptr<reader> reader_;
    unique_handle stop_;
    unique_handle input_;
    unique_handle output_;
    unique_handle process_;
};
