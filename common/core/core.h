// The registry of components, and the ways to pick one from it.
//
// The registry is written only by load_library and free_library, on the UI thread while no other thread uses
// components. Every lookup therefore runs on any thread without a lock.
#pragma once

#include "common/export.h"
#include "contracts/module.h"

#include <string>
#include <vector>

class dialog;
class input;
class library;
class list_info;
class output;
class play_manager;
class stream;
class tag;
class writer;

class VUMO_API core {
public:
    // Loads the component libraries beside the current resource module, in the order of their paths. That order is
    // the order in which every lookup tries components.
    static void load_library();
    static void free_library();

    // Null past the end of the kind's list. Prefer components<Kind>() below.
    static component* enum_create_component(const GUID& kind, int index);
    static int enum_count_component(const GUID& kind);

    // The module from which dialogs and bitmaps are loaded next. Prefer resource_scope below.
    static void set_instance(HINSTANCE instance);
    static HINSTANCE get_instance();
    static HINSTANCE get_common_instance();

    // The open dialogs, oldest first. UI thread only.
    static std::vector<dialog*>* get_dlglist();

    // Each yields the first component that opens, or null.
    static component_ptr<stream> create_stream(const wchar_t* path, bool main_player);
    static component_ptr<input> create_input(stream* source, const list_info* track, int resolution, int dither);
    static component_ptr<tag> create_tag(stream* source, const list_info* track);

    // Each yields the component of that name, whatever its case, not yet opened; or null.
    static component_ptr<output> create_output(const wchar_t* name);
    static component_ptr<writer> create_writer(const wchar_t* name);

    // Static components, or null when their library is missing. `main` false is the mini player.
    static play_manager* get_player(bool main);
    static library* get_library();

    // "label|patterns|" pairs for the file dialog: playlists, or else audio files and archives.
    static std::wstring build_openfile_mask(bool playlists);
    // "extension;" items for utility::find_files: playlists, or else audio files.
    static std::wstring build_openfolder_mask(bool playlists);

    // Appends the tracks that a file, container, playlist or address stands for. False, with `tracks` unchanged, when
    // nothing can read it. Dispatches the thread's messages between the entries of a playlist.
    static bool add_file(const wchar_t* path, std::vector<list_info>& tracks);

    // Evaluates a title format, such as "%artist% - %title%", for a track. An error in the format shows as a bracketed
    // text inside the result.
    static std::wstring title_format(const wchar_t* format, const list_info* track);
    // Takes the track's texts and number from `source`, unless that is null, and stores the result as its display text.
    static void title_format(const wchar_t* format, list_info* track, tag* source);
};

template <class Kind>
component_ptr<Kind> component_at(int index) {
    return component_ptr<Kind>(static_cast<Kind*>(core::enum_create_component(Kind::kind, index)));
}

template <class Kind>
component_ptr<Kind> first_component() {
    return component_at<Kind>(0);
}

// The components of a kind in registry order: `for (auto candidate : components<output>())`.
template <class Kind>
class components {
public:
    struct sentinel {};

    class iterator {
    public:
        component_ptr<Kind> operator*() { return std::move(current_); }
        void operator++() { current_ = component_at<Kind>(++index_); }
        bool operator==(sentinel) const { return !current_; }

    private:
        int index_ = 0;
        component_ptr<Kind> current_ = first_component<Kind>();
    };

    iterator begin() const { return {}; }
    sentinel end() const { return {}; }
};

// The first component of a kind for which `qualifies(component&)` is true, or null.
template <class Kind, class Predicate>
component_ptr<Kind> find_component(Predicate qualifies) {
    for (auto candidate : components<Kind>())
        if (qualifies(*candidate))
            return candidate;
    return nullptr;
}

// Makes a module, by default the calling library, the source of resources while the scope lasts.
class resource_scope {
public:
    explicit resource_scope(HINSTANCE module = get_module_instance()) { core::set_instance(module); }
    ~resource_scope() { core::set_instance(previous_); }
    resource_scope(const resource_scope&) = delete;
    resource_scope& operator=(const resource_scope&) = delete;

private:
    HINSTANCE previous_ = core::get_instance();
};
