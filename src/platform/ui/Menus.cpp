/*
 * Turns shortcut text into Qt key sequences and keeps a tree of MenuItem objects over QAction and
 * QMenu, with a MenuBar whose root's children are put into a window's QMenuBar. Triggering an
 * item's action goes up to its bar, which tries the item's onAction, then the MenuHandlers stored
 * on the front window, then the application's handlers, stopping at the first that returns true.
 * The enabling pass sets automatic items by whether anyone handles them, then lets the focused
 * MenuEnabler, the window and the application adjust. It runs whenever a submenu is about to show
 * and, through an application-wide event filter, when a key press matches an item's shortcut.
 */
#include "platform/ui/Menus.h"

#include "platform/system/ModalLoop.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

// ---- shortcuts and popups

QKeySequence shortcutFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // The key may itself be "+" ("Cmd++"): split off the last part by hand.
    QString key;
    QString mods;
    // The key is "+" itself: "Cmd+Shift++" gives key "+" and modifiers "Cmd+Shift".
    if (t.endsWith(QLatin1String("++"))) {
        key = QStringLiteral("+");
        mods = t.chopped(2);
    } else {
        // "Cmd+Shift+N" gives key "N" and modifiers "Cmd+Shift". A lone "+" gives an empty key,
        // which reads as no sequence below.
        const qsizetype plus = t.lastIndexOf(QLatin1Char('+'));
        key = plus < 0 ? t : t.mid(plus + 1);
        mods = plus < 0 ? QString() : t.left(plus);
    }
    QStringList parts;
    // Empty words from doubled "+" are skipped; any unknown word makes the whole text unreadable.
    for (const QString& word : mods.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString w = word.trimmed().toLower();
        if (w == QLatin1String("cmd") || w == QLatin1String("command"))
            parts << QStringLiteral("Ctrl");
        else if (w == QLatin1String("shift"))
            parts << QStringLiteral("Shift");
        else if (w == QLatin1String("option") || w == QLatin1String("opt") || w == QLatin1String("alt"))
            parts << QStringLiteral("Alt");
        else if (w == QLatin1String("control") || w == QLatin1String("ctrl"))
            parts << QStringLiteral("Meta");
        else
            return {};
    }
    const QString k = key.trimmed();
    // Rewritten to the names that PortableText reads.
    if (k.compare(QLatin1String("Delete"), Qt::CaseInsensitive) == 0)
        parts << QStringLiteral("Del");
    else if (k.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0)
        parts << QStringLiteral("Return");
    else
        parts << k;
    // "Cmd+Shift+N" becomes "Ctrl+Shift+N" here.
    const QKeySequence seq =
        QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
    // Only one chord with a key Qt recognises is kept; no chord, several chords or an unknown key
    // give an empty sequence.
    return seq.count() == 1 && seq[0].key() != Qt::Key_unknown ? seq : QKeySequence();
}

namespace {
// Empty until a chooser is set, which means the real popup.
std::function<QAction*(QMenu&, const QPoint&)>& chooserSlot() {
    static std::function<QAction*(QMenu&, const QPoint&)> chooser;
    return chooser;
}
} // namespace

QAction* popupMenu(QMenu& menu, const QPoint& globalPos) {
    // A set chooser replaces the popup entirely: no ModalLoop, no exec.
    if (chooserSlot()) return chooserSlot()(menu, globalPos);
    // The ModalLoop object lives for the span of exec, and the callback it is given closes the
    // menu, after which exec returns null.
    const ModalLoop loop([&menu] { menu.close(); }); // closed unchosen, as a click beside it does
    return menu.exec(globalPos);
}

void setPopupChooser(std::function<QAction*(QMenu&, const QPoint&)> chooser) {
    // Moving in an empty function restores the real popup.
    chooserSlot() = std::move(chooser);
}

// ---- items

MenuItem::MenuItem(const QString& name, const QString& text, const QString& shortcut, bool autoEnable)
    : m_name(name), m_autoEnable(autoEnable), m_action(new QAction(this)) {
    // QAction toggles a checkable action on trigger; applyChecked puts it back to m_checked before
    // the bar runs the command. An item not under a bar does nothing more.
    connect(m_action, &QAction::triggered, this, [this] {
        applyChecked(); // the item's check mark is set by code only, never by choosing it
        if (MenuBar* b = bar()) b->choose(this);
    });
    setText(text);
    setKeyboardShortcut(shortcut);
}

// Children go first because their actions sit in m_menu, which has no QObject parent and is
// deleted only here.
MenuItem::~MenuItem() {
    // Children first: they hold actions that live in this item's menu.
    qDeleteAll(m_children);
    // The list would otherwise keep pointers to the deleted children.
    m_children.clear();
    delete m_menu;
}

void MenuItem::setText(const QString& text) {
    m_text = text;
    // The separator flag follows every caption change; a literal caption is never a separator.
    m_action->setSeparator(isSeparator());
    if (isSeparator())
        m_action->setText(QString());
    else if (m_literal)
        m_action->setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    else
        m_action->setText(text);
}

void MenuItem::setLiteralText(bool on) {
    m_literal = on;
    setText(m_text);
}

void MenuItem::setKeyboardShortcut(const QString& shortcut) {
    m_shortcutText = shortcut;
    // An unreadable text stores an empty sequence, which clears the action's shortcut, while
    // m_shortcutText keeps the text as given.
    m_shortcut = shortcutFromText(shortcut);
    m_action->setShortcut(m_shortcut);
}

void MenuItem::setEnabled(bool on) {
    m_enabled = on;
    m_action->setEnabled(on);
}

void MenuItem::setChecked(bool on) {
    m_checked = on;
    applyChecked();
}

// An unchecked item is made not checkable at all, so triggering it cannot tick it.
void MenuItem::applyChecked() {
    m_action->setCheckable(m_checked);
    m_action->setChecked(m_checked);
}

// Only the root has m_bar, so an item whose topmost ancestor is not a bar's root gives null.
MenuBar* MenuItem::bar() const {
    const MenuItem* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top->m_bar;
}

// Called by insert when the first child arrives; the root and an item that is already a submenu
// return at once.
void MenuItem::ensureMenu() {
    if (m_menu || m_bar) return; // the root's items go straight into the window's menu bar
    m_menu = new QMenu();
    m_menu->setTitle(m_text);
    // A submenu is shown through the menu's own action; it replaces the plain one wherever that was placed.
    QAction* old = m_action;
    QAction* a = m_menu->menuAction();
    a->setText(old->text());
    a->setEnabled(m_enabled);
    a->setShortcut(old->shortcut());
    // Each widget showing the plain action gets the menu's action in the same place, so the item
    // keeps its position in its parent menu or bar.
    for (QObject* o : old->associatedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
            w->insertAction(old, a);
            w->removeAction(old);
        }
    }
    m_action = a;
    delete old;
    // The pass runs as each submenu opens, so its items show the state of that moment.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        if (MenuBar* b = bar()) b->runEnablingPass();
    });
}

void MenuItem::append(MenuItem* item) {
    insert(count(), item);
}

void MenuItem::insert(int position, MenuItem* item) {
    // A null item or one already under a parent is ignored, so an item sits in one place only.
    if (!item || item->m_parent) return;
    // With two children, -3 becomes 0 and 99 becomes 2, an append.
    position = std::clamp(position, 0, count());
    ensureMenu();
    item->m_parent = this;
    item->setParent(this);
    // Taken before the list changes: inserting at 1 into [A, B] puts the new action before B's;
    // null puts it at the end.
    QAction* before = position < count() ? m_children[position]->m_action : nullptr;
    m_children.insert(position, item);
    // A root item before install reaches no QMenuBar here; install adds the titles then.
    if (m_menu) {
        m_menu->insertAction(before, item->m_action);
    } else if (m_bar && m_bar->m_menuBar) {
        m_bar->m_menuBar->insertAction(before, item->m_action);
    }
}

// An out-of-range position is ignored; the action is taken out of every widget showing it before
// the item is deleted.
void MenuItem::remove(int position) {
    if (position < 0 || position >= count()) return;
    MenuItem* gone = m_children.takeAt(position);
    for (QObject* o : gone->m_action->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) w->removeAction(gone->m_action);
    gone->m_parent = nullptr;
    delete gone;
}

MenuItem* MenuItem::item(int position) const {
    return position >= 0 && position < count() ? m_children[position] : nullptr;
}

MenuItem* MenuItem::child(const QString& name) const {
    for (MenuItem* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

// Depth first, each child before its own children, which is menu order.
void MenuItem::collect(const QString& name, QList<MenuItem*>& out) const {
    for (MenuItem* c : m_children) {
        if (c->m_name == name) out << c;
        c->collect(name, out);
    }
}

QList<MenuItem*> MenuItem::findAll(const QString& name) const {
    QList<MenuItem*> out;
    // The root never matches itself, so a bar's find searches its titles and below.
    if (m_name == name && !m_bar) out << const_cast<MenuItem*>(this);
    collect(name, out);
    return out;
}

MenuItem* MenuItem::find(const QString& name) const {
    const QList<MenuItem*> all = findAll(name);
    return all.isEmpty() ? nullptr : all.first();
}

// The first item in menu order with that name and index.
MenuItem* MenuItem::find(const QString& name, int index) const {
    for (MenuItem* m : findAll(name))
        if (m->m_index == index) return m;
    return nullptr;
}

// ---- handlers

namespace {
// The property on a window under which its MenuHandlers is kept.
const char* const kHandlers = "qmMenuHandlers";
}

MenuHandlers::MenuHandlers(QObject* owner) : QObject(owner) {
    // The handlers are a QObject child of the owner and go with it; a second MenuHandlers for the
    // same owner replaces the property.
    owner->setProperty(kHandlers, QVariant::fromValue(static_cast<QObject*>(this)));
}

void MenuHandlers::add(const QString& name, std::function<bool()> handler) {
    // Adding a name again replaces its handler.
    m_plain[name] = std::move(handler); // QHash::insert would copy it
}

void MenuHandlers::addIndexed(const QString& name, std::function<bool(int)> handler) {
    m_indexed[name] = std::move(handler);
}

bool MenuHandlers::has(const QString& name) const {
    return m_plain.contains(name) || m_indexed.contains(name);
}

// An indexed handler wins over a plain one of the same name; with neither, false lets the caller
// try the next handlers.
bool MenuHandlers::run(const MenuItem& item) const {
    if (auto it = m_indexed.constFind(item.name()); it != m_indexed.constEnd())
        return it.value()(item.index());
    if (auto it = m_plain.constFind(item.name()); it != m_plain.constEnd()) return it.value()();
    return false;
}

MenuHandlers* MenuHandlers::of(const QObject* owner) {
    if (!owner) return nullptr;
    // No property gives a null QObject, and so null.
    return qobject_cast<MenuHandlers*>(owner->property(kHandlers).value<QObject*>());
}

// ---- bar

MenuBar::MenuBar() : m_root(new MenuItem(QStringLiteral("MenuBar"))) {
    // Marks the root; no other item gets m_bar.
    m_root->m_bar = this;
    m_root->setParent(this);
}

MenuBar::~MenuBar() {
    // The filter is removed only if it was installed and the application still exists.
    if (m_filtering && qApp) qApp->removeEventFilter(this);
}

namespace {
// Guarded pointers, so a destroyed bar reads as null and is skipped.
QList<QPointer<MenuBar>>& installedBars() {
    static QList<QPointer<MenuBar>> bars;
    return bars;
}
} // namespace

void EnableMenuItems(QWidget* window) {
    if (!window) return;
    for (const QPointer<MenuBar>& b : installedBars())
        if (b && b->window() == window->window()) {
            b->runEnablingPass();
            return;
        }
}

void MenuBar::install(QWidget* window, QMenuBar* bar) {
    // A repeated install lists the bar once and installs the filter once.
    if (!installedBars().contains(this)) installedBars().append(this);
    m_window = window;
    m_menuBar = bar;
    for (MenuItem* title : m_root->m_children)
        bar->addAction(title->m_action);
    if (!m_filtering) {
        // Application-wide, so the ShortcutOverride of any widget passes through eventFilter.
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

QWidget* MenuBar::frontWindow() const {
    QWidget* active = QApplication::activeWindow();
    // The active window counts only when it has handlers; a window without them falls back to the
    // bar's own window.
    if (active && MenuHandlers::of(active)) return active;
    return m_window; // offscreen or while no window is active: the window that shows the bar
}

void MenuBar::runEnablingPass() {
    QWidget* window = frontWindow();
    MenuHandlers* handlers = MenuHandlers::of(window);
    // Automatic enabling first, so that the passes below have the last word.
    const std::function<void(MenuItem*)> automatic = [&](MenuItem* item) {
        for (MenuItem* c : item->m_children) {
            // A submenu's own enabled state is left alone; only its items are set.
            if (c->count() > 0) {
                automatic(c);
                continue;
            }
            if (!c->m_autoEnable || c->isSeparator()) continue;
            // An automatic "Save" with no onAction is on when the front window or the application
            // registered "Save", off otherwise.
            c->setEnabled(bool(c->onAction) || (handlers && handlers->has(c->m_name)) ||
                          (m_appHandlers && m_appHandlers->has(c->m_name)));
        }
    };
    automatic(m_root);
    // From the focus widget up through its parents, only inside the front window; the nearest
    // MenuEnabler runs and no other.
    for (QWidget* w = QApplication::focusWidget(); w && w->window() == window; w = w->parentWidget()) {
        if (auto* enabler = dynamic_cast<MenuEnabler*>(w)) {
            enabler->enableMenuItems();
            break;
        }
    }
    if (handlers && handlers->onEnableMenuItems) handlers->onEnableMenuItems();
    if (m_appHandlers && m_appHandlers->onEnableMenuItems) m_appHandlers->onEnableMenuItems();
}

bool MenuBar::choose(MenuItem* item) {
    if (!item) return false;
    // The item and each ancestor below the root must be enabled.
    for (MenuItem* m = item; m && !m->m_bar; m = m->m_parent)
        if (!m->m_enabled) return false; // an item of a disabled menu does nothing
    // An onAction that returns false lets the front window's handler run.
    if (item->onAction && item->onAction()) return true;
    if (MenuHandlers* h = MenuHandlers::of(frontWindow()); h && h->run(*item)) return true;
    return m_appHandlers && m_appHandlers->run(*item);
}

bool MenuBar::matchesShortcut(const QKeySequence& keys) const {
    const std::function<bool(const MenuItem*)> walk = [&](const MenuItem* item) {
        for (const MenuItem* c : item->m_children) {
            // Only an exact match counts; submenus are searched too.
            if (!c->m_shortcut.isEmpty() && c->m_shortcut.matches(keys) == QKeySequence::ExactMatch)
                return true;
            if (walk(c)) return true;
        }
        return false;
    };
    return walk(m_root);
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
    // The filter never consumes the event: it returns false on every path.
    if (event->type() != QEvent::ShortcutOverride || !m_window) return false;
    // The override event travels from the focus widget up to the window; take it once, at its first stop.
    QWidget* focus = QApplication::focusWidget();
    // The first stop is the focus widget when it is in the bar's window, otherwise the window
    // itself.
    QObject* first = focus && focus->window() == m_window ? static_cast<QObject*>(focus) : m_window.data();
    if (watched != first) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad modifier stripped, so "1" on the keypad with Ctrl matches an item's "Cmd+1".
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence keys(QKeyCombination(mods, Qt::Key(key->key())));
    // The pass runs before Qt matches the shortcut, so the action's enabled state is current when
    // it decides.
    if (matchesShortcut(keys)) runEnablingPass();
    return false;
}
