// The effects that conversions run, in order, apart from those of playback: `dsp_filter` components chosen by name.
// The chain is changed on the UI thread and run on a worker's; its lock keeps a filter in place while a block passes.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/dsp_filter.h"

#include <mutex>
#include <string>
#include <vector>

class convert_dsp_chain {
public:
    ~convert_dsp_chain();

    // A name already in the chain, or one that no filter has, changes nothing.
    void add(const std::wstring& name);
    void remove(const std::wstring& name);
    bool contains(const std::wstring& name);
    void move_up(const std::wstring& name);
    void move_down(const std::wstring& name);
    std::vector<std::wstring> names();
    void clear();

    // Section "convert_dsp_manager", key "module": the names joined by "|".
    void load();
    void save();

    // Runs the block through every filter, and answers the result, valid until the next call, and its format. An empty
    // chain answers a copy. Null when a filter answers null.
    const char* process(const char* data, int bytes, int* out_bytes, const audio_format& in, audio_format* out);
    void reset();

private:
    std::recursive_mutex lock_;
    std::vector<component_ptr<dsp_filter>> filters_;
    std::vector<char> output_;
};

convert_dsp_chain& conversion_chain();
