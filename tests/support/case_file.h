#pragma once

// The worked cases of the engine's data-driven tests: "key: value" lines (and "#" comments),
// then, where the case has one, a "~~~ text" section, then the output page by page, every
// page opened by a line "~~~ page N". Output lines never end in whitespace and a blank line
// holds none, so an expected line that does is a fault of the case file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>
#include <algorithm>
#include <optional>

namespace lirovan::test {

struct CaseFormat {
    QStringList keys;               // the keys a case may hold
    QStringList required_keys;      // those it must hold
    bool text_section = false;      // a "~~~ text" section comes before the pages
    bool leading_whitespace = true; // false: an expected line may not start with whitespace
    QString text_break_marker;      // a text line that stands for a form feed
};

struct CaseFile {
    QMap<QString, QString> keys;
    std::optional<QStringList> text;
    QList<QStringList> pages;
};

inline const QString CASE_TEXT_MARKER = QStringLiteral("~~~ text");
inline const QString CASE_PAGE_MARKER = QStringLiteral("~~~ page ");

inline QString read_case_key(const QString& line, const CaseFormat& format, CaseFile& file) {
    const qsizetype colon = line.indexOf(u':');
    const QString key = line.first(std::max<qsizetype>(colon, 0));
    if (colon < 0 || !format.keys.contains(key) || file.keys.contains(key)) {
        return QStringLiteral("unknown, repeated or malformed key line: ") + line;
    }
    file.keys.insert(key, line.sliced(colon + 1).trimmed());
    return QString();
}

inline QString read_case_body(const QString& line, const CaseFormat& format, CaseFile& file) {
    if (!line.isEmpty() && line.trimmed().isEmpty()) {
        return QStringLiteral("expected blank line holds whitespace");
    }
    if (!line.isEmpty() && line.back().isSpace()) {
        return QStringLiteral("expected line ends in whitespace: ") + line;
    }
    if (!format.leading_whitespace && !line.isEmpty() && line.front().isSpace()) {
        return QStringLiteral("expected line starts with whitespace: ") + line;
    }
    if (!file.pages.isEmpty()) {
        file.pages.last().append(line);
    } else {
        const bool page_break =
            !format.text_break_marker.isEmpty() && line == format.text_break_marker;
        file.text->append(page_break ? QStringLiteral("\f") : line);
    }
    return QString();
}

// An empty result, or what is wrong with the case file.
inline QString parse_case(const QString& text, const CaseFormat& format, CaseFile& file) {
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (const QString& line : lines) {
        QString error;
        if (format.text_section && line == CASE_TEXT_MARKER) {
            file.text = QStringList();
        } else if (line.startsWith(CASE_PAGE_MARKER)) {
            if ((format.text_section && !file.text) ||
                line.sliced(CASE_PAGE_MARKER.size()) != QString::number(file.pages.size() + 1)) {
                return QStringLiteral("page out of order or before the text: ") + line;
            }
            file.pages.append(QStringList());
        } else if (file.text || !file.pages.isEmpty()) {
            error = read_case_body(line, format, file);
        } else if (!line.isEmpty() && !line.startsWith(u'#')) {
            error = read_case_key(line, format, file);
        }
        if (!error.isEmpty()) {
            return error;
        }
    }
    for (const QString& key : format.required_keys) {
        if (!file.keys.contains(key)) {
            return QStringLiteral("missing key ") + key;
        }
    }
    return format.text_section && !file.text ? QStringLiteral("no text section") : QString();
}

inline int number(const CaseFile& file, const QString& key) {
    bool ok = false;
    const int value = file.keys.value(key).toInt(&ok);
    if (!ok) {
        qFatal("case key %s is no number", qPrintable(key));
    }
    return value;
}

inline bool flag(const CaseFile& file, const QString& key) {
    const QString value = file.keys.value(key);
    if (value != QStringLiteral("true") && value != QStringLiteral("false")) {
        qFatal("case key %s is neither true nor false", qPrintable(key));
    }
    return value == QStringLiteral("true");
}

inline QList<qsizetype> numbers(const QString& list) {
    QList<qsizetype> values;
    for (const QString& item : list.split(u' ', Qt::SkipEmptyParts)) {
        values.append(item.toLongLong());
    }
    return values;
}

inline QByteArray read_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QStringList joined(const QList<QStringList>& pages) {
    QStringList lines;
    for (const QStringList& page : pages) {
        lines += page;
    }
    return lines;
}

// One row "case_path" per NAME.expected.txt in folder; a row that fails when there is none,
// so that a moved data folder cannot pass by testing nothing.
inline void add_case_rows(const QDir& folder) {
    QTest::addColumn<QString>("case_path");
    const QStringList names =
        folder.entryList({QStringLiteral("*.expected.txt")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        QTest::newRow("no case files found")
            << folder.filePath(QStringLiteral("missing.expected.txt"));
    }
    for (const QString& name : names) {
        QTest::newRow(name.toUtf8().constData()) << folder.filePath(name);
    }
}

// Reads and parses a case file: an empty result, or what is wrong with it.
inline QString load_case(const QString& path, const CaseFormat& format, CaseFile& file) {
    if (!QFile::exists(path)) {
        return QStringLiteral("no case file ") + path;
    }
    return parse_case(QString::fromUtf8(read_bytes(path)), format, file);
}

} // namespace lirovan::test
