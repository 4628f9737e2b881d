#include "tools/convert/external_converter.h"

#include "common/core/core.h"
#include "common/core/job_ending.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tools/convert/pcm_arguments.h"

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

namespace {

// Each write into the pipe costs a round trip through the system, so PCM goes in large pieces.
constexpr std::size_t write_batch_bytes = 1 << 20;
// How far decoding may run ahead of the program.
constexpr std::size_t most_queued_bytes = 16 << 20;

// Long enough for an encoder to flush a large file; a program that takes longer counts as failed.
constexpr DWORD finish_patience_ms = 10 * 60 * 1000;

// How the program says that its disk had no room left for the file.
constexpr DWORD exit_disk_full = 6;

// Whether any codec of the system's compression manager turns 16-bit PCM into MPEG Layer-3: a codec that only
// decodes it offers its formats, but no way there.
bool acm_encodes_mp3() {
    WAVEFORMATEX pcm{.wFormatTag = WAVE_FORMAT_PCM,
                     .nChannels = 2,
                     .nSamplesPerSec = 44100,
                     .nAvgBytesPerSec = 44100 * 4,
                     .nBlockAlign = 4,
                     .wBitsPerSample = 16,
                     .cbSize = 0};
    DWORD largest = 0;
    if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != MMSYSERR_NOERROR)
        return false;
    std::vector<std::byte> suggested(std::max<DWORD>(largest, sizeof(MPEGLAYER3WAVEFORMAT)));
    auto* mp3 = reinterpret_cast<WAVEFORMATEX*>(suggested.data());
    mp3->wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    if (acmFormatSuggest(nullptr, &pcm, mp3, DWORD(suggested.size()), ACM_FORMATSUGGESTF_WFORMATTAG) !=
        MMSYSERR_NOERROR)
        return false;
    return acmStreamOpen(nullptr, nullptr, &pcm, mp3, nullptr, 0, 0, ACM_STREAMOPENF_QUERY) == MMSYSERR_NOERROR;
}

// Writers that rest on a codec of the system, and what a failure of theirs means when that codec is missing.
struct system_codec {
    std::wstring_view writer_name;
    bool (*installed)();
    const wchar_t* missing_words;
};

constexpr system_codec system_codecs[] = {
    {L"ACM MP3 Encoder", acm_encodes_mp3, L"MP3로 인코딩하는 ACM 코덱이 설치되어 있지 않습니다"},
};

// Arguments go between double quotes, which none of them can hold. A backslash before the closing quote would escape
// it, so the folder loses its last one.
std::wstring quoted(std::wstring_view text) {
    return L"\"" + std::wstring(text) + L"\"";
}

} // namespace

std::wstring external_converter::command_line(const std::wstring& program, const std::wstring& encoder_path,
                                              const std::wstring& encoder_name, const std::wstring& folder,
                                              const std::wstring& file_name, const audio_format& format) {
    std::wstring_view base = folder;
    while (!base.empty() && (base.back() == L'\\' || base.back() == L'/'))
        base.remove_suffix(1);
    return quoted(program) + L" " + quoted(encoder_path) + L" " + quoted(encoder_name) + L" " +
           quoted(std::wstring(base) + L"\\" + file_name) + L" " + pcm_arguments(format);
}

external_converter::~external_converter() {
    if (open_)
        close_file();
    redirect::close();
}

bool external_converter::open(const std::wstring& encoder_path, const std::wstring& encoder_name,
                              const std::wstring& folder, const std::wstring& file_name, tag* source_tag,
                              const audio_format& format) {
    if (open_)
        close_file();
    {
        std::lock_guard hold(lock_);
        printed_.clear();
    }
    source_tag_ = source_tag;
    batch_.clear();
    written_path_.clear();
    folder_ = folder;
    encoder_name_ = encoder_name;
    exit_code_.reset();
    const std::wstring program = join_path(program_folder(), L"vumo_convert.exe");
    open_ = redirect::open(command_line(program, encoder_path, encoder_name, folder, file_name, format).c_str());
    if (open_) {
        input_ended_ = false;
        broken_ = false;
        feeder_ = std::thread([this] { feed(); });
    }
    return open_;
}

bool external_converter::close_file() {
    if (!open_) {
        stop_feeding();
        redirect::close();
        return false;
    }
    open_ = false;
    const bool flushed = flush();
    const bool fed = stop_feeding();
    const std::optional<DWORD> exit_code = finish(finish_patience_ms);
    exit_code_ = exit_code;
    const std::wstring path = get_output_path();
    written_path_ = path;
    redirect::close();
    {
        std::lock_guard hold(lock_);
        printed_.clear();
    }
    const bool written = flushed && fed && exit_code == 0u && !path.empty();
    if (written && source_tag_)
        copy_tags(path);
    // What a program that did not finish its file left of it must not stand under the name of a good one.
    if (!written && !path.empty())
        DeleteFileW(path.c_str());
    source_tag_ = nullptr;
    return written;
}

std::wstring external_converter::failure_reason() const {
    if (exit_code_ == exit_disk_full)
        return write_failure_reason(written_path_.empty() ? folder_ : written_path_, ERROR_DISK_FULL);
    if (exit_code_ && *exit_code_ != 0)
        for (const system_codec& codec : system_codecs)
            if (equal_ignoring_case(codec.writer_name, encoder_name_) && !codec.installed())
                return codec.missing_words;
    return {};
}

int external_converter::write(const void* data, int bytes) {
    if (!open_ || bytes < 0)
        return -1;
    const auto* begin = static_cast<const char*>(data);
    batch_.insert(batch_.end(), begin, begin + bytes);
    if (batch_.size() >= write_batch_bytes && !flush())
        return -1;
    return bytes;
}

bool external_converter::flush() {
    if (broken_)
        return false;
    if (batch_.empty())
        return true;
    std::unique_lock hold(queue_lock_);
    queue_changed_.wait(hold, [&] { return queued_bytes_ < most_queued_bytes || broken_; });
    queued_bytes_ += batch_.size();
    queue_.push_back(std::move(batch_));
    batch_.clear();
    queue_changed_.notify_all();
    return !broken_;
}

void external_converter::feed() {
    for (;;) {
        std::vector<char> piece;
        {
            std::unique_lock hold(queue_lock_);
            queue_changed_.wait(hold, [&] { return !queue_.empty() || input_ended_; });
            if (queue_.empty())
                return;
            piece = std::move(queue_.front());
            queue_.pop_front();
        }
        for (std::size_t offset = 0; offset < piece.size() && !broken_;) {
            const unsigned taken = input_stdin(piece.data() + offset, int(piece.size() - offset));
            if (taken == 0)
                broken_ = true;
            offset += taken;
        }
        std::lock_guard hold(queue_lock_);
        queued_bytes_ -= piece.size();
        queue_changed_.notify_all();
    }
}

bool external_converter::stop_feeding() {
    {
        std::lock_guard hold(queue_lock_);
        input_ended_ = true;
        queue_changed_.notify_all();
    }
    if (feeder_.joinable())
        feeder_.join();
    queue_.clear();
    queued_bytes_ = 0;
    return !broken_;
}

std::wstring external_converter::get_output_path() {
    std::lock_guard hold(lock_);
    return std::wstring(trimmed(from_utf8(printed_)));
}

void external_converter::write_stdout(const char* data, int bytes) {
    std::lock_guard hold(lock_);
    printed_.append(data, std::size_t(bytes));
}

void external_converter::copy_tags(const std::wstring& path) {
    component_ptr<stream> written = core::create_stream(path.c_str(), false);
    if (!written)
        return;
    list_info record;
    record.path = path;
    component_ptr<tag> target = core::create_tag(written.get(), &record);
    if (!target)
        return;
    for (const wchar_t* field : standard_tag_fields)
        target->set_field(field, or_empty(source_tag_->get_field(field)));
    target->update();
}
