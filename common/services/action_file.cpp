#include "common/services/action_file.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/services/key_names.h"
#include "common/services/service_files.h"

#include <objbase.h>

#include <set>

namespace {

std::wstring id_text_of(action_set& set) {
    wchar_t text[39];
    return StringFromGUID2(*set.get_set_id(), text, std::size(text)) ? text : L"";
}

} // namespace

std::wstring action_binding::caption() const {
    const wchar_t* text = nullptr;
    if (index >= 0 && index < set->get_count())
        set->get_caption(index, &text);
    return or_empty(text);
}

std::vector<action_binding> read_action_file() {
    std::vector<action_binding> actions;
    std::set<action_set*> named;
    const service_file file(action_file_name);
    for (xml_node stored : file.root().children("node")) {
        const std::wstring id = stored.attribute("action_key");
        if (auto set = find_component<action_set>(
                [&](action_set& each) { return equal_ignoring_case(id_text_of(each), id); })) {
            named.insert(set.get());
            actions.push_back({stored.text(), stored.int_attribute("pos"), set.get()});
        }
    }
    for (auto set : components<action_set>()) {
        for (int index = 0; !named.contains(set.get()) && index < set->get_count(); ++index) {
            action_binding& action = actions.emplace_back(action_binding{L"", index, set.get()});
            action.key = split_caption(action.caption()).key;
        }
    }
    std::erase_if(actions, [](const action_binding& action) { return action.caption().empty(); });
    return actions;
}

bool write_action_file(const std::vector<action_binding>& actions) {
    service_file file(action_file_name);
    const xml_node root = file.replace_root("Action");
    for (const action_binding& action : actions) {
        const xml_node stored = root.add_child("node", action.key);
        stored.set_attribute("action_key", id_text_of(*action.set));
        stored.set_attribute("pos", action.index);
    }
    return file.save();
}

bool remove_action_file() {
    return service_file(action_file_name).remove();
}
