#include "out_of_memory.h"

#include "system/file_error.h"
#include "system/platform.h"

#include <QLocale>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace lirovan {

namespace {

// Fixed storage: when it is needed, no allocation can be made.
constexpr std::size_t LINE_BYTES = 8192;
char prepared_line[LINE_BYTES] = "lirovan-paginate: not enough memory\n";
std::atomic<std::size_t> prepared_length{std::strlen(prepared_line)};

} // namespace

QString out_of_memory_reason(std::optional<qint64> size) {
    const QString reason = QStringLiteral("not enough memory to convert this file");
    if (!size) {
        return reason;
    }
    bool in_bytes = false;
    const QString figure =
        limit_text(*size, QLocale(QLocale::English, QLocale::UnitedStates), &in_bytes);
    return reason + QStringLiteral(" (%1 %2)")
                        .arg(figure, in_bytes ? QStringLiteral("bytes") : QStringLiteral("MB"));
}

void prepare_out_of_memory_line(const QString& line) {
    const QByteArray bytes = platform::display_bytes(line) + '\n';
    const std::size_t length = std::min<std::size_t>(std::size_t(bytes.size()), LINE_BYTES);
    prepared_length.store(0);
    std::memcpy(prepared_line, bytes.constData(), length);
    prepared_line[LINE_BYTES - 1] = '\n';
    prepared_length.store(length);
}

} // namespace lirovan

// On glibc the converter takes the place of malloc, calloc and realloc and hands each call
// on to the C library's own: Qt 6.4 goes on through a null pointer after some failed
// allocations (a copy on write), so an allocation that fails must end the run right where it
// fails. Not under a sanitizer, which brings its own allocator.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define LIROVAN_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIROVAN_SANITIZER_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && !defined(LIROVAN_SANITIZER_ALLOCATOR)

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

namespace {

// Only async-signal-safe calls: there is no memory left for anything else.
[[noreturn]] void end_for_lack_of_memory() {
    lirovan::platform::remove_partial_files();
    const std::size_t length = lirovan::prepared_length.load();
    for (std::size_t written = 0; written < length;) {
        const ssize_t step = ::write(2, lirovan::prepared_line + written, length - written);
        if (step <= 0) {
            break;
        }
        written += std::size_t(step);
    }
    ::_exit(1);
}

} // namespace

extern "C" void* malloc(std::size_t size) {
    void* block = __libc_malloc(size);
    if (!block && size > 0) {
        end_for_lack_of_memory();
    }
    return block;
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    void* block = __libc_calloc(count, size);
    if (!block && count > 0 && size > 0) {
        end_for_lack_of_memory();
    }
    return block;
}

extern "C" void* realloc(void* pointer, std::size_t size) {
    void* block = __libc_realloc(pointer, size);
    if (!block && size > 0) {
        end_for_lack_of_memory();
    }
    return block;
}

#endif
