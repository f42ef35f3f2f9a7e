/*
 * Strikes through the left-out lines of a text pane and explains them in tooltips. mark keeps the
 * fates and records where each line starts; when a tooltip is asked for, eventFilter turns the
 * mouse position into a text position and tip_at searches those starts. This holds only for the
 * text last marked, so mark has to run again after the pane gets a new text.
 */
#include "left_out_lines.h"

#include "colours.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

namespace lirovan {

namespace {

TextKey fate_key(LineFate fate) {
    switch (fate) {
    case LineFate::notice:
        return TextKey::why_notice;
    case LineFate::metadata:
        return TextKey::why_metadata;
    case LineFate::tablature:
        return TextKey::why_tablature;
    case LineFate::bar_ruler:
        return TextKey::why_bar_ruler;
    case LineFate::riff:
        return TextKey::why_riff;
    case LineFate::remark:
        return TextKey::why_remark;
    case LineFate::separator:
        return TextKey::why_separator;
    case LineFate::blank_run:
        return TextKey::why_blank;
    case LineFate::chord_line:
        return TextKey::why_chord_line;
    case LineFate::page_label:
        return TextKey::why_page_label;
    case LineFate::capo_line:
        return TextKey::why_capo_line;
    case LineFate::kept:
    case LineFate::title:
        break;
    }
    return TextKey::why_notice; // never asked for a kept line
}

QTextCharFormat left_out_format() {
    QTextCharFormat format;
    format.setForeground(QColor(colours::LEFT_OUT));
    format.setFontStrikeOut(true);
    return format;
}

} // namespace

// The check comes first because fate_key has no true reason to give for a kept line.
QString fate_text(Language language, LineFate fate) {
    return reaches_keyboard(fate) ? QString() : text(language, fate_key(fate));
}

QString left_out_count_text(Language language, qsizetype count) {
    return count == 1 ? text(language, TextKey::left_out_one)
                      : text(language, TextKey::left_out_many).arg(count);
}

LeftOutLines::LeftOutLines(QPlainTextEdit& pane)
    : QObject(&pane), pane_(pane), viewport_(pane.viewport()) {
    viewport_->installEventFilter(this);
}

void LeftOutLines::mark(const QList<LineFate>& fates, Language language) {
    fates_ = fates;
    language_ = language;
    const QString shown = pane_.toPlainText();
    const QStringList lines = shown.split(u'\n');
    starts_.clear();
    count_ = 0;
    QList<QTextEdit::ExtraSelection> marks;
    const QTextCharFormat format = left_out_format();
    // Each line break counts as one character, as it does in the document, so these offsets serve
    // as cursor positions. "ab", an empty line and "cd" start at 0, 3 and 4.
    int start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        starts_.append(start);
        const int end = start + int(lines[i].size());
        // Lines beyond the end of the fates count as kept. A blank line gets no mark and is not
        // counted, but its fate stays stored for tip_at.
        if (i < fates_.size() && !reaches_keyboard(fates_[i]) && !lines[i].trimmed().isEmpty()) {
            QTextCursor cursor(pane_.document());
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            marks.append({cursor, format});
            ++count_;
        }
        start = end + 1;
    }
    // This replaces the whole earlier list, so old marks need no removal.
    pane_.setExtraSelections(marks);
}

void LeftOutLines::clear() {
    // With no fates nothing is marked, the count is 0 and tip_at finds no reason for any line.
    mark({}, language_);
}

QString LeftOutLines::tip_at(int position) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    const qsizetype line = (after - starts_.begin()) - 1;
    if (line < 0 || line >= fates_.size() || reaches_keyboard(fates_[line])) {
        return QString();
    }
    return text(language_, TextKey::left_out_tip).arg(fate_text(language_, fates_[line]));
}

bool LeftOutLines::eventFilter(QObject* watched, QEvent* event) {
    // The type first: while the pane is taken down, its viewport still sends other events.
    if (event->type() == QEvent::ToolTip && watched == viewport_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTextCursor cursor = pane_.cursorForPosition(help->pos());
        // Only over the line's own text, not the empty room to its right.
        const QRect line = pane_.cursorRect(cursor);
        // The cursor snaps to the nearest place in the text, even from far to the right. One line
        // height of slack is allowed: with the cursor's right edge at 100 and a height of 18, x =
        // 118 still gets the tip and 119 does not.
        const QString tip =
            help->pos().x() <= line.right() + line.height() ? tip_at(cursor.position()) : QString();
        // Without a reason to show, the event goes on, so the pane's own tooltip can still appear.
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, pane_.viewport());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lirovan
