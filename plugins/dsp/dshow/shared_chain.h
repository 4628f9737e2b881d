// The chain of filters that the user has chosen, and the graph in which the page edits and configures them. It lasts
// as long as an effect object or the page holds it.
//
// A graph carries one stream. The first effect object that has audio gets this one, and the others get copies.
#pragma once

#include "plugins/dsp/dshow/dshow_graph_host.h"

class shared_chain {
public:
    static std::shared_ptr<shared_chain> acquire();

    // Built from the settings when it is first asked for.
    dshow_graph_host& host();
    void store();

    // True for one user at a time, until it gives the graph back.
    bool claim(const void* user);
    void give_back(const void* user);

    // The same filters in a new graph, with their settings where they can save them.
    std::unique_ptr<dshow_graph_host> copy_host();
    // A copy is out of date once the revision has moved on.
    unsigned revision() const { return revision_; }
    void mark_edited() { ++revision_; }

private:
    critsec lock_;
    std::optional<dshow_graph_host> host_;
    const void* user_ = nullptr;
    std::atomic<unsigned> revision_ = 0;
};
