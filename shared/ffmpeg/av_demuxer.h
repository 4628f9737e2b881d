// The first audio track of a container, which libavformat reads from a `stream`.
#pragma once

#include "contracts/stream.h"
#include "shared/decoding/stream_io.h"
#include "shared/ffmpeg/av_handles.h"

#include <cstdint>
#include <memory>
#include <string>

class basic_tag;

// What libavformat reads of a stream: the stream, and its first bytes from `head_start` on, which are read already.
struct av_source : bounded_source {
    std::string head;
    std::int64_t head_start = 0;
};

// Sets a tag's fields from libavformat's names for them.
void copy_av_fields(const AVDictionary* fields, basic_tag& target);

class av_demuxer {
public:
    // `formats` names libavformat's demuxers that may take the data, as in "wav,flac".
    bool open(stream& source, const char* formats);
    // Before `open`: how much of the data libavformat may read to learn what it holds, such as AC-3 or DTS frames in
    // the PCM of a WAV file. It probes again at every power of two up to that, so that a tag read with the default
    // reads and searches the first five megabytes of every WAV file; a row of the playlist needs the start only.
    void probe_no_further_than(std::int64_t bytes) { probe_size_ = bytes; }
    // Reads ahead for what the container's header does not say. The packets are not lost. Looks no further than a few
    // megabytes for the first frames: a large file without any, all zeros say, would otherwise be read to its end.
    bool complete_description();
    // The packets from here on come from no more than a few megabytes of reading. A hole or damage that goes on for
    // longer ends the data, where searching through it for a frame would keep the reader from answering for as long.
    void search_from_here() { source_->allowance = farthest_search; }
    // Whether the container's header gives the track's channels, rate and length, as ASF's does, or FLAC's through the
    // decoder that opens from its stream information.
    bool header_describes() const;
    // Where the header gives the length: the file's length and bit rate, as libavformat's search for stream information
    // sets them from that length and the size of the file.
    void time_by_header();
    // Whether a WAV file's header says PCM and gives its length.
    bool header_says_pcm() const;
    // After `header_says_pcm`: whether the start of the data holds no AC-3 or DTS frames either, so that the header
    // describes the file. Reads the packets of that start, which are lost: `close` and open again to read them.
    bool start_holds_pcm();
    void close();

    AVStream& track() const { return *file_->streams[index_]; }
    const char* container_name() const { return file_->iformat->name; }
    double duration() const; // seconds; 0 when unknown
    double bitrate() const;  // kbit/s
    void copy_fields_to(basic_tag& target) const;

    // Valid until the next call; null at the end.
    AVPacket* next_packet();
    // Goes to the last packet that starts at or before that time, in the track's time base.
    bool seek(std::int64_t timestamp);

private:
    static constexpr std::int64_t unbounded = bounded_source::unbounded;
    // As far as libavformat itself probes by default. Parsing zeros for an AC-3 frame goes at some 30 MB/s.
    static constexpr std::int64_t farthest_search = 5'000'000;

    std::unique_ptr<av_source> source_;
    av_ptr<AVIOContext> io_;
    av_ptr<AVFormatContext> file_;
    av_ptr<AVPacket> packet_;
    int index_ = -1;
    std::int64_t probe_size_ = farthest_search;
};
