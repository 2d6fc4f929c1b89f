#pragma once
// Events of the stand-in. Views, windows and menus each have an event target; handlers are installed on a
// target for a list of (class, kind) pairs with a 32-bit user data, and an event sent to a target reaches its
// handlers newest first. A handler answers noErr to end the event's handling, or eventNotHandledErr to pass
// it on to the next handler and finally to the target's standard behaviour. Installed handlers are never
// removed.
#include "platform/mac/CarbonTypes.h"

#include <QByteArray>
#include <functional>

class QMouseEvent;

namespace carbon {

// The event target of a view, a window or a menu; 0 for any other handle.
EventTargetRef HIObjectGetEventTarget(Handle32 object);
EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr procedure);
OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, quint32 typeCount,
                             const EventTypeSpec* typeList, quint32 userData, EventHandlerRef* outRef);

OSType GetEventClass(EventRef event);
quint32 GetEventKind(EventRef event);
// Copies a parameter of the named type into `data` (at most `bufferSize` bytes); eventParameterNotFoundErr
// when the event has no parameter of that name and type.
OSStatus GetEventParameter(EventRef event, OSType name, OSType type, OSType* actualType, quint32 bufferSize,
                           quint32* actualSize, void* data);
OSStatus SetEventParameter(EventRef event, OSType name, OSType type, quint32 size, const void* data);

// Making and sending events: the stand-in's own side, used where the controls' widgets raise them and by
// tests that deliver an event by hand.
EventRef CreateEvent(OSType eventClass, quint32 kind);
void ReleaseEvent(EventRef event);
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);

// An event made and released with a scope.
class ScopedEvent {
public:
    ScopedEvent(OSType eventClass, quint32 kind) : m_ref(CreateEvent(eventClass, kind)) {}
    ~ScopedEvent() { ReleaseEvent(m_ref); }
    ScopedEvent(const ScopedEvent&) = delete;
    ScopedEvent& operator=(const ScopedEvent&) = delete;
    EventRef ref() const { return m_ref; }
    template <class T> void set(OSType name, OSType type, const T& value);
    OSStatus sendTo(Handle32 object);

private:
    EventRef m_ref;
};

namespace detail {
// The stand-in's own reading and writing of events: no call is counted and nothing injected applies.
void setParameter(EventRef event, OSType name, OSType type, quint32 size, const void* data);
bool getParameter(EventRef event, OSType name, OSType type, quint32 size, void* data);
OSType classOf(EventRef event);
quint32 kindOf(EventRef event);
OSStatus sendToObject(EventRef event, Handle32 object);
// What a target does with an event that no handler took; eventNotHandledErr when it does nothing.
using StandardHandler = std::function<OSStatus(EventRef event)>;
// Gives `object` an event target (made on the first ask) with its standard behaviour.
void registerEventObject(Handle32 object, StandardHandler standard = {});
void unregisterEventObject(Handle32 object);
bool hasEventObject(Handle32 object);
// Whether any handler of the object's target takes (class, kind).
bool wantsEvent(Handle32 object, OSType eventClass, quint32 kind);
// The widget event behind a mouse event, when it came from one.
void attachMouseEvent(EventRef event, const QMouseEvent* source);
const QMouseEvent* mouseEventOf(EventRef event);
} // namespace detail

template <class T> void ScopedEvent::set(OSType name, OSType type, const T& value) {
    detail::setParameter(m_ref, name, type, sizeof(T), &value);
}
inline OSStatus ScopedEvent::sendTo(Handle32 object) {
    return detail::sendToObject(m_ref, object);
}

namespace testing {
int handlerCount(Handle32 object); // handlers installed on the object's target
} // namespace testing

} // namespace carbon
