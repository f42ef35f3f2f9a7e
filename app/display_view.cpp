#include "display_view.h"

#include "colours.h"
#include "cp1252_loss.h"
#include "flat_controls.h"
#include "panes.h"
#include "theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace lirovan {

namespace {

// Pixel sizes of the display's font: below the smallest nobody reads it, above the largest
// it no longer looks like the instrument's small screen.
constexpr int SMALLEST_PIXELS = 4;
constexpr int LARGEST_PIXELS = 24;
constexpr int SCREEN_MARGIN = 8;

QFont display_font(int pixels) {
    QFont font = mono_font(11);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

QString cut_to_display(const QString& line, int max_characters) {
    qsizetype at = 0;
    for (int count = 0; count < max_characters && at < line.size(); ++count) {
        at += line[at].isHighSurrogate() && at + 1 < line.size() && line[at + 1].isLowSurrogate()
                  ? 2
                  : 1;
    }
    return line.first(at);
}

QStringList display_lines(const QStringList& page, int lines_per_page, int max_characters) {
    QStringList lines;
    lines.reserve(lines_per_page);
    for (int i = 0; i < lines_per_page; ++i) {
        lines.append(i < page.size() ? cut_to_display(page[i], max_characters) : QString());
    }
    return lines;
}

DisplayView::DisplayView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("display_view"));
    // The view takes the room the preview leaves and fits its frame to it: the frame's size
    // must not hold the window at a size.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    page_label = new QLabel;
    page_label->setObjectName(QStringLiteral("display_page_label"));
    page_label->setFont(mono_font(11, true));
    set_text_colour(*page_label, QColor(colours::GOLD));
    page_label->setAlignment(Qt::AlignCenter);

    // Read-only text, so that a screen reader can read the page and the text can be copied.
    screen = make_pane("display_screen");
    screen->document()->setDocumentMargin(SCREEN_MARGIN);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Base, QColor(colours::BG));
    screen->setPalette(palette);
    screen->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 2px solid %1; }")
                              .arg(QString::fromLatin1(colours::GOLD)));

    previous_button = flat_button(QStringLiteral("previous_page_button"), true);
    next_button = flat_button(QStringLiteral("next_page_button"), true);
    connect(previous_button, &QPushButton::clicked, this, [this] { turn(-1); });
    connect(next_button, &QPushButton::clicked, this, [this] { turn(1); });
    // The page number between the buttons, under the frame: the frame gets all the height.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(previous_button);
    buttons->addWidget(page_label, 1);
    buttons->addWidget(next_button);

    // The frame holds exactly the display's lines and characters, centred in the room.
    column->addWidget(screen, 1, Qt::AlignCenter);
    column->addLayout(buttons);

    // Page Up and Page Down turn the pages wherever the focus is inside the view: the buttons
    // pass them on to the view, and the read-only screen, which would only move its own
    // cursor, hands them over.
    screen->installEventFilter(this);
    draw();
}

void DisplayView::set_pages(const QList<QStringList>& pages, int lines_per_page, int max_characters,
                            bool as_cp1252) {
    const bool new_shape = lines_per_page != lines_ || max_characters != characters_;
    pages_ = pages;
    if (as_cp1252) {
        for (QStringList& page : pages_) {
            for (QString& line : page) {
                line = lirovan::as_cp1252(line).text;
            }
        }
    }
    lines_ = lines_per_page;
    characters_ = max_characters;
    page_ = std::clamp(page_, 0, std::max(0, page_count() - 1));
    if (new_shape) {
        fit_font();
    }
    draw();
}

void DisplayView::apply_texts(Language language) {
    language_ = language;
    previous_button->setText(text(language, TextKey::previous_page));
    next_button->setText(text(language, TextKey::next_page));
    previous_button->setToolTip(text(language, TextKey::previous_tip));
    next_button->setToolTip(text(language, TextKey::next_tip));
    screen->setToolTip(text(language, TextKey::screen_tip));
    for (QPushButton* button : {previous_button, next_button}) {
        button->setAccessibleName(button->text());
    }
    draw();
}

void DisplayView::show_page(int index) {
    const int page = std::clamp(index, 0, std::max(0, page_count() - 1));
    if (page != page_) {
        page_ = page;
        draw();
    }
}

QStringList DisplayView::screen_lines() const {
    return display_lines(pages_.value(page_), lines_, characters_);
}

void DisplayView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        turn(event->key() == Qt::Key_PageUp ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DisplayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screen &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            if (event->type() == QEvent::KeyPress) {
                turn(key == Qt::Key_PageUp ? -1 : 1);
            }
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DisplayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_font();
}

void DisplayView::draw() {
    const QString header = text(language_, TextKey::page) + QLatin1Char(' ') +
                           QString::number(pages_.isEmpty() ? 0 : page_ + 1) + QLatin1Char('/') +
                           QString::number(page_count());
    page_label->setText(header);
    screen->setAccessibleName(header);
    screen->setPlainText(screen_lines().join(QLatin1Char('\n')));
    screen->verticalScrollBar()->setValue(0);
    screen->horizontalScrollBar()->setValue(0);
}

// The frame's size for a font: the display's characters and lines, the document's margins,
// the border, and a pixel for the cursor at a line's end.
QSize DisplayView::frame_size(const QFont& font) const {
    const QFontMetrics metrics(font);
    const int edges = 2 * SCREEN_MARGIN + 2 * screen->frameWidth() + 2;
    return {metrics.horizontalAdvance(QString(characters_, QLatin1Char('M'))) + edges,
            metrics.lineSpacing() * lines_ + edges};
}

void DisplayView::fit_font() {
    // The room above the buttons' row.
    const int row = std::max(previous_button->sizeHint().height(), page_label->sizeHint().height());
    const QSize room(width(), height() - row - layout()->spacing());
    int pixels = LARGEST_PIXELS;
    for (; pixels > SMALLEST_PIXELS; --pixels) {
        const QSize needed = frame_size(display_font(pixels));
        if (needed.width() <= room.width() && needed.height() <= room.height()) {
            break;
        }
    }
    const QFont font = display_font(pixels);
    if (screen->font().pixelSize() != pixels) {
        screen->setFont(font);
    }
    screen->setFixedSize(frame_size(font));
}

} // namespace lirovan
