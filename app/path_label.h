#pragma once

#include <QLabel>

namespace lirovan {

// The file label: a path too long for its width loses its middle to "…", so that both the
// drive or folder it starts with and the file name stay visible. text() and the tooltip
// keep the whole path.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void set_path(const QString& path);
    void set_placeholder(const QString& text);

    // What the label draws at its present width.
    QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lirovan
