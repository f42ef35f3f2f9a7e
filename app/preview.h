#pragma once

#include "layout/paginator.h"

#include <QList>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

namespace lirovan {

// How a preview line is drawn: a page header, an ordinary line or a line too long.
enum class PreviewKind { page, plain, warning };

struct PreviewLine {
    PreviewKind kind;
    QString text;
    QList<qsizetype> lost = {}; // places in text of a "?" written for a character lost
};

// Per page: "===== <word> n/N =====", the page's lines as "01  text" and so on, one
// empty line. A line is a warning when its place in the whole output is a long line.
// With as_cp1252 each character Windows-1252 cannot hold shows as the "?" it will be.
QList<PreviewLine> preview_lines(const PaginationResult& result, int lines_per_page,
                                 const QString& page_word, bool as_cp1252 = false);

// The preview as the pane shows it: every line followed by "\n".
QString preview_text(const QList<PreviewLine>& lines);

struct PreviewFormats {
    QTextCharFormat page;
    QTextCharFormat plain;
    QTextCharFormat warning;
};

PreviewFormats preview_formats();

// Replaces the document's content in one edit block, so it is laid out once.
void fill_preview(QTextDocument& document, const QList<PreviewLine>& lines,
                  const PreviewFormats& formats);

} // namespace lirovan
