// Picking the one component of a kind that suits a path, a stream or a name.
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/input.h"
#include "contracts/input_redirect.h"
#include "contracts/library.h"
#include "contracts/list_info.h"
#include "contracts/output.h"
#include "contracts/play_manager.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "contracts/writer.h"

namespace {

template <class Kind>
component_ptr<Kind> find_by_name(const wchar_t* name) {
    return find_component<Kind>(
        [&](Kind& candidate) { return equal_ignoring_case(candidate.get_name(), or_empty(name)); });
}

const wchar_t* path_of(const list_info* track) {
    return track ? track->path.c_str() : L"";
}

} // namespace

component_ptr<stream> core::create_stream(const wchar_t* path, bool main_player) {
    return find_component<stream>([&](stream& candidate) {
        candidate.main_player = main_player;
        return candidate.open(or_empty(path));
    });
}

component_ptr<input> core::create_input(stream* source, const list_info* track, int resolution, int dither) {
    auto opens = [&](input& candidate) { return candidate.open(source, track, resolution, dither); };

    if (source) {
        auto by_content_type = find_component<input>([&](input& candidate) {
            return candidate.accepts_content_type(source->content_type.c_str()) && opens(candidate);
        });
        if (by_content_type)
            return by_content_type;
    }
    for (auto redirect : components<input_redirect>())
        if (input* taken_over = redirect->create_input(source, track))
            return component_ptr<input>(taken_over);
    return find_component<input>(
        [&](input& candidate) { return candidate.accepts_file(source, path_of(track)) && opens(candidate); });
}

component_ptr<tag> core::create_tag(stream* source, const list_info* track) {
    for (auto redirect : components<input_redirect>())
        if (tag* taken_over = redirect->create_tag(source, track))
            return component_ptr<tag>(taken_over);
    return find_component<tag>([&](tag& candidate) {
        return candidate.accepts_file(source, path_of(track)) && candidate.open(source, track);
    });
}

component_ptr<output> core::create_output(const wchar_t* name) {
    return find_by_name<output>(name);
}

component_ptr<writer> core::create_writer(const wchar_t* name) {
    return find_by_name<writer>(name);
}

play_manager* core::get_player(bool main) {
    int id = main ? main_player_id : mini_player_id;
    return find_component<play_manager>([&](play_manager& candidate) { return candidate.get_id() == id; }).release();
}

library* core::get_library() {
    return first_component<library>().release();
}
