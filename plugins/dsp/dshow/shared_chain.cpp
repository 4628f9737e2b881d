/*
 * Keeps one filter graph for all who hold the chain, fills it from the settings on first use, and
 * makes copies for further streams. `acquire` hands out the living object or a new one, `claim`
 * and `give_back` lend its graph to one user at a time, and `store` writes the list back.
 */
#include "plugins/dsp/dshow/shared_chain.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "plugins/dsp/dshow/filter_catalogue.h"

namespace {

struct stored_chain {
    std::wstring filters; // class ids joined by "|"
};

using chain_row = setting_row<stored_chain>;

constexpr chain_row chain_rows[] = {chain_row::at<&stored_chain::filters>(L"list")};

// Does nothing unless both filters support IPersistStream; the copy then keeps its initial
// settings. The FALSE leaves the original's mark for unsaved changes alone, and the seek is needed
// because saving leaves the stream at its end.
void copy_settings(const com_ptr<IBaseFilter>& from, const com_ptr<IBaseFilter>& to) {
    const auto saver = from.query<IPersistStream>(), loader = to.query<IPersistStream>();
    com_ptr<IStream> bytes;
    if (saver && loader && SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, bytes.put())) &&
        SUCCEEDED(saver->Save(bytes.get(), FALSE)) && SUCCEEDED(bytes->Seek({}, STREAM_SEEK_SET, nullptr)))
        loader->Load(bytes.get());
}

} // namespace

std::shared_ptr<shared_chain> shared_chain::acquire() {
    static critsec lock;
    // Weak, so the chain goes when its last holder does, and edits that were not stored go with
    // it.
    static std::weak_ptr<shared_chain> living;
    auto_sync locked(lock);
    std::shared_ptr<shared_chain> chain = living.lock();
    if (!chain)
        living = chain = std::make_shared<shared_chain>();
    return chain;
}

dshow_graph_host& shared_chain::host() {
    auto_sync locked(lock_);
    if (!host_) {
        host_.emplace();
        stored_chain stored;
        load_settings(own_config_section(), chain_rows, stored);
        // Text that is no class id is skipped, and so is a filter that cannot be created. The next
        // `store` then writes the list without it.
        for (std::wstring_view text : split(stored.filters, L'|'))
            if (const auto clsid = parse_clsid(text))
                host_->add(*clsid);
    }
    return *host_;
}

void shared_chain::store() {
    std::vector<std::wstring> texts;
    for (const CLSID& clsid : host().chain())
        texts.push_back(text_of(clsid));
    save_settings(own_config_section(), chain_rows, stored_chain{join(texts, L"|")});
}

// Asking again is harmless for the holder: after A has claimed, B gets false and A still gets
// true.
bool shared_chain::claim(const void* user) {
    auto_sync locked(lock_);
    if (!user_)
        user_ = user;
    return user_ == user;
}

void shared_chain::give_back(const void* user) {
    auto_sync locked(lock_);
    if (user_ != user)
        return;
    // `host()` enters `lock_` a second time here, so the lock must be re-entrant. The flush keeps
    // this user's last audio from reaching the next one.
    host().flush();
    user_ = nullptr;
}

std::unique_ptr<dshow_graph_host> shared_chain::copy_host() {
    auto copy = std::make_unique<dshow_graph_host>();
    for (const CLSID& clsid : host().chain())
        if (copy->add(clsid))
            copy_settings(host().find_filter(clsid), copy->find_filter(clsid));
    return copy;
}
