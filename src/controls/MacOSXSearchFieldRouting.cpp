// How the view's platform events reach the field: the handlers, the registry and the handling of each event.
#include "controls/MacOSXMenu.h"
#include "controls/MacOSXSearchField.h"
#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonViews.h"
#include "platform/system/Services.h"

#include <QByteArray>
#include <array>
#include <cstring>
#include <utility>

using namespace carbon;
using MacOSXSearchFieldModule::OSTypeToUInt32;
using MacOSXSearchFieldModule::SmartReverse;

namespace {

// The event type list as the platform takes it: per entry the class's four characters written as text, then
// the kind as a number.
std::vector<EventTypeSpec> typeList(std::initializer_list<std::pair<const char*, quint32>> entries) {
    // Each entry becomes eight bytes: the class through SmartReverse, so that it reads as the
    // machine's number, then the kind's four bytes in the machine's order.
    QByteArray bytes;
    for (const auto& [eventClass, kind] : entries) {
        bytes += SmartReverse(QByteArray(eventClass, 4));
        bytes += QByteArray(reinterpret_cast<const char*>(&kind), 4);
    }
    // One EventTypeSpec per eight bytes, so five entries give 40 bytes and five specs.
    std::vector<EventTypeSpec> list(static_cast<size_t>(bytes.size()) / 8);
    std::memcpy(list.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
    return list;
}

OSStatus install(EventTargetRef target, EventHandlerUPP procedure, const std::vector<EventTypeSpec>& list,
                 quint32 userData) {
    // No reference to the installed handler is returned to the caller.
    return InstallEventHandler(target, procedure, static_cast<quint32>(list.size()), list.data(), userData,
                               nullptr);
}

} // namespace

std::vector<MacOSXSearchField*>& MacOSXSearchField::SearchFields() {
    // Built on first use and shared by every field.
    static std::vector<MacOSXSearchField*> fields;
    return fields;
}

void MacOSXSearchField::RegisterSearchField(MacOSXSearchField* field) {
    // A field whose view is already registered is neither added again nor given a second handler;
    // a 0 view matches another field that has none.
    for (MacOSXSearchField* f : SearchFields()) {
        if (f->Handle() == field->Handle()) return;
        services::yieldToEventLoop();
    }
    // Added before the target is checked, so a view with no event target stays registered without
    // a handler.
    SearchFields().push_back(field);
    const EventTargetRef target = HIObjectGetEventTarget(field->Handle());
    if (!target) return;
    // Each install function keeps its own procedure, made on its first call and reused by every
    // later install from it.
    static EventHandlerUPP procedure = 0;
    if (!procedure) procedure = NewEventHandlerUPP(&MacOSXSearchField::HandleCarbonEvent);
    const OSStatus status = install(
        target, procedure, typeList({{"srfd", 1}, {"txfd", 1}, {"cntl", 7}, {"txfd", 3}, {"cntl", 105}}),
        field->Handle());
    if (status != noErr) LogError(status, QStringLiteral("InstallEventHandler"));
}

void MacOSXSearchField::RegisterSearchFieldOnWindow(MacOSXSearchField* field, QWidget* window) {
    // The window's mouse events carry the field's view, so they reach the field only while it is
    // in the registry; this call does not add it.
    const EventTargetRef target = HIObjectGetEventTarget(windowRefOf(window));
    if (!target) return;
    static EventHandlerUPP procedure = 0;
    if (!procedure) procedure = NewEventHandlerUPP(&MacOSXSearchField::HandleCarbonEvent);
    const OSStatus status =
        install(target, procedure, typeList({{"mous", 2}, {"mous", 1}, {"mous", 6}}), field->Handle());
    if (status != noErr) LogError(status, QStringLiteral("InstallEventHandler"));
}

void MacOSXSearchField::RegisterCarbonEventHandlerForMenu(const MacOSXMenu* menu) {
    if (!menu) return;
    const EventTargetRef target = HIObjectGetEventTarget(menu->Handle());
    if (!target) return;
    static EventHandlerUPP procedure = 0;
    if (!procedure) procedure = NewEventHandlerUPP(&MacOSXSearchField::HandleCarbonEvent);
    // Menu events carry this field's view, so they route to this field. Unlike the other installs,
    // a failure here goes through HandleError and so is raised to the owner as well as logged.
    HandleError(install(target, procedure, typeList({{"cmds", 1}, {"menu", 8}}), Handle()),
                QStringLiteral("InstallEventHandler"));
}

void MacOSXSearchField::UnregisterSearchField(MacOSXSearchField* field) {
    auto& fields = SearchFields();
    // Walks backwards, so erasing entry i moves none still to be visited; every matching entry is
    // removed.
    for (auto i = fields.size(); i-- > 0;) {
        // Compared by view, and the field itself too: a field that goes must leave nothing behind.
        if (fields[i] == field || (field->Handle() && fields[i]->Handle() == field->Handle()))
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
        services::yieldToEventLoop();
    }
}

MacOSXSearchField* MacOSXSearchField::FindSearchField(HIViewRef view) {
    const auto& fields = SearchFields();
    // Searches the newest entries first. A 0 view matches a registered field that has no view.
    for (auto i = fields.size(); i-- > 0;) {
        if (fields[i]->Handle() == view) return fields[i];
        services::yieldToEventLoop();
    }
    return nullptr;
}

OSStatus MacOSXSearchField::HandleCarbonEvent(EventHandlerCallRef call, EventRef event, quint32 userData) {
    MacOSXSearchField* field = FindSearchField(userData);
    // Events for a view no registered field holds are passed on to the standard handling.
    if (!field) return eventNotHandledErr;
    return field->CarbonEventReceived(call, event);
}

QString MacOSXSearchField::OSType(quint32 code) {
    // Written as the machine's number and read back as four characters, which SmartReverse puts in order.
    static QByteArray buffer(4, '\0');
    // The buffer is static and shared by every call.
    std::memcpy(buffer.data(), &code, 4);
    return QString::fromLatin1(SmartReverse(buffer));
}

OSStatus MacOSXSearchField::CarbonEventReceived(EventHandlerCallRef, EventRef event) {
    // Classes are compared as text and kinds as numbers. Any other class or kind falls through and
    // is passed on.
    const QString eventClass = OSType(GetEventClass(event));
    const quint32 kind = GetEventKind(event);
    if (eventClass == QLatin1String("cntl")) {
        if (kind == kEventControlSetFocusPart) return focusRule(event);
        if (kind == kEventControlGetSizeConstraints) return widthLimits(event);
    } else if (eventClass == QLatin1String("txfd")) {
        // Accepting the text searches whatever LiveSearch says, and the event is consumed.
        if (kind == kEventTextAccepted) {
            searchStep();
            return noErr;
        }
        if (kind == kEventTextDidChange) {
            // The cancel button shows exactly while there is text. The event is then passed on, so
            // the standard handling still runs.
            setHasCancelButton(!Text().isEmpty());
            if (LiveSearch) searchStep();
            return eventNotHandledErr;
        }
    } else if (eventClass == QLatin1String("srfd")) {
        if (kind == kEventSearchFieldCancelClicked) {
            // The owner hears of the clearing while the text still holds what was searched.
            if (onSearchCleared) onSearchCleared();
            // The text is emptied and the cancel button hidden only after the owner was told.
            setText(QString());
            setHasCancelButton(false);
            return noErr;
        }
    } else if (eventClass == QLatin1String("mous")) {
        if (kind == kEventMouseDown || kind == kEventMouseUp || kind == kEventMouseDragged)
            return mouseRule(event);
    } else if (eventClass == QLatin1String("cmds")) {
        if (kind == kEventCommandProcess) return menuCommand(event);
    } else if (eventClass == QLatin1String("menu")) {
        if (kind == kEventMenuEnableItems) {
            if (onEnableMenuItems) onEnableMenuItems();
            return noErr;
        }
    }
    return eventNotHandledErr;
}

void MacOSXSearchField::searchStep() {
    // Empty text reports a clearing instead of searching for nothing. Text is read once for the
    // test and again for the event.
    if (Text().isEmpty()) {
        if (onSearchCleared) onSearchCleared();
    } else if (onSearch) {
        onSearch(Text());
    }
}

OSStatus MacOSXSearchField::focusRule(EventRef event) {
    qint16 part = 0;
    const OSStatus status = GetEventParameter(event, OSTypeToUInt32("cprt"), OSTypeToUInt32("cprt"), nullptr,
                                              sizeof part, nullptr, &part);
    if (status != noErr) {
        HandleError(status, QStringLiteral("GetEventParameter"));
    } else if (part == kControlFocusNoPart) {
        if (onLostFocus) onLostFocus();
    } else if (onGotFocus) {
        onGotFocus();
    }
    // Passed on, so that the standard handling moves the focus after the owner was told.
    return eventNotHandledErr;
}

OSStatus MacOSXSearchField::widthLimits(EventRef event) {
    // Both limits fix the height at 16 and take their widths from the view's MaxWidth and
    // MinWidth. Eight bytes is two floats. If the maximum cannot be set, the minimum is not tried.
    const HISize largest{static_cast<float>(MaxWidth()), 16.0f};
    OSStatus status = SetEventParameter(event, OSTypeToUInt32("mxsz"), OSTypeToUInt32("hisz"), 8, &largest);
    if (status != noErr) {
        HandleError(status, QStringLiteral("SetEventParameter"));
        return eventNotHandledErr;
    }
    const HISize smallest{static_cast<float>(MinWidth()), 16.0f};
    status = SetEventParameter(event, OSTypeToUInt32("mnsz"), OSTypeToUInt32("hisz"), 8, &smallest);
    if (status != noErr) {
        HandleError(status, QStringLiteral("SetEventParameter"));
        return eventNotHandledErr;
    }
    return noErr;
}

OSStatus MacOSXSearchField::mouseRule(EventRef event) {
    HIViewRef view = 0;
    const OSStatus status = HIViewGetViewForMouseEvent(MyContentView, event, &view);
    // When the lookup succeeds but finds another view, HandleError gets noErr and raises nothing;
    // either way the event is passed on.
    if (status != noErr || view != pHandle) {
        HandleError(status, QStringLiteral("HIViewGetViewForMouseEvent"));
        return eventNotHandledErr;
    }
    // The mouse event is consumed only when the field's view took the click without error.
    const OSStatus click = HIViewClick(pHandle, event);
    if (click != noErr) {
        HandleError(click, QStringLiteral("HIViewClick"));
        return eventNotHandledErr;
    }
    return noErr;
}

OSStatus MacOSXSearchField::menuCommand(EventRef event) {
    // A fixed array, so the reads below are seen to lie inside it (GetEventParameter fills at most its size).
    std::array<char, kHICommandSize> command{};
    // Read into a zeroed array, so anything the platform leaves unwritten reads as 0.
    const OSStatus status = GetEventParameter(event, OSTypeToUInt32("----"), OSTypeToUInt32("hcmd"), nullptr,
                                              kHICommandSize, nullptr, command.data());
    if (status != noErr) {
        HandleError(status, QStringLiteral("GetEventParameter"));
        return eventNotHandledErr;
    }
    MenuRef menuRef = 0;
    qint16 item = 0;
    // The menu reference and item are read at offsets 8 and 12 of the command record, in the
    // machine's byte order.
    std::memcpy(&menuRef, command.data() + 8, 4);
    std::memcpy(&item, command.data() + 12, 2);
    // A new wrapper is made for each command, and the field keeps no reference to it.
    auto menu = std::make_shared<MacOSXMenu>(menuRef);
    if (onMenuChanged) onMenuChanged(menu, item);
    return noErr;
}
