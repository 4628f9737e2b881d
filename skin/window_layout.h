// What the builder of a window keeps: its skin, and the images and rectangles with which the window draws for itself.
#pragma once

#include "contracts/skin_provider.h"
#include "skin/skinned_window.h"

#include <map>

class window_layout {
public:
    virtual ~window_layout() = default;

    skin* create(int type, const skin_params& params) {
        destroy();
        window_ = build(type, params);
        window_->delete_backup_image();
        return window_.get();
    }
    void destroy() { window_.reset(); }

    // These stay where they are, and keep their contents until the next build.
    dib* element(int id) { return elements_.contains(id) ? &elements_[id] : nullptr; }
    const RECT* rect(int id) { return rects_.contains(id) ? &rects_[id] : nullptr; }
    const RECT* design_rect(int type) { return &design_rects_[type]; }

protected:
    // Declares the ids from `first` to `last`, which are answered even before a build has filled them.
    template <class Value>
    static void declare(std::map<int, Value>& table, int first, int last) {
        for (int id = first; id <= last; ++id)
            table.try_emplace(id);
    }

    std::map<int, dib> elements_;
    std::map<int, RECT> rects_;
    std::map<int, RECT> design_rects_;

private:
    virtual std::unique_ptr<skinned_window> build(int type, const skin_params& params) = 0;

    std::unique_ptr<skinned_window> window_;
};
