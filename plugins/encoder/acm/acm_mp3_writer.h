// MP3 through an installed ACM codec, in the codec's format chosen for the use. PCM at another rate than the format's
// is resampled first; the channels must be the format's.
#pragma once

#include "plugins/encoder/family/family_writer.h"
#include "plugins/encoder/family/use_settings.h"

#include <optional>

inline const use_settings acm_settings(L"acm mp3 %s encoder", {{L"codec", 0}, {L"format", 0}});

struct acm_choice {
    int codec = 0;
    int format = 0;
};
// The stored choice of a use, with an index outside the list taken as the first; empty when no codec makes MP3.
std::optional<acm_choice> read_acm_choice(writer_use use);

class acm_mp3_writer final : public family_writer {
public:
    acm_mp3_writer();

    // Fails when no installed codec makes MP3.
    bool open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) override;

private:
    void read_settings(writer_use use) override;
    std::unique_ptr<frame_encoder> start(const audio_format& format, encoded_output& out) override;

    std::optional<acm_choice> choice_;
};
