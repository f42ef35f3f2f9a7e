#pragma once

#include "texts.h"

#include <QWidget>

class QPushButton;

namespace lirovan {

class SetListPanel;

// The set list with a narrow button beside it that folds the list away and back, so that at
// a small window size the panes can have its room. The button shows only while the list
// holds a set; a new set comes unfolded.
class SetListFold : public QWidget {
    Q_OBJECT
public:
    explicit SetListFold(SetListPanel* panel, QWidget* parent = nullptr);

    bool folded() const;
    void set_folded(bool folded);
    void apply_texts(Language language);

    QPushButton* fold_button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update_button();

    SetListPanel* panel_;
    Language language_ = Language::nl;
};

} // namespace lirovan
