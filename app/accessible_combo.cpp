/*
 * Answers a screen reader's questions about combo boxes that are not editable, in place of Qt's
 * own interface. Installing registers one factory with Qt, which hands it a class name and an
 * object; the factory wraps the combo box or returns null to leave the object to others. The
 * wrapper stores no answers of its own and reads each one from the live combo box when asked.
 */
#include "accessible_combo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace lirovan {

namespace {

class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox* combo() const { return static_cast<QComboBox*>(object()); }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Value) {
            // The name: the accessible name, else the label whose buddy this is.
            return QAccessibleWidget::text(kind);
        }
        // An entry without data for this role gives an invalid QVariant, and then its visible text
        // is the value.
        const QVariant own_words = combo()->currentData(Qt::AccessibleTextRole);
        return own_words.isValid() ? own_words.toString() : combo()->currentText();
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        return state;
    }

    // The entries, as a list a screen reader can walk.
    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            combo()->showPopup();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* combo_factory(const QString& class_name, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    // Qt asks again with each base class name after a null, so a subclass is still reached here
    // under the name QComboBox.
    if (class_name != QLatin1String("QComboBox") || !combo || combo->isEditable()) {
        return nullptr;
    }
    return new AccessibleComboBox(combo);
}

} // namespace

void install_accessible_combo_boxes() {
    // The initialiser of a static local runs once, which keeps a second call from registering the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(combo_factory);
        return true;
    }();
    (void)installed;
}

} // namespace lirovan
