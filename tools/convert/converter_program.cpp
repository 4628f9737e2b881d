// The program that writes each converted file: it loads one writer library, encodes the PCM that arrives on its
// standard input and prints the path of the file it writes, in UTF-8.
//
//     vumo_convert.exe "LIBRARY" "WRITER NAME" "FOLDER\NAME" CHANNELS,RATE,BITS,TYPE,MASK
//
// It exits with 0 only when all of its input was encoded and the file was closed well; input without audio gives no
// file and no path. A file that could not be written to its end is removed, so that no cut-short file stands under
// the name of a good one; a full disk exits with a code of its own, for the player to name the disk.
#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/text.h"
#include "contracts/module.h"
#include "contracts/writer.h"
#include "tools/convert/pcm_arguments.h"

#include <windows.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

enum exit_code {
    converted = 0,
    bad_arguments = 1,
    no_writer = 2,
    not_opened = 3,
    not_encoded = 4,
    no_audio = 5,
    disk_full = 6,
};

// Whether the last write failed for want of room, as the C runtime or the system tells it.
bool disk_was_full() {
    return errno == ENOSPC || is_disk_full(GetLastError());
}

// The libraries beside the program are registered, since a writer may read back its file through a stream; none of
// their app_lifecycle hooks runs. A library from elsewhere is taken straight from its file.
component_ptr<writer> find_writer(const wchar_t* library_path, std::wstring_view name) {
    core::load_library();
    auto named = [&](writer& candidate) { return equal_ignoring_case(or_empty(candidate.get_name()), name); };
    if (auto found = find_component<writer>([&](writer& candidate) {
            return named(candidate) && equal_ignoring_case(or_empty(candidate.get_module_path()), library_path);
        }))
        return found;
    HMODULE library = LoadLibraryW(library_path);
    if (!library)
        return nullptr;
    auto* entry = reinterpret_cast<get_component_function*>(
        reinterpret_cast<void*>(GetProcAddress(library, "vumo_get_component")));
    component_module* module = entry ? entry(nullptr, library, library_path) : nullptr;
    for (component_registrar* record = module ? module->get_registrar_list() : nullptr; record; record = record->next) {
        if (record->kind != writer::kind)
            continue;
        component_ptr<writer> candidate(static_cast<writer*>(record->get_component()));
        if (candidate && named(*candidate))
            return candidate;
    }
    return nullptr;
}

void print(const std::wstring& text) {
    const std::string bytes = to_utf8(text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

// Whole frames go to the writer; a part of a frame waits for the rest. The writer opens its file with the first frame,
// so that input without audio leaves none.
exit_code encode_input(writer& encoder, const wchar_t* path, const audio_format& format) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const std::size_t frame = std::size_t(format.frame_size());
    std::vector<char> buffer(frame * 65536);
    std::size_t held = 0;
    bool opened = false, encoded = true, full = false;
    errno = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(input, buffer.data() + held, DWORD(buffer.size() - held), &read, nullptr) || read == 0)
            break;
        held += read;
        const std::size_t whole = held / frame * frame;
        if (whole > 0 && !opened) {
            if (!encoder.open(writer_use::file, path, nullptr))
                return not_opened;
            opened = true;
            print(or_empty(encoder.get_file_path()));
        }
        if (whole > 0 && encoder.write(&format, buffer.data(), int(whole)) < 0) {
            encoded = false;
            full = disk_was_full();
            break;
        }
        std::copy(buffer.begin() + std::ptrdiff_t(whole), buffer.begin() + std::ptrdiff_t(held), buffer.begin());
        held -= whole;
    }
    if (!opened)
        return no_audio;
    const bool closed = encoder.close() == 0;
    if (encoded && closed)
        return converted;
    full = full || (!closed && disk_was_full());
    const std::wstring written = or_empty(encoder.get_file_path());
    if (!written.empty())
        DeleteFileW(written.c_str());
    return full ? disk_full : not_encoded;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5)
        return bad_arguments;
    const std::optional<audio_format> format = parse_pcm_arguments(argv[4]);
    if (!format || *argv[3] == 0)
        return bad_arguments;
    component_ptr<writer> encoder = find_writer(argv[1], argv[2]);
    if (!encoder)
        return no_writer;
    return encode_input(*encoder, argv[3], *format);
}
