/*
 * Wraps one platform search field view. Create() makes the view, registers the wrapper, and, when
 * a window is given, puts the view in that window's content view at 0, 0 before raising onOpen.
 * Each property getter and setter works on pHandle and does nothing, or answers a default, once
 * the handle is 0. Every failure goes through HandleError, which raises onError with a message and
 * writes it to the system log. Destroy() raises onClose, unregisters the wrapper and drops the
 * handle.
 */
#include "controls/MacOSXSearchField.h"

#include "controls/MacOSXMenu.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonViews.h"
#include "platform/system/Services.h"

#include <QByteArray>
#include <cstring>

using namespace carbon;

namespace {
// Shared part of every failure message, such as "HIViewSetFrame failed with error #-50".
const QString kFailedWithError = QStringLiteral(" failed with error #");
} // namespace

MacOSXSearchField::~MacOSXSearchField() {
    // The wrapper is unregistered again even when Destroy() has already done so.
    UnregisterSearchField(this);
}

bool MacOSXSearchField::Create(QWidget* window) {
    ::HIRect zero;
    const ScopedCFString empty{QString()};
    // The view starts with attributes 0, no menu and empty text.
    const OSStatus status = HISearchFieldCreate(&zero, 0, 0, empty.ref(), &pHandle);
    if (status != noErr) {
        HandleError(status, QStringLiteral("HISearchFieldCreate"));
        return false;
    }
    // The wrapper is registered before the window steps, so a later failure still leaves it
    // registered until it is destroyed.
    RegisterSearchField(this);
    if (window) {
        MyContentView = MacOSXSearchFieldModule::GetContentViewForWindow(window);
        if (!MyContentView) {
            HandleError(QStringLiteral("Could not locate window's content view"));
            return false;
        }
        // A failure here has already been reported by AddToView().
        if (!AddToView(MyContentView)) return false;
        RegisterSearchFieldOnWindow(this, window);
    }
    // onOpen is raised only after every step has succeeded.
    if (onOpen) onOpen();
    return true;
}

// ---- frame

void MacOSXSearchField::GetFrame(::HIRect& frame) {
    if (!pHandle) return;
    // HandleError() ignores a zero status, so success passes silently.
    HandleError(HIViewGetFrame(pHandle, &frame), QStringLiteral("HIViewGetFrame"));
}

void MacOSXSearchField::SetFrame(::HIRect& frame) {
    if (!pHandle) return;
    HandleError(HIViewSetFrame(pHandle, &frame), QStringLiteral("HIViewSetFrame"));
}

qint32 MacOSXSearchField::Left() {
    ::HIRect f;
    GetFrame(f);
    return static_cast<qint32>(f.x);
}
qint32 MacOSXSearchField::Top() {
    ::HIRect f;
    GetFrame(f);
    return static_cast<qint32>(f.y);
}
qint32 MacOSXSearchField::Width() {
    ::HIRect f;
    GetFrame(f);
    return static_cast<qint32>(f.width);
}
qint32 MacOSXSearchField::Height() {
    ::HIRect f;
    GetFrame(f);
    return static_cast<qint32>(f.height);
}

void MacOSXSearchField::setLeft(qint32 value) {
    // Each edge setter reads the whole frame and changes one field, so setting the width keeps the
    // position and the height.
    if (!pHandle) return;
    ::HIRect f;
    GetFrame(f);
    f.x = static_cast<float>(value);
    SetFrame(f);
}
void MacOSXSearchField::setTop(qint32 value) {
    if (!pHandle) return;
    ::HIRect f;
    GetFrame(f);
    f.y = static_cast<float>(value);
    SetFrame(f);
}
void MacOSXSearchField::setWidth(qint32 value) {
    if (!pHandle) return;
    ::HIRect f;
    GetFrame(f);
    f.width = static_cast<float>(value);
    SetFrame(f);
}
void MacOSXSearchField::setHeight(qint32 value) {
    if (!pHandle) return;
    ::HIRect f;
    GetFrame(f);
    f.height = static_cast<float>(value);
    SetFrame(f);
}

bool MacOSXSearchField::AddToView(HIViewRef parent) {
    OSStatus status = HIViewAddSubview(parent, pHandle);
    if (status != noErr) {
        HandleError(status, QStringLiteral("HIViewAddSubview"));
        return false;
    }
    // The view is placed at the origin of its parent.
    status = HIViewPlaceInSuperviewAt(pHandle, 0, 0);
    if (status != noErr) {
        HandleError(status, QStringLiteral("HIViewPlaceInSuperviewAt"));
        return false;
    }
    return true;
}

void MacOSXSearchField::Destroy() {
    if (onClose) onClose();
    UnregisterSearchField(this);
    // With the handle at 0, later property calls do nothing.
    pHandle = 0;
}

void MacOSXSearchField::SetFocus() {
    if (!pHandle) return;
    const WindowRef window = GetControlOwner(pHandle);
    // A view with no owning window cannot take focus, so the call returns without an error.
    if (!window) return;
    HandleError(SetKeyboardFocus(window, pHandle, kControlEditTextPart), QStringLiteral("SetKeyboardFocus"));
}

// ---- failures

void MacOSXSearchField::HandleError(qint32 code, const QString& api) {
    if (code == noErr) return;
    // The message joins the call name, the shared text and the code.
    if (onError) onError(code, api + kFailedWithError + QString::number(code));
    LogError(code, api);
}

void MacOSXSearchField::HandleError(const QString& message) {
    // Failures without a platform status pass code 0.
    if (onError) onError(0, message);
    LogError(message);
}

void MacOSXSearchField::LogError(qint32 code, const QString& api) {
    LogError(api + kFailedWithError + QString::number(code));
}

void MacOSXSearchField::LogError(const QString& message) {
    services::systemLog(message, services::LogLevel::Error);
}

// ---- attributes and properties

void MacOSXSearchField::ChangeAttributes(quint32 setThese, quint32 clearThese) {
    if (!pHandle) return;
    HandleError(HISearchFieldChangeAttributes(pHandle, setThese, clearThese),
                QStringLiteral("HISearchFieldChangeAttributes"));
}

bool MacOSXSearchField::TestAttribute(quint32 bits) {
    if (!pHandle) return false;
    quint32 attributes = 0;
    // The status is ignored; a failed read leaves the attributes at 0 and answers false.
    HISearchFieldGetAttributes(pHandle, &attributes);
    // All the bits asked for must be set.
    return (attributes & bits) == bits;
}

QString MacOSXSearchField::Placeholder() {
    if (!pHandle) return {};
    CFStringRef text = 0;
    const OSStatus status = HISearchFieldCopyDescriptiveText(pHandle, &text);
    if (status != noErr) {
        HandleError(status, QStringLiteral("HISearchFieldCopyDescriptiveText"));
        return {};
    }
    QString out = VellumStringFromCFString(text);
    // The descriptive text comes as a copy and is given back once converted.
    CFRelease(text);
    return out;
}

void MacOSXSearchField::setPlaceholder(const QString& text) {
    if (!pHandle) return;
    const ScopedCFString s(text);
    HandleError(HISearchFieldSetDescriptiveText(pHandle, s.ref()),
                QStringLiteral("HISearchFieldSetDescriptiveText"));
}

bool MacOSXSearchField::Enabled() {
    // The second argument is null, so no part of the view is asked about.
    return pHandle && HIViewIsEnabled(pHandle, nullptr);
}
void MacOSXSearchField::setEnabled(bool on) {
    if (!pHandle) return;
    HandleError(HIViewSetEnabled(pHandle, on), QStringLiteral("HIViewSetEnabled"));
}

bool MacOSXSearchField::HasCancelButton() {
    return TestAttribute(kHISearchFieldAttributesCancel());
}
void MacOSXSearchField::setHasCancelButton(bool on) {
    if (on)
        ChangeAttributes(kHISearchFieldAttributesCancel(), 0);
    else
        ChangeAttributes(0, kHISearchFieldAttributesCancel());
}

bool MacOSXSearchField::HasSearchIcon() {
    return TestAttribute(kHISearchFieldAttributesSearchIcon());
}
void MacOSXSearchField::setHasSearchIcon(bool on) {
    if (on)
        ChangeAttributes(kHISearchFieldAttributesSearchIcon(), 0);
    else
        ChangeAttributes(0, kHISearchFieldAttributesSearchIcon());
}

bool MacOSXSearchField::Visible() {
    return pHandle && HIViewIsVisible(pHandle);
}
void MacOSXSearchField::setVisible(bool on) {
    if (!pHandle) return;
    HandleError(HIViewSetVisible(pHandle, on), QStringLiteral("HIViewSetVisible"));
}

bool MacOSXSearchField::Active() {
    return pHandle && HIViewIsActive(pHandle, nullptr);
}
void MacOSXSearchField::setActive(bool on) {
    if (!pHandle) return;
    HandleError(HIViewSetActivated(pHandle, on), QStringLiteral("HIViewSetActivated"));
}

QString MacOSXSearchField::Text() {
    qint32 size = 0;
    // The first call only measures the data; a size below 1 answers an empty string.
    GetControlDataSize(pHandle, kControlEditTextPart, kControlEditTextCFStringTag, &size);
    if (size < 1) return {};
    QByteArray buffer(size, '\0');
    const OSStatus status = GetControlData(pHandle, kControlEditTextPart, kControlEditTextCFStringTag, size,
                                           buffer.data(), nullptr);
    if (status != noErr) {
        HandleError(status, QStringLiteral("GetControlData"));
        return {};
    }
    CFStringRef text = 0;
    // The buffer holds the string reference itself, and its bytes are copied into text.
    std::memcpy(&text, buffer.constData(), 4);
    QString out = VellumStringFromCFString(text);
    // The text comes as a copy of its own; without giving it back every read would keep one more string.
    CFRelease(text);
    return out;
}

void MacOSXSearchField::setText(const QString& text) {
    // When no string can be made, nothing is set and nothing is reported.
    const CFStringRef s = CFStringFromVellumString(text);
    if (!s) return;
    const OSStatus status = SetControlData(pHandle, kControlEditTextPart, kControlEditTextCFStringTag, 4, &s);
    // The string is given back right after the call, so this wrapper keeps no count of it.
    CFRelease(s);
    HandleError(status, QStringLiteral("SetControlData"));
}

qint32 MacOSXSearchField::MaxWidth() {
    return pHandle ? HIViewGetMaximum(pHandle) : 0;
}
void MacOSXSearchField::setMaxWidth(qint32 value) {
    if (!pHandle) return;
    HandleError(HIViewSetMaximum(pHandle, value), QStringLiteral("HIViewSetMaximum"));
}

qint32 MacOSXSearchField::MinWidth() {
    return pHandle ? HIViewGetMinimum(pHandle) : 0;
}
void MacOSXSearchField::setMinWidth(qint32 value) {
    if (!pHandle) return;
    HandleError(HIViewSetMinimum(pHandle, value), QStringLiteral("HIViewSetMinimum"));
}

std::shared_ptr<MacOSXMenu> MacOSXSearchField::Menu() {
    if (!pHandle) return nullptr;
    MenuRef menu = 0;
    const OSStatus status = HISearchFieldGetSearchMenu(pHandle, &menu);
    if (status != noErr) {
        HandleError(status, QStringLiteral("HISearchFieldGetSearchMenu"));
        return nullptr;
    }
    // Each read makes a new wrapper with its own count of the menu.
    return std::make_shared<MacOSXMenu>(menu);
}

void MacOSXSearchField::setMenu(const MacOSXMenu* menu) {
    if (!pHandle) return;
    // Passing none removes the search menu.
    const OSStatus status = HISearchFieldSetSearchMenu(pHandle, menu ? menu->Handle() : 0);
    if (status != noErr) {
        HandleError(status, QStringLiteral("HISearchFieldSetSearchMenu"));
        return;
    }
    // The event handler is installed only when a menu was set.
    if (menu) RegisterCarbonEventHandlerForMenu(menu);
}

// ---- text conversions

QString MacOSXSearchField::VellumStringFromCFString(CFStringRef string) {
    if (!string) return {};
    const qint32 length = CFStringGetLength(string);
    // The buffer is sized for the longest UTF-8 form of the string, plus one byte for the
    // terminator.
    const qint32 maximum = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8);
    // A negative maximum means the size could not be computed, and an empty string is answered.
    if (maximum < 0) return {};
    QByteArray buffer(maximum + 1, '\0');
    if (!CFStringGetCString(string, buffer.data(), maximum + 1, kCFStringEncodingUTF8)) return {};
    // Conversion stops at the first zero byte, so the unused end of the buffer is dropped.
    return QString::fromUtf8(buffer.constData());
}

CFStringRef MacOSXSearchField::CFStringFromVellumString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The string is created with a count that the caller owns and must release.
    return CFStringCreateWithCString(0, bytes.constData(), kCFStringEncodingUTF8);
}

SearchFieldWidget* MacOSXSearchField::widget() const {
    // The widget is looked up by the view's handle, and a 0 handle is passed on as it is.
    return searchFieldWidget(pHandle);
}
