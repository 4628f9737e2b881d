#include "session/session_settings.h"

#include "common/core/config_section.h"
#include "common/core/utility.h"
#include "session/mixer_lines.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>
#include <dpapi.h>

#include <climits>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr wchar_t protected_prefix[] = L"dpapi:";

std::vector<std::wstring> read_list(const config_section& section, const wchar_t* pattern) {
    std::vector<std::wstring> values;
    for (int number = 1; number <= 10; ++number) {
        wchar_t key[32];
        std::swprintf(key, 32, pattern, number);
        if (auto value = section.read(key); !value.empty())
            values.push_back(std::move(value));
    }
    return values;
}

void write_list(const config_section& section, const wchar_t* pattern, const std::vector<std::wstring>& values) {
    for (std::size_t index = 0; index < values.size() && index < 10; ++index) {
        wchar_t key[32];
        std::swprintf(key, 32, pattern, static_cast<int>(index + 1));
        section.write(key, values[index]);
    }
}

struct local_releaser {
    void operator()(void* memory) const { LocalFree(memory); }
};

// crypt32 brings the system's whole TLS stack along, so it is loaded only once a password is sealed or opened.
template <class Function>
Function* crypt32_function(const char* name) {
    static const HMODULE crypt32 = LoadLibraryW(L"crypt32.dll");
    return crypt32 ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(crypt32, name))) : nullptr;
}

} // namespace

std::wstring protect_password(const std::wstring& password) {
    DATA_BLOB in{static_cast<DWORD>(password.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    DATA_BLOB out{};
    auto seal = crypt32_function<decltype(CryptProtectData)>("CryptProtectData");
    if (!seal || !seal(&in, L"VuMo", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return password;
    std::unique_ptr<BYTE, local_releaser> owned(out.pbData);
    std::wstring text = protected_prefix;
    for (DWORD index = 0; index < out.cbData; ++index) {
        wchar_t pair[3];
        std::swprintf(pair, 3, L"%02x", out.pbData[index]);
        text += pair;
    }
    return text;
}

std::wstring unprotect_password(const std::wstring& stored) {
    const std::size_t prefix = std::wcslen(protected_prefix);
    if (stored.compare(0, prefix, protected_prefix) != 0)
        return stored;
    const std::wstring hex = stored.substr(prefix);
    if (hex.size() % 2 != 0)
        return {};
    std::vector<BYTE> bytes;
    for (std::size_t index = 0; index < hex.size(); index += 2) {
        wchar_t* end = nullptr;
        const std::wstring pair = hex.substr(index, 2);
        const unsigned long value = std::wcstoul(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2)
            return {};
        bytes.push_back(static_cast<BYTE>(value));
    }
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
    DATA_BLOB out{};
    auto open = crypt32_function<decltype(CryptUnprotectData)>("CryptUnprotectData");
    if (!open || !open(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    std::unique_ptr<BYTE, local_releaser> owned(out.pbData);
    return std::wstring(reinterpret_cast<const wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
}

namespace {

// Stands for a default that comes from the sound card, for a key that the file did not hold. Such defaults are taken
// from the mixer of the capture device read at start when a session, a page or the saving first needs them: opening
// the mixer costs the start time and a thread. A value that was set meanwhile is kept.
constexpr int from_the_mixer = INT_MIN;
std::optional<int> unsettled_capture_device;

} // namespace

void settle_mixer_defaults() {
    const std::optional<int> device = std::exchange(unsettled_capture_device, std::nullopt);
    if (!device)
        return;
    session_settings& s = settings;
    mixer().select_capture_device(*device);
    const int wave_volume = mixer().get_playback_volume(mixer().playback_wave());
    int selected_line = 0;
    while (selected_line < mixer().record_line_count() && !mixer().is_record_line_selected(selected_line))
        ++selected_line;
    for (int* volume : {&s.record_music_volume, &s.cast_music_volume})
        if (*volume == from_the_mixer)
            *volume = wave_volume;
    for (auto [line, volume] :
         {std::pair{&s.record_mixer, &s.record_mixer_volume}, {&s.cast_mixer, &s.cast_mixer_volume}}) {
        if (*line == from_the_mixer)
            *line = selected_line;
        if (*volume == from_the_mixer)
            *volume = mixer().get_record_volume(*line);
    }
}

void load_session_settings() {
    const auto section = own_config_section();
    session_settings& s = settings;
    auto text = [&](const wchar_t* key, std::wstring fallback) { return section.read(key, fallback); };
    auto number = [&](const wchar_t* key, int fallback) { return section.read_int(key, fallback); };
    auto flag = [&](const wchar_t* key, bool fallback) { return section.read_int(key, fallback ? 1 : 0) != 0; };
    // The volume of the record line defaults to the line's own only where the line is the default one too.
    auto mixer_line = [&](const wchar_t* line_key, const wchar_t* volume_key, int& line, int& volume) {
        const bool line_missing = section.read(line_key).empty();
        line = number(line_key, from_the_mixer);
        volume = number(volume_key, line_missing ? from_the_mixer : 400);
    };

    s.capture_type = number(L"capture_type", 0);
    s.capture_device = number(L"capture_device", 0);
    unsettled_capture_device = s.capture_device;
    s.capture_priority = number(L"capture_priority", 3);
    s.capture_playback_wave = number(L"capture_playback_wave", -1);
    s.capture_playback_microphone = number(L"capture_playback_microphone", -1);
    s.capture_record_microphone = number(L"capture_record_microphone", -1);

    s.record_folder = text(L"record_folder", documents_music_folder());
    s.record_file = text(L"record_file", name_by_date_and_time);
    s.record_encoder = text(L"record_encoder", default_encoder);
    s.record_fade = flag(L"record_fade", false);
    s.record_fade_length = number(L"record_fade_length", 2000);
    s.record_pause_fade = flag(L"record_pause_fade", false);
    s.record_pause_fade_length = number(L"record_pause_fade_length", 2000);
    s.record_remove_silence = flag(L"record_remove_silence", false);
    s.record_remove_silence_db = number(L"record_remove_silence_db", -40);
    s.record_fade_music_volume = number(L"record_fade_music_volume", 200);
    s.record_fade_duration = number(L"record_fade_duration", 2000);
    s.record_music_volume = number(L"record_music_volume", from_the_mixer);
    s.record_voice_volume = number(L"record_voice_volume", 400);
    mixer_line(L"record_mixer", L"record_mixer_volume", s.record_mixer, s.record_mixer_volume);
    s.record_mixing = number(L"record_mixing", 0);

    s.cast_server_type = number(L"cast_server_type", 0);
    s.cast_address = section.read(L"cast_address");
    if (s.cast_address.empty())
        s.cast_address = local_address();
    s.cast_port = number(L"cast_port", 8000);
    s.cast_client = number(L"cast_client", 100);
    s.cast_password = unprotect_password(section.read(L"cast_password"));
    if (s.cast_password.empty())
        s.cast_password = default_password;
    s.cast_mount = text(L"cast_mount", L"");
    s.cast_name = text(L"cast_name", L"");
    s.cast_homepage = text(L"cast_homepage", L"");
    s.cast_genre = text(L"cast_genre", L"");
    s.cast_description = text(L"cast_description", L"");
    s.cast_save = flag(L"cast_save", false);
    s.cast_title = text(L"cast_title", default_cast_title);
    s.cast_titles = read_list(section, L"cast_titles%02d");
    s.cast_reconnect = flag(L"cast_reconnect", true);
    s.cast_metas = read_list(section, L"cast_metas%02d");
    s.cast_meta_time = number(L"cast_meta_time", 1);
    s.cast_folder = text(L"cast_folder", documents_music_folder());
    s.cast_file = text(L"cast_file", name_by_date_and_time);
    s.cast_encoder = text(L"cast_encoder", default_encoder);
    s.cast_fade_music_volume = number(L"cast_fade_music_volume", 200);
    s.cast_fade_duration = number(L"cast_fade_duration", 2000);
    s.cast_music_volume = number(L"cast_music_volume", from_the_mixer);
    s.cast_voice_volume = number(L"cast_voice_volume", 400);
    mixer_line(L"cast_mixer", L"cast_mixer_volume", s.cast_mixer, s.cast_mixer_volume);
    s.cast_mixing = number(L"cast_mixing", 0);
}

void save_session_settings() {
    settle_mixer_defaults();
    const auto section = own_config_section();
    const session_settings& s = settings;
    auto number = [&](const wchar_t* key, int value) { section.write_int(key, value); };
    auto text = [&](const wchar_t* key, const std::wstring& value) { section.write(key, value); };

    number(L"capture_type", s.capture_type);
    number(L"capture_device", s.capture_device);
    number(L"capture_priority", s.capture_priority);
    number(L"capture_playback_wave", s.capture_playback_wave);
    number(L"capture_playback_microphone", s.capture_playback_microphone);
    number(L"capture_record_microphone", s.capture_record_microphone);
    text(L"record_folder", s.record_folder);
    text(L"record_file", s.record_file);
    text(L"record_encoder", s.record_encoder);
    number(L"record_fade", s.record_fade);
    number(L"record_fade_length", s.record_fade_length);
    number(L"record_pause_fade", s.record_pause_fade);
    number(L"record_pause_fade_length", s.record_pause_fade_length);
    number(L"record_remove_silence", s.record_remove_silence);
    number(L"record_remove_silence_db", s.record_remove_silence_db);
    number(L"record_fade_music_volume", s.record_fade_music_volume);
    number(L"record_fade_duration", s.record_fade_duration);
    number(L"record_music_volume", s.record_music_volume);
    number(L"record_voice_volume", s.record_voice_volume);
    number(L"record_mixer", s.record_mixer);
    number(L"record_mixer_volume", s.record_mixer_volume);
    number(L"record_mixing", s.record_mixing);

    number(L"cast_server_type", s.cast_server_type);
    text(L"cast_address", s.cast_address);
    number(L"cast_port", s.cast_port);
    number(L"cast_client", s.cast_client);
    text(L"cast_password", protect_password(s.cast_password));
    text(L"cast_mount", s.cast_mount);
    text(L"cast_name", s.cast_name);
    text(L"cast_homepage", s.cast_homepage);
    text(L"cast_genre", s.cast_genre);
    text(L"cast_description", s.cast_description);
    number(L"cast_save", s.cast_save);
    text(L"cast_title", s.cast_title);
    write_list(section, L"cast_titles%02d", s.cast_titles);
    number(L"cast_reconnect", s.cast_reconnect);
    write_list(section, L"cast_metas%02d", s.cast_metas);
    number(L"cast_meta_time", s.cast_meta_time);
    text(L"cast_folder", s.cast_folder);
    text(L"cast_file", s.cast_file);
    text(L"cast_encoder", s.cast_encoder);
    number(L"cast_fade_music_volume", s.cast_fade_music_volume);
    number(L"cast_fade_duration", s.cast_fade_duration);
    number(L"cast_music_volume", s.cast_music_volume);
    number(L"cast_voice_volume", s.cast_voice_volume);
    number(L"cast_mixer", s.cast_mixer);
    number(L"cast_mixer_volume", s.cast_mixer_volume);
    number(L"cast_mixing", s.cast_mixing);
}

std::wstring documents_music_folder() {
    return std::wstring(utility::find_system_folder(utility::documents_folder).wvalue()) + L"\\VuMo Music";
}

int capture_thread_priority() {
    constexpr int priorities[] = {THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                  THREAD_PRIORITY_TIME_CRITICAL};
    const int setting = settings.capture_priority;
    return setting >= 0 && setting <= 3 ? priorities[setting] : THREAD_PRIORITY_NORMAL;
}

std::wstring local_address() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return {};
    std::wstring address;
    char name[256] = {};
    addrinfo hints{.ai_family = AF_INET};
    addrinfo* found = nullptr;
    if (gethostname(name, sizeof name) == 0 && getaddrinfo(name, nullptr, &hints, &found) == 0) {
        for (addrinfo* entry = found; entry && address.empty(); entry = entry->ai_next)
            if (entry->ai_family == AF_INET) {
                wchar_t text[32] = {};
                const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
                if (InetNtopW(AF_INET, &ipv4->sin_addr, text, 32))
                    address = text;
            }
        freeaddrinfo(found);
    }
    WSACleanup();
    return address;
}
