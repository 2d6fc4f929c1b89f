/*
 * Builds the one menu bar the first time instance() is called, one menu after another in a fixed
 * order. Each item gets a name that find() later looks it up by, a caption, an optional shortcut
 * and an auto-enable flag. About, its separator and Preferences are made in Untitled0 but only
 * appended later, by Untitled1 and Untitled7, so Untitled0 has to run first. Quit, Preferences,
 * About and Check For Updates get the macOS roles that move them into the application menu; items
 * made through add get NoRole otherwise. Later the application hands in its quit and update
 * actions, and rebuildCategoryItems refills Assign Category each time the category list changes.
 */
#include "menubar/Menu.h"

#include <QAction>

CatItem::CatItem() : MenuItem(QStringLiteral("CatItem"), QStringLiteral("CatItem"), QString(), true) {
    setIndex(0);
    setLiteralText(true); // a category called "R&D" or "-" is shown as typed
    // NoRole keeps a category whose name reads like "About" or "Preferences" from being moved into
    // the macOS application menu.
    action()->setMenuRole(QAction::NoRole);
}

Menu& Menu::instance() {
    static Menu* menu = new Menu; // lives until the process ends, like the windows that show it
    return *menu;
}

Menu::Menu() {
    // The order of these calls sets the order of the menus on the bar, and Untitled0 must run
    // before Untitled1 and Untitled7 because they append items it creates.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled5();
    Untitled7();
}

// A title is appended without a menu role; only items made through add are given NoRole.
MenuItem* Menu::title(const QString& name, const QString& text, bool autoEnable) {
    auto* item = new MenuItem(name, text, QString(), autoEnable);
    append(item);
    return item;
}

MenuItem* Menu::add(MenuItem* menu, const QString& name, const QString& text, const QString& shortcut,
                    bool autoEnable) {
    auto* item = new MenuItem(name, text, shortcut, autoEnable);
    menu->append(item);
    // Only the items named for it move into a macOS application menu; no guessing from captions.
    if (item->action()) item->action()->setMenuRole(QAction::NoRole);
    return item;
}

void Menu::Untitled0() {
    MenuItem* file = title(QStringLiteral("FileMenu"), QStringLiteral("File"), false);
    add(file, QStringLiteral("FileNewGoal"), QStringLiteral("New Goal"), QStringLiteral("Cmd+N"), true);
    add(file, QStringLiteral("FileNewStep"), QStringLiteral("New Step"), QStringLiteral("Cmd+Shift+N"),
        false);
    add(file, QStringLiteral("UntitledItem"), QStringLiteral("-"), QString(), true);
    add(file, QStringLiteral("FilePageSetup"), QStringLiteral("Page Setup..."), QStringLiteral("Cmd+Shift+P"),
        true);
    add(file, QStringLiteral("FilePrint"), QStringLiteral("Print"), QStringLiteral("Cmd+P"), true);
    add(file, QStringLiteral("UntitledItem"), QStringLiteral("-"), QString(), true);
    MenuItem* quit =
        add(file, QStringLiteral("FileQuit"), QStringLiteral("Quit"), QStringLiteral("Cmd+Q"), true);
    // This comes after add on purpose, because add has just set NoRole and this line replaces it.
    quit->action()->setMenuRole(QAction::QuitRole);
    // These three items are created here but belong to no menu yet; Untitled1 appends Preferences
    // to Edit, and Untitled7 appends About and its separator to Help.
    m_about = new MenuItem(QStringLiteral("FileAbout"), QStringLiteral("About Quillmarch"), QString(), true);
    m_aboutSeparator = new MenuItem(QStringLiteral("UntitledItem"), QStringLiteral("-"), QString(), true);
    m_preferences = new MenuItem(QStringLiteral("FilePreferences"), QStringLiteral("Preferences"),
                                 QStringLiteral("Cmd+,"), true);
}

void Menu::Untitled1() {
    MenuItem* edit = title(QStringLiteral("EditMenu"), QStringLiteral("Edit"), false);
    add(edit, QStringLiteral("EditCut"), QStringLiteral("Cut"), QStringLiteral("Cmd+X"), false);
    add(edit, QStringLiteral("EditCopy"), QStringLiteral("Copy"), QStringLiteral("Cmd+C"), false);
    add(edit, QStringLiteral("EditPaste"), QStringLiteral("Paste"), QStringLiteral("Cmd+V"), false);
    add(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select All"), QStringLiteral("Cmd+A"), true);
    add(edit, QStringLiteral("UntitledSeparator0"), QStringLiteral("-"), QString(), true);
    add(edit, QStringLiteral("EditDelete"), QStringLiteral("Delete"), QStringLiteral("Cmd+Backspace"), true);
    add(edit, QStringLiteral("UntitledSeparator"), QStringLiteral("-"), QString(), true);
    add(edit, QStringLiteral("EditFind"), QStringLiteral("Find"), QStringLiteral("Cmd+F"), true);
    add(edit, QStringLiteral("UntitledItem"), QStringLiteral("-"), QString(), true);
    // This goes through append, not add, so NoRole is never set on the item and PreferencesRole is
    // the only role it gets.
    edit->append(m_preferences);
    m_preferences->action()->setMenuRole(QAction::PreferencesRole);
}

void Menu::Untitled2() {
    MenuItem* category = title(QStringLiteral("CategoryMenu"), QStringLiteral("Category"), true);
    add(category, QStringLiteral("CategoryEditCategories"), QStringLiteral("Manage Categories"), QString(),
        true);
    MenuItem* assign = add(category, QStringLiteral("CategoryAssignCategory"),
                           QStringLiteral("Assign Category"), QString(), true);
    // The prototype is a plain item; the first fill of the category list replaces it.
    auto* prototype = new MenuItem(QStringLiteral("CatItem"), QStringLiteral("CatItem"), QString(), true);
    // Index 0 is the same index that the first entry of a rebuilt list gets.
    prototype->setIndex(0);
    assign->append(prototype);
}

void Menu::Untitled3() {
    MenuItem* view = title(QStringLiteral("ViewMenu"), QStringLiteral("View"), true);
    add(view, QStringLiteral("ViewHideList"), QStringLiteral("Hide List"), QStringLiteral("Cmd+L"), true);
    add(view, QStringLiteral("ViewHideCompleted"), QStringLiteral("Show Completed"), QStringLiteral("Cmd+K"),
        true);
}

void Menu::Untitled5() {
    MenuItem* window = title(QStringLiteral("WindowMenu"), QStringLiteral("Window"), true);
    add(window, QStringLiteral("WindowMinimize"), QStringLiteral("Minimize"), QStringLiteral("Cmd+M"), true);
    add(window, QStringLiteral("WindowZoom"), QStringLiteral("Zoom"), QString(), true);
}

void Menu::Untitled7() {
    MenuItem* help = title(QStringLiteral("HelpMenu"), QStringLiteral("Help"), true);
    add(help, QStringLiteral("HelpUserManual"), QStringLiteral("User Manual"), QStringLiteral("Cmd+1"), true);
    add(help, QStringLiteral("UntitledSeparator1"), QStringLiteral("-"), QString(), true);
    add(help, QStringLiteral("HelpVideoTutorials"), QStringLiteral("Video Tutorials"), QString(), true);
    add(help, QStringLiteral("HelpOnlineForum"), QStringLiteral("Online Forum"), QString(), true);
    add(help, QStringLiteral("UntitledSeperator2"), QStringLiteral("-"), QString(), true);
    help->append(m_about);
    // The role is set after About is appended to Help, and the separator follows it, so on Linux
    // About and the update check close the Help menu.
    m_about->action()->setMenuRole(QAction::AboutRole);
    help->append(m_aboutSeparator);
    MenuItem* updates = add(help, QStringLiteral("HelpCheckforUpdates"),
                            QStringLiteral("Check For Updates..."), QString(), true);
    updates->action()->setMenuRole(QAction::ApplicationSpecificRole);
}

void Menu::setQuitAction(const std::function<void()>& quit) {
    // The application's own quit, as the system's quit item is: always there, whatever window is in front.
    if (MenuItem* item = find(QStringLiteral("FileQuit"))) {
        // The lambda holds its own copy of quit. An empty quit does nothing, and the item still
        // answers true.
        item->onAction = [quit] {
            if (quit) quit();
            return true;
        };
    }
}

void Menu::setUpdateItemAction(const std::function<bool()>& action) {
    // The action is stored as given, so its bool answer decides whether the main window's handler
    // also runs.
    if (MenuItem* item = find(QStringLiteral("HelpCheckforUpdates"))) item->onAction = action;
}

void Menu::rebuildCategoryItems(const QStringList& categoryNames) {
    MenuItem* assign = CategoryAssignCategory();
    if (!assign) return;
    // Entries are removed from the last index down, so the index being removed is always valid
    // while the count shrinks. The prototype goes too, and an empty name list leaves the submenu
    // with no entries.
    while (assign->count() > 0)
        assign->remove(assign->count() - 1);
    // For example, {"Home", "Work"} gives entry 0 "Home" and entry 1 "Work", which stand for
    // categories of order 1 and 2.
    for (int k = 0; k < categoryNames.size(); ++k) {
        auto* entry = new CatItem;
        entry->setIndex(k);
        assign->append(entry);
        entry->setText(categoryNames[k]);
    }
}

// Each lookup goes through instance(), so the first lookup builds the bar if nothing has built it
// yet; the caller must check the result for null, as the code above does.
MenuItem* CategoryAssignCategory() {
    return Menu::instance().find(QStringLiteral("CategoryAssignCategory"));
}
MenuItem* EditMenu() {
    return Menu::instance().find(QStringLiteral("EditMenu"));
}
MenuItem* EditCopy() {
    return Menu::instance().find(QStringLiteral("EditCopy"));
}
