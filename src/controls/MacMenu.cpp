/*
 * Wraps one platform menu and offers its items by 1-based index. Most menu functions are looked up
 * by name through QM_LATE on each call, and a few are bound at load. Every status goes through
 * failed(), which reports a non-zero status to onMacOSError and answers true so the caller returns
 * its default. The constructors create, adopt or duplicate a menu; adopt() takes one count of it
 * and raises onOpen, and the destructor gives that count back. Show() pops the menu up, splits the
 * platform's answer into a menu id and an item, and finds the matching wrapper through FindMenu,
 * starting from self().
 */
#include "controls/MacMenu.h"

#include "controls/MacOSXSearchField.h"
#include "controls/MacOSXSearchFieldModule.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonLookup.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/CarbonViews.h"
#include "platform/system/Services.h"

using namespace carbon;

// Looked up anew on every call; nothing is kept between calls.
#define QM_LATE(fn) carbon::lookUp<decltype(&carbon::fn)>(carbon::kCarbonLibraryPath, #fn)

namespace {
MenuItemIndex itemIndex(qint32 index) {
    // The cast carries no range check; 0 or a negative index reaches the platform unchanged.
    return static_cast<MenuItemIndex>(index);
}

QByteArray pascal(const QString& text) {
    // A length-prefixed string: the UTF-8 bytes are cut to 255 and preceded by one byte holding
    // their count, so "Arial" becomes the byte 5 followed by the five letters.
    const QByteArray bytes = text.toUtf8().left(255);
    return char(bytes.size()) + bytes;
}
} // namespace

MacMenu::MacMenu(Events events)
    : onAction(std::move(events.action)), onOpen(std::move(events.open)),
      onMacOSError(std::move(events.macOSError)) {
    MenuRef created = 0;
    // A failed creation leaves created at 0, so adopt() does nothing and the wrapper stays empty.
    if (failed("Constructor", "CreateNewMenu", QM_LATE(CreateNewMenu)(kNewMenuID, 0, &created))) created = 0;
    adopt(created);
    // Whether or not adopt() kept the menu, the count from creation is given back, so the
    // wrapper's own retain is the only count left.
    if (created) failed("Constructor", "ReleaseMenu", QM_LATE(ReleaseMenu)(created));
}

MacMenu::MacMenu(MenuRef menu, Events events)
    : onAction(std::move(events.action)), onOpen(std::move(events.open)),
      onMacOSError(std::move(events.macOSError)) {
    adopt(menu);
}

MacMenu::MacMenu(const MacMenu* other, Events events)
    : onAction(std::move(events.action)), onOpen(std::move(events.open)),
      onMacOSError(std::move(events.macOSError)) {
    // No source, or a source without a menu, leaves this wrapper empty and reports nothing.
    if (!other || !other->Ref) return;
    MenuRef copy = 0;
    if (failed("Constructor", "DuplicateMenu", QM_LATE(DuplicateMenu)(other->Ref, &copy))) return;
    adopt(copy);
    // The duplicate's creation count is dropped; the retain taken in adopt() keeps it alive.
    failed("Constructor", "ReleaseMenu", QM_LATE(ReleaseMenu)(copy));
}

MacMenu::~MacMenu() {
    if (!Ref) return;
    // A destructor cannot pass the look-up's failure on; the failure is logged like any the framework meets.
    runGuarded([this] { failed("Destructor", "ReleaseMenu", QM_LATE(ReleaseMenu)(Ref)); });
}

void MacMenu::adopt(MenuRef menu) {
    if (!menu) return;
    // If the retain fails, Ref stays 0 and onOpen is not raised.
    if (failed("Constructor", "RetainMenu", QM_LATE(RetainMenu)(menu))) return;
    Ref = menu;
    if (onOpen) onOpen();
}

bool MacMenu::failed(const char* method, const char* api, OSStatus status) {
    // A zero status is no failure; any other is reported with the method and the platform call
    // that answered it.
    if (status == noErr) return false;
    if (onMacOSError) onMacOSError(QString::fromLatin1(method), QString::fromLatin1(api), status);
    return true;
}

std::shared_ptr<MacMenu> MacMenu::self() {
    // weak_from_this() is empty when the wrapper was not made by a shared pointer, so lock()
    // answers none and the aliasing pointer below is used.
    if (auto owned = weak_from_this().lock()) return owned;
    // A wrapper not held by a shared pointer is handed on without ownership.
    return std::shared_ptr<MacMenu>(std::shared_ptr<MacMenu>(), this);
}

QString MacMenu::Text(qint32 index) {
    if (!Ref) return {};
    CFStringRef text = 0;
    if (failed("GetText", "CopyMenuItemTextAsCFString",
               QM_LATE(CopyMenuItemTextAsCFString)(Ref, itemIndex(index), &text)))
        return {};
    // A null text converts to an empty string, and only a real reference is released.
    QString out = MacOSXSearchField::VellumStringFromCFString(text);
    if (text) CFRelease(text);
    return out;
}

qint32 MacMenu::Count() {
    // The item count comes back directly; there is no status to check.
    return Ref ? QM_LATE(CountMenuItems)(Ref) : 0;
}

void MacMenu::Append(const QString& text) {
    if (!Ref) return;
    auto append = QM_LATE(AppendMenuItemTextWithCFString);
    const ScopedCFString s(text);
    // The item goes at the end with attributes 0 and no index returned.
    failed("Append", "AppendMenuItemTextWithCFString",
           append(Ref, s.ref(), 0, MacOSXSearchFieldModule::OSTypeToUInt32(""), nullptr));
}

void MacMenu::Insert(qint32 index, const QString& text) {
    if (!Ref) return;
    auto insert = QM_LATE(InsertMenuItemTextWithCFString);
    const ScopedCFString s(text);
    // The platform inserts after the given item, so index - 1 is passed: Insert(1, ...) inserts
    // after item 0 and makes the new item first.
    failed("Insert", "InsertMenuItemTextWithCFString", insert(Ref, s.ref(), itemIndex(index - 1), 0, 0));
}

void MacMenu::Remove(qint32 index) {
    if (!Ref) return;
    // Deleting answers no status, so nothing is reported.
    QM_LATE(DeleteMenuItem)(Ref, itemIndex(index));
}

void MacMenu::setText(qint32 index, const QString& text) {
    if (!Ref) return;
    auto set = QM_LATE(SetMenuItemTextWithCFString);
    const ScopedCFString s(text);
    failed("SetText", "SetMenuItemTextWithCFString", set(Ref, itemIndex(index), s.ref()));
}

QString MacMenu::TextFont() {
    if (!Ref) return {};
    FMFontFamily family = 0;
    quint16 size = 0;
    // The menu font functions are called directly rather than looked up.
    if (failed("GetTextFont", "GetMenuFont", GetMenuFont(Ref, &family, &size))) return {};
    quint8 name[256] = {};
    if (failed("GetTextFont", "FMGetFontFamilyName", FMGetFontFamilyName(family, name))) return {};
    // The family name is length-prefixed: the first byte is the count and the letters follow, so a
    // buffer of 5, 'A', 'r', 'i', 'a', 'l' gives "Arial".
    return QString::fromUtf8(reinterpret_cast<const char*>(name + 1), name[0]);
}

qint32 MacMenu::TextSize() {
    if (!Ref) return 0;
    FMFontFamily family = 0;
    quint16 size = 0;
    if (failed("GetTextSize", "GetMenuFont", GetMenuFont(Ref, &family, &size))) return 0;
    return size;
}

void MacMenu::setTextSize(qint32 size) {
    // A size of 0, or from 9 to 24, is accepted; 8 or 25 returns with no change and no error.
    if (!Ref || !(size == 0 || (size >= 9 && size <= 24))) return;
    FMFontFamily family = 0;
    quint16 current = 0;
    // The current family is read so that only the size changes.
    if (failed("SetTextSize", "GetMenuFont", GetMenuFont(Ref, &family, &current))) return;
    failed("SetTextSize", "SetMenuFont", SetMenuFont(Ref, family, static_cast<quint16>(size)));
}

void MacMenu::setTextFont(const QString& name) {
    if (!Ref) return;
    FMFontFamily family = 0;
    // An empty name keeps family 0.
    if (!name.isEmpty()) {
        const QByteArray p = pascal(name);
        family = QM_LATE(FMGetFontFamilyFromName)(reinterpret_cast<const quint8*>(p.constData()));
    }
    auto setFont = QM_LATE(SetMenuFont);
    // The current size is reapplied with the new family; if reading it fails, TextSize() answers 0
    // and 0 is set.
    failed("SetTextFont", "SetMenuFont", setFont(Ref, family, static_cast<quint16>(TextSize())));
}

std::shared_ptr<MacMenu> MacMenu::Submenu(qint32 index) {
    if (!Ref) return nullptr;
    MenuRef submenu = 0;
    if (failed("GetSubmenu", "GetMenuItemHierarchicalMenu",
               QM_LATE(GetMenuItemHierarchicalMenu)(Ref, itemIndex(index), &submenu)) ||
        !submenu)
        return nullptr;
    // The new wrapper takes its own count of the submenu, so it lives apart from this wrapper.
    return std::make_shared<MacMenu>(submenu);
}

bool MacMenu::Checked(qint32 index) {
    if (!Ref) return false;
    quint16 mark = 0;
    QM_LATE(GetItemMark)(Ref, itemIndex(index), &mark);
    // Only the check mark counts as checked; any other mark answers false.
    return mark == kCheckCharCode;
}

void MacMenu::setChecked(qint32 index, bool checked) {
    if (!Ref) return;
    QM_LATE(CheckMenuItem)(Ref, itemIndex(index), checked);
}

void MacMenu::Show(qint32 x, qint32 y) {
    if (!Ref) return;
    // Point holds the vertical coordinate first, so y comes before x.
    Point at{static_cast<qint16>(y), static_cast<qint16>(x)};
    QM_LATE(LocalToGlobal)(&at);
    const qint32 result = QM_LATE(PopUpMenuSelect)(Ref, at.v, at.h, 1);
    // Nothing chosen gives 0, and no Action.
    if (result == 0) return;
    // The answer packs the menu id into the high 16 bits and the item into the low 16: 131075
    // gives menu 2, item 3.
    const qint32 id = result / 65536;
    const qint32 item = result % 65536;
    // The search covers this menu and all its submenus; when no menu carries the id, no Action is
    // raised.
    if (std::shared_ptr<MacMenu> found = FindMenu(self(), id)) {
        if (onAction) onAction(found, item);
    }
}

void MacMenu::setIcon(qint32 index, quint32 systemIconCode) {
    if (!Ref) return;
    failed(
        "SetIcon", "SetMenuItemIconHandle",
        QM_LATE(SetMenuItemIconHandle)(Ref, itemIndex(index), kMenuSystemIconSelectorType, systemIconCode));
}

void MacMenu::setSubmenu(qint32 index, const MacMenu* submenu) {
    if (!submenu || !submenu->Ref || !Ref) return;
    if (failed("SetSubmenu", "SetMenuItemHierarchicalMenu",
               QM_LATE(SetMenuItemHierarchicalMenu)(Ref, itemIndex(index), submenu->Ref)))
        return;
    // The counter rises only after a successful attach, so the first submenu attached gets id 1
    // and the second gets id 2. Each wrapper counts on its own.
    ++LastMenuIDAssigned;
    QM_LATE(SetMenuID)(submenu->Ref, static_cast<MenuID>(LastMenuIDAssigned));
}

void MacMenu::setEnabled(qint32 index, bool enabled) {
    if (!Ref) return;
    failed("SetEnabled", "ChangeMenuItemAttributes",
           enabled ? ChangeMenuItemAttributes(Ref, itemIndex(index), 0, kMenuItemAttrDisabled)
                   : ChangeMenuItemAttributes(Ref, itemIndex(index), kMenuItemAttrDisabled, 0));
}

bool MacMenu::Enabled(qint32 index) {
    if (!Ref) return false;
    quint32 attributes = 0;
    if (failed("GetEnabled", "GetMenuItemAttributes",
               QM_LATE(GetMenuItemAttributes)(Ref, itemIndex(index), &attributes)))
        return false;
    return (attributes & kMenuItemAttrDisabled) != kMenuItemAttrDisabled;
}

qint32 MacMenu::Indent(qint32 index) {
    if (!Ref) return 0;
    quint32 indent = 0;
    if (failed("GetIndent", "GetMenuItemIndent", QM_LATE(GetMenuItemIndent)(Ref, itemIndex(index), &indent)))
        return 0;
    return static_cast<qint32>(indent);
}

void MacMenu::setIndent(qint32 index, qint32 indent) {
    if (!Ref) return;
    failed("SetIndent", "SetMenuItemIndent",
           QM_LATE(SetMenuItemIndent)(Ref, itemIndex(index), static_cast<quint32>(indent)));
}

// Each Submenu() call makes a fresh wrapper, and Count() is asked again on every pass. Control
// goes back to the event loop after each item.
std::shared_ptr<MacMenu> MacMenu::FindMenu(const std::shared_ptr<MacMenu>& menu, qint32 id) {
    if (!menu || !menu->Ref) return nullptr;
    if (QM_LATE(GetMenuID)(menu->Ref) == id) return menu;
    for (qint32 i = 1; i <= menu->Count(); ++i) {
        if (std::shared_ptr<MacMenu> sub = menu->Submenu(i))
            if (std::shared_ptr<MacMenu> found = FindMenu(sub, id)) return found;
        services::yieldToEventLoop();
    }
    return nullptr;
}

void MacMenu::SetTextStyle(qint32 index, quint8 bit, bool on) {
    if (!Ref) return;
    // Only the one bit changes: a bold item (1) given underline becomes 5, and taking bold off
    // then leaves 4.
    const quint8 style = TextStyle(index);
    QM_LATE(SetItemStyle)(Ref, itemIndex(index), static_cast<quint8>(on ? (style | bit) : (style & ~bit)));
}

quint8 MacMenu::TextStyle(qint32 index) {
    if (!Ref) return 0;
    quint8 style = 0;
    // The status is ignored, so a failed read answers style 0.
    QM_LATE(GetItemStyle)(Ref, itemIndex(index), &style);
    return style;
}

#undef QM_LATE
