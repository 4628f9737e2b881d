/*
 * Exercises the lock, thread, timer and byte queue under real concurrency, and checks at build
 * time that settings copies cannot be changed. worker and ticker turn a lambda into a thread or a
 * timer, so each test keeps its state in locals that the lambdas capture by reference. Those
 * locals are declared first and so outlive the thread or timer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>

#include "common/core/critsec.h"
#include "common/core/shared_settings.h"
#include "common/core/sync_chunk.h"
#include "common/core/thread.h"
#include "common/core/timer.h"
#include "tests/kit/wait.h"

namespace {

struct worker : thread {
    explicit worker(std::function<void()> job) : job(std::move(job)) {}
    // Waits here because run() uses job, which is destroyed right after this body.
    ~worker() override { wait(); }
    int run() override {
        job();
        return 0;
    }
    std::function<void()> job;
};

struct ticker : timer {
    explicit ticker(std::function<void()> tick) : tick(std::move(tick)) {}
    void on_timer() override { tick(); }
    std::function<void()> tick;
};

struct named_values {
    std::wstring name;
};

// Whatever a holder gives is a copy, so that no other thread changes it while it is read. The copies are const: a
// change made to one, in the belief that the held value changes, does not build.
template <class Holder>
concept whole_copy_takes_changes = requires(Holder& holder) {
    holder.get().name = L"";
};
template <class Holder>
concept field_copy_takes_changes = requires(Holder& holder) {
    holder.get(&named_values::name) = L"";
};
static_assert(!whole_copy_takes_changes<shared_settings<named_values>>);
static_assert(!field_copy_takes_changes<shared_settings<named_values>>);

} // namespace

TEST(critsec, nests_and_keeps_other_threads_out) {
    critsec lock;
    int seen_by_other = -1;
    worker other([&] { seen_by_other = lock.get_lock_count_check(); });
    {
        auto_sync outer(lock);
        auto_sync inner(lock);
        EXPECT_EQ(lock.get_lock_count_check(), 2);
        ASSERT_TRUE(other.create());
        // Timing out shows that the worker is stuck on the lock; it gets in only when both guards
        // are gone, and then reads 0.
        EXPECT_FALSE(other.wait(100));
    }
    EXPECT_TRUE(other.wait());
    EXPECT_EQ(seen_by_other, 0);
}

TEST(thread, knows_itself_from_the_start_and_can_run_again) {
    int runs = 0;
    // Counts a run only if the id is known already, the priority can be set, and waiting for
    // itself is refused instead of hanging.
    worker self([&] { runs += self.id() == GetCurrentThreadId() && self.priority(1) && !self.wait(); });
    ASSERT_TRUE(self.create());
    // The first run may still be going; both must count, and they share a plain int.
    ASSERT_TRUE(self.create());
    self.wait();
    EXPECT_EQ(runs, 2);
}

TEST(timer, a_stopped_or_destroyed_timer_gets_no_waiting_tick) {
    int stray_ticks = 0;
    int ticks = 0;
    ticker stopped([&] { ++stray_ticks; });
    auto destroyed = std::make_unique<ticker>([&] { ++stray_ticks; });
    ticker running([&] { ++ticks; });
    // Setting a timer twice must leave one timer, or kill() would miss the other.
    ASSERT_TRUE(stopped.set(10) && stopped.set(10) && destroyed->set(10) && running.set(20));

    MSG tick;
    // Takes a tick off the queue without delivering it, so that it is dispatched only after its
    // timer may have been stopped or destroyed.
    ASSERT_TRUE(GetMessageW(&tick, nullptr, WM_TIMER, WM_TIMER));
    stopped.kill();
    destroyed.reset();
    DispatchMessageW(&tick);

    EXPECT_TRUE(kit::wait_until([&] { return ticks >= 3; }));
    EXPECT_EQ(stray_ticks, 0);
    EXPECT_FALSE(stopped.is_running());
}

TEST(sync_chunk, takes_no_more_than_is_queued) {
    sync_chunk queue;
    char bytes[8]{};
    queue.write("abcdef", 6);
    queue.write("x", -1);
    queue.flush(1);
    EXPECT_EQ(queue.peek(bytes, 2), 2);
    EXPECT_EQ(queue.read(bytes, -1), 0);
    // After the flush "bcdef" is left, as neither the peek nor the negative sizes changed it;
    // resizing to 4 cuts the "f" from the end.
    queue.resize(4);
    EXPECT_EQ(*static_cast<char*>(queue.get_buffer()), 'b');
    EXPECT_EQ(queue.read(bytes, sizeof bytes), 4);
    EXPECT_STREQ(bytes, "bcde");
    EXPECT_EQ(queue.size(), 0);
}

TEST(sync_chunk, carries_bytes_between_threads_in_order) {
    std::vector<int> sent(100'000);
    std::iota(sent.begin(), sent.end(), 0);
    sync_chunk queue;
    worker producer([&] {
        for (const int& number : sent)
            queue.write(&number, sizeof number);
    });
    ASSERT_TRUE(producer.create());

    std::vector<int> received(sent.size());
    char* next = reinterpret_cast<char*>(received.data());
    for (int missing = static_cast<int>(sent.size() * sizeof(int)); missing > 0;) {
        // 4099 is not a multiple of 4, so reads may end inside a number. An empty queue gives 0,
        // and the loop tries again.
        const int count = queue.read(next, std::min(missing, 4099));
        next += count;
        missing -= count;
    }
    EXPECT_TRUE(received == sent);
}
