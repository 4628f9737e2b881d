/*
 * Runs one broadcast from login to shutdown. The start copies the settings once, brings up the
 * internal server when that type is chosen, fills in a source client step by step, logs in, and
 * only then opens the optional copy and the helper threads. Encoded bytes then pass through the
 * client to the server and on to the copy, while titles go through a shared link to a thread of
 * their own. Stopping takes these apart again, and the destructor does the same for a start that
 * failed halfway.
 */
#include "session/cast_session.h"

#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/core/text.h"
#include "contracts/writer.h"
#include "session/detached_thread.h"
#include "session/server_control.h"
#include "session/session_engine.h"
#include "session/session_names.h"
#include "session/session_settings.h"
#include "shared/network/winsock.h"

#include <winsock2.h>

#include <windows.h>
#include <shlobj.h>

#include <cwctype>
#include <fcntl.h>
#include <io.h>

namespace {

// A copy never replaces an earlier one, such as that of the broadcast before a reconnection: " (2)" and onwards.
std::FILE* open_new_file(const std::wstring& stem, const std::wstring& extension) {
    // With the stem "show" and the extension "mp3" this tries "show.mp3", then "show (2).mp3", up
    // to "show (999).mp3". CREATE_NEW tests and creates in one step, so a file that appears in
    // between is not overwritten.
    for (int number = 1; number < 1000; ++number) {
        const std::wstring path =
            stem + (number == 1 ? L"" : L" (" + std::to_wstring(number) + L")") + L"." + extension;
        unique_handle created(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (created) {
            const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(created.get()), _O_BINARY | _O_WRONLY);
            // The handle still belongs to the unique_handle here, which closes it on return.
            if (descriptor < 0)
                return nullptr;
            // The descriptor owns the handle from here on.
            static_cast<void>(created.release());
            return _fdopen(descriptor, "wb");
        }
        // Only a name already taken is worth another number. Any other error, such as a missing
        // folder, would come back for each of them.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return nullptr;
    }
    return nullptr;
}

} // namespace

// The extension alone decides, except for "aac", which two kinds of encoder share: there the
// encoder's file name separates AAC+ from plain AAC.
int cast_format_of(const std::wstring& extension, const std::wstring& encoder) {
    if (same_text(extension, L"mp3") || same_text(extension, L"mp2"))
        return format_mpeg;
    if (same_text(extension, L"ogg"))
        return format_ogg;
    if (same_text(extension, L"aac"))
        return same_text(encoder, L"vumo_enc_aacplus.dll") ? format_aac_plus : format_aac;
    if (same_text(extension, L"ac3"))
        return format_ac3;
    return -1;
}

cast_session::~cast_session() {
    stop();
}

namespace {

// The words that every failed login begins with, and after them why it failed where the server's refusal is not why.
std::wstring login_failure(int code) {
    std::wstring text = L"서버를 열수 없습니다\n방송 설정을 다시 확인하십시오";
    if (code == source_timed_out)
        text += format_wide(L"\n서버가 %d초 안에 로그인에 답하지 않았습니다", source_login_timeout_ms / 1000);
    else if (code == source_cannot_connect)
        text += L"\n서버에 접속할 수 없습니다";
    return text;
}

} // namespace

// Returns false so that a caller can report and leave in one statement. The client is destroyed
// here, so no reference to it may be used afterwards. An internal server that was started stays up
// until stop runs.
bool cast_session::fail(const std::wstring& message) {
    if (client_) {
        source_close(*client_);
        client_.reset();
    }
    add_message(message);
    return false;
}

bool cast_session::start() {
    settle_cast_address();
    settle_media_folders();
    const session_settings s = settings.get();
    if (s.cast_server_type == 0)
        if (const std::wstring failure = start_internal_server(); !failure.empty()) {
            add_message(failure);
            return false;
        }
    network_start();
    client_ = create_source_client();
    if (!client_)
        return false;
    source_client& client = *client_;
    set_agent(client, "VuMo Cast");

    // The messages name the client's own error, which is in English.
    auto check = [&](int code, const wchar_t* format) {
        if (code == source_ok)
            return true;
        wchar_t text[512];
        _snwprintf(text, 512, format, from_ansi(error_text(&client)).c_str());
        // _snwprintf writes no terminator when the text fills the buffer.
        text[511] = 0;
        fail(text);
        return false;
    };
    std::wstring mount = s.cast_mount;
    // The mount has to begin with a slash: "live" becomes "/live", and an empty one becomes "/".
    if (mount.empty() || mount[0] != L'/')
        mount.insert(0, L"/");
    // The || chain stops at the first setter that fails, so one message appears and no later
    // setter touches the destroyed client.
    if (!check(set_host(client, to_ansi(s.cast_address).c_str()), L"Hostname: %s 설정 에러") ||
        !check(set_protocol(client, s.cast_server_type == 2 ? protocol_icy : protocol_http),
               L"Protocol: %s 설정 에러") ||
        !check(set_port(client, s.cast_port), L"Port: %s 설정 에러") ||
        !check(set_password(client, to_ansi(s.cast_password).c_str()), L"Password: %s 설정 에러") ||
        !check(set_mount(client, to_ansi(mount).c_str()), L"Mount: %s 설정 에러") ||
        !check(set_user(client, "source"), L"사용자 : %s 설정 에러"))
        return false;

    std::wstring extension;
    // The chosen encoder is stored as a module file name. The writer with that name supplies the
    // extension, which decides both the stream format and the name of the copy.
    for (auto candidate : components<writer>())
        if (candidate->supports_cast() && same_text(file_name_of(candidate->get_module_path()), s.cast.encoder)) {
            extension = candidate->get_extension();
            break;
        }
    if (extension.empty())
        return fail(L"");
    if (const int format = cast_format_of(extension, s.cast.encoder); format >= 0)
        if (!check(set_format(client, format), L"방송형태 : %s 설정 에러"))
            return false;
    const std::pair<const std::wstring*, std::pair<int (*)(source_client&, const char*), const wchar_t*>> texts[] = {
        {&s.cast_name, {set_name, L"Server Name: %s 설정 에러"}},
        {&s.cast_homepage, {set_url, L"Server Url: %s 설정 에러"}},
        {&s.cast_genre, {set_genre, L"Server Genre: %s 설정 에러"}},
        {&s.cast_description, {set_description, L"Server Description: %s 설정 에러"}},
    };
    for (const auto& [value, setter] : texts)
        if (!value->empty() && !check(setter.first(client, to_ansi(*value).c_str()), setter.second))
            return false;
    if (!check(set_audio_info(client, "channels", "2"), L"Server Channels: %s 에러") ||
        !check(set_audio_info(client, "samplerate", "44100"), L"Server Samplerate: %s 설정 에러") ||
        !check(set_public(client, 1), L"Server Public Flag: %s 에러"))
        return false;
    if (source_open(client, &engine.abandoning) != source_ok)
        return fail(login_failure(client.last_error));

    // The copy is opened only after the login, so a refused broadcast leaves no empty file. If it
    // cannot be opened, copy_ stays null and the broadcast goes on without it.
    if (s.cast_save) {
        SHCreateDirectoryExW(nullptr, s.cast.folder.c_str(), nullptr);
        copy_ = open_new_file(s.cast.folder + L"\\" + name_by_rule(s.cast.file, L"방송"), extension);
    }
    start_helpers(s);
    return true;
}

// The titles go out through a record of their own that copies the login's fields and is never opened, so that the
// thread can outlive this session and its client.
void cast_session::start_helpers(const session_settings& s) {
    link_ = std::make_shared<broadcast_link>();
    auto titles = create_source_client();
    const source_client& login = *client_;
    set_host(*titles, login.host.c_str());
    set_port(*titles, login.port);
    set_password(*titles, login.password.c_str());
    set_mount(*titles, login.mount.c_str());
    set_user(*titles, login.user.c_str());
    set_agent(*titles, login.agent.c_str());
    set_protocol(*titles, login.protocol);
    start_detached(
        [link = link_, titles = std::shared_ptr<source_client>(std::move(titles))] {
            keep_winsock_started();
            std::unique_lock hold(link->lock);
            while (true) {
                link->wake.wait(hold, [&] { return link->stopping || link->has_title; });
                // Stopping is tested before the title, so a title still waiting when the broadcast
                // stops is dropped.
                if (link->stopping)
                    break;
                key_value_list fields;
                fields.set("song", link->next_title);
                // Cleared while the lock is held and before the slow call. A title that arrives
                // during update_metadata sets it again and goes out in the next round; of several,
                // only the last is left.
                link->has_title = false;
                hold.unlock();
                update_metadata(*titles, fields);
                hold.lock();
            }
            hold.unlock();
        },
        THREAD_PRIORITY_NORMAL);
    const monitor_target target{s.cast_server_type, to_ansi(s.cast_address), s.cast_port, login.protocol};
    start_detached([link = link_, target] { run_listener_monitor(link, target); }, THREAD_PRIORITY_IDLE);
}

// May be called again, as the destructor does after an explicit stop: link, client and copy are
// cleared once released. The client is closed before the internal server it may be connected to.
void cast_session::stop() {
    if (link_) {
        link_->stop();
        link_.reset();
    }
    if (client_) {
        source_close(*client_);
        client_.reset();
    }
    if (copy_) {
        std::fclose(copy_);
        copy_ = nullptr;
    }
    stop_internal_server();
}

int cast_session::send(const void* bytes, int length) {
    if (!client_ || source_send(*client_, bytes, length) != source_ok)
        return 0;
    source_sync(*client_);
    // Only bytes that the server connection took reach the copy, so a failed send leaves no trace
    // in it.
    if (copy_)
        std::fwrite(bytes, 1, static_cast<std::size_t>(length), copy_);
    return length;
}

void cast_session::end_sending() {
    if (client_)
        client_->closing = true;
}

void cast_session::send_title(const wchar_t* title) {
    if (!client_ || !link_ || !title || !*title || client_->format == format_ogg)
        return;
    std::string text = to_ansi(title);
    // Counted in bytes after the conversion: a title of 1500 bytes is cut to 1023.
    if (text.size() > 1023)
        text.resize(1023);
    {
        std::lock_guard hold(link_->lock);
        link_->next_title = std::move(text);
        link_->has_title = true;
    }
    link_->wake.notify_all();
}
