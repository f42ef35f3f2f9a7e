#include "parallel.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace lirovan {

namespace {

// One call's chunks. A pool thread that starts after every chunk was taken finds nothing to
// do and never touches the task, which lives only as long as the call.
struct Run {
    Run(std::size_t chunks, const std::function<void(std::size_t)>& work)
        : count(chunks), task(&work) {}

    const std::size_t count;
    const std::function<void(std::size_t)>* const task;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;       // guarded by mutex
    std::exception_ptr failure; // guarded by mutex: the first
};

// Takes chunks and runs them until none is left.
void take_chunks(Run& run) {
    for (std::size_t k = run.next++; k < run.count; k = run.next++) {
        std::exception_ptr failure;
        try {
            (*run.task)(k);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(run.mutex);
        if (failure && !run.failure) {
            run.failure = failure;
        }
        if (++run.done == run.count) {
            run.finished.notify_all();
        }
    }
}

} // namespace

std::size_t parallel_chunks(qsizetype size, qsizetype min_chunk_size) {
    if (size < 2 * min_chunk_size) {
        return 1; // nearly every song: no need to ask the machine
    }
    // Asked once: the answer comes from reading a system file each time.
    static const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp(std::size_t(size / min_chunk_size), std::size_t(1),
                      std::min(threads, MAX_PARALLEL_CHUNKS));
}

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0) {
        return;
    }
    const auto run = std::make_shared<Run>(count, task);
    QThreadPool* const pool = QThreadPool::globalInstance();
    for (std::size_t k = 1; k < count; ++k) {
        pool->start([run] { take_chunks(*run); });
    }
    take_chunks(*run);
    std::unique_lock lock(run->mutex);
    run->finished.wait(lock, [&run] { return run->done == run->count; });
    if (run->failure) {
        std::rethrow_exception(run->failure);
    }
}

} // namespace lirovan
