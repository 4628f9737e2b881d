// The two dialogs of the library, each titled with the archive's file name. UI thread only.
#pragma once

#include "common/ui/framed_dialog.h"

class password_dialog : public framed_dialog {
public:
    explicit password_dialog(std::wstring archive);

    // Modal. Nothing when the user cancels.
    std::optional<std::wstring> ask();

private:
    void on_create() override;
    void on_command(int id, int code) override;

    std::wstring archive_;
    std::wstring password_;
};

// Shown while it lives, or until the user stops the listing.
class listing_progress : public framed_dialog {
public:
    explicit listing_progress(std::wstring archive);

    void update(const std::wstring& member, int percent);
    bool was_stopped() const { return stopped_; }

private:
    void on_create() override;
    void on_cancel() override;

    std::wstring archive_;
    bool stopped_ = false;
};
