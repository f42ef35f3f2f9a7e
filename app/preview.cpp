/*
 * Turns paginated song text into numbered preview lines and writes them into a text document.
 * preview_lines does the deciding: it sets each line's kind and the positions of its lost
 * characters. preview_text and fill_preview then use the same list, one for plain text and the
 * other for a coloured document, with the formats from preview_formats.
 */
#include "preview.h"

#include "colours.h"
#include "cp1252_loss.h"
#include "theme.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>

namespace lirovan {

QList<PreviewLine> preview_lines(const PaginationResult& result, int lines_per_page,
                                 const QString& page_word, bool as_cp1252) {
    QList<PreviewLine> lines;
    const qsizetype page_count = result.pages.size();
    const QList<qsizetype>& long_lines = result.long_line_numbers;
    qsizetype next_long = 0; // long_line_numbers ascend, and so do positions: walk both
    for (qsizetype page = 0; page < page_count; ++page) {
        lines.append({PreviewKind::page,
                      QStringLiteral("===== %1 %2/%3 =====")
                          .arg(page_word, QString::number(page + 1), QString::number(page_count))});
        const QStringList& page_lines = result.pages[page];
        for (qsizetype number = 1; number <= page_lines.size(); ++number) {
            const qsizetype position = page * lines_per_page + number;
            // The index only moves forward, so the long lines are walked once for all pages
            // together.
            while (next_long < long_lines.size() && long_lines[next_long] < position) {
                ++next_long;
            }
            const bool is_long = next_long < long_lines.size() && long_lines[next_long] == position;
            const QString prefix = QStringLiteral("%1  ").arg(number, 2, 10, QLatin1Char('0'));
            PreviewLine shown{is_long ? PreviewKind::warning : PreviewKind::plain,
                              prefix + page_lines[number - 1]};
            if (as_cp1252) {
                // The namespace is needed because the bool parameter of the same name hides the
                // function.
                Cp1252Line written = lirovan::as_cp1252(page_lines[number - 1]);
                shown.text = prefix + written.text;
                for (const qsizetype mark : written.marks) {
                    // Marks count from the start of the song line, but the shown text begins with
                    // the number. After "05  ", four characters, mark 3 becomes 7.
                    shown.lost.append(prefix.size() + mark);
                }
            }
            lines.append(std::move(shown));
        }
        lines.append({PreviewKind::plain, QString()});
    }
    return lines;
}

namespace {

// A line with lost characters: its own format between the marks, the warning's on each "?".
void insert_marked(QTextCursor& cursor, const PreviewLine& line, const QTextCharFormat& format,
                   const QTextCharFormat& warning) {
    qsizetype from = 0;
    for (const qsizetype mark : line.lost) {
        // Skips the empty piece when a mark starts the line or directly follows another.
        if (mark > from) {
            cursor.insertText(line.text.mid(from, mark - from), format);
        }
        cursor.insertText(line.text.mid(mark, 1), warning);
        from = mark + 1;
    }
    if (from < line.text.size()) {
        cursor.insertText(line.text.mid(from), format);
    }
}

} // namespace

QString preview_text(const QList<PreviewLine>& lines) {
    QString text;
    for (const PreviewLine& line : lines) {
        text += line.text;
        text += QLatin1Char('\n');
    }
    return text;
}

PreviewFormats preview_formats() {
    PreviewFormats formats;
    formats.page.setForeground(QColor(colours::GOLD));
    formats.page.setFont(mono_font(11, true));
    formats.warning.setForeground(QColor(colours::WARNING));
    // Colour alone does not reach everyone; the text itself stays as it is saved.
    formats.warning.setFontUnderline(true);
    return formats;
}

void fill_preview(QTextDocument& document, const QList<PreviewLine>& lines,
                  const PreviewFormats& formats) {
    // The preview is output, not an edit: an undo history would keep every earlier preview,
    // growing with each refresh, and Ctrl+Z would bring back pages that no longer hold.
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    // Groups the removal and all insertions, so that the document reports and lays out one change
    // instead of one per line.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // The emptied document still has one block, which can keep the character format of the earlier
    // first line, a page header; this resets it.
    cursor.setBlockCharFormat(formats.plain);
    for (const PreviewLine& line : lines) {
        const QTextCharFormat& format = line.kind == PreviewKind::page      ? formats.page
                                        : line.kind == PreviewKind::warning ? formats.warning
                                                                            : formats.plain;
        // A long line can have lost characters too: it then goes through insert_marked with the
        // warning format for both its pieces and its marks.
        if (line.lost.isEmpty()) {
            cursor.insertText(line.text, format);
        } else {
            insert_marked(cursor, line, format, formats.warning);
        }
        // The line break starts a new block and is written in the plain format, so that a header's
        // bold or a warning's underline does not carry over into it.
        cursor.insertText(QStringLiteral("\n"), formats.plain);
    }
    cursor.endEditBlock();
}

} // namespace lirovan
