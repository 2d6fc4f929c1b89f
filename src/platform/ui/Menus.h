#pragma once
// Menus in the words of the windows that use them: items with a name, a caption ("-" for a separator), a
// shortcut in the notation "Cmd+Shift+N", automatic enabling, enabled, checked and an index for item arrays;
// lookup by name through every level; handlers registered by item name per window; and an enabling pass that
// runs before each menu display and before a shortcut is matched.
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// A control that sets menu items while it has the keyboard focus (run by the enabling pass).
class MenuEnabler {
public:
    virtual ~MenuEnabler() = default;
    virtual void enableMenuItems() = 0;
};

// "Cmd" and "Command" are Ctrl, "Option" and "Opt" are Alt, "Control" and "Ctrl" are Meta; the last part is
// the key. An empty or unreadable text gives an empty sequence.
QKeySequence shortcutFromText(const QString& text);

// Shows a popup menu at a screen position and returns the chosen action (null when none). Tests replace the
// chooser, because a real popup waits for the user.
QAction* popupMenu(QMenu& menu, const QPoint& globalPos);
void setPopupChooser(std::function<QAction*(QMenu&, const QPoint&)> chooser); // empty restores the real popup

class MenuBar;

// The enabling pass of the menu bar shown in `window`'s window; nothing when none is. Controls run it when
// the platform asks them to enable their menu items.
void EnableMenuItems(QWidget* window);

class MenuItem : public QObject {
    Q_OBJECT
public:
    explicit MenuItem(const QString& name = {}, const QString& text = {}, const QString& shortcut = {},
                      bool autoEnable = true);
    ~MenuItem() override;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isSeparator() const { return !m_literal && m_text == QLatin1String("-"); }
    // A caption that is data (a category name) shows exactly as it is: "&" is no mnemonic, "-" no separator.
    bool literalText() const { return m_literal; }
    void setLiteralText(bool on);
    QString keyboardShortcut() const { return m_shortcutText; }
    void setKeyboardShortcut(const QString& shortcut);
    QKeySequence shortcut() const { return m_shortcut; }
    bool autoEnable() const { return m_autoEnable; }
    void setAutoEnable(bool on) { m_autoEnable = on; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool checked() const { return m_checked; }
    void setChecked(bool on);
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // The children, in order. Appending makes this item a submenu; the item takes ownership.
    void append(MenuItem* item);
    void insert(int position, MenuItem* item);
    void remove(int position); // deletes the item
    int count() const { return static_cast<int>(m_children.size()); }
    MenuItem* item(int position) const;
    MenuItem* child(const QString& name) const; // a direct child
    MenuItem* parentItem() const { return m_parent; }
    // This item or one below it, at any depth, in menu order.
    MenuItem* find(const QString& name) const;
    MenuItem* find(const QString& name, int index) const;
    QList<MenuItem*> findAll(const QString& name) const;

    QAction* action() const { return m_action; }
    QMenu* menu() const { return m_menu; }
    MenuBar* bar() const;

    // The item's own behaviour (quit, the update check); false lets the window's handler run as well.
    std::function<bool()> onAction;

private:
    friend class MenuBar;
    void ensureMenu();
    void applyChecked();
    void collect(const QString& name, QList<MenuItem*>& out) const;

    QString m_name;
    QString m_text;
    QString m_shortcutText;
    QKeySequence m_shortcut;
    bool m_autoEnable = true;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_literal = false;
    int m_index = 0;
    MenuItem* m_parent = nullptr;
    QList<MenuItem*> m_children;
    QAction* m_action = nullptr;
    QMenu* m_menu = nullptr;
    MenuBar* m_bar = nullptr; // set on the bar's root item only
};

// The handlers of one window, by item name. A handler returns true when it handled the command.
class MenuHandlers : public QObject {
    Q_OBJECT
public:
    explicit MenuHandlers(QObject* owner);
    void add(const QString& name, std::function<bool()> handler);
    void addIndexed(const QString& name, std::function<bool(int index)> handler); // gets the item's Index
    bool has(const QString& name) const;
    bool run(const MenuItem& item) const;
    // The window's enabling pass.
    std::function<void()> onEnableMenuItems;

    static MenuHandlers* of(const QObject* owner);

private:
    QHash<QString, std::function<bool()>> m_plain;
    QHash<QString, std::function<bool(int)>> m_indexed;
};

class MenuBar : public QObject {
    Q_OBJECT
public:
    MenuBar();
    ~MenuBar() override;

    MenuItem* root() const { return m_root; }
    void append(MenuItem* title) { m_root->append(title); }
    int count() const { return m_root->count(); }
    MenuItem* item(int position) const { return m_root->item(position); }
    MenuItem* child(const QString& name) const { return m_root->child(name); }
    MenuItem* find(const QString& name) const { return m_root->find(name); }
    MenuItem* find(const QString& name, int index) const { return m_root->find(name, index); }

    // Shows the bar's menus in `bar` of `window`, and runs the enabling pass before each menu opens and
    // before a key press that matches an item's shortcut reaches the shortcut handling.
    void install(QWidget* window, QMenuBar* bar);
    QWidget* window() const { return m_window; }
    // Handlers asked when neither the item nor the front window handles a command.
    void setApplicationHandlers(MenuHandlers* handlers) { m_appHandlers = handlers; }

    // Automatic enabling of leaf items (on exactly when someone handles them), then the focused control's
    // pass, then the front window's, then the application's.
    void runEnablingPass();
    // Runs a command as choosing it does: the item's own action, the front window's handler, the
    // application's.
    bool choose(MenuItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MenuItem;
    QWidget* frontWindow() const;
    bool matchesShortcut(const QKeySequence& keys) const;

    MenuItem* m_root;
    QPointer<QWidget> m_window;
    QPointer<QMenuBar> m_menuBar;
    QPointer<MenuHandlers> m_appHandlers;
    bool m_filtering = false;
};
