#include "session/session_settings.h"

#include "common/core/config_section.h"
#include "common/core/paths.h"
#include "common/core/settings_table.h"
#include "session/capture/mixer_lines.h"
#include "session/resource.h"
#include "shared/network/winsock.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>
#include <dpapi.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr wchar_t protected_prefix[] = L"dpapi:";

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

// The address of this computer is looked up only when a broadcast, the page or the saving needs it: the lookup starts
// the network and may wait long on a badly set name service.
std::atomic<bool> unsettled_address = false;

std::wstring address_to_settle() {
    unsettled_address = true;
    return {};
}

// So are the folders of recordings and saved broadcasts: finding the user's documents loads the shell.
std::atomic<bool> unsettled_folders = false;

// A broadcast settles them on the thread that starts it, a page on the UI thread: whichever comes second waits for the
// first to have settled them.
std::mutex settling;

std::wstring folder_to_settle() {
    unsettled_folders = true;
    return {};
}

} // namespace

void settle_cast_address() {
    std::lock_guard hold(settling);
    if (!unsettled_address.exchange(false) || !settings.get(&session_settings::cast_address).empty())
        return;
    const std::wstring address = local_address();
    settings.edit([&](session_settings& s) {
        if (s.cast_address.empty())
            s.cast_address = address;
    });
}

void settle_media_folders() {
    std::lock_guard hold(settling);
    if (!unsettled_folders.exchange(false))
        return;
    const std::wstring documents = documents_music_folder();
    settings.edit([&](session_settings& s) {
        for (std::wstring* folder : {&s.record.folder, &s.cast.folder})
            if (folder->empty())
                *folder = documents;
    });
}

// The mixer is asked outside the holder's lock, which a playback thread may be waiting for.
void settle_mixer_defaults() {
    const std::optional<int> device = std::exchange(unsettled_capture_device, std::nullopt);
    if (!device)
        return;
    const session_settings known = settings.get();
    mixer().select_capture_device(*device);
    const int wave_volume = mixer().get_playback_volume(mixer().playback_wave());
    int selected_line = 0;
    while (selected_line < mixer().record_line_count() && !mixer().is_record_line_selected(selected_line))
        ++selected_line;
    const auto line_volume = [&](const session_kind_settings& kind) {
        if (kind.mixer_volume != from_the_mixer)
            return kind.mixer_volume;
        return mixer().get_record_volume(kind.mixer == from_the_mixer ? selected_line : kind.mixer);
    };
    const int record_line_volume = line_volume(known.record), cast_line_volume = line_volume(known.cast);
    settings.edit([&](session_settings& s) {
        for (auto [kind, line_volume] : {std::pair{&s.record, record_line_volume}, {&s.cast, cast_line_volume}}) {
            if (kind->music_volume == from_the_mixer)
                kind->music_volume = wave_volume;
            if (kind->mixer == from_the_mixer)
                kind->mixer = selected_line;
            if (kind->mixer_volume == from_the_mixer)
                kind->mixer_volume = line_volume;
        }
    });
}

namespace {

using row = setting_row<session_settings>;
using S = session_settings;
using K = session_kind_settings;

// Levels are in thousandths of the full one; -1 stands where the sound card's mixer gives the value.
constexpr int full_level = 1000;
// A mixer line that is found rather than chosen.
constexpr int automatic_line = -1;

constexpr row rows[] = {
    row::at<&S::capture_type>(L"capture_type", 0).index_into(2),
    row::at<&S::capture_device>(L"capture_device", 0).at_least(0),
    row::at<&S::capture_priority>(L"capture_priority", 3).index_into(4),
    row::at<&S::capture_playback_wave>(L"capture_playback_wave", -1).at_least(automatic_line),
    row::at<&S::capture_playback_microphone>(L"capture_playback_microphone", -1).at_least(automatic_line),
    row::at<&S::capture_record_microphone>(L"capture_record_microphone", -1).at_least(automatic_line),

    row::at<&S::record, &K::folder>(L"record_folder", &folder_to_settle),
    row::at<&S::record, &K::file>(L"record_file", name_by_date_and_time),
    row::at<&S::record, &K::encoder>(L"record_encoder", default_encoder),
    row::at<&S::record_fade>(L"record_fade", false).on_check_box(IDD_RECORD_PAGE, IDC_RECORD_FADE),
    row::at<&S::record_fade_length>(L"record_fade_length", 2000)
        .on_slider(IDD_RECORD_PAGE, IDC_RECORD_FADE_SLIDER, 0, 5000, L"%d 밀리초"),
    row::at<&S::record_pause_fade>(L"record_pause_fade", false).on_check_box(IDD_RECORD_PAGE, IDC_RECORD_PAUSE_FADE),
    row::at<&S::record_pause_fade_length>(L"record_pause_fade_length", 2000)
        .on_slider(IDD_RECORD_PAGE, IDC_RECORD_PAUSE_FADE_SLIDER, 0, 5000, L"%d 밀리초"),
    row::at<&S::record_remove_silence>(L"record_remove_silence", false)
        .on_check_box(IDD_RECORD_PAGE, IDC_RECORD_REMOVE_SILENCE),
    row::at<&S::record_remove_silence_db>(L"record_remove_silence_db", -40)
        .on_slider(IDD_RECORD_PAGE, IDC_RECORD_SILENCE_SLIDER, -100, 0, L"%d db"),
    row::at<&S::record, &K::fade_music_volume>(L"record_fade_music_volume", 200).within(0, full_level),
    row::at<&S::record, &K::fade_duration>(L"record_fade_duration", 2000).at_least(0),
    row::at<&S::record, &K::music_volume>(L"record_music_volume", from_the_mixer).within(-1, full_level),
    row::at<&S::record, &K::voice_volume>(L"record_voice_volume", 400).within(0, full_level),
    row::at<&S::record, &K::mixer>(L"record_mixer", from_the_mixer),
    row::at<&S::record, &K::mixer_volume>(L"record_mixer_volume", from_the_mixer).within(-1, full_level),
    row::at<&S::record, &K::mixing>(L"record_mixing", 0).index_into(2),

    row::at<&S::cast_server_type>(L"cast_server_type", 0).index_into(3),
    row::at<&S::cast_address>(L"cast_address", &address_to_settle),
    row::at<&S::cast_port>(L"cast_port", 8000).within(1, 65535),
    row::at<&S::cast_client>(L"cast_client", 100).at_least(0),
    row::at<&S::cast_password>(L"cast_password", default_password)
        .kept_as(protect_password, unprotect_password)
        .on_edit(IDD_CAST_PAGE, IDC_CAST_PASSWORD),
    row::at<&S::cast_mount>(L"cast_mount").on_edit(IDD_CAST_PAGE, IDC_CAST_MOUNT),
    row::at<&S::cast_name>(L"cast_name").on_edit(IDD_CAST_PAGE, IDC_CAST_NAME),
    row::at<&S::cast_homepage>(L"cast_homepage").on_edit(IDD_CAST_PAGE, IDC_CAST_HOMEPAGE),
    row::at<&S::cast_genre>(L"cast_genre").on_edit(IDD_CAST_PAGE, IDC_CAST_GENRE),
    row::at<&S::cast_description>(L"cast_description").on_edit(IDD_CAST_PAGE, IDC_CAST_DESCRIPTION),
    row::at<&S::cast_save>(L"cast_save", false).on_check_box(IDD_CAST_PAGE, IDC_CAST_SAVE),
    row::at<&S::cast_title>(L"cast_title", default_cast_title),
    row::at<&S::cast_titles>(L"cast_titles%02d"),
    row::at<&S::cast_reconnect>(L"cast_reconnect", true).on_check_box(IDD_CAST_PAGE, IDC_CAST_RECONNECT),
    row::at<&S::cast_metas>(L"cast_metas%02d"),
    row::at<&S::cast_meta_time>(L"cast_meta_time", 1).index_into(7),
    row::at<&S::cast, &K::folder>(L"cast_folder", &folder_to_settle),
    row::at<&S::cast, &K::file>(L"cast_file", name_by_date_and_time),
    row::at<&S::cast, &K::encoder>(L"cast_encoder", default_encoder),
    row::at<&S::cast, &K::fade_music_volume>(L"cast_fade_music_volume", 200).within(0, full_level),
    row::at<&S::cast, &K::fade_duration>(L"cast_fade_duration", 2000).at_least(0),
    row::at<&S::cast, &K::music_volume>(L"cast_music_volume", from_the_mixer).within(-1, full_level),
    row::at<&S::cast, &K::voice_volume>(L"cast_voice_volume", 400).within(0, full_level),
    row::at<&S::cast, &K::mixer>(L"cast_mixer", from_the_mixer),
    row::at<&S::cast, &K::mixer_volume>(L"cast_mixer_volume", from_the_mixer).within(-1, full_level),
    row::at<&S::cast, &K::mixing>(L"cast_mixing", 0).index_into(2),
};

} // namespace

std::span<const setting_row<session_settings>> session_rows() {
    return rows;
}

void load_session_settings() {
    unsettled_address = false;
    settings.edit([](session_settings& s) {
        load_settings(own_config_section(), rows, s);
        unsettled_capture_device = s.capture_device;
        // The volume of the record line defaults to the line's own only where the line is the default one too.
        for (session_kind_settings* kind : {&s.record, &s.cast})
            if (kind->mixer != from_the_mixer && kind->mixer_volume == from_the_mixer)
                kind->mixer_volume = 400;
    });
}

void save_session_settings() {
    settle_mixer_defaults();
    settle_cast_address();
    settle_media_folders();
    save_settings(own_config_section(), rows, settings.get());
}

std::wstring documents_music_folder() {
    return default_media_folder();
}

int capture_thread_priority() {
    constexpr int priorities[] = {THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                  THREAD_PRIORITY_TIME_CRITICAL};
    const int setting = settings.get(&session_settings::capture_priority);
    return setting >= 0 && setting <= 3 ? priorities[setting] : THREAD_PRIORITY_NORMAL;
}

std::wstring local_address() {
    if (!keep_winsock_started())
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
    return address;
}
