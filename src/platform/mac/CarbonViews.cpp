/*
 * Keeps tables of views and windows built over Qt widgets and answers the platform's view, focus,
 * control-data and search-field calls from them. A window gets a root view for its top-level
 * widget and a content view for its central widget the first time windowRefOf sees it. Search
 * field views own a widget that HIViewAddSubview reparents into the parent view's widget. The Glue
 * filter turns Qt mouse, focus and field signals into platform events sent through ScopedEvent,
 * while calls such as SetKeyboardFocus and HIViewClick drive the widgets the other way. Each
 * platform-named call first asks detail::enter and returns at once on its nonzero status.
 */
#include "platform/mac/CarbonViews.h"

#include "platform/mac/CarbonCalls.h"
#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/SearchFieldWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <cstring>
#include <unordered_map>

namespace carbon {
namespace {

// One view, held in views() by its handle. Parent and children are handles, not pointers, so a
// removed view simply stops resolving through viewOf. The visible, enabled and active flags are
// the view's own; whether they hold also depends on every view above it (see holdsUpward).
struct View {
    HIViewRef ref = 0;
    HIViewID id;
    HIViewRef parent = 0;
    QList<HIViewRef> children;
    HIRect frame;
    bool visible = true;
    bool enabled = true;
    bool active = true;
    qint32 minimum = 0;
    qint32 maximum = 0;
    // A QPointer, so a widget destroyed elsewhere reads as null here instead of dangling.
    QPointer<QWidget> widget;
    bool ownWidget = false; // a view made here; a window's root and content views show the window's widgets
    WindowRef window = 0;   // root views only
    // Search field views.
    bool searchField = false;
    // kHISearchFieldAttributes bits as last created or changed; applyAttributes shows them on the
    // widget.
    quint32 attributes = 0;
    // The search menu, on which the view holds one retain count; removeView or a replacement
    // releases it.
    MenuRef menu = 0;
};

// One per top-level widget. The root view shows the top widget and the content view shows its
// central widget; content is root's only child when made.
struct Window {
    WindowRef ref = 0;
    QPointer<QWidget> top;
    HIViewRef root = 0;
    HIViewRef content = 0;
    // Set by SetKeyboardFocus and Glue::focus, and reset to 0 when the recorded view gives the
    // focus up.
    HIViewRef focus = 0; // the view holding the keyboard focus as the platform counts it
};

// Each table is a function-local static that comes into being on first use. std::unordered_map
// keeps element addresses across insertions, so a View* from viewOf stays valid until that very
// entry is erased.
std::unordered_map<HIViewRef, View>& views() {
    static std::unordered_map<HIViewRef, View> table;
    return table;
}
QHash<WindowRef, Window>& windows() {
    static QHash<WindowRef, Window> table;
    return table;
}
// Maps a top-level widget to its window; only widgets that went through windowRefOf are here.
QHash<const QWidget*, WindowRef>& windowsByWidget() {
    static QHash<const QWidget*, WindowRef> table;
    return table;
}
// Maps each view's widget to its view, including a window's top and central widgets for its root
// and content views.
QHash<const QWidget*, HIViewRef>& viewsByWidget() {
    static QHash<const QWidget*, HIViewRef> table;
    return table;
}
// Set only through testing::setCurrentPort; once its widget is destroyed it reads as null and
// portWidget falls back to the active window.
QPointer<QWidget>& currentPort() {
    static QPointer<QWidget> port;
    return port;
}

// Null for handle 0 or a removed view.
View* viewOf(HIViewRef ref) {
    const auto it = views().find(ref);
    return it == views().end() ? nullptr : &it->second;
}

// Null unless the view is a search field, which is what makes the static_cast in fieldWidget
// sound.
View* searchFieldOf(HIViewRef ref) {
    View* v = viewOf(ref);
    return v && v->searchField ? v : nullptr;
}

// Climbs parents until it meets a view carrying a window, which only root views do. A view with no
// parent chain up to a root answers null.
Window* windowOfView(HIViewRef ref) {
    for (View* v = viewOf(ref); v; v = viewOf(v->parent)) {
        if (v->window) {
            auto it = windows().find(v->window);
            return it == windows().end() ? nullptr : &*it;
        }
    }
    return nullptr;
}

// The central widget of a QMainWindow that has one; otherwise the top widget itself.
QWidget* contentWidgetOf(QWidget* top) {
    if (auto* main = qobject_cast<QMainWindow*>(top))
        if (main->centralWidget()) return main->centralWidget();
    return top;
}

// Null when the view is not a search field or its widget has been destroyed.
SearchFieldWidget* fieldWidget(const View& v) {
    return v.searchField ? static_cast<SearchFieldWidget*>(v.widget.data()) : nullptr;
}

// Rounds each float to the nearest int, e.g. x 10.6 and width 99.5 give 11 and 100.
QRect rectOf(const HIRect& r) {
    return QRect(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
}

// A view's widget sits in its parent's widget at its frame; one not yet in a parent stays hidden.
void applyPlacement(View& v) {
    // Only widgets made here are moved; a window's own widgets keep Qt's geometry.
    if (!v.ownWidget || !v.widget) return;
    if (!v.parent) {
        v.widget->hide();
        return;
    }
    // The frame is relative to the parent view's widget, because HIViewAddSubview reparents the
    // widget there.
    v.widget->setGeometry(rectOf(v.frame));
    v.widget->setVisible(v.visible);
}

void applyAttributes(const View& v) {
    if (SearchFieldWidget* w = fieldWidget(v)) {
        w->showCancelButton(v.attributes & kHISearchFieldAttributesCancel);
        w->showSearchIcon(v.attributes & kHISearchFieldAttributesSearchIcon);
    }
}

// Builds an event with no parameters and sends it to the view; the handler's status is dropped.
void sendSimple(HIViewRef view, OSType eventClass, quint32 kind) {
    ScopedEvent e(eventClass, kind);
    e.sendTo(view);
}

// The part goes in the event's control part parameter, e.g. -1 for next, -2 for previous, 0 for
// none.
void sendFocusPart(HIViewRef view, ControlPartCode part) {
    ScopedEvent e(kEventClassControl, kEventControlSetFocusPart);
    e.set(kEventParamControlPart, typeControlPartCode, part);
    e.sendTo(view);
}

// Set while a mouse event handed to a view is delivered, so that it is not taken for a new one.
bool& delivering() {
    static bool flag = false;
    return flag;
}

// Sends a mouse event of `type` at `posInTop` (top-level coordinates) to the deepest widget of `widget`
// there.
void deliverMouse(QWidget* widget, QEvent::Type type, QPointF posInTop, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // posInTop is mapped into the widget, the deepest child there takes the event (the widget
    // itself when none), and the copy carries target-local and global positions.
    QWidget* top = widget->window();
    const QPoint local = widget->mapFrom(top, posInTop.toPoint());
    QWidget* target = widget->childAt(local);
    if (!target) target = widget;
    const QPointF pos = target->mapFrom(top, posInTop.toPoint());
    QMouseEvent copy(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    // A view that tracks a click takes the keyboard focus as a click gives it.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // Climbs from the target up to the view's widget and no further, so focus never moves
        // outside the view; the first enabled widget that takes click focus gets it.
        for (QWidget* w = target; w; w = w == widget ? nullptr : w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
                if (!w->hasFocus()) w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
    }
    delivering() = true;
    QCoreApplication::sendEvent(target, &copy);
    delivering() = false;
}

// Declared ahead because Glue's destroyed handler calls it and it is defined after Glue.
void removeView(HIViewRef ref);

// Turns the widgets' happenings into the platform's events (see the header).
class Glue : public QObject {
public:
    // Created on first use by windowRefOf or HISearchFieldCreate and installed as a filter on the
    // whole application, so it sees every widget's mouse and focus events. The object is allocated
    // once and kept for the program's life.
    static Glue& instance() {
        static Glue* glue = [] {
            auto* g = new Glue;
            qApp->installEventFilter(g);
            return g;
        }();
        return *glue;
    }

    // Each connection captures the view handle by value and uses Glue as context. textEdited fires
    // only on user edits, not on setText, so only typing raises kEventTextDidChange. The field's
    // destruction removes its view from the tables.
    void watchField(HIViewRef ref, SearchFieldWidget* w) {
        connect(w, &QLineEdit::textEdited, this,
                [ref] { sendSimple(ref, kEventClassTextField, kEventTextDidChange); });
        connect(w, &QLineEdit::returnPressed, this,
                [ref] { sendSimple(ref, kEventClassTextField, kEventTextAccepted); });
        connect(w->cancelAction(), &QAction::triggered, this,
                [ref] { sendSimple(ref, kEventClassSearchField, kEventSearchFieldCancelClicked); });
        connect(w->searchAction(), &QAction::triggered, this, [ref] { popUpSearchMenu(ref); });
        connect(w, &QObject::destroyed, this, [ref] { removeView(ref); });
    }

protected:
    // Focus events are never consumed; a mouse event is consumed only when mouse() answers true.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            if (watched->isWidgetType())
                return mouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                focus(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
            return false;
        default:
            return false;
        }
    }

private:
    struct Seen {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
    };

    // Press and double-click become mouse down, release becomes mouse up, and a move with a button
    // held becomes a drag. Only windows registered here whose handlers want that class and kind
    // get an event. A true answer, meaning the window handled it with noErr, eats the Qt event; a
    // handler can replay it through HIViewClick, whose delivery this method ignores.
    bool mouse(QWidget* receiver, QMouseEvent* e) {
        if (delivering()) return false;
        quint32 kind = 0;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            kind = kEventMouseDown;
            break;
        case QEvent::MouseButtonRelease:
            kind = kEventMouseUp;
            break;
        default:
            // A move with no button held raises nothing.
            if (e->buttons() == Qt::NoButton) return false;
            kind = kEventMouseDragged;
        }
        QWidget* top = receiver->window();
        const WindowRef window = windowsByWidget().value(top);
        if (!window || !detail::wantsEvent(window, kEventClassMouse, kind)) return false;
        // An event that its receiver leaves to the receiver's parents comes by again: it was told already.
        const Seen seen{e->type(), e->timestamp(), e->globalPosition()};
        // A press not accepted by a child is re-sent by Qt to its parent with the same type,
        // timestamp and global position; that second pass returns false and raises no second
        // platform event.
        if (seen.type == m_last.type && seen.timestamp == m_last.timestamp && seen.global == m_last.global)
            return false;
        m_last = seen;

        ScopedEvent ev(kEventClassMouse, kind);
        // The location is in top-level coordinates; attaching the Qt event lets HIViewClick replay
        // its real button and modifiers.
        const QPointF inTop = receiver->mapTo(top, e->position());
        ev.set(kEventParamWindowMouseLocation, typeHIPoint, HIPoint{float(inTop.x()), float(inTop.y())});
        // Qt sends a press and then a double-click for a double click, so the platform gets a
        // mouse down with count 1 and then one with count 2.
        ev.set(kEventParamClickCount, typeUInt32, quint32(e->type() == QEvent::MouseButtonDblClick ? 2 : 1));
        detail::attachMouseEvent(ev.ref(), e);
        return ev.sendTo(window) == noErr;
    }

    // Keeps Window::focus in step with Qt focus for search field views only; other widgets are
    // ignored.
    void focus(QWidget* w, QFocusEvent* e) {
        const HIViewRef ref = viewsByWidget().value(w);
        View* v = searchFieldOf(ref);
        if (!v) return;
        Window* win = windowOfView(ref);
        const Qt::FocusReason reason = e->reason();
        // A menu over the field or another window in front does not move the platform's focus.
        if (reason == Qt::PopupFocusReason) return;
        // Qt tells a widget of its focus after the focus moved, the platform before it moves: the view is
        // told here while the platform's record still names the view that had the focus, and the record
        // follows after, so whoever asks during the event sees it as it was before the move.
        if (e->type() == QEvent::FocusIn) {
            // Already recorded as focused, as after SetKeyboardFocus, which updates the record
            // before calling setFocus, so no second event is sent.
            if (win && win->focus == ref) return;
            // Tab gives the next part, backtab the previous, and any other reason (a click, code)
            // the edit text part.
            const ControlPartCode part = reason == Qt::TabFocusReason       ? kControlFocusNextPart
                                         : reason == Qt::BacktabFocusReason ? kControlFocusPrevPart
                                                                            : kControlEditTextPart;
            sendFocusPart(ref, part);
            // The window is looked up again because the handler ran in between and may have
            // changed the windows table.
            if (Window* again = windowOfView(ref)) again->focus = ref;
        } else {
            // Deactivating the whole window keeps the record; only a field still recorded as
            // focused is told it lost the focus.
            if (reason == Qt::ActiveWindowFocusReason || !win || win->focus != ref) return;
            sendFocusPart(ref, kControlFocusNoPart);
            // Cleared only if the record still names this view, since the handler may have moved
            // the focus elsewhere.
            if (Window* again = windowOfView(ref); again && again->focus == ref) again->focus = 0;
        }
    }

    // Pops the field's search menu below the search icon, or below the field's bottom-left corner
    // without one, and turns a choice into a command event. Nothing is sent when nothing was
    // chosen.
    static void popUpSearchMenu(HIViewRef ref) {
        View* v = searchFieldOf(ref);
        if (!v || !v->menu || !v->widget) return;
        const MenuRef menu = v->menu;
        SearchFieldWidget* w = fieldWidget(*v);
        QAbstractButton* icon = w->searchButton();
        const QPoint at =
            icon ? icon->mapToGlobal(QPoint(0, icon->height())) : w->mapToGlobal(QPoint(0, w->height()));
        const detail::MenuChoice choice = detail::popUp(menu, at);
        if (!choice.menu) return;
        // Packed in native byte order: attributes at offset 0, command id at 4, menu handle at 8
        // and the 16-bit item index at 12.
        QByteArray command(kHICommandSize, '\0');
        const quint32 commandID = detail::commandOf(choice.menu, choice.item);
        const quint32 attributes = kHICommandFromMenu;
        std::memcpy(command.data(), &attributes, 4);
        std::memcpy(command.data() + 4, &commandID, 4);
        std::memcpy(command.data() + 8, &choice.menu, 4);
        std::memcpy(command.data() + 12, &choice.item, 2);
        // The command goes to the menu that holds the item, then to the search menu above it.
        for (MenuRef target : {choice.menu, menu}) {
            ScopedEvent e(kEventClassCommand, kEventCommandProcess);
            detail::setParameter(e.ref(), kEventParamDirectObject, typeHICommand, kHICommandSize,
                                 command.constData());
            const OSStatus result = e.sendTo(target);
            if (result != eventNotHandledErr || target == menu) break;
        }
    }

    // The last mouse event told to a window, matched by type, timestamp and global position.
    Seen m_last;
};

// Unlinks the view from its parent and every table, releases its menu count and leaves its
// children as parentless records; the widget itself is not deleted here. Children and menu are
// copied first because the View goes away with the erase.
void removeView(HIViewRef ref) {
    View* v = viewOf(ref);
    if (!v) return;
    if (View* parent = viewOf(v->parent)) parent->children.removeAll(ref);
    const QList<HIViewRef> children = v->children;
    const MenuRef menu = v->menu;
    // Erases by value, so removal works even after the widget is already destroyed.
    for (auto it = viewsByWidget().begin(); it != viewsByWidget().end();)
        it = it.value() == ref ? viewsByWidget().erase(it) : std::next(it);
    detail::unregisterEventObject(ref);
    views().erase(ref);
    if (menu) detail::releaseMenu(menu);
    // Children keep their records with parent 0; their widgets are not moved or hidden here.
    for (HIViewRef c : children)
        if (View* child = viewOf(c)) child->parent = 0;
}

// Copies the window before erasing it, then removes content before root, so content's unlinking
// still finds root alive. Views added under content become parentless.
void removeWindow(WindowRef ref) {
    const auto it = windows().find(ref);
    if (it == windows().end()) return;
    const Window w = *it;
    windows().erase(it);
    for (auto i = windowsByWidget().begin(); i != windowsByWidget().end();)
        i = i.value() == ref ? windowsByWidget().erase(i) : std::next(i);
    detail::unregisterEventObject(ref);
    removeView(w.content);
    removeView(w.root);
}

// Makes a record under a fresh handle with no parent and no id; registering the handle for events
// is left to the caller. `own` decides whether placement and enabling reach the widget.
HIViewRef makeView(QWidget* widget, bool own) {
    const HIViewRef ref = detail::newHandle();
    View v;
    v.ref = ref;
    v.widget = widget;
    v.ownWidget = own;
    views().emplace(ref, v);
    if (widget) viewsByWidget().insert(widget, ref);
    return ref;
}

// The search field's own behaviour for what no handler took: a click on the cancel button empties the text.
OSStatus searchFieldStandard(HIViewRef ref, EventRef event) {
    if (detail::classOf(event) == kEventClassSearchField &&
        detail::kindOf(event) == kEventSearchFieldCancelClicked) {
        if (View* v = searchFieldOf(ref); v && v->widget) {
            fieldWidget(*v)->setText(QString());
            sendSimple(ref, kEventClassTextField, kEventTextDidChange);
        }
        return noErr;
    }
    return eventNotHandledErr;
}

// Depth first, start before its children and children in the order added, so with duplicate ids
// the first found in that order wins.
bool findById(HIViewRef start, const HIViewID& id, HIViewRef* out) {
    const View* v = viewOf(start);
    if (!v) return false;
    if (v->id.signature == id.signature && v->id.id == id.id) {
        *out = start;
        return true;
    }
    for (HIViewRef c : v->children)
        if (findById(c, id, out)) return true;
    return false;
}

// A call on one view (`v`, null when there is no such view): the injected status, else paramErr for no view,
// else what `change` answers.
template <class Change>
OSStatus callOn(const char* name, std::initializer_list<qint64> arguments, View* v, Change change) {
    if (const OSStatus injected = detail::enter(name, arguments)) return injected;
    // The lambda's status is passed through, so a call can still answer paramErr for a null out
    // pointer.
    return v ? change(*v) : paramErr;
}

// Whether a flag holds for the view and every view above it; `latent` gets the view's own.
bool holdsUpward(const char* name, HIViewRef view, bool View::*flag, bool* latent) {
    if (detail::enter(name) != noErr) return false;
    const View* self = viewOf(view);
    if (!self) return false;
    if (latent) *latent = self->*flag;
    for (const View* v = self; v; v = viewOf(v->parent))
        if (!(v->*flag)) return false;
    return true;
}

// The port set for tests, else the content widget of the active window; null when no window is
// active.
QWidget* portWidget() {
    if (currentPort()) return currentPort();
    QWidget* active = QApplication::activeWindow();
    return active ? contentWidgetOf(active) : nullptr;
}

} // namespace

// Takes any widget and works on its top-level window; a window already known answers its handle.
// Otherwise it builds a root view for the top widget and a content view for its central widget,
// neither owned, links content under root with the content id, and registers all three handles for
// events. The content widget is chosen now and not updated later. Everything is removed when the
// top widget is destroyed.
WindowRef windowRefOf(QWidget* window) {
    if (!window) return 0;
    QWidget* top = window->window();
    if (const WindowRef known = windowsByWidget().value(top)) return known;
    // Installs the application filter before this window can raise any event.
    Glue::instance();
    Window w;
    w.ref = detail::newHandle();
    w.top = top;
    w.root = makeView(top, false);
    w.content = makeView(contentWidgetOf(top), false);
    viewOf(w.root)->window = w.ref;
    viewOf(w.root)->children << w.content;
    View* content = viewOf(w.content);
    content->parent = w.root;
    content->id = kHIViewWindowContentID;
    windows().insert(w.ref, w);
    windowsByWidget().insert(top, w.ref);
    detail::registerEventObject(w.ref);
    detail::registerEventObject(w.root);
    detail::registerEventObject(w.content);
    const WindowRef ref = w.ref;
    QObject::connect(top, &QObject::destroyed, &Glue::instance(), [ref] { removeWindow(ref); });
    return ref;
}

QWidget* windowOf(WindowRef window) {
    const auto it = windows().constFind(window);
    // Null for an unknown window or a destroyed top widget.
    return it == windows().cend() ? nullptr : it->top.data();
}

HIViewRef HIViewGetRoot(WindowRef window) {
    // 0 both for a nonzero status from enter and for an unknown window.
    if (detail::enter("HIViewGetRoot") != noErr) return 0;
    const auto it = windows().constFind(window);
    return it == windows().cend() ? 0 : it->root;
}

OSStatus HIViewFindByID(HIViewRef start, HIViewID id, HIViewRef* outView) {
    if (const OSStatus injected = detail::enter("HIViewFindByID")) return injected;
    if (!viewOf(start) || !outView) return paramErr;
    // Searches only start and the views below it; errUnknownControl when none of them has the id.
    return findById(start, id, outView) ? noErr : errUnknownControl;
}

OSStatus HIViewSetID(HIViewRef view, HIViewID id) {
    return callOn("HIViewSetID", {}, viewOf(view), [&](View& v) {
        v.id = id;
        return noErr;
    });
}

// A root view cannot be added anywhere. Adding a child moves it from its old parent, so adding it
// twice to one parent leaves a single entry. The owned widget is reparented into the parent's
// widget and placed at its frame.
OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child) {
    if (const OSStatus injected = detail::enter("HIViewAddSubview")) return injected;
    View* p = viewOf(parent);
    View* c = viewOf(child);
    if (!p || !c || parent == child || c->window) return paramErr;
    if (View* old = viewOf(c->parent)) old->children.removeAll(child);
    c->parent = parent;
    p->children << child;
    if (c->ownWidget && c->widget && p->widget) {
        c->widget->setParent(p->widget);
        applyPlacement(*c);
        c->widget->raise(); // the view added last is in front
    }
    return noErr;
}

OSStatus HIViewPlaceInSuperviewAt(HIViewRef view, float x, float y) {
    if (const OSStatus injected = detail::enter("HIViewPlaceInSuperviewAt")) return injected;
    View* v = viewOf(view);
    // Needs a parent; only x and y change, the frame's size stays.
    if (!v || !v->parent) return paramErr;
    v->frame.x = x;
    v->frame.y = y;
    applyPlacement(*v);
    return noErr;
}

OSStatus HIViewGetFrame(HIViewRef view, HIRect* outRect) {
    if (const OSStatus injected = detail::enter("HIViewGetFrame")) return injected;
    const View* v = viewOf(view);
    if (!v || !outRect) return paramErr;
    // A window's own views report live widget geometry in top-level coordinates, with the top
    // widget at 0,0; owned views report their stored frame, relative to the parent.
    if (!v->ownWidget && v->widget) {
        const QWidget* w = v->widget;
        const QPoint at = w->isWindow() ? QPoint() : w->mapTo(w->window(), QPoint());
        *outRect = HIRect{float(at.x()), float(at.y()), float(w->width()), float(w->height())};
    } else {
        *outRect = v->frame;
    }
    return noErr;
}

OSStatus HIViewSetFrame(HIViewRef view, const HIRect* rect) {
    if (const OSStatus injected = detail::enter("HIViewSetFrame")) return injected;
    View* v = viewOf(view);
    if (!v || !rect) return paramErr;
    if (!v->ownWidget) return noErr; // a window's own views follow the window
    v->frame = *rect;
    applyPlacement(*v);
    return noErr;
}

OSStatus HIViewSetVisible(HIViewRef view, bool visible) {
    return callOn("HIViewSetVisible", {visible}, viewOf(view), [&](View& v) {
        // Hiding reaches the owned widget through applyPlacement; a view without a parent stays
        // hidden whatever the flag says.
        v.visible = visible;
        applyPlacement(v);
        return noErr;
    });
}

bool HIViewIsVisible(HIViewRef view) {
    return holdsUpward("HIViewIsVisible", view, &View::visible, nullptr);
}

OSStatus HIViewSetEnabled(HIViewRef view, bool enabled) {
    return callOn("HIViewSetEnabled", {enabled}, viewOf(view), [&](View& v) {
        v.enabled = enabled;
        // Enabling reaches only owned widgets; active, below, is only recorded.
        if (v.ownWidget && v.widget) v.widget->setEnabled(enabled);
        return noErr;
    });
}

bool HIViewIsEnabled(HIViewRef view, bool* outLatent) {
    return holdsUpward("HIViewIsEnabled", view, &View::enabled, outLatent);
}

OSStatus HIViewSetActivated(HIViewRef view, bool active) {
    return callOn("HIViewSetActivated", {active}, viewOf(view), [&](View& v) {
        v.active = active;
        return noErr;
    });
}

bool HIViewIsActive(HIViewRef view, bool* outLatent) {
    return holdsUpward("HIViewIsActive", view, &View::active, outLatent);
}

qint32 HIViewGetMaximum(HIViewRef view) {
    // Answers 0 both for a nonzero status from enter and for an unknown view, so a stored 0 looks
    // the same.
    if (detail::enter("HIViewGetMaximum") != noErr) return 0;
    const View* v = viewOf(view);
    return v ? v->maximum : 0;
}

qint32 HIViewGetMinimum(HIViewRef view) {
    if (detail::enter("HIViewGetMinimum") != noErr) return 0;
    const View* v = viewOf(view);
    return v ? v->minimum : 0;
}

OSStatus HIViewSetMaximum(HIViewRef view, qint32 value) {
    return callOn("HIViewSetMaximum", {value}, viewOf(view), [&](View& v) {
        v.maximum = value;
        return noErr;
    });
}

OSStatus HIViewSetMinimum(HIViewRef view, qint32 value) {
    return callOn("HIViewSetMinimum", {value}, viewOf(view), [&](View& v) {
        v.minimum = value;
        return noErr;
    });
}

OSStatus HIViewGetSizeConstraints(HIViewRef view, HISize* outMinimum, HISize* outMaximum) {
    if (const OSStatus injected = detail::enter("HIViewGetSizeConstraints")) return injected;
    if (!viewOf(view)) return paramErr;
    // Without a handler answering noErr, the answer is minimum 0x0 and maximum 32767x32767;
    // otherwise the handler's minimum and maximum size parameters are read.
    HISize minimum{0, 0};
    HISize maximum{32767, 32767};
    ScopedEvent e(kEventClassControl, kEventControlGetSizeConstraints);
    if (e.sendTo(view) == noErr) {
        detail::getParameter(e.ref(), kEventParamMinimumSize, typeHISize, sizeof minimum, &minimum);
        detail::getParameter(e.ref(), kEventParamMaximumSize, typeHISize, sizeof maximum, &maximum);
    }
    if (outMinimum) *outMinimum = minimum;
    if (outMaximum) *outMaximum = maximum;
    return noErr;
}

WindowRef GetControlOwner(HIViewRef view) {
    if (detail::enter("GetControlOwner") != noErr) return 0;
    // 0 for a view that is not under a window's root.
    const Window* w = windowOfView(view);
    return w ? w->ref : 0;
}

// A view of 0 or kControlFocusNoPart clears the focus; a view from another window answers
// errUnknownControl. For example, with A focused and B asked for with part 5, A is told 0 and the
// record cleared, then B is told 5 and recorded. Asking again for the already focused view sends
// nothing and only sets the Qt focus.
OSErr SetKeyboardFocus(WindowRef window, HIViewRef view, ControlPartCode part) {
    if (const OSStatus injected = detail::enter("SetKeyboardFocus", {part}))
        return static_cast<OSErr>(injected);
    auto it = windows().find(window);
    if (it == windows().end()) return static_cast<OSErr>(errInvalidWindow);
    if (view && windowOfView(view) != &*it) return static_cast<OSErr>(errUnknownControl);
    const HIViewRef old = it->focus;
    const bool takes = view && part != kControlFocusNoPart;
    // In the platform's order: the view losing the focus is told, then the one taking it, then it moves.
    if (old && (old != view || !takes)) {
        sendFocusPart(old, kControlFocusNoPart);
        if (Window* w = windowOfView(old); w && w->focus == old) w->focus = 0;
    }
    if (takes && old != view) {
        sendFocusPart(view, part);
        if (Window* w = windowOfView(view)) w->focus = view;
    }
    // The Qt focus moves last, so the FocusIn and FocusOut that Glue::focus then sees find the
    // record already up to date and raise nothing again.
    if (takes) {
        if (View* v = viewOf(view); v && v->widget) v->widget->setFocus(Qt::OtherFocusReason);
    } else if (View* o = viewOf(old); o && o->widget && o->widget->hasFocus()) {
        o->widget->clearFocus();
    }
    return noErr;
}

OSStatus GetKeyboardFocus(WindowRef window, HIViewRef* outView) {
    if (const OSStatus injected = detail::enter("GetKeyboardFocus")) return injected;
    const auto it = windows().constFind(window);
    // Also errInvalidWindow for a null out pointer; the view is 0 when nothing holds the focus.
    if (it == windows().cend() || !outView) return errInvalidWindow;
    *outView = it->focus;
    return noErr;
}

OSStatus HIViewGetViewForMouseEvent(HIViewRef start, EventRef event, HIViewRef* outView) {
    if (const OSStatus injected = detail::enter("HIViewGetViewForMouseEvent")) return injected;
    const View* s = viewOf(start);
    if (!s || !s->widget || !outView) return paramErr;
    HIPoint at;
    if (!detail::getParameter(event, kEventParamWindowMouseLocation, typeHIPoint, sizeof at, &at))
        return eventParameterNotFoundErr;
    QWidget* startWidget = s->widget;
    // The event's location is in top-level coordinates and is mapped into start's widget.
    const QPoint local = startWidget->mapFrom(startWidget->window(), QPointF(at.x, at.y).toPoint());
    HIViewRef found = start;
    // Climbs from the deepest widget at the point to the nearest one that has a view, stopping
    // below start's widget; start itself when none has.
    for (QWidget* w = startWidget->childAt(local); w && w != startWidget; w = w->parentWidget()) {
        if (const HIViewRef v = viewsByWidget().value(w)) {
            found = v;
            break;
        }
    }
    *outView = found;
    return noErr;
}

OSStatus HIViewClick(HIViewRef view, EventRef event) {
    if (const OSStatus injected = detail::enter("HIViewClick")) return injected;
    const View* v = viewOf(view);
    if (!v || !v->widget) return paramErr;
    HIPoint at;
    if (!detail::getParameter(event, kEventParamWindowMouseLocation, typeHIPoint, sizeof at, &at))
        return eventParameterNotFoundErr;
    const QPointF inTop(at.x, at.y);
    // With the original Qt event attached, its type, button, buttons and modifiers are replayed;
    // otherwise a left-button event is made from the event kind, any other kind becoming a move
    // with the left button held.
    if (const QMouseEvent* source = detail::mouseEventOf(event)) {
        deliverMouse(v->widget, source->type(), inTop, source->button(), source->buttons(),
                     source->modifiers());
        return noErr;
    }
    switch (detail::kindOf(event)) {
    case kEventMouseDown:
        deliverMouse(v->widget, QEvent::MouseButtonPress, inTop, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
        break;
    case kEventMouseUp:
        deliverMouse(v->widget, QEvent::MouseButtonRelease, inTop, Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
        break;
    default:
        deliverMouse(v->widget, QEvent::MouseMove, inTop, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    }
    return noErr;
}

// `where` is in the content widget's coordinates, e.g. h 5, v 5 in a content widget 20 pixels
// below the top becomes 5,25 in the top-level window. A whole press and release is delivered; the
// answer is the edit text part when the point lies inside the view's widget, else 0.
ControlPartCode HandleControlClick(HIViewRef view, Point where, quint32, quint32) {
    if (detail::enter("HandleControlClick", {where.h, where.v}) != noErr) return 0;
    const View* v = viewOf(view);
    const Window* w = windowOfView(view);
    if (!v || !v->widget || !w || !w->top) return 0;
    QWidget* content = viewOf(w->content) ? viewOf(w->content)->widget.data() : nullptr;
    if (!content) return 0;
    const QPointF inTop = content->mapTo(w->top, QPointF(where.h, where.v));
    deliverMouse(v->widget, QEvent::MouseButtonPress, inTop, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    deliverMouse(v->widget, QEvent::MouseButtonRelease, inTop, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    const QPoint local = v->widget->mapFrom(w->top, inTop.toPoint());
    return v->widget->rect().contains(local) ? kControlEditTextPart : ControlPartCode(0);
}

void LocalToGlobal(Point* point) {
    // Converts from the port widget's coordinates; without a port the point is left unchanged.
    if (detail::enter("LocalToGlobal") != noErr || !point) return;
    QWidget* port = portWidget();
    if (!port) return;
    const QPoint global = port->mapToGlobal(QPoint(point->h, point->v));
    point->h = static_cast<qint16>(global.x());
    point->v = static_cast<qint16>(global.y());
}

OSStatus GetControlDataSize(HIViewRef view, ControlPartCode part, OSType tag, qint32* outSize) {
    if (const OSStatus injected = detail::enter("GetControlDataSize")) return injected;
    if (!searchFieldOf(view) || (part != 0 && part != kControlEditTextPart)) return errUnknownControl;
    if (tag != kControlEditTextCFStringTag && tag != kControlEditTextSelectionTag)
        return errControlDataNotFound;
    // Both tags are 4 bytes: the text as a 32-bit string handle, the selection as two 16-bit
    // offsets.
    if (outSize) *outSize = 4;
    return noErr;
}

OSStatus GetControlData(HIViewRef view, ControlPartCode part, OSType tag, qint32 bufferSize, void* buffer,
                        qint32* outActualSize) {
    if (const OSStatus injected = detail::enter("GetControlData")) return injected;
    View* v = searchFieldOf(view);
    if (!v || !v->widget || (part != 0 && part != kControlEditTextPart)) return errUnknownControl;
    if (tag != kControlEditTextCFStringTag && tag != kControlEditTextSelectionTag)
        return errControlDataNotFound;
    if (bufferSize < 4 || !buffer) return errDataSizeMismatch;
    const SearchFieldWidget* w = fieldWidget(*v);
    if (tag == kControlEditTextCFStringTag) {
        // A new string handle is written for each call.
        const CFStringRef copy = newCFString(w->text());
        std::memcpy(buffer, &copy, 4);
    } else {
        // With no selection both offsets are the cursor position, e.g. a cursor at 3 gives {3, 3}.
        const bool selected = w->hasSelectedText();
        const qint16 selection[2] = {
            static_cast<qint16>(selected ? w->selectionStart() : w->cursorPosition()),
            static_cast<qint16>(selected ? w->selectionEnd() : w->cursorPosition())};
        std::memcpy(buffer, selection, 4);
    }
    if (outActualSize) *outActualSize = 4;
    return noErr;
}

OSStatus SetControlData(HIViewRef view, ControlPartCode part, OSType tag, qint32 size, const void* data) {
    if (const OSStatus injected = detail::enter("SetControlData")) return injected;
    View* v = searchFieldOf(view);
    if (!v || !v->widget || (part != 0 && part != kControlEditTextPart)) return errUnknownControl;
    if (tag != kControlEditTextCFStringTag && tag != kControlEditTextSelectionTag)
        return errControlDataNotFound;
    if (size != 4 || !data) return errDataSizeMismatch;
    SearchFieldWidget* w = fieldWidget(*v);
    if (tag == kControlEditTextCFStringTag) {
        CFStringRef text = 0;
        std::memcpy(&text, data, 4);
        // Text set in code raises no text event: only typing does.
        w->setText(stringOf(text));
    } else {
        qint16 selection[2];
        std::memcpy(selection, data, 4);
        const int length = static_cast<int>(w->text().size());
        // Start is clamped to 0..length and end to start..length. With "hello", {2, 99} selects
        // offsets 2 to 5, and {4, 1} puts the cursor at 4 with nothing selected.
        const int start = std::clamp<int>(selection[0], 0, length);
        const int end = std::clamp<int>(selection[1], start, length);
        if (end > start)
            w->setSelection(start, end - start);
        else
            w->setCursorPosition(start);
    }
    return noErr;
}

OSStatus HISearchFieldCreate(const HIRect* bounds, quint32 attributes, MenuRef searchMenu,
                             CFStringRef descriptiveText, HIViewRef* outView) {
    if (const OSStatus injected = detail::enter("HISearchFieldCreate", {attributes})) return injected;
    if (!outView) return paramErr;
    // The widget stays hidden and parentless until HIViewAddSubview places it; with no bounds the
    // frame stays zero.
    auto* widget = new SearchFieldWidget;
    widget->hide();
    const HIViewRef ref = makeView(widget, true);
    View* v = viewOf(ref);
    v->searchField = true;
    if (bounds) v->frame = *bounds;
    detail::registerEventObject(ref, [ref](EventRef e) { return searchFieldStandard(ref, e); });
    Glue::instance().watchField(ref, widget);
    v->attributes = attributes;
    applyAttributes(*v);
    // An invalid menu leaves the field without a menu or arrow, and the call still succeeds.
    if (detail::retainMenu(searchMenu)) v->menu = searchMenu;
    widget->showMenuArrow(v->menu != 0);
    widget->setPlaceholderText(stringOf(descriptiveText));
    *outView = ref;
    return noErr;
}

OSStatus HISearchFieldGetAttributes(HIViewRef view, quint32* outAttributes) {
    return callOn("HISearchFieldGetAttributes", {}, searchFieldOf(view), [&](View& v) {
        if (!outAttributes) return paramErr;
        *outAttributes = v.attributes;
        return noErr;
    });
}

OSStatus HISearchFieldChangeAttributes(HIViewRef view, quint32 setThese, quint32 clearThese) {
    return callOn("HISearchFieldChangeAttributes", {setThese, clearThese}, searchFieldOf(view), [&](View& v) {
        // Setting comes before clearing, so a bit in both ends cleared, e.g. attributes 1, set 2,
        // clear 1 gives 2.
        v.attributes = (v.attributes | setThese) & ~clearThese;
        applyAttributes(v);
        return noErr;
    });
}

OSStatus HISearchFieldSetSearchMenu(HIViewRef view, MenuRef menu) {
    return callOn("HISearchFieldSetSearchMenu", {}, searchFieldOf(view), [&](View& v) {
        // The new menu is retained before the old one is released, so setting the same menu again
        // never drops its last count; 0 detaches.
        if (menu && !detail::retainMenu(menu)) return errInvalidMenu; // the field holds a count of its menu
        const MenuRef old = v.menu;
        v.menu = menu;
        if (old) detail::releaseMenu(old);
        if (SearchFieldWidget* w = fieldWidget(v)) w->showMenuArrow(menu != 0);
        return noErr;
    });
}

OSStatus HISearchFieldGetSearchMenu(HIViewRef view, MenuRef* outMenu) {
    return callOn("HISearchFieldGetSearchMenu", {}, searchFieldOf(view), [&](View& v) {
        if (!outMenu) return paramErr;
        *outMenu = v.menu;
        return noErr;
    });
}

OSStatus HISearchFieldSetDescriptiveText(HIViewRef view, CFStringRef text) {
    return callOn("HISearchFieldSetDescriptiveText", {}, searchFieldOf(view), [&](View& v) {
        if (SearchFieldWidget* w = fieldWidget(v)) w->setPlaceholderText(stringOf(text));
        return noErr;
    });
}

OSStatus HISearchFieldCopyDescriptiveText(HIViewRef view, CFStringRef* outText) {
    return callOn("HISearchFieldCopyDescriptiveText", {}, searchFieldOf(view), [&](View& v) {
        if (!v.widget || !outText) return paramErr;
        *outText = newCFString(fieldWidget(v)->placeholderText());
        return noErr;
    });
}

QWidget* widgetOfView(HIViewRef view) {
    const View* v = viewOf(view);
    return v ? v->widget.data() : nullptr;
}

HIViewRef viewOfWidget(const QWidget* widget) {
    // 0 for a widget with no view.
    return viewsByWidget().value(widget);
}

SearchFieldWidget* searchFieldWidget(HIViewRef view) {
    const View* v = searchFieldOf(view);
    return v ? fieldWidget(*v) : nullptr;
}

namespace testing {
bool viewExists(HIViewRef view) {
    return viewOf(view) != nullptr;
}
HIViewRef parentOf(HIViewRef view) {
    const View* v = viewOf(view);
    return v ? v->parent : 0;
}
// Overrides the port LocalToGlobal uses; null restores the fallback to the active window.
void setCurrentPort(QWidget* port) {
    currentPort() = port;
}
} // namespace testing

} // namespace carbon
