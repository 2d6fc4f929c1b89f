#pragma once
// Helpers for tests of the native controls in a window.
#include "controls/MacOSXSearchField.h"
#include "platform/mac/CarbonEvents.h"

#include <QEvent>
#include <QObject>

// A click on a search field's cancel button as the platform reports it, whether the button shows or not.
inline carbon::OSStatus clickSearchFieldCancel(const MacOSXSearchField& field) {
    carbon::ScopedEvent click(carbon::kEventClassSearchField, carbon::kEventSearchFieldCancelClicked);
    return click.sendTo(field.Handle());
}

// Counts the mouse presses that reach the widget it watches.
struct PressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        presses += e->type() == QEvent::MouseButtonPress;
        return false;
    }
};
