// Plays Musepack, stream versions 7 and 8, through libmpcdec.
#pragma once

#include "shared/decoding/decoder_input.h"

#include <mpc/mpcdec.h>

inline constexpr const wchar_t* musepack_extensions = L"mpc;mpp;mp+";

// What the library reads: the bytes that were taken from the stream beforehand, then the stream.
struct mpc_source {
    stream* rest = nullptr;
    std::string start;
};

class musepack_decoder final : public decoder {
public:
    bool open(const decoder_request& request) override;
    bool decode(pcm_queue& out) override;
    std::optional<std::int64_t> seek(std::int64_t frame) override;

    const mpc_streaminfo& stream_info() const { return stream_info_; }

private:
    mpc_source source_;
    mpc_reader callbacks_{};
    std::unique_ptr<mpc_demux, decltype(&mpc_demux_exit)> demux_{nullptr, mpc_demux_exit};
    mpc_streaminfo stream_info_{};
    std::vector<float> sample_buffer_ = std::vector<float>(MPC_DECODER_BUFFER_LENGTH);
};

class mpc_input final : public decoder_input {
public:
    mpc_input()
        : decoder_input(musepack_extensions, L"audio/musepack;audio/x-musepack;audio/mpc;audio/mp+;audio/mpp") {}

private:
    std::unique_ptr<decoder> make_decoder(const stream&) override { return std::make_unique<musepack_decoder>(); }
};
