// Starts test_child.exe and keeps what it prints.
#pragma once

#include <algorithm>
#include <string>

#include "common/core/critsec.h"
#include "common/core/redirect.h"
#include "tests/kit/files.h"

class captured_child : public redirect {
public:
    // Closes while lock_ and output_ still exist; once the base destructor runs they are gone, and
    // output can no longer reach the overrides here.
    ~captured_child() override { close(); }

    bool start(const std::wstring& arguments, const std::wstring& program = kit::program_path(L"test_child.exe")) {
        return open((L'"' + program + L"\" " + arguments).c_str());
    }

    std::string output() {
        auto_sync guard(lock_);
        return output_;
    }

    // Read without the lock, unlike output(), so look at this and largest_piece only after the
    // child has finished.
    std::wstring errors;
    int largest_piece = 0;

private:
    void write_stdout(const char* data, int bytes) override {
        auto_sync guard(lock_);
        output_.append(data, bytes);
        largest_piece = std::max(largest_piece, bytes);
    }
    void write_stderr(const wchar_t* text) override { errors += text; }

    critsec lock_;
    std::string output_;
};
