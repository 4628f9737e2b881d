// What the session settings keep in the settings file, as the file itself and the system's DPAPI tell.
#include "common/core/config_var.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/tools.h"

#include <windows.h>

#include <dpapi.h>
#include <gmock/gmock.h>
#include <mmsystem.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t section[] = L"vumo_manager_session.dll";

std::wstring stored(const wchar_t* key) {
    return config_var().read(section, key).wvalue();
}

void store(const wchar_t* key, const wchar_t* value) {
    config_var().write(section, key, value);
}

// The password that a value of the file stands for, decrypted by the system.
std::wstring decrypted(const std::wstring& value) {
    const std::wstring prefix = L"dpapi:";
    if (value.rfind(prefix, 0) != 0)
        return L"(not protected) " + value;
    std::string bytes;
    for (std::size_t index = prefix.size(); index + 1 < value.size(); index += 2)
        bytes.push_back(static_cast<char>(std::stoi(value.substr(index, 2), nullptr, 16)));
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out))
        return L"(undecryptable)";
    std::wstring text(reinterpret_cast<wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    LocalFree(out.pbData);
    return text;
}

// With no record line selected, the record line of the sound-card method defaults to the number of lines. The system
// mixer that belongs to the first capture device tells both.
std::wstring first_unselected_record_line() {
    UINT number = 0;
    HMIXER mixer = nullptr;
    if (waveInGetNumDevs() == 0 ||
        mixerGetID(reinterpret_cast<HMIXEROBJ>(UINT_PTR{0}), &number, MIXER_OBJECTF_WAVEIN) ||
        mixerOpen(&mixer, number, 0, 0, MIXER_OBJECTF_MIXER))
        return L"0";
    const auto object = reinterpret_cast<HMIXEROBJ>(mixer);
    MIXERLINEW record{.cbStruct = sizeof record, .dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN};
    std::wstring result = L"0";
    if (mixerGetLineInfoW(object, &record, MIXER_GETLINEINFOF_COMPONENTTYPE | MIXER_OBJECTF_HMIXER) == 0) {
        result = std::to_wstring(record.cConnections);
        for (DWORD type : {MIXERCONTROL_CONTROLTYPE_MIXER, MIXERCONTROL_CONTROLTYPE_MUX}) {
            MIXERCONTROLW control{.cbStruct = sizeof control};
            MIXERLINECONTROLSW query{.cbStruct = sizeof query,
                                     .dwLineID = record.dwLineID,
                                     .cControls = 1,
                                     .cbmxctrl = sizeof control,
                                     .pamxctrl = &control};
            query.dwControlType = type;
            if (mixerGetLineControlsW(object, &query, MIXER_GETLINECONTROLSF_ONEBYTYPE | MIXER_OBJECTF_HMIXER) == 0)
                result = L"(a selection control that this test does not read)";
        }
    }
    mixerClose(mixer);
    return result;
}

// The first IPv4 address that Linux's own resolver gives for this computer's name, or empty. Wine asks that resolver in
// turn, so that the player must find the same address by its own path.
std::wstring this_computers_address() {
    return from_utf8(kit::python("import socket\n"
                                 "try:\n"
                                 "    found = socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET)\n"
                                 "except OSError:\n"
                                 "    found = []\n"
                                 "print(found[0][4][0] if found else '')"));
}

// Every key of the section in the order that a new file gets them, each with a value other than its default.
constexpr std::pair<const wchar_t*, const wchar_t*> every_value[] = {
    {L"capture_type", L"1"},
    {L"capture_device", L"0"},
    {L"capture_priority", L"2"},
    {L"capture_playback_wave", L"3"},
    {L"capture_playback_microphone", L"4"},
    {L"capture_record_microphone", L"5"},
    {L"record_folder", L"C:\\녹음"},
    {L"record_file", L"%title% 녹음"},
    {L"record_encoder", L"vumo_enc_mp2.dll"},
    {L"record_fade", L"1"},
    {L"record_fade_length", L"1500"},
    {L"record_pause_fade", L"1"},
    {L"record_pause_fade_length", L"700"},
    {L"record_remove_silence", L"1"},
    {L"record_remove_silence_db", L"-30"},
    {L"record_fade_music_volume", L"150"},
    {L"record_fade_duration", L"1200"},
    {L"record_music_volume", L"310"},
    {L"record_voice_volume", L"320"},
    {L"record_mixer", L"1"},
    {L"record_mixer_volume", L"330"},
    {L"record_mixing", L"1"},
    {L"cast_server_type", L"2"},
    {L"cast_address", L"127.0.0.9"},
    {L"cast_port", L"8123"},
    {L"cast_client", L"7"},
    {L"cast_password", L"placeholder"},
    {L"cast_mount", L"/방송"},
    {L"cast_name", L"이름"},
    {L"cast_homepage", L"http://127.0.0.1/"},
    {L"cast_genre", L"가요"},
    {L"cast_description", L"설명"},
    {L"cast_save", L"1"},
    {L"cast_title", L"%title%"},
    {L"cast_titles01", L"%artist%"},
    {L"cast_titles02", L"%album%"},
    {L"cast_reconnect", L"0"},
    {L"cast_metas01", L"첫 메타"},
    {L"cast_meta_time", L"3"},
    {L"cast_folder", L"C:\\방송"},
    {L"cast_file", L"%artist% 방송"},
    {L"cast_encoder", L"vumo_enc_ac3.dll"},
    {L"cast_fade_music_volume", L"120"},
    {L"cast_fade_duration", L"900"},
    {L"cast_music_volume", L"340"},
    {L"cast_voice_volume", L"350"},
    {L"cast_mixer", L"2"},
    {L"cast_mixer_volume", L"360"},
    {L"cast_mixing", L"1"},
};

void run_the_program_once() {
    kit::loaded_libraries libraries(kit::stage::initialised);
}

TEST(session_settings, a_new_file_gets_the_defaults_and_a_protected_default_password) {
    run_the_program_once();

    const std::pair<const wchar_t*, const wchar_t*> defaults[] = {
        {L"capture_type", L"0"},
        {L"capture_priority", L"3"},
        {L"capture_playback_wave", L"-1"},
        {L"record_file", L"날짜+시간(yyyy-mm-dd hh:mm:ss)"},
        {L"record_encoder", L"vumo_enc_lame.dll"},
        {L"record_fade_length", L"2000"},
        {L"record_remove_silence_db", L"-40"},
        {L"record_music_volume", L"-1"},
        {L"cast_port", L"8000"},
        {L"cast_client", L"100"},
        {L"cast_reconnect", L"1"},
        {L"cast_meta_time", L"1"},
        {L"cast_encoder", L"vumo_enc_lame.dll"},
        {L"cast_title", L"$if2(%artist%,join(%artist%,\" - \"))$if(%title%,%title%,fname(%file%))"},
    };
    for (const auto& [key, value] : defaults)
        EXPECT_EQ(stored(key), value) << key;
    EXPECT_THAT(stored(L"record_folder"), testing::EndsWith(L"\\VuMo Music"));
    EXPECT_EQ(stored(L"cast_folder"), stored(L"record_folder"));
    EXPECT_EQ(stored(L"cast_address"), this_computers_address());
    EXPECT_EQ(decrypted(stored(L"cast_password")), L"tobrakil");
    EXPECT_EQ(stored(L"cast_titles01"), L"");
    EXPECT_EQ(stored(L"record_mixer"), first_unselected_record_line());
    EXPECT_EQ(stored(L"cast_mixer"), first_unselected_record_line());

    std::vector<std::string> order;
    for (const auto& [key, value] : every_value)
        if (!std::wstring_view(key).starts_with(L"cast_titles") && !std::wstring_view(key).starts_with(L"cast_metas"))
            order.push_back(to_utf8(key));
    EXPECT_EQ(kit::settings_keys("vumo_manager_session.dll"), order);
}

TEST(session_settings, a_plain_password_is_read_and_then_kept_protected) {
    store(L"cast_password", L"비밀 password");
    run_the_program_once();
    const std::wstring first = stored(L"cast_password");
    EXPECT_THAT(first, testing::Not(testing::HasSubstr(L"password")));
    EXPECT_EQ(decrypted(first), L"비밀 password");

    run_the_program_once();
    EXPECT_EQ(decrypted(stored(L"cast_password")), L"비밀 password");
}

TEST(session_settings, empty_values_count_as_missing_and_lists_close_their_gaps) {
    store(L"cast_password", L"");
    store(L"record_encoder", L"");
    store(L"cast_titles01", L"%title%");
    store(L"cast_titles02", L"%artist%");
    store(L"cast_titles03", L"");
    store(L"cast_titles04", L"%album%");
    store(L"record_mixer", L"2");
    run_the_program_once();

    EXPECT_EQ(decrypted(stored(L"cast_password")), L"tobrakil");
    EXPECT_EQ(stored(L"record_encoder"), L"vumo_enc_lame.dll");
    EXPECT_EQ(stored(L"cast_titles01"), L"%title%");
    EXPECT_EQ(stored(L"cast_titles02"), L"%artist%");
    EXPECT_EQ(stored(L"cast_titles03"), L"%album%");
    // Else the next run would read "%album%" twice.
    EXPECT_EQ(stored(L"cast_titles04"), L"");
    EXPECT_EQ(stored(L"record_mixer"), L"2");
    EXPECT_EQ(stored(L"record_mixer_volume"), L"400");
}

// A run reads these and writes them back: the file keeps its bytes, but for the password, which is sealed anew.
TEST(session_settings, a_run_writes_back_every_value_and_the_file_keeps_its_bytes) {
    for (const auto& [key, value] : every_value)
        store(key, value);
    const std::wstring file = kit::program_path(L"vumo_player.ini");
    const std::string before = kit::read_file(file);

    run_the_program_once();

    EXPECT_EQ(decrypted(stored(L"cast_password")), L"placeholder");
    store(L"cast_password", L"placeholder");
    EXPECT_EQ(kit::read_file(file), before);
}

} // namespace
