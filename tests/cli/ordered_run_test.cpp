/*
 * Runs runInOrder with work that deliberately finishes out of order and checks what the caller
 * sees. Results must reach the emit callback strictly by index, whatever the number of jobs.
 * Progress counts must never decrease and must end at the piece count. A throwing piece surfaces
 * only after every earlier piece was emitted. A throwing emit stops further work from being
 * started.
 */
#include "cli/ordered_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace quorbel::cli {
namespace {

// Work that finishes out of order: early pieces take longest.
int slowFirst(std::size_t i, std::size_t count) {
    // Piece 0 of 24 sleeps 24 ms and piece 23 sleeps 1 ms, so with several jobs the later pieces
    // finish first; since i < count the sleep is never shorter than 1 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(count - i));
    return static_cast<int>(i * i);
}

TEST(OrderedRun, EmitsInIndexOrderWhateverTheThreads) {
    constexpr std::size_t count = 24;
    // 1 keeps everything on one thread; 32 is more jobs than the 24 pieces, so some threads get no
    // work.
    for (unsigned jobs : {1u, 2u, 4u, 32u}) {
        SCOPED_TRACE(jobs);
        std::vector<std::size_t> order;
        std::vector<int> results;
        std::size_t lastProgress = 0;
        runInOrder(
            count, jobs, [&](std::size_t i) { return slowFirst(i, count); },
            [&](std::size_t i, int& result) {
                // Emit is called from the test's own vectors without locking, so the check relies
                // on runInOrder calling emit one piece at a time.
                order.push_back(i);
                results.push_back(result);
            },
            [&](std::size_t finished) {
                EXPECT_GE(finished, lastProgress) << "progress never goes back";
                lastProgress = finished;
            });
        ASSERT_EQ(order.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(order[i], i);
            EXPECT_EQ(results[i], static_cast<int>(i * i));
        }
        // After the last piece the progress callback must have reported the full count, 24.
        EXPECT_EQ(lastProgress, count);
    }
}

TEST(OrderedRun, AFailingPieceThrowsInItsTurnAfterTheEarlierResults) {
    for (unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        std::vector<std::size_t> emitted;
        EXPECT_THROW(
            runInOrder(
                10, jobs,
                [](std::size_t i) {
                    // Pieces 5 to 9 may already have run on other threads, but none of them may be
                    // emitted.
                    if (i == 4) throw std::runtime_error("piece 4");
                    return i;
                },
                [&](std::size_t i, std::size_t&) { emitted.push_back(i); }, [](std::size_t) {}),
            std::runtime_error);
        // With 1 or 3 jobs, exactly pieces 0 to 3 reach emit before the exception from piece 4
        // propagates.
        EXPECT_EQ(emitted, (std::vector<std::size_t>{0, 1, 2, 3}));
    }
}

TEST(OrderedRun, AFailingEmitStopsTheRunAndJoinsItsThreads) {
    std::atomic<int> started{0};
    EXPECT_THROW(runInOrder(
                     1000, 4,
                     [&](std::size_t i) {
                         ++started;
                         // Each piece takes at least 1 ms, so 1000 pieces on 4 threads last long
                         // enough for the failure at piece 2 to cut the run short.
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         return i;
                     },
                     [](std::size_t i, std::size_t&) {
                         if (i == 2) throw std::runtime_error("output closed");
                     },
                     [](std::size_t) {}),
                 std::runtime_error);
    // started is read only after runInOrder has thrown, so a count below 1000 shows that work
    // stopped being handed out.
    EXPECT_LT(started.load(), 1000) << "no work starts once the run has failed";
}

}  // namespace
}  // namespace quorbel::cli
