#pragma once
// Menus of the stand-in. A menu is a reference-counted record held by handle: its id, its items (text,
// attributes, mark, style, indent, command id, icon, submenu) and its font. Each record is mirrored onto a Qt
// menu when it is shown, so a pop-up or a search menu shows exactly what the record holds. Item indexes are
// 1-based.
#include "platform/mac/CarbonTypes.h"

#include <QPoint>

class QMenu;

namespace carbon {

OSStatus CreateNewMenu(MenuID id, quint32 attributes, MenuRef* outMenu);
OSStatus RetainMenu(MenuRef menu);
OSStatus ReleaseMenu(MenuRef menu); // the record goes with its last count
OSStatus DuplicateMenu(MenuRef menu, MenuRef* outMenu);
quint16 CountMenuItems(MenuRef menu);
OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text, quint32 attributes, quint32 commandID,
                                        MenuItemIndex* outIndex);
OSStatus InsertMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemIndex afterItem,
                                        quint32 attributes, quint32 commandID);
void DeleteMenuItem(MenuRef menu, MenuItemIndex item);
OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item,
                                    CFStringRef* outText); // caller releases
OSStatus SetMenuItemTextWithCFString(MenuRef menu, MenuItemIndex item, CFStringRef text);
OSStatus GetMenuItemCommandID(MenuRef menu, MenuItemIndex item, quint32* outCommandID);
OSStatus GetMenuItemAttributes(MenuRef menu, MenuItemIndex item, quint32* outAttributes);
OSStatus ChangeMenuItemAttributes(MenuRef menu, MenuItemIndex item, quint32 setThese, quint32 clearThese);
void GetItemMark(MenuRef menu, MenuItemIndex item, quint16* outMark);
void SetItemMark(MenuRef menu, MenuItemIndex item, quint16 mark); // a character shown before the item
void CheckMenuItem(MenuRef menu, MenuItemIndex item, bool checked);
void SetItemStyle(MenuRef menu, MenuItemIndex item, quint8 style);
void GetItemStyle(MenuRef menu, MenuItemIndex item, quint8* outStyle);
OSStatus GetMenuItemIndent(MenuRef menu, MenuItemIndex item, quint32* outIndent);
OSStatus SetMenuItemIndent(MenuRef menu, MenuItemIndex item, quint32 indent);
OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* outSubmenu);
OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef submenu); // 0 detaches
MenuID GetMenuID(MenuRef menu);
void SetMenuID(MenuRef menu, MenuID id);
OSStatus GetMenuFont(MenuRef menu, FMFontFamily* outFamily, quint16* outSize);
OSStatus SetMenuFont(MenuRef menu, FMFontFamily family, quint16 size);
// `iconType` kMenuSystemIconSelectorType: `icon` is the four-character code of a system icon.
OSStatus SetMenuItemIconHandle(MenuRef menu, MenuItemIndex item, quint8 iconType, quint32 icon);
// Pops the menu up with its item `popUpItem` at the screen point (left, top) and waits for the choice: the
// chosen item's menu id in the high 16 bits and its index in the low 16 bits; 0 when nothing was chosen.
qint32 PopUpMenuSelect(MenuRef menu, qint16 top, qint16 left, qint16 popUpItem);

// Font families: 0 is the system font; every installed family has a number of its own. Names are
// length-prefixed (at most 255 bytes of UTF-8).
OSStatus FMGetFontFamilyName(FMFontFamily family, quint8* outName256);
FMFontFamily FMGetFontFamilyFromName(const quint8* pascalName); // kInvalidFontFamily when none

// The Qt menu that shows the record now, rebuilt from it on each call; the record owns it. Null for no menu.
QMenu* menuMirror(MenuRef menu);

namespace detail {
// The stand-in's own counting, with no call counted: false for no menu.
bool retainMenu(MenuRef menu);
void releaseMenu(MenuRef menu);
quint32 commandOf(MenuRef menu, MenuItemIndex item);
struct MenuChoice {
    MenuRef menu = 0; // the menu of the chosen item (a submenu's when chosen there); 0 when none
    MenuItemIndex item = 0;
};
// Tells the menu to enable its items, mirrors it and lets the person choose at a screen point.
MenuChoice popUp(MenuRef menu, const QPoint& globalPos);
} // namespace detail

namespace testing {
bool menuExists(MenuRef menu);
int retainCount(MenuRef menu); // 0 for no menu
int liveMenus();
} // namespace testing

} // namespace carbon
