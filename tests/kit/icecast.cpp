#include "tests/kit/icecast.h"

#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <stdexcept>

namespace kit {
namespace {

// Icecast refuses to run as root unless it may become another user, which it ignores when it is not root.
constexpr wchar_t configuration[] = LR"(<icecast>
  <hostname>127.0.0.1</hostname>
  <limits><sources>8</sources></limits>
  <listen-socket><port>%d</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <authentication>
    <source-password>%hs</source-password><admin-user>admin</admin-user><admin-password>%hs</admin-password>
  </authentication>
  <paths>
    <logdir>/</logdir><webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot>
  </paths>
  <logging><accesslog>-</accesslog><errorlog>-</errorlog></logging>
  <security><changeowner><user>nobody</user><group>nogroup</group></changeowner></security>
</icecast>)";

std::wstring configuration_file(int port) {
    std::wstring path = unique_temp_path(L"xml");
    write_file(path, to_utf8(format_wide(configuration, port, icecast::password, icecast::password)));
    return path;
}

// Icecast counts every connection in its statistics, and one that comes before its statistics thread has set up the
// counters makes that thread copy a null value and crash; on a busy machine the thread may start late. Once the
// counters are set up it sleeps between rounds, and only then is it safe to connect. It is the first thread started.
bool counts_connections(const std::wstring& configuration) {
    return python(R"(
import os
for process in filter(str.isdigit, os.listdir("/proc")):
    try:
        words = open(f"/proc/{process}/cmdline", "rb").read().split(b"\0")
        if not words[0].endswith(b"icecast2") or sys.argv[1].encode() not in words:
            continue
        threads = sorted(int(thread) for thread in os.listdir(f"/proc/{process}/task") if thread != process)
        print(bool(threads) and open(f"/proc/{process}/task/{threads[0]}/wchan").read() == "hrtimer_nanosleep")
    except OSError:
        pass
)",
                  {configuration}) == "True";
}

} // namespace

icecast::icecast() {
    // A port is free when it is chosen, but another test may take it before the server binds it; the server then ends
    // at once with this complaint, and starts again on another port.
    constexpr char port_taken[] = "Could not create listener socket";
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        port_ = free_port();
        configuration_ = configuration_file(port_);
        server_.emplace(command{"icecast2", "-c", configuration_});
        const bool settled = wait_until([&] {
            return server_->exit_code() || (counts_connections(configuration_) && connection::to_port(port_).is_open());
        });
        if (settled && !server_->exit_code())
            return;
        const std::string errors = server_->errors();
        if (!settled || attempt == attempts || errors.find(port_taken) == std::string::npos)
            throw std::runtime_error("Icecast does not start: " + errors);
    }
}

std::wstring icecast::url(const std::string& mount) const {
    return format_wide(L"http://127.0.0.1:%d%s", port_, from_utf8(mount));
}

void icecast::broadcast(const std::wstring& file, const std::string& mount, const std::string& format) {
    const char* type = format == "mp3" ? "audio/mpeg" : format == "adts" ? "audio/aac" : "application/ogg";
    const std::wstring address = format_wide(L"icecast://source:%hs@127.0.0.1:%d%s", password, port_, from_utf8(mount));
    sources_.emplace_back(command{"ffmpeg", "-v", "error", "-re", "-stream_loop", -1, "-i", file, "-c", "copy",
                                  "-content_type", type, "-f", format, address});
    if (!wait_until([&] { return statistics().find("<source mount=\"" + mount + '"') != std::string::npos; }))
        throw std::runtime_error("the broadcast does not start: " + sources_.back().errors());
}

void icecast::set_title(const std::string& mount, const std::string& title) const {
    // A mount that has only just come up forgets the title.
    auto taken = [&] {
        ask_as_admin("/admin/metadata", {"mode=updinfo", "charset=UTF-8", "mount=" + mount, "song=" + title});
        std::wstring file = unique_temp_path(L"xml");
        write_file(file, statistics());
        return xmllint::xpath(file, "//source[@mount='" + mount + "']/title") == title;
    };
    if (!wait_until(taken))
        throw std::runtime_error("Icecast does not take the title");
}

std::string icecast::statistics() const {
    return ask_as_admin("/admin/stats");
}

std::string icecast::ask_as_admin(const std::string& path, const command& query) const {
    return python(R"(
import base64, http.client, urllib.parse
port, password, path, *query = sys.argv[1:]
server = http.client.HTTPConnection("127.0.0.1", int(port))
server.request("GET", path + "?" + urllib.parse.urlencode([tuple(item.split("=", 1)) for item in query]),
               headers={"Authorization": "Basic " + base64.b64encode(f"admin:{password}".encode()).decode()})
reply = server.getresponse()
sys.stdout.buffer.write(reply.read())
sys.exit(None if reply.status == 200 else reply.reason)
)",
                  command{port_, password, path} + query);
}

void ship_internal_server_settings() {
    write_file(program_path(L"icecast.xml"),
               "<icecast><hostname>localhost</hostname><limits><clients>100</clients></limits>"
               "<authentication><source-password>tobrakil</source-password></authentication>"
               "<listen-socket><port>8000</port></listen-socket></icecast>");
}

} // namespace kit
