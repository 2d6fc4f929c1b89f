/*
 * Wraps a platform search field view in a Qt canvas. The first show opens the field: it creates
 * the view, adds it to the window's content view, sizes it to the canvas and installs an event
 * handler for it. Platform events find the right object through a static map from a per-object key
 * to that object; the key is passed as the handler's user data, added to the map on open and
 * removed on close or destruction. Each paint pushes the canvas's frame and enabled state to the
 * view, and clicks are passed on in window coordinates. Every platform function is looked up at
 * the moment of its call, and every property returns an empty value, or does nothing, while no
 * view exists.
 */
#include "controls/HISearchField.h"

#include "controls/MacMenu.h"
#include "controls/MacOSXSearchField.h"
#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonLookup.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/CarbonViews.h"
#include "platform/system/Services.h"
#include "platform/ui/Menus.h"

#include <QMainWindow>
#include <array>
#include <cstring>

using namespace carbon;

// Looked up anew on every call; nothing is kept between calls.
#define QM_LATE(fn) carbon::lookUp<decltype(&carbon::fn)>(carbon::kCarbonFramework, #fn)

namespace {

constexpr char kDescriptiveText[] = "Descriptive Text";

// Each field that is made takes the next key, counting up from 1.
quint32 nextKey() {
    static quint32 key = 0;
    return ++key;
}

// The entry the platform calls: a look-up that fails in the handling ends that handling only, and the event
// goes on unhandled.
OSStatus fromPlatform(EventHandlerCallRef call, EventRef event, quint32 userData) {
    OSStatus result = eventNotHandledErr;
    // If the guarded call stops early, result keeps eventNotHandledErr, so the event is reported
    // as unhandled.
    runGuarded([&] { result = HISearchField::ForwardCarbonEventToObject(call, event, userData); });
    return result;
}

QString classText(OSType code) {
    // Splits the four-character code with the high byte first, so a code built by
    // OSTypeToUInt("cntl") turns back into the text "cntl", which HandleCarbonEvent compares
    // against.
    const char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return QString::fromLatin1(text, 4);
}

} // namespace

HISearchField::HISearchField(QWidget* parent) : Canvas(parent), m_key(nextKey()) {
    // A mouse-down that fails inside runGuarded still reports the click as taken, as
    // Event_MouseDown itself always does.
    onMouseDown = [this](int x, int y) {
        bool taken = true;
        runGuarded([&] { taken = Event_MouseDown(x, y); });
        return taken;
    };
}

HISearchField::~HISearchField() {
    // A field destroyed while open still runs its close path, so onClose fires. The key is removed
    // either way, and removing one that is absent does nothing.
    if (m_opened && !m_closed) close();
    objectMap().remove(m_key);
}

// Shared by every field. Its guarded pointers read as null once their object is destroyed, so a
// late event for a dead field finds nothing to call.
QHash<quint32, QPointer<QObject>>& HISearchField::objectMap() {
    static QHash<quint32, QPointer<QObject>> map;
    return map;
}

const QHash<quint32, QPointer<QObject>>& HISearchField::ObjectMap() {
    return objectMap();
}

// Packs up to four bytes with the first byte highest and pads short codes with zero bytes; for
// example "ab" becomes 0x61620000. Bytes past the fourth are ignored.
quint32 HISearchField::OSTypeToUInt(QByteArrayView code) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | (i < code.size() ? quint8(code[i]) : 0u);
    return value;
}

QRect HISearchField::bounds() const {
    // Measures from the main window's central widget when this field is inside it, and from the
    // window otherwise. A field that is not a descendant of that widget falls back to its position
    // in its parent.
    QWidget* top = window();
    QWidget* content = top;
    if (auto* main = qobject_cast<QMainWindow*>(top); main && main->centralWidget())
        content = main->centralWidget();
    const QPoint at = content != this && content->isAncestorOf(this) ? mapTo(content, QPoint()) : pos();
    return QRect(at, size());
}

carbon::HIRect HISearchField::boundsRect() const {
    const QRect b = bounds();
    return carbon::HIRect{float(b.x()), float(b.y()), float(b.width()), float(b.height())};
}

// ---- the framework's calls

void HISearchField::open() {
    // m_opened is set before Event_Open runs, so a show that arrives again during the open returns
    // here.
    if (m_opened) return;
    m_opened = true;
    runGuarded([this] { Event_Open(); });
}

void HISearchField::close() {
    // Does nothing before open, and nothing the second time.
    if (!m_opened || m_closed) return;
    m_closed = true;
    runGuarded([this] { Event_Close(); });
}

void HISearchField::paintEvent(QPaintEvent* event) {
    // The view's frame is refreshed before the canvas draws, so a moved or resized canvas reaches
    // the view at its next paint.
    runGuarded([this] { Event_Paint(); });
    Canvas::paintEvent(event);
}

void HISearchField::showEvent(QShowEvent* event) {
    // The first show opens the field and creates its view; later shows find m_opened already set.
    open();
    Canvas::showEvent(event);
}

// The canvas's own focus is not the view's: the owner hears of focus only from the view's events.
void HISearchField::focusInEvent(QFocusEvent*) {
    Event_GotFocus();
}
void HISearchField::focusOutEvent(QFocusEvent*) {
    Event_LostFocus();
}

void HISearchField::Event_Open() {
    // The key is inserted before the view and its handler exist. onOpen still runs when creation
    // fails and no view exists.
    objectMap().insert(m_key, this);
    HISearchFieldRef = CreateSearchField();
    if (HISearchFieldRef) {
        RegisterCarbonEventHandler();
        // Without a content view, the view is not added, but it is still framed and its visibility
        // is still set.
        if (const HIViewRef content = ContentViewRef()) HIViewAddSubview(content, HISearchFieldRef);
        const carbon::HIRect frame = boundsRect();
        HIViewSetFrame(HISearchFieldRef, &frame);
        // Matches the canvas's hidden state at open; setVisible keeps them matched from then on.
        QM_LATE(HIViewSetVisible)(HISearchFieldRef, !isHidden());
    }
    if (onOpen) onOpen();
}

// The view shows and hides with the canvas, as a part of the control: a hidden field leaves no view behind
// for a screen reader to list.
void HISearchField::setVisible(bool visible) {
    Canvas::setVisible(visible);
    // Before open there is no view, so only the canvas changes; Event_Open applies the canvas's
    // state later.
    if (HISearchFieldRef)
        runGuarded([this, visible] { QM_LATE(HIViewSetVisible)(HISearchFieldRef, visible); });
}

void HISearchField::Event_Close() {
    // onClose runs before the key is removed, so events forwarded while it runs still reach this
    // field.
    if (onClose) onClose();
    objectMap().remove(m_key);
}

void HISearchField::Event_Paint() {
    if (!HISearchFieldRef) return;
    const carbon::HIRect frame = boundsRect();
    QM_LATE(HIViewSetFrame)(HISearchFieldRef, &frame);
    QM_LATE(HIViewSetEnabled)(HISearchFieldRef, isEnabled());
}

bool HISearchField::Event_MouseDown(qint32 x, qint32 y) {
    if (HISearchFieldRef) {
        // The platform tracks the click in window coordinates; the canvas gives it relative to itself.
        const QPoint at = bounds().topLeft();
        // The point is (vertical, horizontal) in 16 bits. For example, a click at (10, 5) in a
        // canvas placed at (100, 40) becomes {45, 110}.
        const Point where{static_cast<qint16>(y + at.y()), static_cast<qint16>(x + at.x())};
        QM_LATE(HandleControlClick)(HISearchFieldRef, where, 0, 0);
    }
    // The click is reported as taken even when no view exists.
    return true;
}

// ---- the view

HIViewRef HISearchField::CreateSearchField() {
    // Called with the canvas's frame and a fixed placeholder text. A failing status is logged and
    // yields 0, which leaves every later property call inert.
    auto create = QM_LATE(HISearchFieldCreate);
    const carbon::HIRect frame = boundsRect();
    const ScopedCFString text{QString::fromLatin1(kDescriptiveText)};
    HIViewRef view = 0;
    const OSStatus status = create(&frame, 0, 0, text.ref(), &view);
    if (status != noErr) {
        services::systemLog(QStringLiteral("HISearchFieldCreate failed with error %1.").arg(status),
                            services::LogLevel::Error);
        return 0;
    }
    return view;
}

HIViewRef HISearchField::RootView() {
    // A top-level canvas is in no window that could hold a root view, so 0 is returned.
    if (!parentWidget()) return 0; // a canvas in no window
    return QM_LATE(HIViewGetRoot)(windowRefOf(window()));
}

HIViewRef HISearchField::ContentViewRef() {
    // The content view's id is read from a data symbol of the platform bundle and copied out byte
    // for byte. A missing symbol or a failed search gives 0, and the view is then not added.
    auto bundleWithIdentifier = QM_LATE(CFBundleGetBundleWithIdentifier);
    auto dataPointer = QM_LATE(CFBundleGetDataPointerForName);
    const ScopedCFString identifier{QString::fromLatin1(kCarbonBundleIdentifier)};
    const CFBundleRef bundle = bundleWithIdentifier(identifier.ref());
    const ScopedCFString symbol{QString::fromLatin1(kContentViewIDSymbol)};
    const void* data = dataPointer(bundle, symbol.ref());
    if (!data) return 0;
    HIViewID id;
    std::memcpy(&id, data, sizeof id);
    HIViewRef view = 0;
    if (QM_LATE(HIViewFindByID)(RootView(), id, &view) != noErr) return 0;
    return view;
}

void HISearchField::RegisterCarbonEventHandler() {
    if (!HISearchFieldRef) return;
    const EventTargetRef target = QM_LATE(HIObjectGetEventTarget)(HISearchFieldRef);
    if (!target) return;
    // Made once and shared by every field's handler; the handlers tell fields apart only by the
    // key in their user data.
    static EventHandlerUPP callback = 0;
    if (!callback) callback = QM_LATE(NewEventHandlerUPP)(&fromPlatform);
    if (!callback) return;
    // Five event types, matching the count passed below; the user data is this field's key.
    const EventTypeSpec list[] = {{OSTypeToUInt("cntl"), 105},
                                  {OSTypeToUInt("srfd"), 1},
                                  {OSTypeToUInt("txfd"), 1},
                                  {OSTypeToUInt("cntl"), 7},
                                  {OSTypeToUInt("txfd"), 3}};
    QM_LATE(InstallEventHandler)(target, callback, 5, list, m_key, nullptr);
}

void HISearchField::RegisterCarbonEventHandlerForMenu(const MacMenu* menu) {
    if (!menu) return;
    const EventTargetRef target = QM_LATE(HIObjectGetEventTarget)(menu->Ref);
    if (!target) return;
    // A separate static callback from the one in RegisterCarbonEventHandler, made the same way.
    // The menu's handler also carries this field's key, so the menu's commands come back to this
    // field.
    static EventHandlerUPP callback = 0;
    if (!callback) callback = QM_LATE(NewEventHandlerUPP)(&fromPlatform);
    if (!callback) return;
    const EventTypeSpec list[] = {{OSTypeToUInt("cmds"), 1}, {OSTypeToUInt("menu"), 8}};
    QM_LATE(InstallEventHandler)(target, callback, 2, list, m_key, nullptr);
}

OSStatus HISearchField::ForwardCarbonEventToObject(EventHandlerCallRef call, EventRef event,
                                                   quint32 userData) {
    // A key with no entry, or one whose object was destroyed or is not a field, leaves the event
    // unhandled.
    const auto it = objectMap().constFind(userData);
    if (it == objectMap().cend()) return eventNotHandledErr;
    auto* field = qobject_cast<HISearchField*>(it->data());
    if (!field) return eventNotHandledErr;
    return field->HandleCarbonEvent(call, event);
}

OSStatus HISearchField::HandleCarbonEvent(EventHandlerCallRef, EventRef event) {
    const QString eventClass = classText(QM_LATE(GetEventClass)(event));
    const quint32 kind = QM_LATE(GetEventKind)(event);
    // The size-constraints request is reported as handled without filling anything in.
    if (eventClass == QLatin1String("cntl") && kind == kEventControlGetSizeConstraints) return noErr;
    if (eventClass == QLatin1String("cntl") && kind == kEventControlSetFocusPart) {
        qint16 part = 0;
        if (QM_LATE(GetEventParameter)(event, OSTypeToUInt("cprt"), OSTypeToUInt("cprt"), nullptr,
                                       sizeof part, nullptr, &part) == noErr) {
            // Asked before the platform moves the focus.
            const bool focused = HasFocus();
            if (part == kControlFocusNoPart ||
                ((part == kControlFocusNextPart || part == kControlFocusPrevPart) && focused)) {
                if (onLostFocus) onLostFocus();
            } else if ((part == kControlFocusNextPart || part == kControlFocusPrevPart ||
                        part == kControlEditTextPart) &&
                       !focused) {
                if (onGotFocus) onGotFocus();
            }
        }
        // Focus events stay unhandled so that the platform still moves the focus itself.
        return eventNotHandledErr;
    }
    if (eventClass == QLatin1String("srfd") && kind == kEventSearchFieldCancelClicked) {
        if (onCancel) onCancel();
        return noErr;
    }
    if (eventClass == QLatin1String("txfd") && kind == kEventTextAccepted) {
        if (onTextAccepted) onTextAccepted();
        return noErr;
    }
    if (eventClass == QLatin1String("txfd") && kind == kEventTextDidChange) {
        if (onTextChanged) onTextChanged();
        return noErr;
    }
    if (eventClass == QLatin1String("cmds") && kind == kEventCommandProcess) {
        // A fixed array, so the reads below are seen to lie inside it (GetEventParameter fills at most its
        // size).
        std::array<char, kHICommandSize> command{};
        QM_LATE(GetEventParameter)
        (event, OSTypeToUInt("----"), OSTypeToUInt("hcmd"), nullptr, kHICommandSize, nullptr, command.data());
        if (onMenuItemSelected) {
            MenuRef menuRef = 0;
            qint16 item = 0;
            // The menu is read from byte offset 8 and the item from offset 12 of the command
            // record. The buffer is zeroed first, so a failed read gives menu 0 and item 0.
            std::memcpy(&menuRef, command.data() + 8, 4);
            std::memcpy(&item, command.data() + 12, 2);
            onMenuItemSelected(std::make_shared<MacMenu>(menuRef), item);
        }
        // Reported as handled whether or not onMenuItemSelected is set.
        return noErr;
    }
    if (eventClass == QLatin1String("menu") && kind == kEventMenuEnableItems) {
        EnableMenuItems(this);
        return noErr;
    }
    return eventNotHandledErr;
}

// ---- properties

bool HISearchField::HasFocus() {
    if (!HISearchFieldRef) return false;
    HIViewRef focused = 0;
    // A failed focus query counts as not focused.
    if (QM_LATE(GetKeyboardFocus)(windowRefOf(window()), &focused) != noErr) return false;
    return focused == HISearchFieldRef;
}

// attributes and changeAttributes pass the view on without checking it; their callers check for a
// view first.
quint32 HISearchField::attributes() {
    quint32 bits = 0;
    QM_LATE(HISearchFieldGetAttributes)(HISearchFieldRef, &bits);
    return bits;
}

void HISearchField::changeAttributes(quint32 setThese, quint32 clearThese) {
    QM_LATE(HISearchFieldChangeAttributes)(HISearchFieldRef, setThese, clearThese);
}

bool HISearchField::CancelButton() {
    // With no view this is false. Setters called before open are dropped, not kept for the view
    // made later.
    return HISearchFieldRef && (attributes() & kHISearchFieldAttributesCancel);
}

void HISearchField::setCancelButton(bool on) {
    if (!HISearchFieldRef) return;
    if (on)
        changeAttributes(kHISearchFieldAttributesCancel, 0);
    else
        changeAttributes(0, kHISearchFieldAttributesCancel);
}

bool HISearchField::SearchIcon() {
    return HISearchFieldRef && (attributes() & kHISearchFieldAttributesSearchIcon);
}

void HISearchField::setSearchIcon(bool on) {
    if (!HISearchFieldRef) return;
    if (on)
        changeAttributes(kHISearchFieldAttributesSearchIcon, 0);
    else
        changeAttributes(0, kHISearchFieldAttributesSearchIcon);
}

QString HISearchField::DescriptiveText() {
    if (!HISearchFieldRef) return {};
    CFStringRef text = 0;
    // A failed copy gives an empty text. A copied string is released here after conversion.
    if (QM_LATE(HISearchFieldCopyDescriptiveText)(HISearchFieldRef, &text) != noErr) return {};
    QString out = stringOf(text);
    CFRelease(text);
    return out;
}

void HISearchField::setDescriptiveText(const QString& text) {
    if (!HISearchFieldRef) return;
    auto set = QM_LATE(HISearchFieldSetDescriptiveText);
    const ScopedCFString s(text);
    set(HISearchFieldRef, s.ref());
}

QByteArray HISearchField::controlData(carbon::OSType tag) {
    qint32 size = 0;
    QM_LATE(GetControlDataSize)(HISearchFieldRef, kControlEditTextPart, tag, &size);
    // Asks for the size first. A size under 1, or a failed read, gives an empty array, which
    // callers treat as no data.
    if (size < 1) return {};
    QByteArray buffer(size, '\0');
    if (QM_LATE(GetControlData)(HISearchFieldRef, kControlEditTextPart, tag, size, buffer.data(), nullptr) !=
        noErr)
        return {};
    return buffer;
}

std::array<qint16, 2> HISearchField::selection() {
    const QByteArray data = controlData(OSTypeToUInt("sele"));
    std::array<qint16, 2> startEnd{0, 0};
    // Start and end as two 16-bit values; fewer than four bytes read as 0 and 0.
    if (data.size() >= 4) std::memcpy(startEnd.data(), data.constData(), 4);
    return startEnd;
}

qint32 HISearchField::SelStart() {
    return HISearchFieldRef ? selection()[0] : 0;
}

qint32 HISearchField::SelLength() {
    if (!HISearchFieldRef) return 0;
    const auto [start, end] = selection();
    // The length is end minus start: a selection from 3 to 8 gives 5.
    return end - start;
}

void HISearchField::setSelection(qint32 start, qint32 end) {
    // Both stored in 16 bits: larger values wrap.
    const qint16 selection[2] = {static_cast<qint16>(start), static_cast<qint16>(end)};
    QM_LATE(SetControlData)(HISearchFieldRef, kControlEditTextPart, OSTypeToUInt("sele"), 4, selection);
}

void HISearchField::setSelStart(qint32 start) {
    if (!HISearchFieldRef) return;
    // Keeps the current length and moves the start: setSelStart(2) with a length of 5 gives 2 to
    // 7.
    setSelection(start, start + SelLength());
}

void HISearchField::setSelLength(qint32 length) {
    if (!HISearchFieldRef) return;
    const qint32 start = SelStart();
    // Keeps the current start: a start of 4 with setSelLength(3) gives 4 to 7.
    setSelection(start, start + length);
}

QString HISearchField::Text() {
    if (!HISearchFieldRef) return {};
    const QByteArray data = controlData(OSTypeToUInt("cfst"));
    if (data.size() < 4) return {};
    CFStringRef text = 0;
    // The data holds a string reference, which is released here after it is read.
    std::memcpy(&text, data.constData(), 4);
    QString out = stringOf(text);
    CFRelease(text);
    return out;
}

void HISearchField::setText(const QString& text) {
    if (!HISearchFieldRef) return;
    auto set = QM_LATE(SetControlData);
    const ScopedCFString s(text);
    const CFStringRef ref = s.ref();
    set(HISearchFieldRef, kControlEditTextPart, OSTypeToUInt("cfst"), 4, &ref);
}

std::shared_ptr<MacMenu> HISearchField::Menu() {
    if (!HISearchFieldRef) return nullptr;
    MenuRef menu = 0;
    QM_LATE(HISearchFieldGetSearchMenu)(HISearchFieldRef, &menu);
    // Wrapped even when the menu comes back 0, so once a view exists callers get an object, not
    // null.
    return std::make_shared<MacMenu>(menu);
}

void HISearchField::setMenu(const MacMenu* menu) {
    if (!HISearchFieldRef) return;
    auto set = QM_LATE(HISearchFieldSetSearchMenu);
    // A null menu clears the search menu. A real menu also gets this field's menu handler,
    // installed again on each call.
    if (!menu) {
        set(HISearchFieldRef, 0);
        return;
    }
    set(HISearchFieldRef, menu->Ref);
    RegisterCarbonEventHandlerForMenu(menu);
}

#undef QM_LATE
