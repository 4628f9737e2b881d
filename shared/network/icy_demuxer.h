// Separates the audio of a SHOUTcast or Icecast stream from the metadata blocks that stand in it at a fixed interval.
// A block is one byte, and then sixteen times that many bytes of text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class icy_demuxer {
public:
    class receiver {
    public:
        virtual void on_audio(std::string_view bytes) = 0;
        // For every block; most hold no title.
        virtual void on_metadata(std::optional<std::string_view> title) = 0;

    protected:
        ~receiver() = default;
    };

    // With an interval of 0, all is audio.
    explicit icy_demuxer(std::int64_t interval = 0) : interval_(interval), audio_left_(interval) {}

    // Takes pieces of any size.
    void feed(std::string_view bytes, receiver& target);

private:
    std::size_t feed_block(std::string_view bytes, receiver& target);

    std::int64_t interval_;
    std::int64_t audio_left_;
    std::string block_;
};
