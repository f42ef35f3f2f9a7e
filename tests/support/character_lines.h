#pragma once

// Characters at every place of lines of every length, for codecs that copy ASCII in blocks.

#include <QString>
#include <QStringList>

namespace character_lines {

inline QString from_code_point(char32_t code_point) {
    return QString::fromUcs4(&code_point, 1);
}

// Lines of every length up to 40 with the character at each place in turn: the ASCII
// around it is copied in blocks, so every start and end of a block is met.
inline QStringList lines_with(const QString& character) {
    QStringList lines;
    for (qsizetype length = 1; length <= 40; ++length) {
        for (qsizetype at = 0; at < length; ++at) {
            QString line;
            for (qsizetype i = 0; i < length; ++i) {
                line += i == at ? character : QString(QChar(char16_t(u'a' + i % 26)));
            }
            lines.append(line);
        }
    }
    return lines;
}

} // namespace character_lines
