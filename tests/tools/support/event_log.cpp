// Writes the description of every announced event as a line of "events.txt" in the program folder, for tests that
// look for the events that tools fire.
#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/event_def.h"
#include "contracts/event_handler.h"
#include "contracts/module.h"

#include <cstdio>

namespace {

struct event_log final : static_component<event_handler> {
    void on_event(event_type type, component* subject, int param) override {
        if (type != event_type::event || param != -1 || !subject)
            return;
        const std::wstring path = join_path(program_folder(), L"events.txt");
        if (FILE* file = _wfopen(path.c_str(), L"ab")) {
            const std::string line = to_utf8(static_cast<event_def*>(subject)->get_description()) + "\n";
            std::fwrite(line.data(), 1, line.size(), file);
            std::fclose(file);
        }
    }
};

static_component_registrar<event_log> log_record;

} // namespace
