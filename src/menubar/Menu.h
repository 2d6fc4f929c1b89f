#pragma once
// The one menu bar: File, Edit, Category, View, Window and Help, every item found by its name.
#include "platform/ui/Menus.h"

#include <QStringList>
#include <QWidget>
#include <functional>

// An entry of Category > Assign Category; entry k (from 0) carries index k and stands for the category whose
// order is k + 1.
class CatItem : public MenuItem {
    Q_OBJECT
public:
    CatItem();
};

class Menu : public MenuBar {
    Q_OBJECT
public:
    // The single instance, built on first use.
    static Menu& instance();

    // Replaces every Assign Category entry by one per category name, in category order.
    void rebuildCategoryItems(const QStringList& categoryNames);

    // What only the application can do, handed down by it at start: File > Quit, and the own action of
    // Help > Check For Updates..., which runs before the main window's handler of the item (returning false
    // lets that handler run too).
    void setQuitAction(const std::function<void()>& quit);
    void setUpdateItemAction(const std::function<bool()>& action);

private:
    Menu();
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Category
    void Untitled3(); // View
    void Untitled5(); // Window
    void Untitled7(); // Help
    MenuItem* title(const QString& name, const QString& text, bool autoEnable);
    MenuItem* add(MenuItem* menu, const QString& name, const QString& text, const QString& shortcut,
                  bool autoEnable);

    // Items that the Mac shows in its application menu go where Linux programs keep them: Quit ends File,
    // Preferences ends Edit, About and the update check end Help.
    MenuItem* m_about = nullptr;
    MenuItem* m_aboutSeparator = nullptr;
    MenuItem* m_preferences = nullptr;
};

// Application-level lookups through every level of the menu bar.
MenuItem* CategoryAssignCategory();
MenuItem* EditMenu();
MenuItem* EditCopy();
