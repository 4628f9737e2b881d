// Another Windows program on the test's desk.
#pragma once

#include "common/core/handles.h"
#include "tests/kit/window_watch.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// Killed when it leaves the scope. What it prints joins the test's output.
class process {
public:
    // `program` is a file name in the private program directory (name its target in PLUGINS), or a full path.
    explicit process(const std::wstring& program, const std::vector<std::wstring>& arguments = {});
    process(process&&) = default;
    ~process() { kill(); }

    DWORD id() const { return GetProcessId(handle_.get()); }
    HANDLE handle() const { return handle_.get(); }
    // Empty while it runs.
    std::optional<DWORD> exit_code() const;
    // Dispatches messages until it ends; throws if it does not.
    DWORD wait() const;
    // Ends it on the spot, as a power cut would.
    void kill();
    // As Windows ends a session: every top-level window of the program is asked whether it may end, and then told
    // that it ends. Returns once each has answered, or has taken 5 s.
    void end_session() const;

    // Fails the test whenever its main window's thread stops taking messages; see window_watch.h.
    void watch_window(const std::wstring& window_class);

private:
    unique_handle handle_;
    std::unique_ptr<window_watch> watch_;
};

// How far a player started with files has come when start_player returns.
enum class started {
    // It has added every file, folder and list that its command line names: until then a close or a list's command
    // is answered with a box that asks to wait. It then plays the first, or says what it could not read, or it has
    // handed them to the player that runs already and ended.
    listed,
    // Its process runs: for tests of the add itself, and of what happens in its midst.
    launched,
};

process start_player(const std::vector<std::wstring>& arguments = {}, started until = started::listed);
// The most rows that a list view of the process shows, in any of its windows, shown or not; -1 while it has none. The
// rows on show follow their list a moment later.
int rows_shown_by(const process& program);

// This test program again, running its CHILD_SCRIPT of that name, with the same program directory and temporary folder.
process start_child(const std::wstring& name);

} // namespace kit

// The body of a child process. It is written like a test, but runs only when a test starts it.
#define CHILD_SCRIPT(name) TEST(child_script, name)
