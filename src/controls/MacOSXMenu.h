#pragma once
// A platform menu offered as indexed operations (text, check mark, enabled state, indent, style, submenu,
// adding and removing items and separators, showing it as a pop-up). Its menu calls are bound when the
// program loads. A call that answers a non-zero status raises Error with it, and the operation answers its
// default. The wrapper holds one count of its menu and gives it back when it goes. Item indexes are 1-based.
#include "platform/mac/CarbonTypes.h"

#include <QString>
#include <functional>
#include <memory>

class MacOSXMenu {
public:
    // Item styles, one bit each; a setter makes the item's whole style that one style.
    enum Style : quint8 {
        Normal = 0,
        Bold = 1,
        Italic = 2,
        Underline = 4,
        Outline = 8,
        Shadow = 16,
        Condense = 32,
        Extend = 64
    };
    // Handlers that must hear what the constructors raise.
    struct Events {
        std::function<void(qint32 status)> error;
        std::function<void()> open;
    };
    static constexpr carbon::MenuID kNewMenuID = 37;

    explicit MacOSXMenu(Events events = {});                       // makes a new empty menu
    explicit MacOSXMenu(carbon::MenuRef menu, Events events = {}); // adopts a menu (0: stays empty)
    ~MacOSXMenu();
    MacOSXMenu(const MacOSXMenu&) = delete;
    MacOSXMenu& operator=(const MacOSXMenu&) = delete;

    carbon::MenuRef pHandle = 0; // the menu; 0 while the wrapper holds none
    qint32 LastMenuID = 0;       // submenus attached through this wrapper

    std::function<void(qint32 status)> onError;
    std::function<void()> onOpen; // the wrapper adopted a menu

    // The wrapper stands for its menu wherever a menu reference is wanted.
    carbon::MenuRef Handle() const { return pHandle; }
    explicit operator carbon::MenuRef() const { return pHandle; }

    void Append(const QString& text);
    void SetItemTextNormal(qint32 index) { SetStyle(index, Normal); }
    void SetItemTextBold(qint32 index) { SetStyle(index, Bold); }
    void SetItemTextItalic(qint32 index) { SetStyle(index, Italic); }
    void SetItemTextUnderline(qint32 index) { SetStyle(index, Underline); }
    void SetItemTextOutline(qint32 index) { SetStyle(index, Outline); }
    void SetItemTextShadow(qint32 index) { SetStyle(index, Shadow); }
    void SetItemTextCondense(qint32 index) { SetStyle(index, Condense); }
    void SetItemTextExtend(qint32 index) { SetStyle(index, Extend); }
    // Normal tests no bit, so it answers true for every item of a wrapper that holds a menu.
    bool TextNormal(qint32 index) { return TestStyle(index, Normal); }
    bool TextBold(qint32 index) { return TestStyle(index, Bold); }
    bool TextItalic(qint32 index) { return TestStyle(index, Italic); }
    bool TextUnderline(qint32 index) { return TestStyle(index, Underline); }
    bool TextOutline(qint32 index) { return TestStyle(index, Outline); }
    bool TextShadow(qint32 index) { return TestStyle(index, Shadow); }
    bool TextCondense(qint32 index) { return TestStyle(index, Condense); }
    bool TextExtend(qint32 index) { return TestStyle(index, Extend); }
    bool Checked(qint32 index);
    void setChecked(qint32 index, bool checked);
    std::shared_ptr<MacOSXMenu> Clone(); // a new wrapper of a copy of the menu; none for an empty wrapper
    qint32 Count();
    bool Enabled(qint32 index);
    void setEnabled(qint32 index, bool enabled);
    qint32 Indent(qint32 index);
    void setIndent(qint32 index, qint32 indent);
    void Insert(qint32 index, const QString& text); // the new item takes position `index`
    void Remove(qint32 index);
    // Pops the menu up with its first item at a point of the current port; the chosen item's index, 0 for
    // none.
    qint32 Show(qint32 vertical, qint32 horizontal);
    std::shared_ptr<MacOSXMenu> Submenu(qint32 index); // a new wrapper each time; none without a submenu
    // Attaches the submenu's menu; a wrapper without a menu (or none) changes nothing. This wrapper's own
    // menu then takes the count of submenus attached through it as its id.
    void setSubmenu(qint32 index, const MacOSXMenu* submenu);
    QString Text(qint32 index);
    void setText(qint32 index, const QString& text);
    void AppendSeparator() { Append(QStringLiteral("-")); }
    void InsertSeparator(qint32 index) { Insert(index, QStringLiteral("-")); }
    void SetStyle(qint32 index, quint8 style);
    bool TestStyle(qint32 index, quint8 style);
    static QString CFStringToString(carbon::CFStringRef string);

private:
    void adopt(carbon::MenuRef menu);
    bool failed(carbon::OSStatus status); // raises Error for a non-zero status
};
