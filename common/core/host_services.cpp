/*
 * Forwards each call of the host interface to the function of the same name in `core`. The adapter
 * holds no state of its own, so a single object serves every caller.
 */
#include "common/core/host_services.h"

#include "common/core/core.h"
#include "contracts/input.h"
#include "contracts/output.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "contracts/writer.h"

namespace {

class core_host : public host_interface {
public:
    HINSTANCE get_instance() override { return core::get_instance(); }
    std::wstring title_format(const wchar_t* format, const list_info* track) override {
        return core::title_format(format, track);
    }
    play_manager* get_player(bool main) override { return core::get_player(main); }
    component* enum_create_component(const GUID& kind, int index) override {
        return core::enum_create_component(kind, index);
    }
    int enum_count_component(const GUID& kind) override { return core::enum_count_component(kind); }
    // `core` returns an owner here and in the create functions below; `release` hands the object
    // to the caller as a raw pointer, which nothing on this side will free.
    stream* create_stream(const wchar_t* path) override { return core::create_stream(path, false).release(); }
    input* create_input(stream* source, const list_info* track) override {
        // The interface has no parameters for the last two arguments, so each input made through
        // it gets these fixed values.
        return core::create_input(source, track, resolution_int16, 0).release();
    }
    tag* create_tag(stream* source, const list_info* track) override {
        return core::create_tag(source, track).release();
    }
    output* create_output(const wchar_t* name) override { return core::create_output(name).release(); }
    writer* create_writer(const wchar_t* name) override { return core::create_writer(name).release(); }
    bool add_file(const wchar_t* path, std::vector<list_info>& tracks) override { return core::add_file(path, tracks); }
};

} // namespace

host_interface& host_services() {
    // Built on the first call, and the same object ever after.
    static core_host host;
    return host;
}
