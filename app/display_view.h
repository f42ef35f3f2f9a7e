#pragma once

#include "texts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lirovan {

// A line as the display shows it: its first max_characters characters (code points), the
// rest cut off.
QString cut_to_display(const QString& line, int max_characters);

// One page as the display shows it: exactly lines_per_page lines, each cut to the display's
// width; a short last page is filled with empty lines.
QStringList display_lines(const QStringList& page, int lines_per_page, int max_characters);

// The song one page at a time, as the keyboard's display shows it: a frame of exactly the
// display's lines and characters, with buttons and Page Up / Page Down to turn the pages.
class DisplayView : public QWidget {
    Q_OBJECT
public:
    explicit DisplayView(QWidget* parent = nullptr);

    // The pages as they are written to the file (with as_cp1252 each character Windows-1252
    // lacks as its "?"). The page on show stays where it can: a refresh keeps it, a shorter
    // song ends on its last page.
    void set_pages(const QList<QStringList>& pages, int lines_per_page, int max_characters,
                   bool as_cp1252);
    void apply_texts(Language language);

    int page() const { return page_; } // 0-based
    int page_count() const { return int(pages_.size()); }
    void show_page(int index);
    void turn(int step) { show_page(page_ + step); }

    // What the frame shows now.
    QStringList screen_lines() const;

    QLabel* page_label = nullptr;
    QPlainTextEdit* screen = nullptr;
    QPushButton* previous_button = nullptr;
    QPushButton* next_button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void draw();
    // The largest font at which the frame holds every line and character, up to a size that
    // still reads as a display.
    void fit_font();
    QSize frame_size(const QFont& font) const;

    QList<QStringList> pages_;
    int lines_ = 16;
    int characters_ = 55;
    int page_ = 0;
    Language language_ = Language::nl;
};

} // namespace lirovan
