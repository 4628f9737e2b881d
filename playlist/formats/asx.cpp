#include "playlist/formats/asx.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "playlist/formats/markup_tags.h"

namespace {

// The refs of one entry are other places of the same track, tried in order: the first that can be had counts. An
// entryref names another list, whose entries stand in its place.
class asx_entries {
public:
    void take(const markup_tag& tag) {
        if (tag.name == L"entry") {
            end_entry();
            inside_ = !tag.closing && !tag.self_closing;
        } else if (tag.name == L"ref" && !tag.closing) {
            refs_.push_back(&tag);
            // Outside an entry, a ref is one of its own.
            if (!inside_)
                end_entry();
        } else if (tag.name == L"entryref" && !tag.closing) {
            end_entry();
            refs_.push_back(&tag);
            end_entry();
        }
    }

    std::vector<listed_entry> finish() {
        end_entry();
        return std::move(entries_);
    }

private:
    void end_entry() {
        if (!refs_.empty()) {
            listed_entry entry{.path = {}, .text = std::wstring(refs_.front()->written)};
            for (const markup_tag* ref : refs_) {
                if (std::wstring path = ref->attribute(L"href").value_or(L""); !trimmed(path).empty()) {
                    if (entry.path.empty())
                        entry.path = std::move(path);
                    else
                        entry.other_paths.push_back(std::move(path));
                }
            }
            entries_.push_back(std::move(entry));
            refs_.clear();
        }
    }

    bool inside_ = false;
    std::vector<const markup_tag*> refs_;
    std::vector<listed_entry> entries_;
};

} // namespace

bool asx_reader::accepts(std::wstring_view path) const {
    return has_extension(path, {L"asx"});
}

std::optional<std::vector<listed_entry>> asx_reader::parse(std::string_view bytes) const {
    const std::wstring text = decode_text_file(bytes);
    const std::vector<markup_tag> tags = markup_tags(text);
    asx_entries entries;
    for (const markup_tag& tag : tags)
        entries.take(tag);
    return entries.finish();
}
