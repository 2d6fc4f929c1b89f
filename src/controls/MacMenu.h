#pragma once
// A platform menu offered as indexed properties (text, check mark, enabled state, style, indent, icon,
// submenu), the menu's font and size, adding and removing items, and showing it as a pop-up. It binds to the
// platform late: nearly every operation looks its function up by name in the platform's library when it runs
// (a function that cannot be found raises carbon::FunctionNotFound and ends the operation), and a call that
// answers a non-zero status raises MacOSError instead. Item indexes are 1-based.
//
// A wrapper holds one count of its menu. Wrappers live in shared pointers: Show and FindMenu may answer with
// the wrapper itself.
#include "platform/mac/CarbonTypes.h"

#include <QString>
#include <functional>
#include <memory>

class MacMenu : public std::enable_shared_from_this<MacMenu> {
public:
    // Handlers that must hear what the constructors raise.
    struct Events {
        std::function<void(std::shared_ptr<MacMenu> menu, qint32 item)> action;
        std::function<void()> open;
        std::function<void(const QString& method, const QString& api, qint32 status)> macOSError;
    };
    static constexpr carbon::MenuID kNewMenuID = 37;

    explicit MacMenu(Events events = {});                       // makes a new empty menu
    explicit MacMenu(carbon::MenuRef menu, Events events = {}); // adopts a menu (0: stays empty)
    explicit MacMenu(const MacMenu* other, Events events = {}); // a copy of another wrapper's menu
    ~MacMenu();
    MacMenu(const MacMenu&) = delete;
    MacMenu& operator=(const MacMenu&) = delete;

    carbon::MenuRef Ref = 0; // two wrappers of one menu are equal by Ref
    qint32 LastMenuIDAssigned = 0;

    std::function<void(std::shared_ptr<MacMenu> menu, qint32 item)> onAction; // raised by Show
    std::function<void()> onOpen;                                             // the wrapper adopted a menu
    std::function<void(const QString& method, const QString& api, qint32 status)> onMacOSError;

    explicit operator carbon::MenuRef() const { return Ref; }

    QString Text(qint32 index);
    qint32 Count();
    void Append(const QString& text);
    void Insert(qint32 index, const QString& text); // the new item takes position `index`
    void Remove(qint32 index);
    void setText(qint32 index, const QString& text);
    QString TextFont();
    qint32 TextSize();
    void setTextSize(qint32 size);                  // 0 or 9 to 24; any other size is ignored
    void setTextFont(const QString& name);          // "": the system font
    std::shared_ptr<MacMenu> Submenu(qint32 index); // a new wrapper each time; none without a submenu
    bool Checked(qint32 index);
    void setChecked(qint32 index, bool checked);
    // Pops the menu up with its first item at (x, y) of the current port; a choice raises Action with the
    // wrapper of the chosen item's menu (found by its id) and the item's index.
    void Show(qint32 x, qint32 y);
    void setIcon(qint32 index, quint32 systemIconCode);
    void setUnderline(qint32 index, bool on) { SetTextStyle(index, 4, on); }
    bool Underline(qint32 index) { return (TextStyle(index) & 4) == 4; }
    // Attaches the other wrapper's menu (nothing for none or an empty one); the attached menu takes the count
    // of submenus attached through this wrapper as its id.
    void setSubmenu(qint32 index, const MacMenu* submenu);
    void setEnabled(qint32 index, bool enabled);
    bool Enabled(qint32 index);
    void setBold(qint32 index, bool on) { SetTextStyle(index, 1, on); }
    bool Bold(qint32 index) { return (TextStyle(index) & 1) == 1; }
    void setItalic(qint32 index, bool on) { SetTextStyle(index, 2, on); }
    bool Italic(qint32 index) { return (TextStyle(index) & 2) == 2; }
    qint32 Indent(qint32 index);
    void setIndent(qint32 index, qint32 indent);
    // Depth first: the menu itself when its id is `id`, else the first submenu found that has it.
    static std::shared_ptr<MacMenu> FindMenu(const std::shared_ptr<MacMenu>& menu, qint32 id);
    void SetTextStyle(qint32 index, quint8 bit, bool on);
    quint8 TextStyle(qint32 index);

private:
    void adopt(carbon::MenuRef menu);
    bool failed(const char* method, const char* api, carbon::OSStatus status);
    std::shared_ptr<MacMenu> self();
};
