// A real Icecast server on loopback.
#pragma once

#include "tests/kit/tools.h"

#include <list>
#include <optional>

namespace kit {

// A mount starts with its slash: "/live.mp3".
class icecast {
public:
    // Of the users "source" and "admin".
    static constexpr const char* password = "test-password";

    // Returns once the server answers.
    icecast();

    int port() const { return port_; }
    std::wstring url(const std::string& mount) const;

    // Has ffmpeg send a file ("mp3", "adts" or "ogg") over and over in real time; returns once the mount is up.
    void broadcast(const std::wstring& file, const std::string& mount, const std::string& format);
    // The title is in UTF-8.
    void set_title(const std::string& mount, const std::string& title) const;
    // The administrator's view, as XML: the mounts with their titles and listeners.
    std::string statistics() const;

private:
    std::string ask_as_admin(const std::string& path, const command& query = {}) const;

    int port_ = 0;
    std::wstring configuration_;
    std::optional<background_tool> server_;
    std::list<background_tool> sources_;
};

// The internal server's settings file as the package ships it beside the program, which a broadcast rewrites with its
// own port and password.
void ship_internal_server_settings();

} // namespace kit
