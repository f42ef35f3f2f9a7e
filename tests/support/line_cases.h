#pragma once

// Worked cases of one chord line each: "## name", then "key: value" lines, the source line
// after "< " and the expected one after "> "; "#" lines are comments.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace lirovan::test {

struct LineCase {
    QString name;
    QMap<QString, QString> keys;
    QString source;
    QString expected;
};

inline QList<LineCase> line_cases_of(const QStringList& lines) {
    QList<LineCase> cases;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("## "))) {
            cases.append(LineCase{line.sliced(3), {}, {}, {}});
        } else if (cases.isEmpty() || line.isEmpty() || line.startsWith(u'#')) {
            continue;
        } else if (line.startsWith(QStringLiteral("< "))) {
            cases.last().source = line.sliced(2);
        } else if (line.startsWith(QStringLiteral("> "))) {
            cases.last().expected = line.sliced(2);
        } else {
            const qsizetype colon = line.indexOf(u':');
            cases.last().keys.insert(line.first(colon), line.sliced(colon + 1).trimmed());
        }
    }
    return cases;
}

} // namespace lirovan::test
