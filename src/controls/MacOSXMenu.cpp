/*
 * Wraps one platform menu whose functions are bound when the program loads. Each status passes
 * through failed(), which raises onError for a non-zero value so the operation can answer its
 * default. The constructors create or adopt a menu, and adopt() takes the single count that the
 * destructor gives back. Clone() and Submenu() hand out new shared wrappers, each with its own
 * count, and Show() answers only the chosen item's index.
 */
#include "controls/MacOSXMenu.h"

#include "controls/MacOSXSearchField.h"
#include "controls/MacOSXSearchFieldModule.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/CarbonViews.h"

using namespace carbon;

namespace {
MenuItemIndex itemIndex(qint32 index) {
    return static_cast<MenuItemIndex>(index);
}
} // namespace

MacOSXMenu::MacOSXMenu(Events events) : onError(std::move(events.error)), onOpen(std::move(events.open)) {
    MenuRef created = 0;
    // A failed creation leaves the wrapper empty and reports the status.
    if (failed(CreateNewMenu(kNewMenuID, 0, &created))) created = 0;
    if (!created) return;
    adopt(created);
    // The wrapper's count is then the only one.
    failed(ReleaseMenu(created));
}

MacOSXMenu::MacOSXMenu(MenuRef menu, Events events)
    : onError(std::move(events.error)), onOpen(std::move(events.open)) {
    adopt(menu);
}

MacOSXMenu::~MacOSXMenu() {
    // The only count this wrapper holds is given back; a failed release is reported through
    // onError.
    if (pHandle) failed(ReleaseMenu(pHandle));
}

void MacOSXMenu::adopt(MenuRef menu) {
    if (!menu) return;
    // When the retain fails the handle stays 0, so every later operation answers its default.
    if (failed(RetainMenu(menu))) return;
    pHandle = menu;
    if (onOpen) onOpen();
}

bool MacOSXMenu::failed(OSStatus status) {
    if (status == noErr) return false;
    if (onError) onError(status);
    return true;
}

void MacOSXMenu::Append(const QString& text) {
    if (!pHandle) return;
    const ScopedCFString s(text);
    failed(AppendMenuItemTextWithCFString(pHandle, s.ref(), 0, MacOSXSearchFieldModule::OSTypeToUInt32(""),
                                          nullptr));
}

bool MacOSXMenu::Checked(qint32 index) {
    if (!pHandle) return false;
    quint16 mark = 0;
    GetItemMark(pHandle, itemIndex(index), &mark);
    return mark == kCheckCharCode;
}

void MacOSXMenu::setChecked(qint32 index, bool checked) {
    if (!pHandle) return;
    CheckMenuItem(pHandle, itemIndex(index), checked);
}

std::shared_ptr<MacOSXMenu> MacOSXMenu::Clone() {
    if (!pHandle) return nullptr;
    MenuRef copy = 0;
    if (failed(DuplicateMenu(pHandle, &copy))) return nullptr;
    // The new wrapper retains the copy, and the count from duplication is then dropped, which
    // leaves the clone's count as the only one.
    auto wrapper = std::make_shared<MacOSXMenu>(copy);
    failed(ReleaseMenu(copy));
    return wrapper;
}

qint32 MacOSXMenu::Count() {
    return pHandle ? CountMenuItems(pHandle) : 0;
}

bool MacOSXMenu::Enabled(qint32 index) {
    if (!pHandle) return false;
    quint32 attributes = 0;
    if (failed(GetMenuItemAttributes(pHandle, itemIndex(index), &attributes))) return false;
    return (attributes & kMenuItemAttrDisabled) != kMenuItemAttrDisabled;
}

void MacOSXMenu::setEnabled(qint32 index, bool enabled) {
    if (!pHandle) return;
    failed(enabled ? ChangeMenuItemAttributes(pHandle, itemIndex(index), 0, kMenuItemAttrDisabled)
                   : ChangeMenuItemAttributes(pHandle, itemIndex(index), kMenuItemAttrDisabled, 0));
}

qint32 MacOSXMenu::Indent(qint32 index) {
    if (!pHandle) return 0;
    quint32 indent = 0;
    if (failed(GetMenuItemIndent(pHandle, itemIndex(index), &indent))) return 0;
    return static_cast<qint32>(indent);
}

void MacOSXMenu::setIndent(qint32 index, qint32 indent) {
    if (!pHandle) return;
    failed(SetMenuItemIndent(pHandle, itemIndex(index), static_cast<quint32>(indent)));
}

void MacOSXMenu::Insert(qint32 index, const QString& text) {
    if (!pHandle) return;
    const ScopedCFString s(text);
    // The platform inserts after the given item, so Insert(1, ...) passes 0 and the new item
    // becomes first.
    failed(InsertMenuItemTextWithCFString(pHandle, s.ref(), itemIndex(index - 1), 0, 0));
}

void MacOSXMenu::Remove(qint32 index) {
    if (!pHandle) return;
    // No status comes back from deleting, so nothing is reported.
    DeleteMenuItem(pHandle, itemIndex(index));
}

qint32 MacOSXMenu::Show(qint32 vertical, qint32 horizontal) {
    if (!pHandle) return 0;
    // Point stores the vertical coordinate first, matching the order of the parameters.
    Point at{static_cast<qint16>(vertical), static_cast<qint16>(horizontal)};
    LocalToGlobal(&at);
    const qint32 result = PopUpMenuSelect(pHandle, at.v, at.h, 1);
    // The menu id in the high 16 bits is dropped and only the item is kept: 131075 answers 3.
    return result == 0 ? 0 : result % 65536;
}

std::shared_ptr<MacOSXMenu> MacOSXMenu::Submenu(qint32 index) {
    if (!pHandle) return nullptr;
    MenuRef submenu = 0;
    // Having no submenu is no error and answers none.
    if (failed(GetMenuItemHierarchicalMenu(pHandle, itemIndex(index), &submenu)) || !submenu) return nullptr;
    return std::make_shared<MacOSXMenu>(submenu);
}

void MacOSXMenu::setSubmenu(qint32 index, const MacOSXMenu* submenu) {
    if (!submenu || !submenu->pHandle || !pHandle) return;
    if (failed(SetMenuItemHierarchicalMenu(pHandle, itemIndex(index), submenu->Handle()))) return;
    ++LastMenuID;
    // The id is set on this wrapper's own menu, not on the attached submenu, and it rises only
    // after a successful attach.
    SetMenuID(pHandle, static_cast<MenuID>(LastMenuID));
}

QString MacOSXMenu::Text(qint32 index) {
    if (!pHandle) return {};
    CFStringRef text = 0;
    // A failed copy or a null text answers an empty string.
    if (failed(CopyMenuItemTextAsCFString(pHandle, itemIndex(index), &text)) || !text) return {};
    QString out = CFStringToString(text);
    CFRelease(text);
    return out;
}

void MacOSXMenu::setText(qint32 index, const QString& text) {
    if (!pHandle) return;
    const ScopedCFString s(text);
    failed(SetMenuItemTextWithCFString(pHandle, itemIndex(index), s.ref()));
}

void MacOSXMenu::SetStyle(qint32 index, quint8 style) {
    if (!pHandle) return;
    // The item's whole style is replaced, so setting Italic clears Bold.
    SetItemStyle(pHandle, itemIndex(index), style);
}

bool MacOSXMenu::TestStyle(qint32 index, quint8 style) {
    if (!pHandle) return false;
    quint8 itemStyle = 0;
    GetItemStyle(pHandle, itemIndex(index), &itemStyle);
    // Every bit asked for must be set, so a bold and italic item (3) passes a test for 1 but fails
    // a test for 5.
    return (itemStyle & style) == style;
}

QString MacOSXMenu::CFStringToString(CFStringRef string) {
    return MacOSXSearchField::VellumStringFromCFString(string);
}
