#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace lirovan {

// Past eight threads, what the caller does alone after them is most of what is left.
constexpr std::size_t MAX_PARALLEL_THREADS = 8;

// A job is split into more chunks than there are threads: a thread that starts late, or that
// the system sets aside for a while (a woken worker may take the caller's own core), then
// leaves a few small chunks to the others instead of one large one they all wait for.
constexpr std::size_t CHUNKS_PER_THREAD = 3;

// How many chunks a job over size units is worth: one per min_chunk_size, no more than
// CHUNKS_PER_THREAD for each thread the machine runs at once (up to MAX_PARALLEL_THREADS),
// and at least one; one on a machine of one thread.
std::size_t parallel_chunks(qsizetype size, qsizetype min_chunk_size);

// How many threads take chunks beside the caller.
std::size_t parallel_workers();

// Which chunk is taken k-th of count by threads taking them one after another. The chunks
// are cut into as many parts as there are threads, in order; the threads take the first
// chunk of each part, then the second of each, and so on. Each chunk once, and the first
// that threads take at once are spread evenly over the job.
std::size_t chunk_taken(std::size_t k, std::size_t count, std::size_t threads);

// Runs task(0) to task(count - 1), each once, on the engine's worker threads and on the
// calling thread, and returns when all are done; the first thing a task threw is thrown
// here. The calling thread takes chunks too, so all are done even when no worker is free
// (a call from inside a chunk among them). The chunks are taken in chunk_taken's order: the
// chunks of a job are cut one after another along the buffers they fill, and threads that
// started on the first few at once would fault in fresh pages that share one page table,
// each waiting on its lock for the others (half the time of decoding a long song). Spread
// out, the threads start as far apart as the chunks allow.
void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& task);

// Where up to count pieces of about the same size of a text of size units end, for chunks that
// must hold whole lines: each piece but the last ends at the line end end_at(from) finds first
// at or after its share (size when there is none), the last at size. Fewer pieces when the
// line ends run out.
template <typename EndAt>
std::vector<qsizetype> piece_ends(qsizetype size, std::size_t count, EndAt end_at) {
    std::vector<qsizetype> ends;
    qsizetype begin = 0;
    for (std::size_t k = 1; k < count; ++k) {
        const qsizetype share = std::max(begin, qsizetype(size * qsizetype(k) / qsizetype(count)));
        const qsizetype end = end_at(share);
        if (end == size) {
            break;
        }
        ends.push_back(end);
        begin = end + 1;
    }
    ends.push_back(size);
    return ends;
}

} // namespace lirovan
