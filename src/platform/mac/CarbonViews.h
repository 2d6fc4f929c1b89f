#pragma once
// Views and windows of the stand-in. A framework window gets a platform reference on the first ask, with a
// root view (the whole window) holding its content view (the content area, identified as ('wind', 1)). A
// search field view is shown by a SearchFieldWidget placed in its parent view's widget at its frame.
//
// The widgets' own happenings reach the views' event targets as the platform's events: typing, Return and
// the cancel button as text and search field events, focus changes as set-focus-part events, and the mouse
// presses, releases and drags of a window as mouse events on the window's target before the widgets see them.
// A window handler that answers noErr for a mouse event keeps it from the widgets; what the handler handed to
// a view with HIViewClick reaches that view's widget instead.
#include "platform/mac/CarbonTypes.h"

class QWidget;
class SearchFieldWidget;

namespace carbon {

// The framework's conversion of a window (or any widget in it) to its platform reference; 0 for none.
WindowRef windowRefOf(QWidget* window);
QWidget* windowOf(WindowRef window);

HIViewRef HIViewGetRoot(WindowRef window);
OSStatus HIViewFindByID(HIViewRef start, HIViewID id, HIViewRef* outView);
OSStatus HIViewSetID(HIViewRef view, HIViewID id);
OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child);
OSStatus HIViewPlaceInSuperviewAt(HIViewRef view, float x, float y);
OSStatus HIViewGetFrame(HIViewRef view, HIRect* outRect);
OSStatus HIViewSetFrame(HIViewRef view, const HIRect* rect);
OSStatus HIViewSetVisible(HIViewRef view, bool visible);
bool HIViewIsVisible(HIViewRef view); // the view and all views above it are shown
OSStatus HIViewSetEnabled(HIViewRef view, bool enabled);
bool HIViewIsEnabled(HIViewRef view, bool* outLatent);
OSStatus HIViewSetActivated(HIViewRef view, bool active);
bool HIViewIsActive(HIViewRef view, bool* outLatent);
qint32 HIViewGetMaximum(HIViewRef view);
qint32 HIViewGetMinimum(HIViewRef view);
OSStatus HIViewSetMaximum(HIViewRef view, qint32 value);
OSStatus HIViewSetMinimum(HIViewRef view, qint32 value);
// Asks the view for its size limits with a size-constraints event; a view that does not answer has no limits
// (0 x 0 to 32767 x 32767).
OSStatus HIViewGetSizeConstraints(HIViewRef view, HISize* outMinimum, HISize* outMaximum);
WindowRef GetControlOwner(HIViewRef view);
OSErr SetKeyboardFocus(WindowRef window, HIViewRef view, ControlPartCode part);
OSStatus GetKeyboardFocus(WindowRef window, HIViewRef* outView);
// The deepest view under the mouse of a mouse event, searched from `start`.
OSStatus HIViewGetViewForMouseEvent(HIViewRef start, EventRef event, HIViewRef* outView);
// Hands a mouse event to a view, which tracks the mouse itself.
OSStatus HIViewClick(HIViewRef view, EventRef event);
// Tracks a click at `where` (in the coordinates of the current port) in the view; the part clicked.
ControlPartCode HandleControlClick(HIViewRef view, Point where, quint32 modifiers, quint32 actionProc);
// Turns a point of the current port (the active window's content area) into screen coordinates.
void LocalToGlobal(Point* point);

// Control data of part kControlEditTextPart (or 0): kControlEditTextCFStringTag, 4 bytes holding a string
// reference (a copy the reader releases), and kControlEditTextSelectionTag, 4 bytes holding the selection's
// start and end as 16-bit numbers.
OSStatus GetControlDataSize(HIViewRef view, ControlPartCode part, OSType tag, qint32* outSize);
OSStatus GetControlData(HIViewRef view, ControlPartCode part, OSType tag, qint32 bufferSize, void* buffer,
                        qint32* outActualSize);
OSStatus SetControlData(HIViewRef view, ControlPartCode part, OSType tag, qint32 size, const void* data);

OSStatus HISearchFieldCreate(const HIRect* bounds, quint32 attributes, MenuRef searchMenu,
                             CFStringRef descriptiveText, HIViewRef* outView);
OSStatus HISearchFieldGetAttributes(HIViewRef view, quint32* outAttributes);
OSStatus HISearchFieldChangeAttributes(HIViewRef view, quint32 setThese, quint32 clearThese);
OSStatus HISearchFieldSetSearchMenu(HIViewRef view, MenuRef menu); // 0 removes it
OSStatus HISearchFieldGetSearchMenu(HIViewRef view, MenuRef* outMenu);
OSStatus HISearchFieldSetDescriptiveText(HIViewRef view, CFStringRef text);
OSStatus HISearchFieldCopyDescriptiveText(HIViewRef view, CFStringRef* outText); // the caller releases it

// The widget that shows a view (null for none), and the view a widget shows (0 for none).
QWidget* widgetOfView(HIViewRef view);
HIViewRef viewOfWidget(const QWidget* widget);
SearchFieldWidget* searchFieldWidget(HIViewRef view);

namespace testing {
bool viewExists(HIViewRef view);
HIViewRef parentOf(HIViewRef view);
// The port LocalToGlobal maps from; null goes back to the active window's content area.
void setCurrentPort(QWidget* port);
} // namespace testing

} // namespace carbon
