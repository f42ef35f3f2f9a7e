/*
 * Puts the set list panel and a narrow fold button in one row. Whether the list is folded is not
 * stored but read from the panel: hidden while its list still has songs. Clicks, a new language
 * and the panel's own showing or hiding all end in update_button, which brings the arrow, the
 * names and the visibility into line.
 */
#include "set_list_fold.h"

#include "flat_controls.h"
#include "set_list_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace lirovan {

SetListFold::SetListFold(SetListPanel* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("set_list_fold"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    fold_button = flat_button(QStringLiteral("set_list_fold_button"), true);
    fold_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(fold_button, &QPushButton::clicked, this, [this] { set_folded(!folded()); });
    row->addWidget(panel_);
    row->addWidget(fold_button);
    row->addSpacing(12);
    panel_->installEventFilter(this);
    update_button();
}

bool SetListFold::folded() const {
    // isHidden tells the panel's own state, so a window not yet on screen does not count as
    // folded.
    return panel_->isHidden() && panel_->set_list->count() > 0;
}

void SetListFold::set_folded(bool folded) {
    if (panel_->set_list->count() > 0) {
        panel_->setVisible(!folded);
    }
    update_button();
}

void SetListFold::apply_texts(Language language) {
    language_ = language;
    update_button();
}

bool SetListFold::eventFilter(QObject* watched, QEvent* event) {
    // The panel fills its list before it shows itself, so update_button already counts the new
    // songs here.
    if (watched == panel_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        update_button();
    }
    return QWidget::eventFilter(watched, event);
}

void SetListFold::update_button() {
    const bool has_set = panel_->set_list->count() > 0;
    const bool is_folded = folded();
    fold_button->setText(is_folded ? QStringLiteral("▶") : QStringLiteral("◀"));
    const QString name = text(language_, is_folded ? TextKey::fold_show : TextKey::fold_hide);
    fold_button->setAccessibleName(name);
    fold_button->setToolTip(name);
    fold_button->setVisible(has_set);
    setVisible(has_set);
}

} // namespace lirovan
