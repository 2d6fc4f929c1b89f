/*
 * Keeps each menu as a record keyed by a fresh handle, holding its items (indexed from 1), its
 * font and a reference count, and answers the menu calls by editing those records. Every call
 * first asks detail::enter, and an injected status stops it before anything changes. An item holds
 * one count of its submenu, so releasing a menu to zero releases its submenus in turn. To show a
 * menu, its QMenu mirror is rebuilt from the record, each action tagged with its menu handle and
 * item index so that popUp can map the chosen action back.
 */
#include "platform/mac/CarbonMenus.h"

#include "platform/mac/CarbonCalls.h"
#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QStyle>
#include <memory>
#include <unordered_map>

namespace carbon {
namespace {

// One menu item as the calls see it; submenu, when set, holds one count of that menu.
struct Item {
    QString text;
    quint32 attributes = 0;
    quint16 mark = 0;
    quint8 style = 0;
    quint32 indent = 0;
    quint32 command = 0;
    quint8 iconType = 0;
    quint32 icon = 0;
    MenuRef submenu = 0;
};

// A mirror still held when the process ends goes with the process: widgets cannot be deleted once the
// application object has gone.
struct MirrorDeleter {
    void operator()(QMenu* menu) const {
        if (QCoreApplication::instance()) delete menu;
    }
};

// references starts at 1 for the creator; mirror is made lazily by fill and refilled on every
// showing.
struct MenuRecord {
    MenuRef ref = 0;
    MenuID id = 0;
    int references = 1;
    QList<Item> items;
    FMFontFamily family = 0;
    quint16 size = 0;
    std::unique_ptr<QMenu, MirrorDeleter> mirror;
};

std::unordered_map<MenuRef, std::unique_ptr<MenuRecord>>& menus() {
    static std::unordered_map<MenuRef, std::unique_ptr<MenuRecord>> table;
    return table;
}

MenuRecord* recordOf(MenuRef menu) {
    const auto it = menus().find(menu);
    return it == menus().end() ? nullptr : it->second.get();
}

// The item of a menu, or null for a bad menu or index.
Item* itemOf(MenuRef menu, MenuItemIndex index) {
    MenuRecord* r = recordOf(menu);
    // Indexes are 1-based: in a menu of three items only 1 to 3 give an item.
    if (!r || index < 1 || index > r->items.size()) return nullptr;
    return &r->items[index - 1];
}

OSStatus itemStatus(MenuRef menu, MenuItemIndex index) {
    // A bad menu is reported before a bad index, so the caller can tell which one failed.
    if (!recordOf(menu)) return errInvalidMenu;
    return itemOf(menu, index) ? noErr : menuItemNotFoundErr;
}

// A call on one item: the injected status, else the menu's and the item's, else `work` on the item.
template <class Work>
OSStatus itemCall(const char* name, std::initializer_list<qint64> arguments, MenuRef menu, MenuItemIndex item,
                  Work work) {
    // The injected status is checked before the menu or index, so it wins even for a bad item;
    // work runs only after the item was found, which keeps the dereference below valid.
    if (const OSStatus injected = detail::enter(name, arguments)) return injected;
    if (const OSStatus s = itemStatus(menu, item)) return s;
    work(*itemOf(menu, item));
    return noErr;
}

// The same for the calls that answer no status: a failure changes nothing.
template <class Work>
void quietItemCall(const char* name, std::initializer_list<qint64> arguments, MenuRef menu,
                   MenuItemIndex item, Work work) {
    // Unlike itemCall, a bad menu or index is simply ignored.
    if (detail::enter(name, arguments) != noErr) return;
    if (Item* i = itemOf(menu, item)) work(*i);
}

Item newItem(CFStringRef text, quint32 attributes, quint32 command) {
    Item item;
    item.text = stringOf(text);
    item.attributes = attributes;
    item.command = command;
    return item;
}

MenuRef makeMenu(MenuID id) {
    auto record = std::make_unique<MenuRecord>();
    record->ref = detail::newHandle();
    record->id = id;
    const MenuRef ref = record->ref;
    menus().emplace(ref, std::move(record));
    // Registered as an event object so that events can be sent to the menu, as popUp does; release
    // unregisters it.
    detail::registerEventObject(ref);
    return ref;
}

void retain(MenuRef menu) {
    if (MenuRecord* r = recordOf(menu)) ++r->references;
}

void release(MenuRef menu) {
    MenuRecord* r = recordOf(menu);
    // Returns while any count is left; an unknown handle does nothing.
    if (!r || --r->references > 0) return;
    // Submenus are collected before the record is erased, since erasing destroys the items that
    // name them; each then loses the count its item held, which may cascade further down.
    QList<MenuRef> submenus;
    for (const Item& i : r->items)
        if (i.submenu) submenus << i.submenu;
    detail::unregisterEventObject(menu);
    menus().erase(menu);
    for (MenuRef s : submenus)
        release(s);
}

// Family numbers: 0 the system font, then the installed families in the font database's order from 1.
QStringList& families() {
    // Read once on first use, so families installed later get no number and the numbers never
    // shift during the run.
    static QStringList list = QFontDatabase::families();
    return list;
}

QString familyName(FMFontFamily family) {
    if (family == 0) return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Any number past the list, such as 40 with 30 families, gives an empty name, which
    // SetMenuFont and FMGetFontFamilyName treat as an error.
    if (family < 1 || family > families().size()) return {};
    return families().at(family - 1);
}

// The system icons a menu item can name by code.
QIcon systemIcon(quint32 code) {
    struct Named {
        OSType code;
        QStyle::StandardPixmap pixmap;
    };
    static const Named known[] = {
        {fourCC("fldr"), QStyle::SP_DirIcon},
        {fourCC("docu"), QStyle::SP_FileIcon},
        {fourCC("trsh"), QStyle::SP_TrashIcon},
        {fourCC("caut"), QStyle::SP_MessageBoxWarning},
        {fourCC("note"), QStyle::SP_MessageBoxInformation},
        {fourCC("stop"), QStyle::SP_MessageBoxCritical},
        {fourCC("help"), QStyle::SP_MessageBoxQuestion},
    };
    // An unknown code yields a null icon, so the action shows none.
    for (const Named& n : known)
        if (n.code == code) return QApplication::style()->standardIcon(n.pixmap);
    return {};
}

constexpr char kMenuProperty[] = "carbonMenu";
constexpr char kItemProperty[] = "carbonItem";

// Clears and refills the mirror each time, so it always matches the record; depth counts submenu
// levels from the top menu.
void fill(MenuRecord& r, int depth) {
    if (!r.mirror) r.mirror.reset(new QMenu);
    QMenu& m = *r.mirror;
    m.clear();
    QFont font = m.font();
    // A zero family or size leaves the mirror's default font in place for that part.
    if (r.family != 0) font.setFamily(familyName(r.family));
    if (r.size != 0) font.setPointSize(r.size);
    m.setFont(font);
    for (int i = 0; i < r.items.size(); ++i) {
        const Item& item = r.items.at(i);
        // An item whose text is exactly "-" is drawn as a separator and gets no action, so it can
        // never be chosen.
        if (item.text == QLatin1String("-")) {
            m.addSeparator();
            continue;
        }
        // Each indent level adds four spaces: indent 2 puts eight spaces before the text.
        QString text = QString(qsizetype(item.indent) * 4, QLatin1Char(' ')) + item.text;
        // A mark other than the check character is drawn as that character and a space ahead of
        // the text; the check character instead makes the action checked, below.
        if (item.mark != 0 && item.mark != kCheckCharCode) text = QChar(item.mark) + QLatin1Char(' ') + text;
        QAction* a = m.addAction(text);
        // These two properties are how popUp finds the menu and the 1-based item of the chosen
        // action, even when it lies in a submenu.
        a->setProperty(kMenuProperty, r.ref);
        a->setProperty(kItemProperty, i + 1);
        a->setEnabled(!(item.attributes & kMenuItemAttrDisabled));
        if (item.mark == kCheckCharCode) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        QFont f = font;
        // Style bits 1, 2 and 4 give bold, italic and underline, 32 condensed and 64 expanded,
        // with expanded winning when both are set.
        f.setBold(item.style & 1);
        f.setItalic(item.style & 2);
        f.setUnderline(item.style & 4);
        if (item.style & 32) f.setStretch(QFont::Condensed);
        if (item.style & 64) f.setStretch(QFont::Expanded);
        a->setFont(f);
        if (item.iconType == kMenuSystemIconSelectorType) a->setIcon(systemIcon(item.icon));
        // A menu that holds itself further down is shown only to a few levels.
        if (item.submenu && depth < 8)
            if (MenuRecord* sub = recordOf(item.submenu)) {
                // The submenu's own mirror is refilled and attached; a menu reachable from two
                // parents shares one mirror.
                fill(*sub, depth + 1);
                a->setMenu(sub->mirror.get());
            }
    }
}

} // namespace

OSStatus CreateNewMenu(MenuID id, quint32, MenuRef* outMenu) {
    if (const OSStatus injected = detail::enter("CreateNewMenu", {id})) return injected;
    // A null out pointer is checked after the injected status, so an injection takes precedence.
    if (!outMenu) return paramErr;
    *outMenu = makeMenu(id);
    return noErr;
}

OSStatus RetainMenu(MenuRef menu) {
    if (const OSStatus injected = detail::enter("RetainMenu")) return injected;
    if (!recordOf(menu)) return errInvalidMenu;
    retain(menu);
    return noErr;
}

OSStatus ReleaseMenu(MenuRef menu) {
    if (const OSStatus injected = detail::enter("ReleaseMenu")) return injected;
    if (!recordOf(menu)) return errInvalidMenu;
    release(menu);
    return noErr;
}

OSStatus DuplicateMenu(MenuRef menu, MenuRef* outMenu) {
    if (const OSStatus injected = detail::enter("DuplicateMenu")) return injected;
    const MenuRecord* r = recordOf(menu);
    // A bad menu gives errInvalidMenu even with a null outMenu; a good menu with a null outMenu
    // gives paramErr.
    if (!r || !outMenu) return r ? paramErr : errInvalidMenu;
    const MenuRef copy = makeMenu(r->id);
    MenuRecord* c = recordOf(copy);
    // The copy gets the items, font family and size, but a fresh count of 1 and no mirror; each
    // submenu is retained once more because the copy's items now hold it too.
    c->items = r->items;
    c->family = r->family;
    c->size = r->size;
    for (const Item& i : c->items)
        if (i.submenu) retain(i.submenu);
    *outMenu = copy;
    return noErr;
}

quint16 CountMenuItems(MenuRef menu) {
    if (detail::enter("CountMenuItems") != noErr) return 0;
    const MenuRecord* r = recordOf(menu);
    return r ? static_cast<quint16>(r->items.size()) : 0;
}

OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text, quint32 attributes, quint32 commandID,
                                        MenuItemIndex* outIndex) {
    if (const OSStatus injected = detail::enter("AppendMenuItemTextWithCFString", {commandID}))
        return injected;
    MenuRecord* r = recordOf(menu);
    if (!r) return errInvalidMenu;
    // The text is read from the string now, so releasing the string afterwards does not affect the
    // item.
    r->items.append(newItem(text, attributes, commandID));
    // The new item is the last, so its index is the new count: appending to three items gives 4.
    if (outIndex) *outIndex = static_cast<MenuItemIndex>(r->items.size());
    return noErr;
}

OSStatus InsertMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemIndex afterItem,
                                        quint32 attributes, quint32 commandID) {
    if (const OSStatus injected = detail::enter("InsertMenuItemTextWithCFString", {afterItem, commandID}))
        return injected;
    MenuRecord* r = recordOf(menu);
    if (!r) return errInvalidMenu;
    // Inserting after item N puts the new item at 1-based index N + 1; 0 puts it first and any N
    // past the end appends.
    r->items.insert(std::min<int>(afterItem, static_cast<int>(r->items.size())),
                    newItem(text, attributes, commandID));
    return noErr;
}

void DeleteMenuItem(MenuRef menu, MenuItemIndex item) {
    if (detail::enter("DeleteMenuItem", {item}) != noErr) return;
    MenuRecord* r = recordOf(menu);
    if (!r || item < 1 || item > r->items.size()) return;
    // The submenu is read before the removal and released after it, so the count the item held is
    // given back.
    const MenuRef sub = r->items.at(item - 1).submenu;
    r->items.removeAt(item - 1);
    if (sub) release(sub);
}

OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item, CFStringRef* outText) {
    // Checked before detail::enter, so a null outText returns paramErr without reaching it; the
    // new string carries one count that the caller must release.
    if (!outText) return paramErr;
    return itemCall("CopyMenuItemTextAsCFString", {item}, menu, item,
                    [&](const Item& i) { *outText = newCFString(i.text); });
}

OSStatus SetMenuItemTextWithCFString(MenuRef menu, MenuItemIndex item, CFStringRef text) {
    return itemCall("SetMenuItemTextWithCFString", {item}, menu, item,
                    [&](Item& i) { i.text = stringOf(text); });
}

OSStatus GetMenuItemCommandID(MenuRef menu, MenuItemIndex item, quint32* outCommandID) {
    return itemCall("GetMenuItemCommandID", {item}, menu, item, [&](const Item& i) {
        if (outCommandID) *outCommandID = i.command;
    });
}

OSStatus GetMenuItemAttributes(MenuRef menu, MenuItemIndex item, quint32* outAttributes) {
    return itemCall("GetMenuItemAttributes", {item}, menu, item, [&](const Item& i) {
        if (outAttributes) *outAttributes = i.attributes;
    });
}

OSStatus ChangeMenuItemAttributes(MenuRef menu, MenuItemIndex item, quint32 setThese, quint32 clearThese) {
    // Bits in clearThese win over setThese: setting and clearing the same bit leaves it clear.
    return itemCall("ChangeMenuItemAttributes", {item, setThese, clearThese}, menu, item,
                    [&](Item& i) { i.attributes = (i.attributes | setThese) & ~clearThese; });
}

void GetItemMark(MenuRef menu, MenuItemIndex item, quint16* outMark) {
    quietItemCall("GetItemMark", {item}, menu, item, [&](const Item& i) {
        if (outMark) *outMark = i.mark;
    });
}

void SetItemMark(MenuRef menu, MenuItemIndex item, quint16 mark) {
    quietItemCall("SetItemMark", {item, mark}, menu, item, [&](Item& i) { i.mark = mark; });
}

void CheckMenuItem(MenuRef menu, MenuItemIndex item, bool checked) {
    // Checking sets the mark to the check character, which fill shows as a checked action;
    // unchecking clears any mark.
    quietItemCall("CheckMenuItem", {item, checked}, menu, item,
                  [&](Item& i) { i.mark = checked ? kCheckCharCode : 0; });
}

void SetItemStyle(MenuRef menu, MenuItemIndex item, quint8 style) {
    quietItemCall("SetItemStyle", {item, style}, menu, item, [&](Item& i) { i.style = style; });
}

void GetItemStyle(MenuRef menu, MenuItemIndex item, quint8* outStyle) {
    quietItemCall("GetItemStyle", {item}, menu, item, [&](const Item& i) {
        if (outStyle) *outStyle = i.style;
    });
}

OSStatus GetMenuItemIndent(MenuRef menu, MenuItemIndex item, quint32* outIndent) {
    return itemCall("GetMenuItemIndent", {item}, menu, item, [&](const Item& i) {
        if (outIndent) *outIndent = i.indent;
    });
}

OSStatus SetMenuItemIndent(MenuRef menu, MenuItemIndex item, quint32 indent) {
    return itemCall("SetMenuItemIndent", {item, indent}, menu, item, [&](Item& i) { i.indent = indent; });
}

OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* outSubmenu) {
    return itemCall("GetMenuItemHierarchicalMenu", {item}, menu, item, [&](const Item& i) {
        if (outSubmenu) *outSubmenu = i.submenu;
    });
}

OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef submenu) {
    if (const OSStatus injected = detail::enter("SetMenuItemHierarchicalMenu", {item})) return injected;
    if (const OSStatus s = itemStatus(menu, item)) return s;
    // A null submenu is allowed and detaches any submenu from the item.
    if (submenu && !recordOf(submenu)) return errInvalidMenu;
    Item* i = itemOf(menu, item);
    const MenuRef previous = i->submenu;
    // Retaining the new submenu before releasing the old one keeps a menu alive when it is set
    // again on the same item: a count of 1 goes to 2, then back to 1.
    if (submenu) retain(submenu); // the item holds a count of its submenu
    i->submenu = submenu;
    if (previous) release(previous);
    return noErr;
}

MenuID GetMenuID(MenuRef menu) {
    if (detail::enter("GetMenuID") != noErr) return 0;
    const MenuRecord* r = recordOf(menu);
    return r ? r->id : MenuID(0);
}

void SetMenuID(MenuRef menu, MenuID id) {
    if (detail::enter("SetMenuID", {id}) != noErr) return;
    if (MenuRecord* r = recordOf(menu)) r->id = id;
}

OSStatus GetMenuFont(MenuRef menu, FMFontFamily* outFamily, quint16* outSize) {
    if (const OSStatus injected = detail::enter("GetMenuFont")) return injected;
    const MenuRecord* r = recordOf(menu);
    if (!r) return errInvalidMenu;
    if (outFamily) *outFamily = r->family;
    if (outSize) *outSize = r->size;
    return noErr;
}

OSStatus SetMenuFont(MenuRef menu, FMFontFamily family, quint16 size) {
    if (const OSStatus injected = detail::enter("SetMenuFont", {family, size})) return injected;
    MenuRecord* r = recordOf(menu);
    if (!r) return errInvalidMenu;
    // Family 0 always passes as the system font; any other number must name an installed family.
    if (family != 0 && familyName(family).isEmpty()) return paramErr;
    r->family = family;
    r->size = size;
    return noErr;
}

OSStatus SetMenuItemIconHandle(MenuRef menu, MenuItemIndex item, quint8 iconType, quint32 icon) {
    return itemCall("SetMenuItemIconHandle", {item, iconType, icon}, menu, item, [&](Item& i) {
        i.iconType = iconType;
        i.icon = icon;
    });
}

qint32 PopUpMenuSelect(MenuRef menu, qint16 top, qint16 left, qint16 popUpItem) {
    if (detail::enter("PopUpMenuSelect", {top, left, popUpItem}) != noErr) return 0;
    // QPoint takes x then y, so left goes first.
    const detail::MenuChoice choice = detail::popUp(menu, QPoint(left, top));
    if (!choice.menu) return 0;
    // Menu ID in the high 16 bits and item in the low: menu ID 5 with item 3 gives 0x50003, while
    // 0 means nothing was chosen.
    return (qint32(GetMenuID(choice.menu)) << 16) | qint32(choice.item);
}

OSStatus FMGetFontFamilyName(FMFontFamily family, quint8* outName256) {
    if (const OSStatus injected = detail::enter("FMGetFontFamilyName", {family})) return injected;
    const QString name = familyName(family);
    // The buffer is a length-prefixed string of 256 bytes: byte 0 holds the length and up to 255
    // text bytes follow, with no terminating NUL.
    if (name.isEmpty() || !outName256) return paramErr;
    const QByteArray bytes = name.toUtf8().left(255);
    outName256[0] = static_cast<quint8>(bytes.size());
    std::memcpy(outName256 + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
    return noErr;
}

FMFontFamily FMGetFontFamilyFromName(const quint8* pascalName) {
    if (detail::enter("FMGetFontFamilyFromName") != noErr || !pascalName) return kInvalidFontFamily;
    // Byte 0 is the length of the text that follows it.
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(pascalName + 1), pascalName[0]);
    // The system font's name maps to 0 before the installed families are searched, all without
    // regard to case; the first matching family gives its 1-based number.
    if (name.compare(familyName(0), Qt::CaseInsensitive) == 0) return 0;
    for (int i = 0; i < families().size(); ++i)
        if (families().at(i).compare(name, Qt::CaseInsensitive) == 0) return static_cast<FMFontFamily>(i + 1);
    return kInvalidFontFamily;
}

// Refills the mirror on each call; the record keeps ownership, so the pointer lives until the
// menu's last release.
QMenu* menuMirror(MenuRef menu) {
    MenuRecord* r = recordOf(menu);
    if (!r) return nullptr;
    fill(*r, 0);
    return r->mirror.get();
}

namespace detail {

// Returns false for an unknown menu rather than an error status.
bool retainMenu(MenuRef menu) {
    if (!recordOf(menu)) return false;
    retain(menu);
    return true;
}

void releaseMenu(MenuRef menu) {
    release(menu);
}

// 0 for a bad menu or index, the same as for an item made with command 0.
quint32 commandOf(MenuRef menu, MenuItemIndex item) {
    const Item* i = itemOf(menu, item);
    return i ? i->command : 0;
}

MenuChoice popUp(MenuRef menu, const QPoint& globalPos) {
    if (!recordOf(menu)) return {};
    // Keep the menu while it is up, whatever its handlers do with their counts.
    retain(menu);
    // Sent before the mirror is filled, so any changes its handlers make to the items show up in
    // this showing.
    ScopedEvent enable(kEventClassMenu, kEventMenuEnableItems);
    enable.sendTo(menu);
    MenuChoice choice;
    if (QMenu* mirror = menuMirror(menu)) {
        if (QAction* chosen = popupMenu(*mirror, globalPos)) {
            const MenuRef m = chosen->property(kMenuProperty).value<MenuRef>();
            // The chosen action may belong to a submenu; its menu is checked to still exist, since
            // handlers may have released it while the menu was up.
            if (recordOf(m)) choice = MenuChoice{m, chosen->property(kItemProperty).value<MenuItemIndex>()};
        }
    }
    // Gives back the count taken above, which can free the menu if handlers released theirs.
    release(menu);
    return choice;
}

} // namespace detail

namespace testing {
bool menuExists(MenuRef menu) {
    return recordOf(menu) != nullptr;
}
int retainCount(MenuRef menu) {
    const MenuRecord* r = recordOf(menu);
    return r ? r->references : 0;
}
int liveMenus() {
    return static_cast<int>(menus().size());
}
} // namespace testing

} // namespace carbon
