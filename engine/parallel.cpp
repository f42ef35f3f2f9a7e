#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace lirovan {

namespace {

// One call's chunks. A worker that comes to a call after every chunk was taken finds nothing
// to do and never touches the task, which lives only as long as the call.
struct Run {
    Run(std::size_t chunks, const std::function<void(std::size_t)>& work)
        : count(chunks), threads(parallel_workers() + 1), task(&work) {}

    bool taken() const { return next.load() >= count; }

    const std::size_t count;
    const std::size_t threads;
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
            (*run.task)(chunk_taken(k, run.count, run.threads));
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

std::size_t machine_threads() {
    // Asked once: the answer comes from reading a system file each time.
    static const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
    return threads;
}

// The threads that take chunks beside the callers. They live until the process ends: joining
// them at exit would be the converter's last work, one thread after the other, on every run.
// The first caller starts them all: a thread that started the next would wait to be run
// first, and a chain of such waits left most workers missing from a long file's first stages.
class Workers {
public:
    static Workers& instance() {
        // Never destroyed: its threads wait on its members until the process ends.
        static Workers* const workers = new Workers(parallel_workers());
        return *workers;
    }

    void offer(const std::shared_ptr<Run>& run) {
        if (count_ == 0) {
            return; // a machine of one thread: the caller does every chunk
        }
        {
            const std::lock_guard lock(mutex_);
            runs_.push_back(run);
        }
        wake_.notify_all();
    }

private:
    explicit Workers(std::size_t count) : count_(count) {
        for (std::size_t k = 0; k < count; ++k) {
            start();
        }
    }

    // A thread that cannot be started leaves fewer workers; the callers do the rest.
    void start() {
        try {
            std::thread([this] { work(); }).detach();
        } catch (const std::system_error&) {
        }
    }

    // A run stays queued until a worker finds all its chunks taken.
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !runs_.empty(); });
            const std::shared_ptr<Run> run = runs_.front();
            if (run->taken()) {
                runs_.pop_front();
                continue;
            }
            lock.unlock();
            take_chunks(*run);
            lock.lock();
        }
    }

    const std::size_t count_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Run>> runs_; // guarded by mutex_
};

} // namespace

std::size_t parallel_workers() {
    return std::min(machine_threads(), MAX_PARALLEL_THREADS) - 1;
}

std::size_t parallel_chunks(qsizetype size, qsizetype min_chunk_size) {
    if (size < 2 * min_chunk_size) {
        return 1; // nearly every song: no need to ask the machine
    }
    const std::size_t workers = parallel_workers();
    if (workers == 0) {
        return 1;
    }
    return std::clamp(std::size_t(size / min_chunk_size), std::size_t(1),
                      CHUNKS_PER_THREAD * (workers + 1));
}

std::size_t chunk_taken(std::size_t k, std::size_t count, std::size_t threads) {
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
    const auto start = [&](std::size_t part) { return part * count / threads; };
    // Every part holds at least `whole` chunks: the first rounds take one of each part.
    const std::size_t whole = count / threads;
    if (k < whole * threads) {
        return start(k % threads) + k / threads;
    }
    // The last round: the last chunk of each part that holds one more.
    std::size_t left = k - whole * threads;
    for (std::size_t part = 0; part < threads; ++part) {
        if (start(part + 1) - start(part) > whole && left-- == 0) {
            return start(part + 1) - 1;
        }
    }
    return k; // past the last chunk
}

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0) {
        return;
    }
    const auto run = std::make_shared<Run>(count, task);
    if (count > 1) {
        Workers::instance().offer(run);
    }
    take_chunks(*run);
    std::unique_lock lock(run->mutex);
    run->finished.wait(lock, [&run] { return run->done == run->count; });
    if (run->failure) {
        std::rethrow_exception(run->failure);
    }
}

} // namespace lirovan
