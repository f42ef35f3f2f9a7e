#pragma once

// What the window's tests share: the fixtures, a click, a choice in a list and the preview.

#include "app.h"
#include "system/file_io.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

namespace lirovan::test {

inline QString data_path(const QString& name) {
    return QDir(qEnvironmentVariable("LIROVAN_TEST_DATA")).filePath(name);
}

inline QByteArray data_bytes(const QString& name) {
    return read_file(data_path(name));
}

inline void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// As the user picks an entry: the list's own signal, which a programmatic change lacks.
inline void choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline QString preview_of(const LirovanApp& window) {
    return window.preview->document()->toPlainText();
}

} // namespace lirovan::test
