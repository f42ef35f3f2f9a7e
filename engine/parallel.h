#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace lirovan {

// Past eight parts, what the caller does alone after them is most of what is left.
constexpr std::size_t MAX_PARALLEL_PARTS = 8;

// How many parts a job over size units is worth: one per min_part_size, no more than the
// machine runs at once or MAX_PARALLEL_PARTS, and at least one.
inline std::size_t parallel_parts(qsizetype size, qsizetype min_part_size) {
    const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp(std::size_t(size / min_part_size), std::size_t(1),
                      std::min(threads, MAX_PARALLEL_PARTS));
}

// Runs task(0) to task(count - 1), each but the first on a thread of its own and the first
// on the calling thread, and returns when all are done; what a task threw is thrown here.
// Where no thread is to be had, the calling thread does that task itself.
template <typename Task> void run_in_parallel(std::size_t count, Task task) {
    std::vector<std::future<void>> running;
    running.reserve(count);
    for (std::size_t k = 1; k < count; ++k) {
        try {
            running.push_back(std::async(std::launch::async, [&task, k] { task(k); }));
        } catch (const std::system_error&) {
            task(k);
        }
    }
    if (count > 0) {
        task(std::size_t{0});
    }
    for (std::future<void>& part : running) {
        part.get();
    }
}

} // namespace lirovan
