#pragma once

#include <QWidget>

namespace lirovan {

// Placeholder: the main window is being written.
class LirovanApp : public QWidget {
    Q_OBJECT
public:
    explicit LirovanApp(QWidget* parent = nullptr);
};

} // namespace lirovan
