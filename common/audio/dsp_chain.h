#pragma once

#include "common/export.h"
#include "contracts/dsp_filter_ex.h"
#include "contracts/heard_dsp_filter.h"

#include <cstddef>
#include <string>
#include <vector>

// An ordered selection of the registered effects, each at most once. Names are compared without regard to case, and
// an operation on a name that does not apply does nothing. There is no lock.
class VUMO_API dsp_chain {
public:
    void add(const wchar_t* name);
    void remove(const wchar_t* name);
    void move_up(const wchar_t* name);
    void move_down(const wchar_t* name);
    void clear() {
        filters_.clear();
        ++changes_;
    }
    bool contains(const wchar_t* name) const;
    std::vector<std::wstring> names() const;

    // The chain is the key "module" of a settings section. Loading passes over names that no filter answers.
    void load(const wchar_t* section);
    void save(const wchar_t* section) const;

    // Runs the plain or the extended filters and answers a copy of the result, held in `result`. When a filter answers
    // null, so does the chain, with 0 bytes. Without `heard_too` it passes by the filters that are heard at once.
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out, bool plain,
                  std::vector<std::byte>& result, bool heard_too = true);
    // Runs only the filters that are heard at once, over the block in place.
    void process_heard(void* data, int bytes, const audio_format& format);
    // Moves on whenever the chain changes, or the settings of a filter that is heard at once.
    unsigned heard_revision();
    void reset();
    void start_track(double duration_s);
    void seek(double position_s);
    void end_of_stream();
    int64_t get_latency();

    dsp_chain() = default;
    dsp_chain(const dsp_chain&) = delete;
    dsp_chain& operator=(const dsp_chain&) = delete;

private:
    // The length of the chain for a name that is not in it.
    size_t position_of(const wchar_t* name) const;

    std::vector<component_ptr<dsp_filter>> filters_;
    unsigned changes_ = 0;
};

// The registered effect of that name, or null.
VUMO_API component_ptr<dsp_filter> find_dsp_filter(const wchar_t* name);
