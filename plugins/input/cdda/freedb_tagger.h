// The freedb window: takes the selected playlist entries as the tracks of one album, asks freedb for albums with
// those track lengths, and writes the chosen album's texts into the files whose rows stay selected. At most one is
// open. UI thread; each request to the server runs on a thread of its own while the window goes on taking its
// messages. Those may close the window, which gives the request up; the object then stays until its command has
// returned.
#pragma once

#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/list_info.h"
#include "contracts/menu_group.h"
#include "plugins/input/cdda/cddb_client.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class freedb_tagger : public only_window<freedb_tagger, framed_dialog> {
public:
    explicit freedb_tagger(const std::vector<list_info*>& selection);

    // Opens the window over the main window, unless one is open.
    static void open_for(const std::vector<list_info*>& selection);

    // The track times: the entries' lengths laid end to end, and the lead-out.
    static std::vector<msf_time> times_of(const std::vector<list_info>& entries);

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_closed() override;

    void run_command(int id, int code);
    // Lets waiting messages through. False when the window closed meanwhile.
    bool pump_survives();
    bool fetch_matches();
    void show_album_tracks();
    void apply_album_tags();
    struct request;
    // Asks the server on a thread of its own, the site list fetched first where it is empty, until `work` has done
    // with the first site. Null when the request was given up: the window closed meanwhile, the program began to
    // close, or a newer request took its place. Its thread then ends by itself.
    std::shared_ptr<request> ask_server(std::function<bool(request&, const cddb_site&)> work);
    void set_up_client();
    bool iso() const;

    std::vector<list_info> entries_;
    std::wstring playlist_id_;
    std::vector<msf_time> times_;
    std::vector<cddb_site> sites_;
    std::vector<cddb_match> matches_;
    // The entry last read, and the match that it was read for.
    std::optional<cddb_disc_record> record_;
    int record_match_ = -1;
    cddb_client client_;
    std::shared_ptr<request> asking_;
};

class freedb_menu final : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"FreeDB"; }
    menu_position get_menu_position() override { return menu_position::playlist; }
    int get_count() override { return 1; }
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;
};
