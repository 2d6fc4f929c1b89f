#pragma once
// Whether a click could reach a control now. A screen reader's action reaches a control whatever its window
// shows: the controls of a closed window are still offered, and a modal window in front stops no action. The
// handlers that such an action sets off ask this first, so that the action does what a click would: nothing.
class QWidget;

// `control` and its window are shown and enabled, and no window other than its own is modal over it.
bool clickReaches(const QWidget* control);
