/*
 * Decides whether a click could reach a control: it must be shown and enabled, with no other modal
 * window over it.
 */
#include "platform/ui/ClickReach.h"

#include <QApplication>
#include <QWidget>

bool clickReaches(const QWidget* control) {
    if (!control || !control->isVisible() || !control->isEnabled()) return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal->isAncestorOf(control);
}
