// The menu bar as a table: where each item sits, its caption, shortcut and automatic enabling.
#include "menubar/Menu.h"
#include "support/Doubles.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {
// One expected item: its name, its caption, its shortcut written with Cmd for the command key, and
// whether it enables itself. A caption of "-" marks a separator.
struct Row {
    QString name, text, shortcut;
    bool autoEnable;
};
using Table = std::vector<std::pair<QString, std::vector<Row>>>;

// Menus in bar order, each with its items in menu order. Names repeat across menus (UntitledItem
// appears in three), so items are matched by position, not by name.
const Table& expected() {
    static const Table t = {
        {"FileMenu",
         {{"FileNewGoal", "New Goal", "Cmd+N", true},
          {"FileNewStep", "New Step", "Cmd+Shift+N", false},
          {"UntitledItem", "-", "", true},
          {"FilePageSetup", "Page Setup...", "Cmd+Shift+P", true},
          {"FilePrint", "Print", "Cmd+P", true},
          {"UntitledItem", "-", "", true},
          {"FileQuit", "Quit", "Cmd+Q", true}}},
        {"EditMenu",
         {{"EditCut", "Cut", "Cmd+X", false},
          {"EditCopy", "Copy", "Cmd+C", false},
          {"EditPaste", "Paste", "Cmd+V", false},
          {"EditSelectAll", "Select All", "Cmd+A", true},
          {"UntitledSeparator0", "-", "", true},
          {"EditDelete", "Delete", "Cmd+Backspace", true},
          {"UntitledSeparator", "-", "", true},
          {"EditFind", "Find", "Cmd+F", true},
          {"UntitledItem", "-", "", true},
          {"FilePreferences", "Preferences", "Cmd+,", true}}},
        {"CategoryMenu",
         {{"CategoryEditCategories", "Manage Categories", "", true},
          {"CategoryAssignCategory", "Assign Category", "", true}}},
        {"ViewMenu",
         {{"ViewHideList", "Hide List", "Cmd+L", true},
          {"ViewHideCompleted", "Show Completed", "Cmd+K", true}}},
        {"WindowMenu", {{"WindowMinimize", "Minimize", "Cmd+M", true}, {"WindowZoom", "Zoom", "", true}}},
        {"HelpMenu",
         {{"HelpUserManual", "User Manual", "Cmd+1", true},
          {"UntitledSeparator1", "-", "", true},
          {"HelpVideoTutorials", "Video Tutorials", "", true},
          {"HelpOnlineForum", "Online Forum", "", true},
          {"UntitledSeperator2", "-", "", true},
          {"FileAbout", "About Quillmarch", "", true},
          {"UntitledItem", "-", "", true},
          {"HelpCheckforUpdates", "Check For Updates...", "", true}}},
    };
    return t;
}
} // namespace

TEST(MenuBar, EveryItemInItsPlaceWithItsCaptionShortcutAndEnabling) {
    // Menu::instance gives one shared bar, so the category items one test rebuilds are what the
    // next test sees. Each category test fills the items itself before checking.
    Menu& bar = Menu::instance();
    const Table& table = expected();
    // Counts are asserted before indexing, so the loops cannot run past the table or the title
    // list.
    ASSERT_EQ(bar.count(), static_cast<int>(table.size()));
    const QStringList titles = {"File", "Edit", "Category", "View", "Window", "Help"};
    for (int m = 0; m < bar.count(); ++m) {
        MenuItem* title = bar.item(m);
        EXPECT_EQ(title->name(), table[m].first);
        EXPECT_EQ(title->text(), titles[m]);
        const auto& rows = table[m].second;
        ASSERT_EQ(title->count(), static_cast<int>(rows.size())) << title->name().toStdString();
        for (int i = 0; i < title->count(); ++i) {
            const MenuItem* item = title->item(i);
            const Row& want = rows[i];
            const std::string where = (title->name() + "/" + want.name).toStdString();
            EXPECT_EQ(item->name(), want.name) << where;
            EXPECT_EQ(item->text(), want.text) << where;
            EXPECT_EQ(item->keyboardShortcut(), want.shortcut) << where;
            EXPECT_EQ(item->autoEnable(), want.autoEnable) << where;
        }
    }
    // Of the menu titles, only these two are checked as not enabling themselves.
    EXPECT_FALSE(bar.find("FileMenu")->autoEnable());
    EXPECT_FALSE(bar.find("EditMenu")->autoEnable());
}

TEST(MenuBar, ShortcutsAndRolesOnLinux) {
    Menu& bar = Menu::instance();
    // The Cmd written in the table becomes CTRL in the key sequence here.
    EXPECT_EQ(bar.find("FileNewStep")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EXPECT_EQ(bar.find("FilePreferences")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(bar.find("EditDelete")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    // A macOS build would move these back into the application menu.
    EXPECT_EQ(bar.find("FileQuit")->action()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar.find("FilePreferences")->action()->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(bar.find("FileAbout")->action()->menuRole(), QAction::AboutRole);
    // An item with no special place keeps NoRole.
    EXPECT_EQ(bar.find("FileNewGoal")->action()->menuRole(), QAction::NoRole);
}

TEST(MenuBar, AssignCategoryHoldsOneEntryPerCategoryAfterEveryFill) {
    Menu& bar = Menu::instance();
    MenuItem* assign = CategoryAssignCategory();
    ASSERT_NE(assign, nullptr);
    // Fills of 3, 2, 0 and 1 names: each rebuild must leave exactly that many entries. The second
    // fill reorders and shrinks the first, and the empty fill removes them all.
    const QStringList fills[] = {{"Home", "Work", "Garden"}, {"Work", "Home"}, {}, {"a<*>b"}};
    for (const QStringList& names : fills) {
        bar.rebuildCategoryItems(names);
        ASSERT_EQ(assign->count(), names.size());
        for (int k = 0; k < names.size(); ++k) {
            // Every entry shares the name CatItem, and only its index tells the entries apart,
            // which is how find locates each one.
            EXPECT_EQ(assign->item(k)->name(), "CatItem");
            EXPECT_EQ(assign->item(k)->index(), k);
            EXPECT_EQ(assign->item(k)->text(), names[k]);
            EXPECT_EQ(bar.find("CatItem", k), assign->item(k));
        }
    }
    // The free accessors still find their items after the rebuilds.
    EXPECT_EQ(EditMenu()->name(), "EditMenu");
    EXPECT_EQ(EditCopy()->text(), "Copy");
}

TEST(MenuBar, CategoryNamesShowAsTyped) {
    Menu& bar = Menu::instance();
    MenuItem* assign = CategoryAssignCategory();
    ASSERT_NE(assign, nullptr);
    // Names that an ordinary caption would read as a mnemonic marker, an escaped ampersand or a
    // separator.
    const QStringList names = {"R&D", "-", "&&", "Home"};
    bar.rebuildCategoryItems(names);
    ASSERT_EQ(assign->count(), names.size());
    for (int k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k].toStdString());
        const MenuItem* entry = assign->item(k);
        EXPECT_EQ(entry->text(), names[k]) << "the name stays the name";
        EXPECT_FALSE(entry->isSeparator());
        EXPECT_FALSE(entry->action()->isSeparator());
        // What the menu shows: an "&" is no mnemonic marker.
        EXPECT_EQ(entry->action()->iconText(), names[k]);
    }
    // The menu itself holds four entries and no separator.
    int separators = 0;
    // Counts separators in the submenu itself, not only on the wrapping items.
    for (const QAction* a : assign->menu()->actions())
        separators += a->isSeparator() ? 1 : 0;
    EXPECT_EQ(assign->menu()->actions().size(), names.size());
    EXPECT_EQ(separators, 0);
    // A plain item still takes "-" for a separator.
    EXPECT_TRUE(bar.find("UntitledSeparator0")->isSeparator());
}
