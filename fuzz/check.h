#pragma once

#include <QString>
#include <QStringView>
#include <cstdio>
#include <cstdlib>

namespace lirovan::fuzz {

// A broken promise: say which and abort, so that libFuzzer saves the input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "broken check: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

inline bool is_blank(const QString& line) {
    return line.trimmed().isEmpty();
}

// Code points, not UTF-16 units: a surrogate pair counts once, a lone surrogate once.
inline qsizetype code_points(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair_tail = text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
        if (!pair_tail) {
            ++count;
        }
    }
    return count;
}

} // namespace lirovan::fuzz
