#pragma once

#include "dialogs.h"
#include "texts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lirovan {

// A line as the keyboard gets it in Windows-1252: every character the code page cannot
// hold is a "?", and marks says where those are.
struct Cp1252Line {
    QString text;
    QList<qsizetype> marks;
};

Cp1252Line as_cp1252(const QString& line);

// Characters a save in this encoding would turn into "?".
struct Cp1252Loss {
    qsizetype count = 0;
    qsizetype first_line = 0; // 1-based place in the whole output
};

// Nothing for "utf-8", or when every character fits.
std::optional<Cp1252Loss> cp1252_loss(const QStringList& lines, const QString& encoding);

// The question before such a save: how many, and where the first is, as the preview
// numbers it (page, line on the page), with that line as it would be written.
QString loss_question_text(Language language, const Cp1252Loss& loss, const QStringList& lines,
                           int lines_per_page);

// The encoding a save writes: the chosen one when nothing is lost; otherwise what the user
// answers to the question (UTF-8 instead, or the chosen one with "?"); nothing on cancel.
std::optional<QString> encoding_after_asking(Dialogs& dialogs, QWidget* parent, Language language,
                                             const QStringList& lines, int lines_per_page,
                                             const QString& encoding);

} // namespace lirovan
