/*
 * Plays one CD track by moving ripped sectors through a memory stream. open waits for the token,
 * finds the disc and opens the ripper on the track's sectors; read_chunk then copies ripped bytes
 * into stream_. Plain audio is handed out from there, while for DTS a delegate input reads the
 * same stream and its output gathers in decoded_. position_ is the time at the end of what was
 * produced, and get_position takes off what is still held. seek reopens the ripper at another
 * sector, and close gives the token back, but the registration as a reader lasts until the
 * destructor.
 */
#include "plugins/input/cdda/cdda_input.h"

#include "common/core/byte_reader.h"
#include "common/core/core.h"
#include "contracts/list_info.h"
#include "plugins/input/cdda/cd_reader.h"
#include "plugins/input/cdda/cdda_settings.h"
#include "plugins/input/cdda/disc_registry.h"
#include "plugins/input/cdda/track_path.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr DWORD token_patience_ms = 10000;
constexpr const wchar_t* dts_stream_name = L"c:\\dummy.dts";
constexpr int dts_probe_bytes = 7056;
// is_dts_sync looks at up to six bytes, so a test at 7050 ends on byte 7055, the last of the
// probe.
constexpr int dts_last_sync = 7050;
constexpr int dts_last_match = 7043;
// A chunk header takes eight bytes, so one that begins before 7048 lies wholly within the probe.
constexpr int dts_last_chunk = 7048;
constexpr int dts_read_ahead = 24576;
constexpr int dts_decode_step = 512;
constexpr double cd_bitrate = 1411.2;
constexpr int track_range_spare = 4096;

// An auto-reset event that starts signalled: one successful wait takes the token, and SetEvent
// lets the next waiter in.
HANDLE reader_token = nullptr;

// Indexed by the low four bits of the byte eight places after the sync start: 8 gives 44100. A 0
// marks a code that detect_dts turns down.
constexpr std::array<int, 16> dts_sample_rates = {0,     8000, 16000, 32000, 0,     0,     11025, 22050,
                                                  44100, 0,    0,     12000, 24000, 48000, 96000, 192000};

// The sync word in its four layouts: 14-bit words in little and big endian, then 16-bit words in
// big and little endian. The 14-bit forms need two more bytes to be told apart from other data.
bool is_dts_sync(const std::uint8_t* p) {
    return (p[0] == 0xFF && p[1] == 0x1F && p[2] == 0x00 && p[3] == 0xE8 && (p[4] & 0xF0) == 0xF0 && p[5] == 0x07) ||
           (p[0] == 0x1F && p[1] == 0xFF && p[2] == 0xE8 && p[3] == 0x00 && p[4] == 0x07 && (p[5] & 0xF0) == 0xF0) ||
           (p[0] == 0x7F && p[1] == 0xFE && p[2] == 0x80 && p[3] == 0x01) ||
           (p[0] == 0xFE && p[1] == 0x7F && p[2] == 0x01 && p[3] == 0x80);
}

void give_token_back() {
    if (reader_token)
        SetEvent(reader_token);
}

} // namespace

void create_reader_token() {
    if (!reader_token)
        reader_token = CreateEventW(nullptr, FALSE, TRUE, nullptr);
}

void close_reader_token() {
    if (reader_token)
        CloseHandle(reader_token);
    reader_token = nullptr;
}

cdda_input::~cdda_input() {
    // The ripper and the disc are let go while this object still counts as a reader.
    close();
    if (holds_reader_)
        release_reader();
}

bool cdda_input::accepts_file(stream* source, const wchar_t* path) {
    const std::wstring name = path && *path ? path : source ? source->path : L"";
    return is_cd_path(name);
}

bool cdda_input::open(stream*, const list_info* track, int resolution, int dither) {
    // The token is awaited before the reader lock is taken. Waiting under the lock would keep the
    // holder's close() out, and with it the token, until the ten seconds had passed.
    if (!reader_token || WaitForSingleObject(reader_token, token_patience_ms) != WAIT_OBJECT_0)
        return false;
    auto_sync hold(reader_lock());
    if (open_track(track, resolution, dither))
        return true;
    // close() returns the token only when holds_token_ was set and clears that flag, so it is
    // noted first. Returning the token twice could let two waiters in.
    const bool token_with_reading = holds_token_;
    close();
    if (!token_with_reading)
        give_token_back();
    return false;
}

bool cdda_input::open_track(const list_info* track, int resolution, int dither) {
    const auto path = parse_track_path(track ? track->path : L"");
    // holds_reader_ is never cleared, so an object that got this far once, even without success,
    // refuses another open.
    if (!path || holds_reader_)
        return false;
    // Set before the call, so the destructor calls release_reader even when acquire_reader fails.
    holds_reader_ = true;
    if (!acquire_reader())
        return false;
    build_drive_list();
    disc_ = find_disc_by_serial_and_letter(path->serial, path->letter);
    if (!disc_)
        return false;
    cd_reader& reader = cd_reader::instance();
    drive_params params = reader.get_drive_params();
    params.jitter_correction = settings().jitter;
    reader.set_drive_params(params);

    track_ = path->track;
    entry_ = disc_->find_track(track_);
    if (!entry_ || entry_->is_data())
        return false;
    track_bytes_ = std::int64_t(disc_->track_sectors(*entry_)) * mmc_device::sector_bytes;
    int chunk_bytes = 0;
    if (reader.open_ripper(&chunk_bytes, entry_->start, disc_->track_end_sector(track_)) != 0)
        return false;
    // Set only once the ripper is open, because close() goes by this flag both to close the ripper
    // and to return the token.
    holds_token_ = true;

    rip_buffer_.resize(std::size_t(chunk_bytes + track_range_spare));
    stream_.reset(new memory_stream(track_bytes_));
    stream_->open(dts_stream_name);
    at_end_ = false;
    position_ = 0;
    // The probe must be filled completely, so a track with fewer than 7056 bytes does not open.
    if (fill_stream(dts_probe_bytes) != chunk::read)
        return false;
    if (settings().dts) {
        // Without a decoder for them the frames are played as they are, from the first byte.
        std::string held(std::size_t(stream_->get_buffered()), '\0');
        stream_->peek(held.data(), int(held.size()));
        stream_->seek(0, SEEK_SET);
        if (detect_dts())
            find_delegate(resolution, dither);
        // Detection drops the bytes before the sync, and a candidate that failed to open may have
        // read more, so the saved copy replaces whatever is left.
        if (!delegate_) {
            stream_->clear();
            stream_->write(held.data(), int(held.size()));
        }
    }
    format_ = format_info{audio_format()};
    format_.duration = double(track_bytes_) / cd_disc::bytes_per_second;
    format_.bitrate = cd_bitrate;
    if (delegate_) {
        // The delegate decides the sample format, but the duration stays the one worked out from
        // the sectors, which seek relies on.
        const double duration = format_.duration;
        delegate_format_ = format_info{audio_format()};
        delegate_->get_format(&delegate_format_);
        format_ = delegate_format_;
        format_.duration = duration;
        // The delegate's position counts what it has decoded.
        position_ = 0;
    }
    return true;
}

// The delegate goes before the stream that it reads, and the ripper before the disc. The token is
// returned last, so the next holder finds the ripper closed.
void cdda_input::close() {
    at_end_ = true;
    auto_sync hold(reader_lock());
    if (holds_token_)
        cd_reader::instance().close_ripper();
    delegate_.reset();
    stream_.reset();
    release_disc(disc_);
    disc_ = nullptr;
    entry_ = nullptr;
    if (holds_token_) {
        holds_token_ = false;
        give_token_back();
    }
}

cdda_input::chunk cdda_input::read_chunk() {
    int bytes = 0;
    const int result = cd_reader::instance().read_chunk(rip_buffer_.data(), &bytes, abort_);
    if (result == cd_reader::chunk_exhausted) {
        at_end_ = true;
        // Marks the stream as complete, which tells a decoder reading it that no more bytes will
        // follow. A failed read leaves at_end_ unset, so a later call can try again.
        stream_->finish();
        return chunk::ended;
    }
    if (result != cd_reader::chunk_ok)
        return chunk::failed;
    stream_->write(rip_buffer_.data(), bytes);
    // For plain audio, time advances as bytes are ripped: 35280 bytes add 0.2 seconds. With a
    // delegate, read_decoded counts its output instead.
    if (!delegate_)
        position_ += double(bytes) / cd_disc::bytes_per_second;
    return chunk::read;
}

// `bytes` more than the stream holds now, for a prefill that has to see at least that much.
cdda_input::chunk cdda_input::fill_stream(int bytes) {
    // The count is a total: with 5000 bytes held and 7056 asked for, reading goes on until at
    // least 7056 are held.
    while (stream_->get_buffered() < bytes) {
        if (at_end_)
            return chunk::ended;
        if (const chunk result = read_chunk(); result != chunk::read)
            return result;
    }
    return chunk::read;
}

namespace {

// Where the audio of a wave file begins within the first bytes, or -1 when it lies beyond them. 0 for other data.
int wave_data_start(std::string_view head) {
    byte_reader in(head);
    if (!in.skip_magic("RIFF") || !in.skip(4) || !in.skip_magic("WAVE") || !in.skip_magic("fmt "))
        return 0;
    // The first chunk after "fmt " begins at 20 plus the format size: with 16 format bytes "data"
    // stands at 36 and its audio at 44. The 64-bit sum cannot wrap on a huge chunk size.
    for (std::uint64_t chunk = 20 + std::uint64_t(in.u32_le()); chunk < dts_last_chunk && in.seek(chunk);) {
        if (in.skip_magic("data"))
            return int(chunk) + 8;
        in.skip(4);
        chunk += std::uint64_t(in.u32_le()) + 8;
    }
    return -1;
}

} // namespace

// Only peeks until a sync is found, so a negative answer leaves the stream as it was. On success
// the bytes before the sync are consumed and the decoder starts on a frame.
bool cdda_input::detect_dts() {
    std::string head(dts_probe_bytes, '\0');
    if (stream_->peek(head.data(), dts_probe_bytes) < dts_probe_bytes)
        return false;
    const int start = wave_data_start(head);
    if (start < 0)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(head.data());
    for (int at = start; at <= dts_last_sync; ++at) {
        if (!is_dts_sync(p + at))
            continue;
        // The first sync decides: when its rate code is unusable, or would lie too near the end of
        // the probe, no later one is tried.
        if (at >= dts_last_match || dts_sample_rates[p[at + 8] & 0x0F] == 0)
            return false;
        std::vector<std::uint8_t> skipped(std::size_t(at) + 1);
        stream_->read(skipped.data(), at);
        return true;
    }
    return false;
}

// A candidate has to accept the name and also open the stream; one that fails to open is passed
// over for the next.
void cdda_input::find_delegate(int resolution, int dither) {
    list_info dts_track;
    dts_track.path = stream_->path;
    for (auto candidate : components<input>()) {
        if (candidate->accepts_file(stream_.get(), dts_stream_name) &&
            candidate->open(stream_.get(), &dts_track, resolution, dither)) {
            delegate_ = std::move(candidate);
            return;
        }
    }
}

void cdda_input::seek(double seconds) {
    auto_sync hold(reader_lock());
    if (!entry_ || !stream_)
        return;
    seconds = std::max(seconds, 0.0);
    // Time becomes a share of the track's bytes: 60 seconds of a 240-second track of 42336000
    // bytes is byte 10584000, which is 4500 sectors after the start. The lower bound on the
    // duration prevents a division by zero.
    offset_ = std::int64_t(seconds / std::max(format_.duration, 1e-9) * double(track_bytes_));
    offset_ = std::clamp<std::int64_t>(offset_, 0, track_bytes_);
    stream_->clear();
    // Takes back the end mark that read_chunk may have set, since new bytes follow.
    stream_->finish(false);
    cd_reader& reader = cd_reader::instance();
    reader.close_ripper();
    int chunk_bytes = 0;
    const std::int32_t first = entry_->start + std::int32_t(offset_ / mmc_device::sector_bytes);
    reader.open_ripper(&chunk_bytes, std::min(first, disc_->track_end_sector(track_)), disc_->track_end_sector(track_));
    // Must come before the refill below, because fill_stream stops at once while at_end_ is set.
    at_end_ = false;
    position_ = seconds;
    // The new sector rarely begins on a frame, so old output is dropped, the delegate restarts at
    // 0 on the refilled stream, and detection skips ahead to the next sync.
    if (delegate_) {
        decoded_.clear();
        delegate_->seek(0.0);
        if (fill_stream(dts_probe_bytes) == chunk::read)
            detect_dts();
    }
}

format_info* cdda_input::get_format(format_info* format) {
    *format = format_;
    return format;
}

// Bytes per second of the output: 16 bits, 2 channels and 44100 Hz give 176400. At least 1, since
// callers divide by it.
double cdda_input::byte_rate() const {
    const format_info& rate = delegate_ ? delegate_format_ : format_;
    return std::max(double(rate.bits) * rate.channels * rate.samplerate / 8, 1.0);
}

// With 10 seconds produced and 88200 bytes still held at 176400 a second, the position is 9.5.
double cdda_input::get_position() {
    const double held = delegate_ ? double(decoded_.size()) : stream_ ? double(stream_->get_buffered()) : 0;
    return std::max(position_ - held / byte_rate(), 0.0);
}

int cdda_input::read(void* buffer, int bytes) {
    auto_sync hold(reader_lock());
    if (!stream_ || bytes <= 0)
        return stream_ ? 0 : -1;
    return delegate_ ? read_decoded(buffer, bytes) : read_pcm(buffer, bytes);
}

// The last bytes of a track are handed out even when they are fewer than were asked for. A failed read ends the
// call with what is held, and the next call tries the disc again.
int cdda_input::read_pcm(void* buffer, int bytes) {
    fill_stream(bytes);
    const int count = stream_->read(buffer, bytes);
    return count > 0 ? count : -1;
}

// The decoder is fed ahead of what it is asked for, and once the disc has ended it is drained, so that the frames
// still buffered are heard too.
int cdda_input::read_decoded(void* buffer, int bytes) {
    std::array<std::uint8_t, dts_decode_step> step;
    for (int idle = 0; int(decoded_.size()) < bytes && idle < idle_decoder_reads;) {
        // A disc failure stops the loop only when the stream is empty; otherwise the decoder still
        // gets the bytes that are left.
        if (!at_end_ && fill_stream(dts_read_ahead) == chunk::failed && stream_->get_buffered() == 0)
            break;
        const int got = delegate_->read(step.data(), dts_decode_step);
        if (got < 0)
            break;
        // Empty reads are counted only in a row, as a decoder may need several before it has a
        // full frame. The limit keeps a drained decoder from looping forever.
        if (got == 0) {
            ++idle;
            continue;
        }
        idle = 0;
        decoded_.insert(decoded_.end(), step.begin(), step.begin() + got);
        position_ += got / byte_rate();
    }
    return take_decoded(buffer, bytes);
}

int cdda_input::take_decoded(void* buffer, int bytes) {
    const int count = std::min(bytes, int(decoded_.size()));
    if (count == 0)
        return -1;
    std::memcpy(buffer, decoded_.data(), std::size_t(count));
    decoded_.erase(decoded_.begin(), decoded_.begin() + count);
    return count;
}
