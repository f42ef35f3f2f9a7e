// Each hand-written line matcher against the expression it stands for, on arbitrary text.
//
// Input layout: byte 0 picks how the rest becomes text: as UTF-8 (a decoder's view, never
// a lone surrogate) or as raw UTF-16 units (lone surrogates included, as a QString can hold
// them). A difference in any answer aborts, so libFuzzer keeps the line.

#include "check.h"
#include "clean/classify.h"
#include "clean/clean.h"
#include "clean/matchers.h"
#include "clean/page_labels.h"
#include "text/unicode_text.h"

#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lirovan::fuzz {
namespace {

QString text_from(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return QString();
    }
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = static_cast<qsizetype>(size - 1);
    if ((data[0] & 1) == 0) {
        return QString::fromUtf8(rest, length);
    }
    QString text(length / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto low = static_cast<std::uint8_t>(rest[2 * i]);
        const auto high = static_cast<std::uint8_t>(rest[2 * i + 1]);
        text[i] = QChar(char16_t(low | (high << 8)));
    }
    return text;
}

bool matches(const QRegularExpression& pattern, const QString& text) {
    return pattern.match(text).hasMatch();
}

std::optional<QString> title_by_expression(const QString& line) {
    const QRegularExpressionMatch match = TITLE_RE().match(trimmed(line));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return trimmed(match.capturedView(1)).toString();
}

void compare_all(const QString& text) {
    check(_section_bracket_matches(text) == matches(SECTION_RE(), text), "SECTION_RE");
    check(_section_label_matches(text) == matches(SECTION_LABEL_RE(), text), "SECTION_LABEL_RE");
    check(_chord_name_matches(text) == matches(CHORD_RE(), text), "CHORD_RE");
    check(_separator_matches(text) == matches(SEPARATOR_RE(), text), "SEPARATOR_RE");
    check(_page_label_matches(text) == matches(PAGE_LABEL_RE(), text), "PAGE_LABEL_RE");
    check(_title_part(text) == title_by_expression(text), "TITLE_RE");
    const QString lowered = text.toLower();
    for (const QStringView word : {QStringView(u"please note"), QStringView(u"riff"),
                                   QStringView(u"chord"), QStringView(u"i")}) {
        check(lowercase_contains(text, word) == lowered.contains(word), "lowercase_contains");
    }
    const QString head = trimmed(text).toString();
    check(is_section_line(text) == (!head.isEmpty() && (matches(SECTION_RE(), head) ||
                                                        matches(SECTION_LABEL_RE(), head) ||
                                                        SECTION_WORDS().contains(head.toLower()))),
          "is_section_line");
}

} // namespace
} // namespace lirovan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Lines are what the patterns see; a long input is judged line by line as well as whole.
    const QString text = lirovan::fuzz::text_from(data, size);
    lirovan::fuzz::compare_all(text);
    for (const QStringView line : QStringView(text).split(u'\n')) {
        lirovan::fuzz::compare_all(line.toString());
    }
    return 0;
}
