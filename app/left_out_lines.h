#pragma once

#include "clean/line_report.h"
#include "texts.h"

#include <QList>
#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace lirovan {

// The reason a line does not reach the keyboard, as the interface says it ("site notice").
QString fate_text(Language language, LineFate fate);

// "14 lines left out"; "1 line left out".
QString left_out_count_text(Language language, qsizetype count);

// The source pane's marks: the lines that do not reach the keyboard dimmed and struck
// through, each with its reason as the tooltip of the line. The marks lie over the text;
// the text itself, and what is copied from it, stays as read.
class LeftOutLines : public QObject {
    Q_OBJECT
public:
    explicit LeftOutLines(QPlainTextEdit& pane);

    // One fate per line of the pane's text, in order.
    void mark(const QList<LineFate>& fates, Language language);
    void clear();

    // Left-out lines that hold text; a blank line left out shows nothing to miss.
    qsizetype count() const { return count_; }
    // The tooltip of the line at a place in the pane's text: empty for a line that is kept.
    QString tip_at(int position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit& pane_;
    // Compared with what the filter watches without asking the pane, which may be going.
    QObject* viewport_ = nullptr;
    QList<LineFate> fates_;
    QList<int> starts_; // where each line of the pane's text starts
    qsizetype count_ = 0;
    Language language_ = Language::nl;
};

} // namespace lirovan
