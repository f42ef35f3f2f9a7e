#pragma once

// What the window's tests share: the fixtures, a click, a choice in a list, the preview,
// the window's texts and a set's songs.

#include "app.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "texts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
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

// A text in the language a fresh window speaks.
inline QString nl(TextKey key) {
    return text(Language::nl, key);
}

// The file names of a set's songs, in the set's order.
inline QStringList names_of(const QList<SetSong>& songs) {
    QStringList names;
    for (const SetSong& song : songs) {
        names.append(QFileInfo(song.path).fileName());
    }
    return names;
}

} // namespace lirovan::test
