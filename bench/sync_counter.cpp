// Preloaded into a child process: counts its calls that sync files or file systems, and
// writes the count into the file LIROVAN_SYNC_COUNT_FILE names when the process ends.
// Counted in the process itself, so that what a batch costs on a slow stick can be told
// from the number alone.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

std::atomic<long> sync_calls{0};

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void write_count() {
    const char* path = std::getenv("LIROVAN_SYNC_COUNT_FILE");
    if (path == nullptr) {
        return;
    }
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%ld\n", sync_calls.load());
        std::fclose(file);
    }
}

} // namespace

extern "C" int fsync(int handle) {
    ++sync_calls;
    static const auto real = next<int (*)(int)>("fsync");
    return real(handle);
}

extern "C" int fdatasync(int handle) {
    ++sync_calls;
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(handle);
}

extern "C" int syncfs(int handle) {
    ++sync_calls;
    static const auto real = next<int (*)(int)>("syncfs");
    return real(handle);
}
