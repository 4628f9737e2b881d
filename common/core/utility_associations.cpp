#include "common/core/utility.h"

#include <optional>

#include "common/core/handles.h"
#include "common/core/paths.h"
#include "common/core/text.h"

namespace {

const std::wstring file_type = L"DiVuRariva.Audio";
const std::wstring play_verb = L"Directory\\Shell\\DiVuRariva.Play";
const std::wstring enqueue_verb = L"Directory\\Shell\\DiVuRariva.Enqueue";
constexpr wchar_t cd_command_key[] = L"AudioCD\\shell\\play\\command";
constexpr wchar_t enqueue_caption[] = L"뷰모 플레이어 목록에 추가(&E)";
constexpr wchar_t backup_value[] = L"VuMo_backup";
constexpr const wchar_t* default_value = nullptr;

std::wstring player_path() {
    return join_path(program_folder(), L"vumo_player.exe");
}

std::wstring open_command() {
    return L'"' + player_path() + L"\" \"%1\"";
}

std::wstring enqueue_command() {
    return L'"' + player_path() + L"\" /add \"%1\"";
}

unique_key open_key(const std::wstring& name) {
    unique_key key;
    RegOpenKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_ALL_ACCESS, key.put());
    return key;
}

unique_key create_key(const std::wstring& name) {
    unique_key key;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
    return key;
}

void delete_key(const std::wstring& name) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, name.c_str());
}

// Other programs store commands as REG_EXPAND_SZ; a backup has to keep that.
struct registry_string {
    std::wstring text;
    DWORD type = REG_SZ;
};

std::optional<registry_string> read_registry_string(const unique_key& key, const wchar_t* name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return registry_string{data.c_str(), type};
}

void write_registry_string(const unique_key& key, const wchar_t* name, const registry_string& value) {
    RegSetValueExW(key.get(), name, 0, value.type, reinterpret_cast<const BYTE*>(value.text.c_str()),
                   static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t)));
}

void write_key(const std::wstring& name, const std::wstring& text) {
    write_registry_string(create_key(name), default_value, {text});
}

bool is_claimed(const unique_key& key, const std::wstring& ours) {
    const auto current = read_registry_string(key, default_value);
    return current && equal_ignoring_case(current->text, ours);
}

void claim(const unique_key& key, const std::wstring& ours) {
    const auto previous = read_registry_string(key, default_value);
    if (previous && !equal_ignoring_case(previous->text, ours))
        write_registry_string(key, backup_value, *previous);
    write_registry_string(key, default_value, {ours});
}

// A program that has taken the key over since keeps it.
void give_back(const unique_key& key, const std::wstring& ours) {
    if (is_claimed(key, ours)) {
        if (const auto backup = read_registry_string(key, backup_value))
            write_registry_string(key, default_value, *backup);
        else
            RegDeleteValueW(key.get(), default_value);
    }
    RegDeleteValueW(key.get(), backup_value);
}

void write_file_type() {
    write_key(file_type, L"DiVuRariva Media File");
    write_key(file_type + L"\\DefaultIcon", player_path() + L",1");
    write_key(file_type + L"\\Shell\\Open\\command", open_command());
    write_key(file_type + L"\\Shell\\Enqueue", enqueue_caption);
    write_key(file_type + L"\\Shell\\Enqueue\\command", enqueue_command());
}

std::wstring key_of_extension(const wchar_t* extension) {
    return std::wstring(L".") + extension;
}

} // namespace

void utility::registry_file(const std::vector<stringx>& extensions, bool add, bool remove_type) {
    if (extensions.empty())
        return;
    if (add)
        write_file_type();
    const auto change = add ? claim : give_back;
    for (const stringx& extension : extensions) {
        const std::wstring name = key_of_extension(extension.wvalue());
        change(add ? create_key(name) : open_key(name), file_type);
        if (equal_ignoring_case(name, L".cda"))
            change(open_key(cd_command_key), open_command());
    }
    if (!add && remove_type)
        delete_key(file_type);
}

void utility::registry_folder(bool add) {
    if (add) {
        write_key(play_verb, L"뷰모 플레이어 열기(&P)");
        write_key(play_verb + L"\\Command", open_command());
        write_key(enqueue_verb, enqueue_caption);
        write_key(enqueue_verb + L"\\Command", enqueue_command());
    } else {
        delete_key(play_verb);
        delete_key(enqueue_verb);
    }
}

bool utility::registry_file_connected(const wchar_t* extension) {
    return is_claimed(open_key(key_of_extension(extension)), file_type);
}

bool utility::rgistry_folder_connected() {
    return static_cast<bool>(open_key(play_verb));
}
