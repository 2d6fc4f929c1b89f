#pragma once
// What assistive technology is told: a bridge, as a screen reader's connection is one, that keeps every
// accessibility event the program raises. Qt hands events to its bridges also when no screen reader has
// switched accessibility on (the offscreen platform never does), so the tests see what a screen reader would.
#include <QAccessible>
#include <QList>
#include <QPointer>

namespace recordingbridge {

struct Event {
    QPointer<QObject> object; // none for a list's cell
    QAccessible::Id id;       // a list's cell's interface; 0 for an object's event
    QAccessible::Event type;
    QAccessible::State changedStates; // of a state change
};

// Every event since the last clear(), oldest first.
QList<Event>& events();
inline void clear() {
    events().clear();
}

} // namespace recordingbridge
