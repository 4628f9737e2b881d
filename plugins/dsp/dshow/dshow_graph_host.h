// One filter graph: a memory source, a chain of installed filters, and a dump. The UI thread may edit the chain while
// one processing thread runs blocks through it; the graph is taken apart then, and connected again by the next block.
#pragma once

#include "plugins/dsp/dshow/com_keeper.h"
#include "plugins/dsp/dshow/dump_writer.h"
#include "shared/directshow/mem_source.h"

class dshow_graph_host {
public:
    dshow_graph_host();
    ~dshow_graph_host();

    // Appends the filter, unless the chain has it already. False when it cannot be created.
    bool add(const CLSID& clsid);
    void remove(const CLSID& clsid);
    void move_up(const CLSID& clsid);
    void move_down(const CLSID& clsid);
    std::vector<CLSID> chain();
    com_ptr<IBaseFilter> find_filter(const CLSID& clsid);

    // Runs a block of 16-bit PCM through the graph. `output` becomes all that has come out since the last call, and the
    // answer is its format. Nothing when the chain does not connect, refuses the block or hangs: it is then not tried
    // again before an edit, a flush or another format.
    std::optional<audio_format> process(std::span<const int16_t> input, const audio_format& format,
                                        std::vector<int16_t>& output);
    // Drops the audio that the filters hold.
    void flush();

private:
    enum class state { disconnected, running, failed };

    struct chain_entry {
        CLSID clsid;
        com_ptr<IBaseFilter> filter;
    };

    size_t position_of(const CLSID& clsid) const;
    bool connect_and_run();
    bool connect(IBaseFilter& from, IBaseFilter& to);
    void stop_and_disconnect();

    com_keeper com_;
    critsec lock_;
    com_ptr<IFilterGraph> graph_;
    std::vector<chain_entry> chain_;
    com_ptr<CMemSource> source_;
    com_ptr<CDumpWriter> sink_;
    audio_format input_format_;
    state state_ = state::disconnected;
};
