#pragma once
// Runs independent pieces of work on the machine's cores: body(0) ... body(count - 1),
// each once, in any order and on any thread, returning when all are done. The bodies
// share nothing they write; each result goes to its own slot, so the outcome is the
// same as one after another. An exception of a body comes back out of the call.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace torvelix {

// At most this many threads: each piece of polygon work holds its own polygons while it
// runs (a layout's depth region takes tens of megabytes), so more at once costs more
// memory than they save time.
inline constexpr size_t kMostParallelWorkers = 4;

template <class Body>
void ParallelFor(size_t count, const Body& body)
{
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    const size_t workers = std::min({count, cores, kMostParallelWorkers});
    if (workers <= 1) {
        for (size_t i = 0; i < count; ++i)
            body(i);
        return;
    }
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                body(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    for (size_t t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace torvelix
