// Runs independent pieces of work on several threads and hands their results
// back in the order of the pieces, so output does not depend on the threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quorbel::cli {

// Calls work(i) for every i in [0, count) on up to `jobs` threads and, on the
// calling thread, emit(i, result) in increasing i as soon as the results up to
// i are there. progress(finished) runs on the calling thread too, after each
// result and at least every 100 ms while waiting. An exception from work(i)
// is thrown again from the calling thread in its turn; once anything throws,
// no further work starts.
template <class Work, class Emit, class Progress>
void runInOrder(std::size_t count, unsigned jobs, Work work, Emit emit, Progress progress) {
    using Result = decltype(work(std::size_t{}));
    if (jobs <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            Result result = work(i);
            progress(i + 1);
            emit(i, result);
        }
        return;
    }

    struct Slot {
        std::optional<Result> result;
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Slot> slots(count);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable ready;
    std::size_t finished = 0;

    auto worker = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) return;
            Slot slot;
            try {
                slot.result.emplace(work(i));
            } catch (...) {
                slot.error = std::current_exception();
                next.store(count);
            }
            slot.done = true;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                slots[i] = std::move(slot);
                ++finished;
            }
            ready.notify_one();
        }
    };

    std::vector<std::jthread> threads;
    // Stops handing out work when emit or progress throws; the threads then
    // finish the piece they hold and are joined on the way out.
    struct StopOnExit {
        std::atomic<std::size_t>& next;
        std::size_t count;
        ~StopOnExit() { next.store(count); }
    } stop{next, count};
    const std::size_t threadCount = std::min<std::size_t>(jobs, count);
    for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(worker);

    for (std::size_t i = 0; i < count; ++i) {
        Slot slot;
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex);
            ready.wait_for(lock, std::chrono::milliseconds(100), [&] { return slots[i].done; });
            const std::size_t seen = finished;
            const bool done = slots[i].done;
            if (done) slot = std::move(slots[i]);
            lock.unlock();
            progress(seen);
            if (done) break;
        }
        if (slot.error) std::rethrow_exception(slot.error);
        emit(i, *slot.result);
    }
}

}  // namespace quorbel::cli
