// The other process of the base library's tests. Its first argument chooses what it does.
#include <string>
#include <string_view>

#include "common/core/cmd_line.h"
#include "common/core/config_var.h"
#include "common/core/xml_edit.h"
#include "common/core/xml_writer.h"

namespace {

void print(DWORD stream, std::string_view text) {
    DWORD count = 0;
    WriteFile(GetStdHandle(stream), text.data(), static_cast<DWORD>(text.size()), &count, nullptr);
}

int echo() {
    char buffer[4096];
    for (DWORD count; ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &count, nullptr) && count > 0;)
        print(STD_OUTPUT_HANDLE, {buffer, count});
    print(STD_ERROR_HANDLE, "end");
    return 7;
}

// Each round saves a run of one letter in three ways; the settings go to their writer, as the player's do.
[[noreturn]] void save_forever(const std::wstring& folder) {
    write_settings_in_background();
    for (int round = 0;; ++round) {
        const std::wstring text(200'000, L'a' + round % 26);
        config_var(folder + L"\\settings.ini").write(L"app", L"text", text.c_str());

        xml_edit tree;
        tree.open(folder + L"\\tree.xml");
        tree.add_root_node("text").set_text(text);
        const bool saved = tree.save() && xml_writer(folder + L"\\stream.xml").element("text", text).commit();
        // The kills come once the first round has said so: its settings are on the disk by then.
        if (round == 0) {
            finish_settings_writes(std::chrono::seconds(20));
            write_settings_in_background();
        }
        print(STD_OUTPUT_HANDLE, saved ? "+" : "!");
    }
}

} // namespace

int main() {
    const cmd_line line;
    const std::wstring_view task = line.arguments.at(1);
    if (task == L"echo")
        return echo();
    if (task == L"save")
        save_forever(line.arguments.at(2));
    if (task == L"set")
        config_var().write(L"app", L"text", line.arguments.at(2));
    return echo();
}
