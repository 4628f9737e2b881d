// What vumo_common hands to each library that it loads: the services of `core` for callers that do not link it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class component;
class input;
class list_info;
class output;
class play_manager;
class stream;
class tag;
class writer;

class host_interface {
public:
    virtual HINSTANCE get_instance() = 0;
    virtual std::wstring title_format(const wchar_t* format, const list_info* track) = 0;
    virtual play_manager* get_player(bool main) = 0;
    virtual component* enum_create_component(const GUID& kind, int index) = 0;
    virtual int enum_count_component(const GUID& kind) = 0;
    // Never for the main player.
    virtual stream* create_stream(const wchar_t* path) = 0;
    // Decodes to 16-bit samples without dither.
    virtual input* create_input(stream* source, const list_info* track) = 0;
    virtual tag* create_tag(stream* source, const list_info* track) = 0;
    virtual output* create_output(const wchar_t* name) = 0;
    virtual writer* create_writer(const wchar_t* name) = 0;
    virtual bool add_file(const wchar_t* path, std::vector<list_info>& tracks) = 0;

protected:
    ~host_interface() = default;
};
