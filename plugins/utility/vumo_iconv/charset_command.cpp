/*
 * Offers the charset menu and runs the picked item over the selected playlist rows. A menu index
 * is a position in one table that the count, the captions and execute share. For an entry with a
 * charset, execute hands the rows one by one to convert_row, which tries the ID3v2 tag first and
 * the cue sheet second. The one that succeeds overwrites texts in the row itself, then passes the
 * row on to the active playlist. A message appears at the end only when no row could be converted.
 */
#include "plugins/utility/vumo_iconv/charset_command.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "contracts/main_window.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "plugins/utility/vumo_iconv/cue_charset_reader.h"
#include "plugins/utility/vumo_iconv/id3v2_charset_reader.h"

#include <windows.h>

#include <algorithm>
#include <span>

namespace {

// The position in this table is the menu index, and execute takes index 0 for the help text, so
// that entry has to stay first. Entries with a null charset do nothing when executed. The first
// string goes to the converter as it stands, so it must be a name the converter knows; the second
// is only shown.
constexpr charset_choice charsets[] = {
    {nullptr, L"도움말"},
    {nullptr, L"-"},
    {"EUC-KR", L"대한민국 - EUC-KR"},
    {"CP949", L"대한민국 - Korean (Windows)"},
    {"JOHAB", L"대한민국 - JOHAB"},
    {nullptr, L"-"},
    {"EUC-JP", L"일본 - EUC-JP"},
    {"SHIFT-JIS", L"일본 - SHIFT-JIS"},
    {"CP932", L"일본 - SHIFT-JIS (Windows)"},
    {nullptr, L"-"},
    {"EUC-CN", L"중국 - EUC-CN"},
    {"EUC-TW", L"타이완 - EUC-TW"},
    {"BIG5", L"중국 - BIG5"},
    {"CP950", L"중국 - Traditional Big5"},
    {nullptr, L"-"},
    {"VISCII", L"베트남 - VISCII"},
    {"CP1258", L"베트남 - Windows"},
    {nullptr, L"-"},
    {"ISO-8859-1", L"유럽 - 서유럽 1"},
    {"ISO-8859-2", L"유럽 - 중앙 유럽"},
    {"ISO-8859-3", L"유럽 - 서유럽 3"},
    {"ISO-8859-4", L"유럽 - 발트어"},
    {"ISO-8859-5", L"유럽 - 키릴"},
    {"ISO-8859-7", L"유럽 - 그리스"},
    {"ISO-8859-9", L"유럽 - 서유럽 5"},
    {"ISO-8859-15", L"유럽 - 서유럽 9"},
    {"ASCII", L"유럽 - 아스키"},
    {nullptr, L"-"},
    {"CP1250", L"유럽 - 중앙유럽 (Windows)"},
    {"CP1251", L"유럽 - 키릴 (Windows)"},
    {"CP1252", L"유럽 - 서유럽 1 (Windows)"},
    {"CP1253", L"유럽 - 그리스 (Windows)"},
    {"CP1254", L"유럽 - 터키 (Windows)"},
    {"CP1257", L"유럽 - 발트어 (Windows)"},
    {nullptr, L"-"},
    {"MacRoman", L"유럽 - 서유럽 (Mac)"},
    {"MacCentralEurope", L"유럽 - 중앙유럽 (Mac)"},
    {"MacIceland", L"유럽 - 아이슬랜드 (Mac)"},
    {"MacCroatian", L"유럽 - 크로아티아 (Mac)"},
    {"MacRomania", L"유럽 - 루마니아 (Mac)"},
    {"MacCyrillic", L"유럽 - 키릴 (Mac)"},
    {"MacUkraine", L"유럽 - 우크라이나 (Mac)"},
    {"MacGreek", L"유럽 - 그리스 (Mac)"},
    {"MacTurkish", L"유럽 - 터키 (Mac)"},
    {"Macintosh", L"유럽 - 맥킨토시"},
    {nullptr, L"-"},
    {"ISO-8859-6", L"서아시아 - 아랍어"},
    {"ISO-8859-8", L"서아시아 - 히브리어"},
    {"CP1255", L"서아시아 - 히브리어 (Windows)"},
    {"CP1256", L"서아시아 - 아랍어 (windows)"},
    {"MacHebrew", L"서아시아 - 히브리어 (Mac)"},
    {"MacArabic", L"서아시아 - 아랍어 (Mac)"},
};

constexpr const wchar_t* help_text = L"문자열 코드 변환은 유니코드가 아닌 각국 고유의 문자 코드로 저장된 경우\n"
                                     L"유용하게 사용할 수 있습니다\n"
                                     L"현재 ID3V2 태그와 큐시트만 지원합니다 (아스키 태그일 경우만)\n"
                                     L"그외 APE, Ogg, WMA 등은 태그 자체가 유니코드이므로 변환할 필요가 없습니다\n"
                                     L"또한 태그 편집 기능이 아니므로 저장이 되지 않고 리스트에서만 변경이 됩니다\n"
                                     L"추후 freedb 태그 지원 및 저장 기능을 추가할 예정입니다.";

// Both conversions refuse such a path before they open a stream.
bool is_address(std::wstring_view path) {
    return path.find(L"://") != std::wstring_view::npos;
}

// The playlist on show takes the row's new texts; a row that no playlist holds changes only in place.
void show_in_playlist(const list_info& row) {
    if (row.entry_id.empty())
        return;
    // Only the active playlist is searched. When there is no player, no playlist or no such entry,
    // nothing is reported back, and the conversion still counts as done because the row itself has
    // changed.
    if (play_manager* player = core::get_player(true))
        if (playlist* list = player->get_active_playlist())
            if (list->locate_entry(row.entry_id.c_str()) != list->end())
                list->update_entry(row.entry_id.c_str(), row);
}

// read_id3v2_with_charset also accepts a tag at the end of a stream, so this check limits the
// conversion to streams that begin with one. A stream that cannot seek, or that yields fewer than
// ten bytes, counts as having no tag.
bool starts_with_id3(stream& source) {
    if (!source.can_seek())
        return false;
    const std::int64_t position = source.tell();
    char header[10] = {};
    const bool read = source.seek(0, SEEK_SET) == 0 && source.read(header, sizeof header) == sizeof header;
    // The position is put back whether or not the read worked, so the check leaves no trace for
    // the next reader.
    source.seek(position, SEEK_SET);
    return read && std::string_view(header, 3) == "ID3";
}

bool convert_from_id3v2(list_info& row, const char* charset) {
    if (is_address(row.path) || has_extension(row.path, {L"cue", L"ogg"}))
        return false;
    const component_ptr<stream> source = core::create_stream(row.path.c_str(), false);
    if (!source || !starts_with_id3(*source))
        return false;
    id3v2_text_record tag;
    if (!read_id3v2_with_charset(*source, tag, charset))
        return false;
    // The five texts are replaced, not merged: the record starts out fresh, so a text without a
    // frame does not keep the row's old value.
    row.album = tag[id3v2_text_record::album].wstr();
    row.artist = tag[id3v2_text_record::artist].wstr();
    row.genre = tag[id3v2_text_record::genre].wstr();
    row.title = tag[id3v2_text_record::title].wstr();
    row.date = tag[id3v2_text_record::date].wstr();
    show_in_playlist(row);
    return true;
}

// Works on a row whose path has the form number, file name and more, parted by bars. For
// "2|disc.wav|..." the second listed track must name disc.wav, otherwise the sheet no longer fits
// the row and nothing is changed.
bool convert_from_cue_sheet(list_info& row, const char* charset) {
    if (is_address(row.path) || !has_extension(row.path, {L"cue"}) || !row.subtrack)
        return false;
    const component_ptr<stream> source = core::create_stream(row.path.c_str(), false);
    if (!source)
        return false;
    const std::vector<std::wstring_view> parts = split(std::wstring_view(row.path), L'|');
    if (parts.size() < 2)
        return false;
    const std::optional<int> number = parse_int(parts[0]);
    std::vector<cue_track_entry> tracks;
    bool utf8 = false;
    // The first pass has neither record nor converter: it only lists the tracks and finds out
    // whether the sheet is UTF-8, which decides how the file names are decoded below.
    const int count = read_cue_sheet_with_charset(*source, tracks, nullptr, &utf8, nullptr);
    // A number from the path that the sheet does not have, zero or negative included, names no track.
    if (!number || *number < 1 || count < *number)
        return false;
    // The number counts listed tracks from one and is not the sheet's own track number. If track 1
    // is a data track and 2 and 3 are audio, number 1 is the entry of track 2.
    const std::string& sheet_file = tracks[*number - 1].file;
    if (!equal_ignoring_case(utf8 ? from_utf8(sheet_file) : from_ansi(sheet_file), parts[1]))
        return false;
    // Here the sheet's own track number is matched. A negative start means that the track has no
    // usable index.
    const auto entry = std::ranges::find(tracks, row.track, &cue_track_entry::track);
    if (entry == tracks.end() || entry->start < 0)
        return false;

    // The track number must be set before the second pass, since the reader compares it with each
    // TRACK line to decide which texts belong to this record.
    list_info record{.track = row.track, .path = utf8 ? from_utf8(entry->file) : from_ansi(entry->file)};
    iconv_charset converter;
    // The target has to be UTF-8 because legacy_text::decode reads the converter's output as
    // UTF-8.
    converter.set_charset(charset, "UTF-8");
    std::vector<cue_track_entry> ignored;
    // The same stream can be read again because the reader seeks to the start by itself. The list
    // of this pass is thrown away; only the record matters.
    read_cue_sheet_with_charset(*source, ignored, &record, nullptr, &converter);
    row.artist = record.artist;
    row.album = record.album;
    row.title = record.title;
    row.genre = record.genre;
    row.date = record.date;
    show_in_playlist(row);
    return true;
}

} // namespace

// At most one of the two can succeed: a cue path is refused by the first for its extension, and a
// path of another kind by the second.
bool convert_row(list_info& row, const char* charset) {
    return convert_from_id3v2(row, charset) || convert_from_cue_sheet(row, charset);
}

int iconv_convert_command::get_count() {
    return static_cast<int>(std::size(charsets));
}

void iconv_convert_command::get_caption(int index, const wchar_t** caption) {
    if (index < 0 || index >= get_count()) {
        *caption = nullptr;
        return;
    }
    // The caller gets a pointer into caption_, which the next call with a valid index overwrites,
    // so a caption that is needed longer must be copied.
    caption_ = std::wstring(L"문자열 코드 변환|") + charsets[index].display_name;
    *caption = caption_.c_str();
}

void iconv_convert_command::execute(int index, const std::vector<list_info*>& selection) {
    if (index == 0) {
        // Without a main window the owner stays null, and the box is shown without an owner
        // window.
        HWND owner = nullptr;
        if (auto window = first_component<main_window>())
            owner = window->get_playlist_hwnd();
        MessageBoxW(owner, help_text, product_name, MB_OK);
        return;
    }
    // Separators end here too, as their charset is null.
    if (index < 0 || index >= get_count() || !charsets[index].charset)
        return;
    int converted = 0, rows = 0;
    for (list_info* row : selection)
        if (row) {
            // Null entries are not counted, so a selection that is empty or holds nothing but
            // nulls brings up no message. With five rows of which one converts, the message stays
            // away as well.
            ++rows;
            converted += convert_row(*row, charsets[index].charset);
        }
    // Rows whose tags are Unicode already, or that hold no tag of the two kinds, are left as they are.
    if (rows > 0 && converted == 0) {
        HWND owner = nullptr;
        if (auto window = first_component<main_window>())
            owner = window->get_playlist_hwnd();
        MessageBoxW(owner,
                    L"선택한 곡에 변환할 태그가 없습니다\n"
                    L"ID3V2 태그와 큐시트만 변환하며, 그외 태그는 유니코드이므로 변환할 필요가 없습니다",
                    product_name, MB_OK | MB_ICONINFORMATION);
    }
}
