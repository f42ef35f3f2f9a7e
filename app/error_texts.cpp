/*
 * Turns a caught exception into a message in the window's language. failure_text sorts by the
 * exception's dynamic type: lack of memory has a fixed text, a FileError gives its path and a
 * cause chosen by its fault, and anything else shows its own text untranslated.
 */
#include "error_texts.h"

#include "system/file_error.h"

#include <QDir>
#include <QLocale>
#include <new>

namespace lirovan {

namespace {

QLocale locale_of(Language language) {
    return QLocale(language_code(language));
}

QString too_large(Language language, const FileProblem& problem) {
    const QLocale locale = locale_of(language);
    // A stream's message names only the limit, not a size. The flag that limit_text takes is not
    // needed here, as one sentence serves either way.
    if (problem.fault == FileFault::too_large_stream) {
        bool bytes = false;
        return text(language, TextKey::cause_too_large_stream)
            .arg(limit_text(problem.limit, locale, &bytes));
    }
    // The flag that comes with the two numbers has to choose the sentence, so that numbers and
    // wording speak of the same unit.
    const SizeTexts sizes = sizes_apart(problem.size, problem.limit, locale);
    return text(language,
                sizes.in_bytes ? TextKey::cause_too_large_bytes : TextKey::cause_too_large_mb)
        .arg(sizes.size, sizes.limit);
}

QString cause(Language language, const FileProblem& problem) {
    switch (problem.fault) {
    case FileFault::os_error:
        return problem.detail;
    case FileFault::is_directory:
        return text(language, TextKey::cause_is_directory);
    case FileFault::not_regular:
        return text(language, TextKey::cause_not_regular);
    case FileFault::symbolic_link:
        return text(language, TextKey::cause_symbolic_link);
    case FileFault::dangling_link:
        return text(language, TextKey::cause_dangling_link);
    case FileFault::too_large:
    case FileFault::too_large_stream:
        return too_large(language, problem);
    case FileFault::not_text:
        return text(language, TextKey::cause_not_text);
    case FileFault::bad_encoding:
        return text(language, TextKey::cause_bad_encoding)
            .arg(problem.detail, locale_of(language).toString(problem.size));
    case FileFault::source_file:
        return text(language, TextKey::cause_source_file);
    }
    // Reached only by a fault the switch does not list. Having no default label lets compilers
    // warn when a new fault lacks its case.
    return english_cause(problem);
}

} // namespace

QString failure_text(Language language, const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure)) {
        return text(language, TextKey::out_of_memory);
    }
    // The pointer form of the cast gives null for another type instead of throwing.
    if (const auto* error = dynamic_cast<const FileError*>(&failure)) {
        const FileProblem& problem = error->problem();
        return QDir::toNativeSeparators(problem.path) + QStringLiteral(": ") +
               cause(language, problem);
    }
    return QString::fromUtf8(failure.what());
}

} // namespace lirovan
