/*
 * Cuts checked rows of a track list out of their audio files into new files. plan_split turns rows
 * into jobs, taking times from the cue sheet where it has the track and from the row lengths
 * otherwise. run_split works through the jobs in order: it opens the source, creates a file under
 * a free name, extracts, checks the result and writes the tags. A failed job is noted in the
 * outcome and the next one goes on. Jobs of the same file should stand together, because the open
 * source is reused only from one job to the next.
 */
#include "track/track_splitting.h"

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "contracts/track_extractor.h"
#include "shared/cue_sheet/cue_sheet.h"

#include <fcntl.h>
#include <io.h>

#include <map>
#include <optional>

namespace {

struct format_choice {
    std::wstring_view extension;
    const wchar_t* extractor;
};

// Several extensions can share an extractor. A file whose extension is not listed gets no job from
// plan_split.
constexpr format_choice formats[] = {
    {L"mp3", L"mpeg"}, {L"mp2", L"mpeg"}, {L"mpga", L"mpeg"}, {L"ogg", L"ogg"}, {L"aac", L"aac"}, {L"ac3", L"ac3"},
};

const wchar_t* extractor_for(std::wstring_view path) {
    for (const format_choice& format : formats)
        if (equal_ignoring_case(extension_of(path), format.extension))
            return format.extractor;
    return nullptr;
}

// Sheets give a track's end to a frame of a second and lengths are measured, so a shortfall within this is none.
constexpr double longest_unnoticed_shortfall = 0.5;

// "3:05.2": minutes, seconds and tenths.
std::wstring clock_text(double seconds) {
    // Rounded to tenths before it is divided, so the carry comes out right: 59.97 gives 600 tenths
    // and "1:00.0", not "0:60.0".
    const auto tenths = static_cast<long long>(seconds * 10 + 0.5);
    return format_wide(L"%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
}

bool is_absolute(std::wstring_view path) {
    return path.starts_with(L"\\\\") || (path.size() > 2 && path[1] == L':');
}

// The sheets that the rows come from, each read once.
class sheets {
public:
    // A sheet that cannot be read is remembered as empty, so it is not opened again for each row.
    // The pointer stays good as long as this object lives, because a std::map does not move its
    // entries.
    const cue_sheet* of(const std::wstring& path) {
        auto [place, added] = read_.try_emplace(lower_case(path));
        if (added)
            if (auto source = core::create_stream(path.c_str(), false))
                place->second = cue_sheet::parse(*source);
        return place->second ? &*place->second : nullptr;
    }

private:
    std::map<std::wstring, std::optional<cue_sheet>> read_;
};

// The sum of the lengths of the rows right above that name the same file.
double start_by_lengths(std::span<const list_info> rows, std::size_t row, std::wstring_view file) {
    double start = 0;
    // Walks upward from the row before, unchecked rows included, and stops at the first row of
    // another file. With 100, 50 and 70 s of one file, the third row starts at 150.
    while (row-- > 0) {
        auto parts = split(rows[row].path, L'|');
        if (parts.size() != 3 || !equal_ignoring_case(parts[1], file))
            break;
        start += rows[row].length;
    }
    return start;
}

// Windows keeps these names for devices, even with an extension after them. COM and LPT count only
// with a digit from 1 to 9.
bool is_device_name(std::wstring_view name) {
    static const std::wstring_view devices[] = {L"CON", L"PRN", L"AUX", L"NUL"};
    for (std::wstring_view device : devices)
        if (equal_ignoring_case(name, device))
            return true;
    return name.size() == 4 && (starts_with_ignoring_case(name, L"COM") || starts_with_ignoring_case(name, L"LPT")) &&
           name[3] >= L'1' && name[3] <= L'9';
}

// The track's own number, or its place in the list from 1 when it has none.
int number_of(const split_job& job) {
    return job.track.track > 0 ? job.track.track : job.row + 1;
}

// Whether the format reads a text field that this track leaves empty: it then gives "-.mp3" or "가수- .mp3".
bool uses_an_empty_field(const split_job& job, const std::wstring& format) {
    // Fills the empty fields of a copy with a private-use character. If the formatted name then
    // differs, the format reads one of them.
    list_info marked = job.track;
    bool any_empty = false;
    for (std::wstring* field : {&marked.artist, &marked.title, &marked.album, &marked.date, &marked.genre})
        if (field->empty()) {
            *field = L"\uE000";
            any_empty = true;
        }
    return any_empty && core::title_format(format.c_str(), &marked) != core::title_format(format.c_str(), &job.track);
}

// A name that stays inside the folder, whatever the tags hold.
std::wstring file_name_for(const split_job& job, const std::wstring& format) {
    // For "live.mp3" and track 3 with an empty field in use, the name is "live 03".
    const std::wstring source = std::wstring(file_name_of(job.audio_path));
    const std::wstring evaluated = uses_an_empty_field(job, format)
                                       ? format_wide(L"%s %02d", source.substr(0, source.rfind(L'.')), number_of(job))
                                       : core::title_format(format.c_str(), &job.track);
    std::wstring name = utility::check_filename(evaluated.c_str()).wstr();
    std::erase_if(name, [](wchar_t letter) { return letter < L' '; });
    // Windows drops dots and blanks at the end, and ".." is no name.
    while (!name.empty() && (name.back() == L'.' || name.back() == L' '))
        name.pop_back();
    // Checked after the trimming, because "CON." only becomes "CON" there.
    if (is_device_name(name))
        name += L'_';
    return name.empty() ? format_wide(L"Track %02d", number_of(job)) : name;
}

// Creates a new file, adding " (2)", " (3)" and so on to the name while one of that name exists.
std::FILE* create_new_file(const std::wstring& folder, const std::wstring& name, std::wstring_view extension,
                           std::wstring& path) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::wstring stem = attempt == 1 ? name : format_wide(L"%s (%d)", name.c_str(), attempt);
        path = join_path(folder, stem + L'.' + std::wstring(extension));
        // CREATE_NEW makes the existence test and the creation one step, so a file that appears in
        // between is not overwritten.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            // Any other error would come back under the next name too, so the search ends. path
            // keeps the name last tried, which run_split uses for its message.
            return nullptr;
        }
        // On success the descriptor owns the handle, and closing the stream later closes both. On
        // failure the handle is still ours to close.
        int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (descriptor == -1) {
            CloseHandle(file);
            return nullptr;
        }
        return _wfdopen(descriptor, L"wb");
    }
    return nullptr;
}

// Adjusts the tags of the finished file. When it cannot be opened for tagging it stays as it is,
// and the outcome does not mention it.
void write_tags(const std::wstring& path, const list_info& track, bool copy_tags) {
    auto source = core::create_stream(path.c_str(), false);
    list_info record{.path = path};
    auto fields = source ? core::create_tag(source.get(), &record) : nullptr;
    if (!fields)
        return;
    // The gains are emptied whatever copy_tags says.
    for (const wchar_t* gain :
         {L"replaygain_track_gain", L"replaygain_track_peak", L"replaygain_album_gain", L"replaygain_album_peak"})
        fields->set_field(gain, L"");
    // Kept in a variable because the table below holds only pointers to the texts.
    const std::wstring number = std::to_wstring(track.track);
    const std::pair<const wchar_t*, const std::wstring*> copied[] = {
        {L"ARTIST", &track.artist}, {L"ALBUM", &track.album}, {L"TITLE", &track.title},
        {L"TRACK", &number},        {L"YEAR", &track.date},   {L"GENRE", &track.genre},
    };
    // Without copy_tags the fields are set to empty rather than skipped, so values already in the
    // new file do not stay.
    for (auto [name, value] : copied)
        fields->set_field(name, copy_tags ? value->c_str() : L"");
    fields->update();
}

} // namespace

std::vector<split_job> plan_split(std::span<const list_info> rows, std::span<const bool> checked) {
    sheets read;
    std::vector<split_job> jobs;
    for (std::size_t row = 0; row < rows.size() && row < checked.size(); ++row) {
        auto parts = split(rows[row].path, L'|');
        if (!checked[row] || parts.size() != 3 || !extractor_for(parts[1]))
            continue;
        const std::wstring sheet_path(parts[2]), file(parts[1]);
        // A relative name in a sheet counts from the sheet's folder. The start of 0 and the end of
        // -1 are replaced below.
        split_job job{rows[row], is_absolute(file) ? file : join_path(folder_of(sheet_path), file), 0, -1, int(row)};
        const cue_sheet* sheet = read.of(sheet_path);
        // A number that cannot be read is looked up as 0.
        if (const cue_track* track = sheet ? sheet->find(parse_int(parts[0]).value_or(0), file) : nullptr) {
            job.start = track->start;
            // A track without an end in the sheet gets -1, for which run_split skips the check for
            // a short track.
            job.end = track->end.value_or(-1);
        } else {
            job.start = start_by_lengths(rows, row, file);
            job.end = job.start + rows[row].length;
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// The callback starting must hold a function, since calling an empty std::function throws. It runs
// on this thread, once the output file of a job exists.
split_outcome run_split(std::span<const split_job> jobs, const split_options& options,
                        const std::function<void(std::size_t, const std::wstring&)>& starting) {
    split_outcome outcome;
    component_ptr<stream> source;
    // Declared after the source, so it is destroyed before the source it has opened.
    component_ptr<track_extractor> extractor;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        const split_job& job = jobs[index];
        const std::wstring extension(extension_of(job.audio_path));
        const std::wstring name = file_name_for(job, options.name_format);
        const std::wstring track = format_wide(L"트랙 %d", number_of(job));
        auto fail = [&](const wchar_t* why) {
            outcome.failures.push_back(failed_item(track + L": " + name + L'.' + extension, why));
        };
        // A source that could not be opened is tried again for the next job, even for the same
        // path.
        if (!source || !equal_ignoring_case(source->path, job.audio_path)) {
            extractor.reset();
            source = core::create_stream(job.audio_path.c_str(), false);
            if (source)
                if ((extractor = find_component<track_extractor>([&](track_extractor& candidate) {
                         // extractor_for must not give null here; plan_split lets through only
                         // files whose extension it knows.
                         return equal_ignoring_case(candidate.get_format_name(), extractor_for(job.audio_path));
                     })))
                    extractor->open(source.get());
        }
        if (!source) {
            fail(L"원본 파일을 열 수 없습니다");
            continue;
        }
        if (!extractor) {
            fail(L"이 형식을 자를 수 있는 구성 요소가 없습니다");
            continue;
        }

        std::wstring path;
        std::FILE* output = create_new_file(options.folder, name, extension, path);
        if (!output) {
            outcome.failures.push_back(
                failed_item(track + L": " + name + L'.' + extension, write_failure_reason(path, GetLastError())));
            continue;
        }
        starting(index, name);
        // Cleared so that an error found after a failed cut comes from this job and not from an
        // earlier call.
        SetLastError(ERROR_SUCCESS);
        const bool cut = extractor->extract(output, job.start, job.end);
        // fclose writes out what is still buffered, so a full disk may show only here.
        const bool closed = std::fclose(output) == 0;
        if (!cut || !closed) {
            // A file cut short must not stand under the name of a good one.
            const DWORD error = GetLastError();
            // The error is read before this call, which can replace it.
            DeleteFileW(path.c_str());
            outcome.failures.push_back(
                failed_item(track + L": " + name + L'.' + extension,
                            error == ERROR_SUCCESS ? L"트랙을 자르지 못했습니다" : write_failure_reason(path, error)));
            continue;
        }
        // The extractor ends a track with the source's audio; a track that should reach further is short.
        if (const double audio_end = extractor->get_length();
            job.end != -1 && job.end > audio_end + longest_unnoticed_shortfall)
            outcome.cut_short.push_back(format_wide(L"%s: %s.%s (%s 중 %s까지)", track, name, extension,
                                                    clock_text(job.end), clock_text(audio_end)));
        write_tags(path, job.track, options.copy_tags);
        // Differs when create_new_file had to add a number, such as " (2)", to the name.
        if (const std::wstring_view written_name = file_name_of(path); written_name != name + L'.' + extension)
            outcome.renamed.push_back(track + L": " + std::wstring(written_name) + L" (" + name + L'.' + extension +
                                      L" 대신)");
        outcome.written.push_back(path);
    }
    return outcome;
}
