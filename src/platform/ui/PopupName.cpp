/*
 * Makes a screen reader read a QComboBox marked by setPopupName as a combo box with its accessible
 * name, its chosen text as value, and its list view as the one child. setPopupName installs the
 * factory once and sets the marking property that the factory checks, then the name.
 */
#include "platform/ui/PopupName.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

const char* const kNamed = "qmPopupNamed";

// Reads as Qt's own reading of a pop-up does (the list it opens as its child, opened and closed by Show Menu
// and Press), but by its own name.
class NamedPopup : public QAccessibleWidget {
public:
    explicit NamedPopup(QComboBox* popup) : QAccessibleWidget(popup, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        // The name comes from the base class, that is, from the accessible name set on the pop-up.
        if (t == QAccessible::Value) return popup()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(popup()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == popup()->view() ? 0 : -1;
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.expandable = true;
        // Expanded exactly while the list view is visible.
        st.expanded = popup()->view()->isVisible();
        st.collapsed = !st.expanded;
        return st;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Other actions go to the base class; Show Menu and Press both toggle the list.
        if (name != showMenuAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
        if (popup()->view()->isVisible())
            popup()->hidePopup();
        else
            popup()->showPopup();
    }

private:
    QComboBox* popup() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedPopup(const QString& className, QObject* object) {
    // Null for any other class or an unmarked pop-up, leaving it to other factories or Qt's own
    // reading.
    if (className != QLatin1String("QComboBox") || !object->property(kNamed).toBool()) return nullptr;
    auto* popup = qobject_cast<QComboBox*>(object);
    return popup ? new NamedPopup(popup) : nullptr;
}

} // namespace

void setPopupName(QComboBox& popup, const QString& name) {
    // A function-local static: the factory is installed on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(&namedPopup);
        return true;
    }();
    Q_UNUSED(installed);
    // The property must be set before the reading is made, as the factory checks it then.
    popup.setProperty(kNamed, true);
    popup.setAccessibleName(name);
}
