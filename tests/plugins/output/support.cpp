#include "tests/plugins/output/support.h"

#include "tests/kit/wait.h"

#include <stdexcept>

void write_all(output& target, const audio_format& format, std::string_view pcm) {
    const size_t block = 4096 * format.frame_size();
    auto write_block = [&] {
        const int taken = target.write(&format, pcm.data(), int(std::min(pcm.size(), block)));
        if (taken < 0)
            throw std::runtime_error("the output failed");
        pcm.remove_prefix(taken);
        return taken > 0;
    };
    while (!pcm.empty())
        if (!kit::wait_until(write_block))
            throw std::runtime_error("the output takes nothing");
}

void write_all(output& target, const kit::sound& sound, int bits) {
    write_all(target, audio_format(sound.channels, sound.rate, bits), kit::to_pcm(sound, bits));
}

void drain(output& target) {
    if (!kit::wait_until([&] { return target.is_drained(); }))
        throw std::runtime_error("the output does not drain");
}

std::string to_float_pcm(const kit::sound& sound) {
    const std::vector<float> samples(sound.samples.begin(), sound.samples.end());
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float)};
}
