#include "ui/dialogs/file_info_dialog.h"

#include <algorithm>
#include <map>

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/tag_failure.h"
#include "common/core/text.h"
#include "common/tags/id3v1_genres.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/unsaved_edits.h"
#include "contracts/play_manager.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "ui/dialogs/info_texts.h"
#include "ui/dialogs/resource.h"

namespace {

constexpr job_words tag_save_words{.unit = L"파일", .verb = L"저장", .object = L"태그"};

struct tag_field {
    int control;
    const wchar_t* name;
    int label = 0;
    int tab = IDC_TAG_TAB;
};

constexpr tag_field tag_fields[] = {
    {IDC_TRACK, L"Track", IDC_TRACK_LABEL},     {IDC_TITLE, L"Title", IDC_TITLE_LABEL},
    {IDC_ARTIST, L"Artist", IDC_ARTIST_LABEL},  {IDC_ALBUM, L"Album", IDC_ALBUM_LABEL},
    {IDC_YEAR, L"Year", IDC_YEAR_LABEL},        {IDC_COMMENT, L"Comment", IDC_COMMENT_LABEL},
    {IDC_LYRICS, L"Lyrics", 0, IDC_LYRICS_TAB}, {IDC_GENRE, L"Genre", IDC_GENRE_LABEL},
};

// Where the user is offered another spelling than the one that tags are matched by.
constexpr std::pair<int, const wchar_t*> genre_spellings[] = {
    {40, L"Alt. Rock"},
    {67, L"Psychedelic"},
    {123, L"A Cappella"},
    {136, L"Christian Gangsta Rap"},
    {140, L"Contemporary Christian"},
};

std::vector<std::wstring> genre_choices() {
    std::vector<std::wstring> names;
    for (int index = 0; !genre_name(index).empty(); ++index)
        names.push_back(from_ansi(genre_name(index)));
    for (auto [index, spelling] : genre_spellings)
        names[index] = spelling;
    return names;
}

// A track's tag together with its stream. Network addresses are not opened.
struct opened_tag {
    explicit opened_tag(const list_info& track) {
        if (track.path.find(L"://") != std::wstring::npos && !starts_with_ignoring_case(track.path, L"cdda://"))
            return;
        source = core::create_stream(track.path.c_str(), true);
        if (source)
            fields = core::create_tag(source.get(), &track);
    }

    component_ptr<stream> source;
    // Null when the track cannot be read.
    component_ptr<tag> fields;
};

class file_info_dialog : public framed_dialog {
public:
    file_info_dialog() : framed_dialog(IDD_FILE_INFO) { snaps_to_windows = true; }

    // An open dialog that holds edits asks before it shows another track.
    void show_info(const list_info& track) {
        if (!may_let_go_of_edits())
            return;
        track_ = track;
        playlist* active = core::get_player(true)->get_active_playlist();
        playlist_id_ = active ? active->get_id() : L"";
        set_text(IDC_INFO_PATH, track_.path);
        set_text(IDC_INFO_TEXT, L"");

        const opened_tag file(track_);
        show_fields(file.fields.get());
        if (file.fields)
            show_properties(*file.fields);
        else if (is_held_by_another_program(track_.path))
            set_text(IDC_INFO_TEXT, L" " + tag_failure_reason(track_));
    }

    void update_info(const list_info& track, const info_list& info) {
        if (hwnd && equal_ignoring_case(track.entry_id, track_.entry_id))
            set_text(IDC_INFO_TEXT, describe_stream(info));
    }

private:
    bool has_unsaved_edits() const {
        return hwnd && can_save_ && std::ranges::any_of(tag_fields, [&](const tag_field& field) {
                   const auto as_read = texts_as_read_.find(field.control);
                   return as_read != texts_as_read_.end() && text(field.control) != as_read->second;
               });
    }

    // True when nothing unsaved would be lost, or the user saved it or chose to let it go.
    bool may_let_go_of_edits() {
        return !has_unsaved_edits() || ::may_let_go_of_edits(hwnd, L"태그", [&] {
            if (write_tag())
                return true;
            show_job_ending(hwnd, tag_save_words, {.total = 1, .failure = tag_failure_reason(track_)});
            return false;
        });
    }

    // Escape and the close button; 취소 lets the edits go as it says.
    void on_cancel() override {
        if (may_let_go_of_edits())
            close();
    }

    // The dialog object outlives its window: the next showing starts without edits.
    void on_destroy() override {
        can_save_ = false;
        texts_as_read_.clear();
    }

    void on_create() override {
        for (const tag_field& field : tag_fields)
            SendMessageW(item(field.control), field.control == IDC_GENRE ? CB_LIMITTEXT : EM_LIMITTEXT, 0, 0);
        set_choices(IDC_GENRE, genre_choices());
        show_tab(IDC_INFO_TAB);
    }

    void on_command(int id, int) override {
        if (id == IDC_INFO_TAB || id == IDC_TAG_TAB || id == IDC_LYRICS_TAB)
            show_tab(id);
        else if (id == IDC_INFO_SAVE || id == IDOK)
            save();
        else if (id == IDC_INFO_CANCEL)
            close();
    }

    void show_tab(int chosen) {
        for (int tab : {IDC_INFO_TAB, IDC_TAG_TAB, IDC_LYRICS_TAB})
            set_checked(tab, tab == chosen);
        show(IDC_INFO_TEXT, chosen == IDC_INFO_TAB);
        for (const tag_field& field : tag_fields) {
            show(field.control, field.tab == chosen);
            if (field.label)
                show(field.label, field.tab == chosen);
        }
    }

    // Without a tag there is nothing to edit; a tag that is only read can be looked at, and copied from, but not
    // saved. Saving then says why.
    void show_fields(tag* fields) {
        has_tag_ = fields != nullptr;
        can_save_ = fields && fields->can_update();
        for (const tag_field& field : tag_fields) {
            set_text(field.control, fields ? with_crlf(fields->get_field(field.name)) : L"");
            enable(field.control, has_tag_);
            set_read_only(field.control, !can_save_);
            texts_as_read_[field.control] = text(field.control);
        }
    }

    void set_read_only(int control, bool read_only) {
        HWND edit = item(control);
        if (const HWND inside = FindWindowExW(edit, nullptr, L"Edit", nullptr))
            edit = inside; // of the genre's combo box
        SendMessageW(edit, EM_SETREADONLY, read_only, 0);
    }

    void show_properties(tag& fields) {
        const info_list* info = fields.get_info();
        if (!info || info->rows().empty())
            return;
        set_text(IDC_INFO_PATH, info->rows().front().value);
        if (const format_info* format = fields.get_format())
            set_text(IDC_INFO_TEXT, describe_file(*info, *format));
    }

    // A save that wrote the tag closes the dialog, as the user expects of "저장"; one that could not says why.
    void save() {
        if (!has_tag_ && is_held_by_another_program(track_.path))
            return show_job_ending(hwnd, tag_save_words, {.total = 1, .failure = tag_failure_reason(track_)});
        if (!can_save_)
            return show_job_ending(hwnd, tag_save_words,
                                   {.total = 1,
                                    .nothing_reason = has_tag_ ? L"이 형식의 태그는 읽기만 할 수 있습니다"
                                                               : L"이 파일에는 저장할 수 있는 태그가 없습니다"});
        if (write_tag())
            close(IDOK);
        else
            show_job_ending(hwnd, tag_save_words, {.total = 1, .failure = tag_failure_reason(track_)});
    }

    // Fields that the user left alone are not set, so they keep their line ends and any further values.
    bool write_tag() {
        const opened_tag file(track_);
        if (!file.fields)
            return false;
        for (const tag_field& field : tag_fields)
            if (const std::wstring edited = text(field.control); edited != texts_as_read_[field.control])
                file.fields->set_field(field.name, edited.c_str());
        if (!file.fields->update())
            return false;
        update_entry(*file.fields);
        return true;
    }

    void update_entry(tag& fields) const {
        playlist* list = core::get_player(true)->find_playlist(playlist_id_.c_str());
        const list_info* entry = list ? list->entry_at(list->find_entry(track_.entry_id.c_str())) : nullptr;
        if (!entry)
            return;
        list_info changed = *entry;
        changed.artist = fields.get_field(L"Artist");
        changed.album = fields.get_field(L"Album");
        changed.title = fields.get_field(L"Title");
        changed.genre = fields.get_field(L"Genre");
        changed.date = fields.get_field(L"Year");
        changed.track = parse_int(fields.get_field(L"Track")).value_or(0);
        list->update_entry(track_.entry_id.c_str(), changed);
    }

    list_info track_;
    std::wstring playlist_id_;
    bool has_tag_ = false;
    bool can_save_ = false;
    // By control.
    std::map<int, std::wstring> texts_as_read_;
};

file_info_dialog the_dialog;

} // namespace

void show_file_info(HWND owner, const list_info& track) {
    if (the_dialog.open(owner))
        the_dialog.show_info(track);
}

void update_file_info(const list_info& track, const info_list& info) {
    the_dialog.update_info(track, info);
}
