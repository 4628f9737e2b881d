// What the session settings keep in the settings file, as the file itself and the system's DPAPI tell.
#include "common/core/config_var.h"
#include "tests/kit/libraries.h"

#include <windows.h>

#include <dpapi.h>
#include <gmock/gmock.h>
#include <mmsystem.h>

#include <string>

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
    EXPECT_EQ(decrypted(stored(L"cast_password")), L"tobrakil");
    EXPECT_EQ(stored(L"cast_titles01"), L"");
    EXPECT_EQ(stored(L"record_mixer"), first_unselected_record_line());
    EXPECT_EQ(stored(L"cast_mixer"), first_unselected_record_line());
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
    EXPECT_EQ(stored(L"record_mixer"), L"2");
    EXPECT_EQ(stored(L"record_mixer_volume"), L"400");
}

} // namespace
