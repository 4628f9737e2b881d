/*
 * Checks the chain of filters behind the manager: its order, the events it forwards, its use from
 * several threads and its start from the stored setting. The test filters append their letters to
 * a block, so the answer to run spells out which of them ran. The last test does without the
 * fixture, because its setting must be written before the libraries are initialised.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/dsp_manager.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::string_view run(dsp_manager& manager, std::string block, bool plain = true, audio_format* out = nullptr) {
    audio_format in, ignored;
    // A count that process leaves unset would stay at -1 and be noticed.
    int bytes = -1;
    void* data = manager.process(block.data(), int(block.size()), &bytes, &in, out ? out : &ignored, plain);
    // The block is a copy that dies when this function returns, while the caller goes on using the
    // view, so the answer must lie elsewhere.
    EXPECT_NE(data, block.data());
    EXPECT_TRUE(data || bytes == 0);
    return data ? std::string_view(static_cast<char*>(data), bytes) : "null";
}

class dsp_manager_test : public testing::Test {
protected:
    void add(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names)
            manager->add(name);
    }

    // Declared first and so destroyed last, after the pointer to a component of these libraries.
    kit::loaded_libraries libraries{kit::stage::initialised};
    component_ptr<dsp_manager> manager = first_component<dsp_manager>();
};

TEST_F(dsp_manager_test, runs_each_chosen_filter_once_in_order_and_passes_the_format_on) {
    EXPECT_EQ(run(*manager, "in:"), "in:");
    EXPECT_EQ(run(*manager, ""), "");
    // Names are matched without regard to case, so "필터 c" is a second C and is ignored, as is the
    // unknown name. X answers only when plain is false, which leaves CAB.
    add({L"필터 C", L"필터 X", L"필터 a", L"필터 c", L"unknown", L"필터 B"});
    audio_format out;
    EXPECT_EQ(run(*manager, "in:", true, &out), "in:CAB");
    EXPECT_EQ(out, audio_format(5));
    EXPECT_EQ(run(*manager, "in:", false), "in:X");
    EXPECT_EQ(run(*manager, "swallow"), "null");

    manager->remove(L"필터 A");
    manager->remove(L"unknown");
    EXPECT_FALSE(manager->contains(L"필터 A"));
    EXPECT_TRUE(manager->contains(L"필터 b"));
    EXPECT_EQ(run(*manager, "in:"), "in:CB");
}

TEST_F(dsp_manager_test, extended_filters_follow_the_track_while_plain_ones_are_reset) {
    add({L"필터 A", L"필터 X"});
    manager->start_track(180);
    manager->seek(60);
    manager->end_of_stream();
    manager->reset();
    // Of the four calls above, the plain filter sees two as resets, while X below gets each of
    // them in order.
    EXPECT_EQ(run(*manager, ""), "A(reset)(reset)");
    EXPECT_EQ(run(*manager, "", false), "X(start 180)(seek 60)(end)(reset)");
    add({L"필터 Y"});
    EXPECT_EQ(manager->get_latency(), 6'000'000'000);
}

TEST_F(dsp_manager_test, an_answer_survives_other_threads_and_changes_of_the_chain) {
    add({L"필터 A"});
    // This view is kept across all rounds and must still hold its text at the end.
    const std::string_view kept = run(*manager, "kept:");
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> playing = 2;
        auto play = [&](std::string name) {
            for (int block = 0; block < 200; ++block) {
                const std::string_view answer = run(*manager, name);
                // Yielding between the answer and its check gives the other thread a chance to
                // overwrite a shared buffer. A block may meet the chain with or without B, but
                // never with the name of the other thread.
                std::this_thread::yield();
                EXPECT_TRUE(answer == name + "A" || answer == name + "AB") << answer;
            }
            --playing;
        };
        // The threads are declared after the counter and the function that they use, and are
        // joined before those go out of scope.
        std::jthread fading(play, "fading:"), rising(play, "rising:");
        while (playing) {
            manager->add(L"필터 B");
            manager->remove(L"필터 B");
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(kept, "kept:A");
}

TEST(dsp_manager, starts_with_the_stored_chain_less_missing_filters_and_stores_nothing_at_exit) {
    const config_section settings(L"dsp_manager");
    settings.write(L"module", L"필터 B|gone|필터 A");
    // The second start would show a C if the first had stored its changed chain. The libraries are
    // loaded anew in each round.
    for (int start = 0; start < 2; ++start) {
        kit::loaded_libraries libraries(kit::stage::initialised);
        auto manager = first_component<dsp_manager>();
        EXPECT_EQ(run(*manager, ""), "BA");
        manager->add(L"필터 C");
    }
    EXPECT_EQ(settings.read(L"module"), L"필터 B|gone|필터 A");
}

} // namespace
