/*
 * Feeds PCM blocks through a chain of DirectShow filters whose pins are connected only once audio
 * arrives. An edit of `chain_`, a flush or a new format takes the graph apart and leaves the state
 * `disconnected`; the next `process` call then connects source, filters and sink in `chain_` order
 * and runs them. A failure parks the state at `failed` until the graph is next taken apart.
 * `lock_` covers the chain, the state and each whole block, so an edit waits for the block in
 * progress.
 */
#include "plugins/dsp/dshow/dshow_graph_host.h"

#include "plugins/dsp/dshow/filter_catalogue.h"

#include <control.h>
#include <uuids.h>

#include <algorithm>

namespace {

constexpr int buffer_frames = 4096;

// Gives the first pin of that direction in the filter's own order, or null when there is none.
// `connect` and `disconnect` both choose pins this way, so they meet the same ones.
com_ptr<IPin> first_pin(IBaseFilter& filter, PIN_DIRECTION wanted) {
    com_ptr<IEnumPins> pins;
    if (FAILED(filter.EnumPins(pins.put())))
        return nullptr;
    for (com_ptr<IPin> pin; pins->Next(1, pin.put(), nullptr) == S_OK;)
        if (PIN_DIRECTION direction; SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted)
            return pin;
    return nullptr;
}

// IFilterGraph::Disconnect frees only one side of a connection, so the filters at both ends need
// their own call.
void disconnect(IFilterGraph& graph, IBaseFilter& filter) {
    for (PIN_DIRECTION direction : {PINDIR_INPUT, PINDIR_OUTPUT})
        if (const com_ptr<IPin> pin = first_pin(filter, direction))
            graph.Disconnect(pin.get());
}

} // namespace

dshow_graph_host::dshow_graph_host() {
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph, graph_.put_void());
}

dshow_graph_host::~dshow_graph_host() {
    stop_and_disconnect();
}

bool dshow_graph_host::add(const CLSID& clsid) {
    if (find_filter(clsid))
        return true;
    // Loading a filter can take long, and the audio need not wait for that.
    com_ptr<IBaseFilter> filter;
    if (!graph_ || FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.put_void())))
        return false;
    // The graph keeps this name, and the property frame later reads it back for its title.
    const std::wstring name = friendly_name_of(clsid);

    auto_sync locked(lock_);
    stop_and_disconnect();
    // A refusal leaves `chain_` as it was, and the next block connects it again.
    if (FAILED(graph_->AddFilter(filter.get(), name.c_str())))
        return false;
    chain_.push_back({clsid, filter});
    return true;
}

void dshow_graph_host::remove(const CLSID& clsid) {
    auto_sync locked(lock_);
    if (const size_t position = position_of(clsid); position < chain_.size()) {
        stop_and_disconnect();
        graph_->RemoveFilter(chain_[position].filter.get());
        chain_.erase(chain_.begin() + position);
    }
}

void dshow_graph_host::move_up(const CLSID& clsid) {
    auto_sync locked(lock_);
    // The graph itself holds no order, so the swap takes effect when `connect_and_run` next walks
    // `chain_`.
    if (const size_t position = position_of(clsid); position > 0 && position < chain_.size()) {
        stop_and_disconnect();
        std::swap(chain_[position], chain_[position - 1]);
    }
}

void dshow_graph_host::move_down(const CLSID& clsid) {
    auto_sync locked(lock_);
    // An absent filter has the position `size()` and fails this test like the last one does: in a
    // chain of three, 2 + 1 < 3 is false.
    if (const size_t position = position_of(clsid); position + 1 < chain_.size()) {
        stop_and_disconnect();
        std::swap(chain_[position], chain_[position + 1]);
    }
}

std::vector<CLSID> dshow_graph_host::chain() {
    auto_sync locked(lock_);
    std::vector<CLSID> identifiers;
    for (const chain_entry& entry : chain_)
        identifiers.push_back(entry.clsid);
    return identifiers;
}

com_ptr<IBaseFilter> dshow_graph_host::find_filter(const CLSID& clsid) {
    auto_sync locked(lock_);
    const size_t position = position_of(clsid);
    return position < chain_.size() ? chain_[position].filter : nullptr;
}

std::optional<audio_format> dshow_graph_host::process(std::span<const int16_t> input, const audio_format& format,
                                                      std::vector<int16_t>& output) {
    auto_sync locked(lock_);
    // Only channels and sample rate are compared, so a block that differs in nothing but its
    // channel mask does not cause a reconnection.
    if (const audio_format unmasked(format.channels, format.samplerate); unmasked != input_format_) {
        stop_and_disconnect();
        input_format_ = unmasked;
    }
    if (state_ == state::disconnected)
        state_ = connect_and_run() ? state::running : state::failed;
    // Most filters pass a sample on before they return, so waiting for the delivery spares a block of latency.
    if (state_ == state::running && (FAILED(source_->push(input.data(), int(input.size_bytes()))) ||
                                     !source_->wait_until_delivered(CMemSource::patience)))
        state_ = state::failed;
    return state_ == state::running ? std::optional(sink_->take(output)) : std::nullopt;
}

void dshow_graph_host::flush() {
    auto_sync locked(lock_);
    stop_and_disconnect();
}

// Answers `chain_.size()` for a filter that is not there. The caller holds `lock_`, as the
// position is good only while the chain stands still.
size_t dshow_graph_host::position_of(const CLSID& clsid) const {
    return std::ranges::find(chain_, clsid, &chain_entry::clsid) - chain_.begin();
}

bool dshow_graph_host::connect_and_run() {
    const auto control = graph_.query<IMediaControl>();
    if (!control)
        return false;
    // From here on a failure may leave the graph half connected. `source_` is set by then, which
    // tells `stop_and_disconnect` that there is something to take apart.
    source_ = com_ptr(new CMemSource);
    sink_ = com_ptr(new CDumpWriter);
    const WAVEFORMATEX wave_format = plain_wave_format(input_format_);
    if (FAILED(source_->set_format(&wave_format)) || FAILED(source_->set_buffer_frames(buffer_frames)) ||
        FAILED(graph_->AddFilter(source_.get(), L"CMemSource")) ||
        FAILED(graph_->AddFilter(sink_.get(), L"CDumpWriter")))
        return false;

    // With filters A and B this connects source to A and A to B, and the last line joins B to the
    // sink. An empty chain joins the source to the sink directly.
    IBaseFilter* upstream = source_.get();
    for (const chain_entry& entry : chain_)
        if (!connect(*std::exchange(upstream, entry.filter.get()), *entry.filter.get()))
            return false;
    return connect(*upstream, *sink_.get()) && SUCCEEDED(control->Run());
}

bool dshow_graph_host::connect(IBaseFilter& from, IBaseFilter& to) {
    const com_ptr<IPin> output = first_pin(from, PINDIR_OUTPUT), input = first_pin(to, PINDIR_INPUT);
    // ConnectDirect puts no converter in between, so two neighbours without a common media type
    // make the whole chain fail.
    return output && input && SUCCEEDED(graph_->ConnectDirect(output.get(), input.get(), nullptr));
}

void dshow_graph_host::stop_and_disconnect() {
    // Set before the early return, so that a failure that came before there was a source is also
    // tried again.
    state_ = state::disconnected;
    if (!source_)
        return;
    // Pins refuse to disconnect while their filter is active, so the stop has to come first.
    graph_.query<IMediaControl>()->Stop();
    for (const chain_entry& entry : chain_)
        disconnect(*graph_.get(), *entry.filter.get());
    for (IBaseFilter* end : std::initializer_list<IBaseFilter*>{source_.get(), sink_.get()}) {
        disconnect(*graph_.get(), *end);
        graph_->RemoveFilter(end);
    }
    source_.reset();
    sink_.reset();
}
