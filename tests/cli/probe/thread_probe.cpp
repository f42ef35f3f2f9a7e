// Preloaded into a program under test, this counts the threads the program starts: every call
// of pthread_create, which std::thread and QThread both go through, is passed on to the C
// library and written as a line to the file that LIROVAN_THREAD_LOG names.

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

void log_thread() {
    const char* const path = std::getenv("LIROVAN_THREAD_LOG");
    if (path == nullptr) {
        return;
    }
    const int file = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0) {
        constexpr char LINE[] = "thread\n";
        [[maybe_unused]] const ssize_t written = ::write(file, LINE, std::strlen(LINE));
        ::close(file);
    }
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    static const auto next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    log_thread();
    return next(thread, attributes, start, argument);
}
