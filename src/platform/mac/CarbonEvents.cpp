#include "platform/mac/CarbonEvents.h"

#include "platform/mac/CarbonCalls.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cstring>
#include <vector>

namespace carbon {
namespace {

struct InstalledHandler {
    EventHandlerProcPtr procedure = nullptr;
    std::vector<EventTypeSpec> types;
    quint32 userData = 0;
    // Only an exact (class, kind) pair matches, so a handler installed with an empty type list
    // takes nothing.
    bool takes(OSType eventClass, quint32 kind) const {
        for (const EventTypeSpec& t : types)
            if (t.eventClass == eventClass && t.eventKind == kind) return true;
        return false;
    }
};

struct Target {
    Handle32 object = 0;
    // This stays 0 until someone asks for the target, and then it is also entered in
    // objectsByTarget.
    EventTargetRef ref = 0;
    detail::StandardHandler standard;
    std::vector<InstalledHandler> handlers; // in the order installed
};

struct Parameter {
    OSType type = 0;
    QByteArray data;
};

struct EventRecord {
    OSType eventClass = 0;
    quint32 kind = 0;
    QMap<OSType, Parameter> parameters;
    // The pointer is not owned and can only be read while the widget event it came from is still
    // alive.
    const QMouseEvent* mouse = nullptr;
};

QHash<Handle32, Target>& targetsByObject() {
    static QHash<Handle32, Target> table;
    return table;
}
QHash<EventTargetRef, Handle32>& objectsByTarget() {
    static QHash<EventTargetRef, Handle32> table;
    return table;
}
QHash<EventHandlerUPP, EventHandlerProcPtr>& procedures() {
    static QHash<EventHandlerUPP, EventHandlerProcPtr> table;
    return table;
}
QHash<EventRef, EventRecord>& events() {
    static QHash<EventRef, EventRecord> table;
    return table;
}

// Two lookups are made: ref to object, then object to target. The result is null when the ref is
// unknown or the object has been unregistered.
Target* targetOfRef(EventTargetRef target) {
    const auto it = objectsByTarget().constFind(target);
    if (it == objectsByTarget().cend()) return nullptr;
    auto t = targetsByObject().find(*it);
    return t == targetsByObject().end() ? nullptr : &*t;
}

} // namespace

namespace detail {

void setParameter(EventRef event, OSType name, OSType type, quint32 size, const void* data) {
    auto it = events().find(event);
    if (it == events().end()) return;
    // This replaces any parameter of the same name, even one of a different type; an unknown event
    // is ignored.
    it->parameters.insert(name, Parameter{type, QByteArray(static_cast<const char*>(data), int(size))});
}

bool getParameter(EventRef event, OSType name, OSType type, quint32 size, void* data) {
    const auto it = events().constFind(event);
    if (it == events().cend()) return false;
    const auto p = it->parameters.constFind(name);
    if (p == it->parameters.cend() || p->type != type) return false;
    // Copies the smaller of the two sizes and leaves the rest of data untouched: a stored 2-byte
    // value read into 4 bytes fills 2 bytes and still returns true.
    std::memcpy(data, p->data.constData(), std::min<size_t>(size, size_t(p->data.size())));
    return true;
}

OSType classOf(EventRef event) {
    const auto it = events().constFind(event);
    return it == events().cend() ? 0 : it->eventClass;
}

quint32 kindOf(EventRef event) {
    const auto it = events().constFind(event);
    return it == events().cend() ? 0 : it->kind;
}

OSStatus sendToObject(EventRef event, Handle32 object) {
    auto it = targetsByObject().find(object);
    // Unlike HIObjectGetEventTarget, nothing is recorded here and no injected status applies; an
    // unregistered object gives paramErr.
    if (it == targetsByObject().end()) return paramErr;
    if (!it->ref) {
        it->ref = newHandle();
        objectsByTarget().insert(it->ref, object);
    }
    return SendEventToEventTarget(event, it->ref);
}

void registerEventObject(Handle32 object, StandardHandler standard) {
    // operator[] creates the entry or reuses it. Registering again replaces only the standard
    // handler and keeps the ref and the installed handlers.
    Target& t = targetsByObject()[object];
    t.object = object;
    t.standard = std::move(standard);
}

void unregisterEventObject(Handle32 object) {
    const auto it = targetsByObject().find(object);
    if (it == targetsByObject().end()) return;
    // Dropping the reverse entry makes the old ref resolve to no target, so later sends to it give
    // paramErr.
    if (it->ref) objectsByTarget().remove(it->ref);
    targetsByObject().erase(it);
}

bool hasEventObject(Handle32 object) {
    return targetsByObject().contains(object);
}

bool wantsEvent(Handle32 object, OSType eventClass, quint32 kind) {
    const auto it = targetsByObject().constFind(object);
    if (it == targetsByObject().cend()) return false;
    for (const InstalledHandler& h : it->handlers)
        if (h.takes(eventClass, kind)) return true;
    return false;
}

void attachMouseEvent(EventRef event, const QMouseEvent* source) {
    auto it = events().find(event);
    if (it != events().end()) it->mouse = source;
}

const QMouseEvent* mouseEventOf(EventRef event) {
    const auto it = events().constFind(event);
    return it == events().cend() ? nullptr : it->mouse;
}

} // namespace detail

EventTargetRef HIObjectGetEventTarget(Handle32 object) {
    // Any injected status makes this return 0, the same answer an unregistered object gets.
    if (detail::enter("HIObjectGetEventTarget") != noErr) return 0;
    auto it = targetsByObject().find(object);
    if (it == targetsByObject().end()) return 0;
    if (!it->ref) {
        it->ref = detail::newHandle();
        objectsByTarget().insert(it->ref, object);
    }
    return it->ref;
}

EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr procedure) {
    // A null procedure gives 0 and stores nothing.
    if (detail::enter("NewEventHandlerUPP") != noErr || !procedure) return 0;
    const EventHandlerUPP upp = detail::newHandle();
    procedures().insert(upp, procedure);
    return upp;
}

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, quint32 typeCount,
                             const EventTypeSpec* typeList, quint32 userData, EventHandlerRef* outRef) {
    // Any nonzero injected status is returned as it is; typeCount and userData are recorded as the
    // call's arguments.
    if (const OSStatus injected = detail::enter("InstallEventHandler", {typeCount, userData}))
        return injected;
    Target* t = targetOfRef(target);
    const auto proc = procedures().constFind(handler);
    // A zero count with a null list is accepted and installs a handler that takes nothing.
    if (!t || proc == procedures().cend() || (typeCount > 0 && !typeList)) return paramErr;
    InstalledHandler h;
    h.procedure = *proc;
    h.types.assign(typeList, typeList + typeCount);
    h.userData = userData;
    t->handlers.push_back(std::move(h));
    // The handle written to outRef is new and kept in no table.
    if (outRef) *outRef = detail::newHandle();
    return noErr;
}

OSType GetEventClass(EventRef event) {
    if (detail::enter("GetEventClass") != noErr) return 0;
    return detail::classOf(event);
}

quint32 GetEventKind(EventRef event) {
    if (detail::enter("GetEventKind") != noErr) return 0;
    return detail::kindOf(event);
}

OSStatus GetEventParameter(EventRef event, OSType name, OSType type, OSType* actualType, quint32 bufferSize,
                           quint32* actualSize, void* data) {
    if (const OSStatus injected = detail::enter("GetEventParameter")) return injected;
    const auto it = events().constFind(event);
    if (it == events().cend()) return paramErr;
    const auto p = it->parameters.constFind(name);
    if (p == it->parameters.cend() || p->type != type) return eventParameterNotFoundErr;
    // The copy is cut at bufferSize, but actualSize reports the full stored size: a stored 8-byte
    // value with bufferSize 4 copies 4 bytes and reports 8. A null data pointer just asks for the
    // type and size.
    const quint32 n = std::min<quint32>(bufferSize, static_cast<quint32>(p->data.size()));
    if (data && n > 0) std::memcpy(data, p->data.constData(), n);
    if (actualType) *actualType = p->type;
    if (actualSize) *actualSize = static_cast<quint32>(p->data.size());
    return noErr;
}

OSStatus SetEventParameter(EventRef event, OSType name, OSType type, quint32 size, const void* data) {
    if (const OSStatus injected = detail::enter("SetEventParameter")) return injected;
    // A size of 0 with null data stores an empty parameter.
    if (!events().contains(event) || (size > 0 && !data)) return paramErr;
    detail::setParameter(event, name, type, size, data);
    return noErr;
}

EventRef CreateEvent(OSType eventClass, quint32 kind) {
    // Nothing is recorded here and nothing injected applies, so creating an event cannot fail.
    const EventRef ref = detail::newHandle();
    events().insert(ref, EventRecord{eventClass, kind, {}, nullptr});
    return ref;
}

void ReleaseEvent(EventRef event) {
    // Once released, the ref is unknown to every call: a send gives paramErr and reading
    // parameters fails.
    events().remove(event);
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target) {
    const auto e = events().constFind(event);
    Target* t = targetOfRef(target);
    if (e == events().cend() || !t) return paramErr;
    const OSType eventClass = e->eventClass;
    const quint32 kind = e->kind;
    const Handle32 object = t->object;
    // A handler may install further handlers while it runs; walk a copy, newest first.
    const std::vector<InstalledHandler> handlers = t->handlers;
    for (auto h = handlers.rbegin(); h != handlers.rend(); ++h) {
        if (!h->takes(eventClass, kind)) continue;
        // Each handler call gets a fresh handle as its call ref. Any result other than
        // eventNotHandledErr ends the sending and is returned, errors included.
        const OSStatus result = h->procedure(detail::newHandle(), event, h->userData);
        if (result != eventNotHandledErr) return result;
    }
    // The target may have gone while its handlers ran.
    const auto again = targetsByObject().constFind(object);
    if (again == targetsByObject().cend() || !again->standard) return eventNotHandledErr;
    // The standard handler is copied before it is called, so it stays alive even if it unregisters
    // its own target while it runs.
    const detail::StandardHandler standard = again->standard;
    return standard(event);
}

namespace testing {
int handlerCount(Handle32 object) {
    const auto it = targetsByObject().constFind(object);
    // An unregistered object counts as having 0 handlers.
    return it == targetsByObject().cend() ? 0 : static_cast<int>(it->handlers.size());
}
} // namespace testing

} // namespace carbon
