// A session's output, together with the state that it has been told, so that it hears of each change once.
#pragma once

#include "contracts/output.h"

#include <string>

class output_port {
public:
    // Keeps the present output if it has that name. False when there is no such output.
    bool select(const std::wstring& name, int volume, bool muted);

    explicit operator bool() const { return output_ != nullptr; }
    output* operator->() const { return output_.get(); }
    output& operator*() const { return *output_; }

    void set_levels(int volume, bool muted);
    // The user's pause. True when that is a change.
    bool set_paused(bool paused);
    // The pause while a network source fills its buffer.
    void set_buffering(bool buffering);

    bool is_paused() const { return paused_; }
    bool is_halted() const { return paused_ || buffering_; }

private:
    component_ptr<output> output_;
    int volume_ = full_volume;
    bool muted_ = false;
    bool paused_ = false;
    bool buffering_ = false;
};
