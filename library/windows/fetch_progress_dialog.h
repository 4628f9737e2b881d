// The small dialog that a radio directory window shows while a fetch runs. It closes when the fetch ends, or earlier
// when the user closes it. UI thread only.
#pragma once

#include "common/ui/framed_dialog.h"

class fetch_progress_dialog : public framed_dialog {
public:
    // `shown` points to the dialog while it is up; `fetching` says whether the fetch still runs.
    fetch_progress_dialog(fetch_progress_dialog*& shown, const bool& fetching);

    void end();

private:
    void on_create() override;
    void on_destroy() override;

    fetch_progress_dialog*& shown_;
    const bool& fetching_;
};
