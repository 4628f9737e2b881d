/*
 * Connects a memory-fed DirectShow source to a sink that accepts a single PCM format, then pushes
 * bytes and compares what arrives. The sink writes each sample's length and start time into a
 * string, so one comparison covers sizes, stamps, order and the end of the stream.
 */
#include "shared/directshow/input_pin.h"
#include "shared/directshow/mem_source.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

#include <vfwmsgs.h>

namespace {

// Takes PCM at one rate only, proposes that rate itself, and notes what arrives.
class noting_sink final : public filter_base {
public:
    explicit noting_sink(int rate) : filter_base(GUID{}), pin(*this, audio_format(2, rate)) {}

    struct noting_pin final : input_pin {
        noting_pin(filter_base& owner, audio_format format) : input_pin(owner, L"in"), format(format) {}

        bool accepts(const AM_MEDIA_TYPE& type) override { return pcm_format_of(type) == format; }
        std::vector<media_type> offered_types() override { return {media_type(plain_wave_format(format))}; }
        STDMETHODIMP Receive(IMediaSample* sample) override {
            REFERENCE_TIME start = 0, stop = 0;
            sample->GetTime(&start, &stop);
            notes += std::to_string(sample->GetActualDataLength()) + "@" + std::to_string(start) + " ";
            return S_OK;
        }
        STDMETHODIMP EndOfStream() override {
            notes += "end";
            return S_OK;
        }

        audio_format format;
        std::string notes;
    } pin;
};

class mem_source : public testing::Test {
protected:
    mem_source() {
        source->set_format(&format);
        source->set_buffer_frames(1024);
        source->FindPin(L"CMemSourceStream", output.put());
    }

    kit::loaded_libraries with_com;
    const WAVEFORMATEX format = plain_wave_format(audio_format());
    const std::string block = std::string(4 * 1500, 1);
    com_ptr<CMemSource> source{new CMemSource};
    com_ptr<IPin> output;
};

TEST_F(mem_source, delivers_stamped_samples_no_larger_than_its_buffer_and_then_the_end) {
    const com_ptr sink(new noting_sink(44100));
    // Before a connection there is nowhere to push to; after it, format and buffer size are fixed.
    EXPECT_EQ(source->push(block.data(), 4), VFW_E_NOT_CONNECTED);
    ASSERT_EQ(output->Connect(&sink->pin, nullptr), S_OK);
    EXPECT_EQ(source->set_format(&format), VFW_E_ALREADY_CONNECTED);
    EXPECT_EQ(source->set_buffer_frames(1), VFW_E_ALREADY_CONNECTED);

    EXPECT_EQ(source->push(block.data(), int(block.size())), S_OK);
    ASSERT_EQ(source->Run(0), S_OK);
    EXPECT_EQ(source->push(block.data(), 4), S_OK);
    EXPECT_EQ(source->end_of_stream(), S_OK);
    ASSERT_TRUE(source->wait_until_delivered(CMemSource::patience));
    // The 1500 frames of 4 bytes exceed the 1024-frame buffer, so they arrive as 4096 and 1904
    // bytes. Stamps count 100 ns units from the frames already sent: 1024 / 44100 s is 232199 and
    // 1500 / 44100 s is 340136. The first push came before Run and must not be lost.
    EXPECT_EQ(sink->pin.notes, "4096@0 1904@232199 4@340136 end");
    source->Stop();
}

TEST_F(mem_source, never_agrees_to_a_type_that_misdescribes_its_bytes) {
    // The sink proposes 48000 itself, and the source must refuse because its bytes are at 44100.
    const com_ptr sink(new noting_sink(48000));
    EXPECT_EQ(output->Connect(&sink->pin, nullptr), VFW_E_NO_ACCEPTABLE_TYPES);
}

} // namespace
