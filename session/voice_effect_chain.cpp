#include "session/voice_effect_chain.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "contracts/app_lifecycle.h"
#include "contracts/effect_finder.h"
#include "contracts/module.h"
#include "session/windows/voice_effect_window.h"

#include <algorithm>
#include <cstring>

namespace {

bool has_name(sound_effect& effect, std::wstring_view name) {
    return equal_ignoring_case(or_empty(effect.get_name()), name);
}

class running_effect_finder final : public static_component<effect_finder> {
public:
    component* find(const GUID* effect_kind, const wchar_t* name) override {
        if (!effect_kind || !name)
            return nullptr;
        auto_sync hold(voice_effects().lock);
        for (sound_effect* effect : voice_effects().effects()) {
            const GUID* own = effect->get_guid();
            if (own && std::memcmp(own, effect_kind, sizeof(GUID)) == 0 && has_name(*effect, name))
                return effect;
        }
        return nullptr;
    }
};

// The effects belong to other libraries, which are gone by the time this one's statics end.
class chain_lifecycle final : public static_component<app_lifecycle> {
public:
    void on_quit() override { voice_effects().clear(); }
};

static_component_registrar<running_effect_finder> finder_record;
static_component_registrar<chain_lifecycle> chain_lifecycle_record;

} // namespace

effect_chain::~effect_chain() {
    clear();
}

void effect_chain::load_chain(bool is_cast) {
    const effect_kind wanted = is_cast ? effect_kind::cast : effect_kind::record;
    if (wanted == kind_)
        return;
    const std::vector<std::wstring> names = stored_effects(wanted).chain;
    auto_sync hold(lock);
    kind_ = wanted;
    rebuild(names);
}

HWND effect_chain::open_effect_window(HWND owner) {
    return open_voice_effect_window(owner);
}

void* effect_chain::process(void* data, int bytes, int* out_bytes, const audio_format* format) {
    auto_sync hold(lock);
    *out_bytes = bytes;
    for (const auto& effect : effects_) {
        data = effect->process(data, *out_bytes, format, out_bytes);
        // An effect that keeps the whole block hands on nothing.
        if (!data || *out_bytes <= 0) {
            *out_bytes = 0;
            return data;
        }
    }
    return data;
}

void effect_chain::rebuild(const std::vector<std::wstring>& names) {
    auto_sync hold(lock);
    std::vector<component_ptr<sound_effect>> chain;
    for (const std::wstring& name : names) {
        if (name.empty())
            continue;
        // Each running effect fills one place, so that a name given twice runs two effects and none is held twice.
        const auto running =
            std::ranges::find_if(effects_, [&](const auto& effect) { return effect && has_name(*effect, name); });
        if (running != effects_.end())
            chain.push_back(std::move(*running));
        else if (auto created = find_component<sound_effect>([&](sound_effect& each) { return has_name(each, name); }))
            chain.push_back(std::move(created));
    }
    // What is left of the old chain is released here.
    effects_ = std::move(chain);
}

void effect_chain::clear() {
    auto_sync hold(lock);
    effects_.clear();
    kind_ = effect_kind::none;
}

std::vector<sound_effect*> effect_chain::effects() {
    auto_sync hold(lock);
    std::vector<sound_effect*> running;
    for (const auto& effect : effects_)
        running.push_back(effect.get());
    return running;
}

effect_chain& voice_effects() {
    static effect_chain chain;
    return chain;
}

void run_voice_effects(std::span<std::byte> block, const audio_format& format, std::vector<std::byte>& out) {
    effect_chain& chain = voice_effects();
    // The result may be an effect's own buffer, which a change of the chain would free.
    auto_sync hold(chain.lock);
    int bytes = 0;
    const auto* result =
        static_cast<const std::byte*>(chain.process(block.data(), static_cast<int>(block.size()), &bytes, &format));
    if (result && bytes > 0)
        out.insert(out.end(), result, result + bytes);
}

namespace {

std::vector<std::wstring> effect_names(std::wstring_view stored) {
    std::vector<std::wstring> names;
    for (const std::wstring_view part : split(stored, L'|'))
        if (!part.empty())
            names.emplace_back(part);
    return names;
}

template <std::vector<std::wstring> voice_effect_lists::*names>
constexpr setting_row<voice_effect_lists> names_row(const wchar_t* key) {
    return setting_row<voice_effect_lists>::composed(
        key, L"", [](std::wstring_view stored, voice_effect_lists& lists) { lists.*names = effect_names(stored); },
        [](const voice_effect_lists& lists) { return join(lists.*names, L"|"); });
}

// The chain first: a new file gets it before the list.
constexpr setting_row<voice_effect_lists> record_rows[] = {
    names_row<&voice_effect_lists::chain>(L"record effect2"),
    names_row<&voice_effect_lists::listed>(L"record effect"),
};
constexpr setting_row<voice_effect_lists> cast_rows[] = {
    names_row<&voice_effect_lists::chain>(L"cast effect2"),
    names_row<&voice_effect_lists::listed>(L"cast effect"),
};

} // namespace

voice_effect_lists stored_effects(effect_kind kind) {
    voice_effect_lists lists;
    load_settings(own_config_section(), kind == effect_kind::record ? record_rows : cast_rows, lists);
    return lists;
}

void store_effects(effect_kind kind, const voice_effect_lists& lists) {
    save_settings(own_config_section(), kind == effect_kind::record ? record_rows : cast_rows, lists);
}
