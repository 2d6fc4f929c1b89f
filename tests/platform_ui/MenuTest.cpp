// Menus: shortcut notation, lookup by name, handlers per window, and the enabling pass before a menu opens
// and before a shortcut is matched.
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(Menus, ShortcutNotation) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cmd+N", "Ctrl+N"},
        {"Cmd+Shift+N", "Ctrl+Shift+N"},
        {"Cmd+,", "Ctrl+,"},
        {"Cmd+Backspace", "Ctrl+Backspace"},
        {"Cmd+Delete", "Ctrl+Del"},
        {"Option+Cmd+K", "Ctrl+Alt+K"},
        {"Cmd+Return", "Ctrl+Return"},
        {"Cmd+1", "Ctrl+1"},
        {"Cmd++", "Ctrl++"},
        {"", ""},
        {"Hyper+X", ""}, // an unknown modifier gives no shortcut rather than a wrong one
        {"Cmd+Nonsense", ""},
    };
    for (const auto& [text, portable] : cases)
        EXPECT_EQ(shortcutFromText(QString::fromLatin1(text)).toString(QKeySequence::PortableText),
                  QString::fromLatin1(portable))
            << text;
}

namespace {

// A bar like the program's: File with New Goal (automatic) and New Step (set by code), Category with an item
// array under Assign Category, and Edit with Copy.
struct Fixture {
    MenuBar bar;
    MenuItem* newGoal;
    MenuItem* newStep;
    MenuItem* assign;
    MenuItem* copy;
    MenuItem* selectAll;
    QMainWindow window;
    ListBox* list;
    MenuHandlers* handlers;
    QStringList log;
    bool stepAllowed = false;

    Fixture() {
        auto* file = new MenuItem(QStringLiteral("FileMenu"), QStringLiteral("File"), {}, false);
        bar.append(file);
        newGoal =
            new MenuItem(QStringLiteral("FileNewGoal"), QStringLiteral("New Goal"), QStringLiteral("Cmd+N"));
        file->append(newGoal);
        newStep = new MenuItem(QStringLiteral("FileNewStep"), QStringLiteral("New Step"),
                               QStringLiteral("Cmd+Shift+N"), false);
        file->append(newStep);
        file->append(new MenuItem(QStringLiteral("UntitledItem"), QStringLiteral("-")));
        auto* edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"), {}, false);
        bar.append(edit);
        copy =
            new MenuItem(QStringLiteral("EditCopy"), QStringLiteral("Copy"), QStringLiteral("Cmd+C"), false);
        edit->append(copy);
        selectAll = new MenuItem(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"),
                                 QStringLiteral("Cmd+A"));
        edit->append(selectAll);
        auto* category = new MenuItem(QStringLiteral("CategoryMenu"), QStringLiteral("Category"));
        bar.append(category);
        assign = new MenuItem(QStringLiteral("CategoryAssignCategory"), QStringLiteral("Assign Category"));
        category->append(assign);
        for (int i = 0; i < 3; ++i) {
            auto* entry = new MenuItem(QStringLiteral("CatItem"), QStringLiteral("Cat %1").arg(i));
            entry->setIndex(i);
            assign->append(entry);
        }

        window.resize(400, 300);
        list = new ListBox(&window);
        window.setCentralWidget(list);
        handlers = new MenuHandlers(&window);
        handlers->add(QStringLiteral("FileNewGoal"),
                      [this] { return log << QStringLiteral("new goal"), true; });
        handlers->add(QStringLiteral("FileNewStep"),
                      [this] { return log << QStringLiteral("new step"), true; });
        handlers->addIndexed(QStringLiteral("CatItem"),
                             [this](int index) { return log << QStringLiteral("cat %1").arg(index), true; });
        handlers->onEnableMenuItems = [this] {
            log << QStringLiteral("pass");
            newStep->setEnabled(stepAllowed);
        };
        list->onEnableMenuItems = [this] { log << QStringLiteral("list pass"); };
        bar.install(&window, window.menuBar());
    }

    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus();
    }
};

} // namespace

TEST(Menus, ItemsAreFoundByNameThroughEveryLevel) {
    Fixture f;
    EXPECT_EQ(f.bar.find(QStringLiteral("FileNewStep")), f.newStep);
    EXPECT_EQ(f.bar.child(QStringLiteral("FileNewStep")), nullptr); // a direct child of the bar it is not
    EXPECT_EQ(f.bar.child(QStringLiteral("CategoryMenu"))->child(QStringLiteral("CategoryAssignCategory")),
              f.assign);
    EXPECT_EQ(f.bar.find(QStringLiteral("CatItem"), 2)->text(), QStringLiteral("Cat 2"));
    EXPECT_EQ(f.bar.find(QStringLiteral("CatItem"), 7), nullptr);
    EXPECT_EQ(f.assign->count(), 3);
    EXPECT_TRUE(f.bar.find(QStringLiteral("UntitledItem"))->action()->isSeparator());

    // Rebuilding the array: removal by position, new entries appended; the menu shows exactly those.
    while (f.assign->count() > 0)
        f.assign->remove(0);
    auto* only = new MenuItem(QStringLiteral("CatItem"), QStringLiteral("Home"));
    f.assign->append(only);
    EXPECT_EQ(f.assign->menu()->actions().size(), 1);
    EXPECT_EQ(f.bar.find(QStringLiteral("CatItem"), 0), only);

    // The submenu item keeps its caption and state through becoming a menu.
    f.assign->setEnabled(false);
    EXPECT_FALSE(f.assign->menu()->menuAction()->isEnabled());
    EXPECT_EQ(f.assign->action()->text(), QStringLiteral("Assign Category"));
}

TEST(Menus, ChoosingRunsTheWindowsHandlerWithTheItemIndex) {
    Fixture f;
    f.bar.find(QStringLiteral("CatItem"), 1)->action()->trigger();
    f.newGoal->action()->trigger();
    f.copy->action()->trigger(); // nobody handles it: nothing runs
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("cat 1"), QStringLiteral("new goal")}));

    // An item's own action runs first; answering false lets the window's handler run as well.
    f.log.clear();
    f.newGoal->onAction = [&] { return f.log << QStringLiteral("own"), false; };
    f.newGoal->action()->trigger();
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("own"), QStringLiteral("new goal")}));

    // Checked marks are the code's: choosing a checked item leaves it checked.
    auto* entry = f.bar.find(QStringLiteral("CatItem"), 0);
    entry->setChecked(true);
    entry->action()->trigger();
    EXPECT_TRUE(entry->checked());
    EXPECT_TRUE(entry->action()->isChecked());
}

TEST(Menus, EnablingPassRunsBeforeAMenuOpens) {
    Fixture f;
    f.showActive();
    f.newStep->setEnabled(false);
    f.selectAll->setEnabled(true);
    f.copy->setEnabled(true);
    f.stepAllowed = true;
    QMenu* file = f.bar.child(QStringLiteral("FileMenu"))->menu();
    file->popup(QPoint(10, 10));
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("list pass"), QStringLiteral("pass")}));
    EXPECT_TRUE(f.newStep->enabled());    // set by the window's pass
    EXPECT_TRUE(f.newGoal->enabled());    // automatic: it has a handler
    EXPECT_FALSE(f.selectAll->enabled()); // automatic, but nobody handles it
    EXPECT_TRUE(f.copy->enabled());       // not automatic: stays as code set it, handler or not
    file->hide();
}

TEST(Menus, EnablingPassRunsBeforeAShortcutIsMatched) {
    for (const bool allowed : {true, false}) {
        Fixture f;
        f.showActive();
        // The item starts disabled; only the pass that runs on the key press can enable it in time.
        f.newStep->setEnabled(!allowed);
        f.stepAllowed = allowed;
        QTest::keyClick(f.list, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        const QStringList expected =
            allowed
                ? QStringList{QStringLiteral("list pass"), QStringLiteral("pass"), QStringLiteral("new step")}
                : QStringList{QStringLiteral("list pass"), QStringLiteral("pass")};
        EXPECT_EQ(f.log, expected) << allowed;
        // Keys that are no menu shortcut run no pass.
        f.log.clear();
        QTest::keyClick(f.list, Qt::Key_Down);
        QTest::keyClick(f.list, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(f.log.isEmpty());
    }
}

TEST(Menus, ItemsOfADisabledMenuDoNothing) {
    Fixture f;
    f.bar.child(QStringLiteral("CategoryMenu"))->setEnabled(false);
    f.bar.find(QStringLiteral("CatItem"), 0)->action()->trigger();
    EXPECT_TRUE(f.log.isEmpty());
}
