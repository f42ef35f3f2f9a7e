/*
 * Checks how work is split into chunks and run across threads. Most tests count in atomics how
 * often each chunk ran and compare the counts once the parallel call has returned. They cover
 * plain runs, a throwing chunk, nested calls and a pool whose workers are all blocked. The last
 * two tests start no threads: they check the arithmetic that picks the number of chunks and the
 * order in which they are taken.
 */
#include "parallel.h"

#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace lirovan;

namespace {

// How often each chunk ran.
std::vector<int> runs_of(std::size_t count, const std::function<void(std::size_t)>& extra) {
    // The array form of make_unique value-initialises, so each counter starts at zero. The
    // counters are atomic because chunks may run on different threads.
    const auto runs = std::make_unique<std::atomic<int>[]>(count);
    run_in_parallel(count, [&](std::size_t k) {
        ++runs[k];
        extra(k);
    });
    std::vector<int> result;
    for (std::size_t k = 0; k < count; ++k) {
        result.push_back(runs[k].load());
    }
    return result;
}

} // namespace

// Qt Test runs the private slots in order and calls a test once for each row of the slot with the
// same name plus "_data".
class TestParallel : public QObject {
    Q_OBJECT

private slots:
    void runs_every_chunk_once_data();
    void runs_every_chunk_once();
    void throws_what_a_chunk_threw_once_all_are_done();
    void finishes_chunks_that_run_chunks_of_their_own();
    void finishes_while_every_worker_is_held();
    void asks_for_chunks_by_size_and_within_bounds();
    void takes_each_chunk_once_threads_first_spread_out_data();
    void takes_each_chunk_once_threads_first_spread_out();
};

void TestParallel::runs_every_chunk_once_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one, on the calling thread") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("as many as the largest split") << int(CHUNKS_PER_THREAD * MAX_PARALLEL_THREADS);
    QTest::newRow("more than there are workers") << 1'000;
}

void TestParallel::runs_every_chunk_once() {
    QFETCH(int, count);
    const std::vector<int> runs = runs_of(std::size_t(count), [](std::size_t) {});
    QCOMPARE(runs, std::vector<int>(std::size_t(count), 1));
}

// The caller may free what the chunks work on as soon as the call returns: a chunk that
// fails must not leave the others running.
void TestParallel::throws_what_a_chunk_threw_once_all_are_done() {
    constexpr std::size_t COUNT = 16;
    std::atomic<int> finished{0};
    try {
        run_in_parallel(COUNT, [&](std::size_t k) {
            // The other 15 chunks sleep before counting, so a call that rethrew too early would
            // leave the final count short of 15.
            if (k == 5) {
                throw std::runtime_error("chunk five");
            }
            QThread::msleep(2);
            ++finished;
        });
        QFAIL("nothing was thrown");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QByteArray(error.what()), QByteArray("chunk five"));
    }
    QCOMPARE(finished.load(), int(COUNT) - 1);
}

void TestParallel::finishes_chunks_that_run_chunks_of_their_own() {
    std::atomic<int> inner{0};
    // Each of the 64 outer chunks waits for 64 inner ones, 4096 in all. This would hang if a
    // waiting caller depended on a free worker.
    const std::vector<int> runs =
        runs_of(64, [&](std::size_t) { run_in_parallel(64, [&](std::size_t) { ++inner; }); });
    QCOMPARE(runs, std::vector<int>(64, 1));
    QCOMPARE(inner.load(), 64 * 64);
}

// With every worker held by a chunk of another call, the calling thread does every chunk
// itself.
void TestParallel::finishes_while_every_worker_is_held() {
    // A held chunk blocks its thread, so no thread can take two. With 7 workers, 8 chunks occupy
    // all of them plus the holder thread.
    const std::size_t held_threads = parallel_workers() + 1; // the workers and one caller
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<std::size_t> holding{0};
    std::thread holder([&] {
        run_in_parallel(held_threads, [&](std::size_t) {
            ++holding;
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
        });
    });
    const auto let_go = [&] {
        {
            // Setting the flag under the mutex keeps a waiter from missing the wake-up between
            // testing the flag and going to sleep.
            const std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        holder.join();
    };
    // Gives up after about ten seconds of sleeping, so a missing worker fails the test instead of
    // hanging it.
    for (int waited = 0; holding.load() < held_threads && waited < 10'000; waited += 5) {
        QThread::msleep(5);
    }
    const bool all_held = holding.load() == held_threads;
    const std::vector<int> runs = all_held ? runs_of(8, [](std::size_t) {}) : std::vector<int>();
    // Must come before the checks: a failed one returns from the function, and destroying a thread
    // not yet joined ends the process.
    let_go();
    QVERIFY2(all_held, "the workers never all took a chunk");
    QCOMPARE(runs, std::vector<int>(8, 1));
}

void TestParallel::asks_for_chunks_by_size_and_within_bounds() {
    QCOMPARE(parallel_chunks(0, 100), std::size_t(1));
    QCOMPARE(parallel_chunks(99, 100), std::size_t(1));
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of one.
    const std::size_t threads = std::min<std::size_t>(
        MAX_PARALLEL_THREADS, std::max(1U, std::thread::hardware_concurrency()));
    const std::size_t most = threads == 1 ? 1 : CHUNKS_PER_THREAD * threads;
    QCOMPARE(parallel_chunks(100 * 1'000, 100), most);
    // One item short of filling the last chunk gives one chunk fewer, as sizes round down. With a
    // single thread that would be 0, so the expectation is raised to 1.
    QCOMPARE(parallel_chunks(qsizetype(most) * 100 - 1, 100), std::max<std::size_t>(1, most - 1));
    QVERIFY(parallel_chunks(250, 100) <= 2);
}

void TestParallel::takes_each_chunk_once_threads_first_spread_out_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("fewer chunks than threads") << 5 << 8;
    QTest::newRow("as many as threads") << 8 << 8;
    QTest::newRow("one more than threads") << 9 << 8;
    QTest::newRow("three a thread") << 24 << 8;
    QTest::newRow("one short of three a thread") << 23 << 8;
    QTest::newRow("one past three a thread") << 25 << 8;
    QTest::newRow("one thread") << 10 << 1;
    QTest::newRow("many, threads not dividing them") << 1'000 << 7;
}

void TestParallel::takes_each_chunk_once_threads_first_spread_out() {
    QFETCH(int, count);
    QFETCH(int, threads);
    const auto n = std::size_t(count);
    const auto t = std::size_t(threads);
    std::vector<int> taken(n, 0);
    std::vector<std::size_t> first;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t chunk = chunk_taken(k, n, t);
        QVERIFY2(chunk < n, qPrintable(QString::number(chunk)));
        ++taken[chunk];
        if (k < t) {
            first.push_back(chunk);
        }
    }
    QCOMPARE(taken, std::vector<int>(n, 1));
    // The chunks the threads start on split the job into runs that differ by one at most,
    // the run before the first of them included (none).
    std::sort(first.begin(), first.end());
    QCOMPARE(first.front(), std::size_t(0));
    // The end of the job closes the last run, so it is measured like the others.
    first.push_back(n);
    for (std::size_t i = 1; i < first.size(); ++i) {
        const std::size_t gap = first[i] - first[i - 1];
        // For 25 chunks and 8 threads the bounds are 3 and 4: seven runs of 3 and one of 4. For 5
        // chunks and 8 threads, min keeps the lower bound at 1 rather than 0.
        QVERIFY2(gap >= n / std::min(n, t) && gap <= (n + t - 1) / t,
                 qPrintable(QStringLiteral("chunks %1 and %2").arg(first[i - 1]).arg(first[i])));
    }
}

QTEST_GUILESS_MAIN(TestParallel)
#include "test_parallel.moc"
