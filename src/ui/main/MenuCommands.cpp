// The main window owns every menu command: it registers one handler per item name, and its enabling pass
// keeps the items true to the window's state before each menu opens and each shortcut is matched. A handler
// reports its command as not handled, except Window > Minimize and Window > Zoom.
#include "menubar/Menu.h"
#include "platform/system/DesktopServices.h"
#include "platform/system/Services.h"
#include "ui/categories/winEditCategories.h"
#include "ui/main/CommandText.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

namespace {

MenuItem* item(const QString& name) {
    return Menu::instance().find(name);
}

void enable(const QString& name, bool on) {
    if (MenuItem* i = item(name)) i->setEnabled(on);
}

} // namespace

void winMain::AddMenuHandlers() {
    auto* handlers = new MenuHandlers(this);
    handlers->add(QStringLiteral("CategoryEditCategories"),
                  [this] { return CategoryEditCategories_Action(); });
    handlers->addIndexed(QStringLiteral("CatItem"), [this](int index) { return CatItem_Action(index); });
    handlers->add(QStringLiteral("HelpUserManual"), [this] { return HelpUserManual_Action(); });
    handlers->add(QStringLiteral("FilePreferences"), [this] { return FilePreferences_Action(); });
    handlers->add(QStringLiteral("FileNewGoal"), [this] { return FileNewGoal_Action(); });
    handlers->add(QStringLiteral("FileNewStep"), [this] { return FileNewStep_Action(); });
    handlers->add(QStringLiteral("ViewHideCompleted"), [this] { return ViewHideCompleted_Action(); });
    handlers->add(QStringLiteral("ViewHideList"), [this] { return ViewHideList_Action(); });
    handlers->add(QStringLiteral("EditFind"), [this] { return EditFind_Action(); });
    handlers->add(QStringLiteral("FileAbout"), [this] { return FileAbout_Action(); });
    handlers->add(QStringLiteral("HelpCheckforUpdates"), [this] { return HelpCheckforUpdates_Action(); });
    handlers->add(QStringLiteral("FilePrint"), [this] { return FilePrint_Action(); });
    handlers->add(QStringLiteral("FilePageSetup"), [this] { return FilePageSetup_Action(); });
    handlers->add(QStringLiteral("HelpOnlineForum"), [this] { return HelpOnlineForum_Action(); });
    handlers->add(QStringLiteral("HelpVideoTutorials"), [this] { return HelpVideoTutorials_Action(); });
    handlers->add(QStringLiteral("WindowMinimize"), [this] { return WindowMinimize_Action(); });
    handlers->add(QStringLiteral("WindowZoom"), [this] { return WindowZoom_Action(); });
    handlers->onEnableMenuItems = [this] {
        Event_EnableMenuItems();
        FilePrint_EnableMenuItems(); // the print commands stay off while a print runs
    };
}

void winMain::Event_EnableMenuItems() {
    if (!host().dbcheck) return;
    enable(QStringLiteral("FileQuit"), true);
    for (const char* name : {"FilePreferences", "EditMenu", "EditFind", "ViewHideList"})
        enable(QString::fromLatin1(name), true);
    if (MenuItem* completed = item(QStringLiteral("ViewHideCompleted")))
        completed->setText(viewdone->isChecked() ? commandtext::HideCompleted : commandtext::ShowCompleted);
    enable(QStringLiteral("FileNewStep"), butStepAdd->Enabled());

    const MenuItem* pane = item(QStringLiteral("ViewHideList"));
    const QString paneText = pane ? pane->text() : QString();
    if (paneText == geometrytext::ShowList) {
        for (const char* name : {"FileNewGoal", "FileNewStep", "ViewHideCompleted"})
            enable(QString::fromLatin1(name), false);
    } else if (paneText == geometrytext::HideList) {
        enable(QStringLiteral("FileNewGoal"), CatsList->listCount() > 1);
        enable(QStringLiteral("ViewHideCompleted"), true);
        enable(QStringLiteral("FileNewStep"), GoalsBox->listIndex() >= 0);
    }

    if (MenuItem* assign = CategoryAssignCategory()) {
        if (m_lists->state.Focus == commandtext::Goals) {
            assign->setEnabled(true);
            const int goal = GoalsBox->listIndex();
            const QString goalCategory =
                goal >= 0 ? GoalsBox->cell(goal, GoalsBoxRow::CategoryId) : QString();
            for (int k = 0; k < assign->count(); ++k) {
                MenuItem* entry = assign->item(k);
                entry->setEnabled(true);
                // With no goal selected no entry is the goal's: an empty id matches nothing.
                entry->setChecked(!goalCategory.isEmpty() &&
                                  goalCategory == CatsList->cell(k + 1, CatsListRow::Id));
                services::yieldToEventLoop();
            }
        } else {
            assign->setEnabled(false);
        }
    }

    enable(QStringLiteral("EditDelete"),
           m_lists->state.Focus == commandtext::Steps || m_lists->state.Focus == commandtext::Goals);
    updateGoalsbuts();
    updateStepsbuts();
    services::systemLog(commandtext::EnableLog);
}

void winMain::listCommand(const QString& command) {
    if (onListCommand) onListCommand(command);
}

bool winMain::CategoryEditCategories_Action() {
    categoryManager()->openingSequence(); // what the Manage Categories button does
    return false;
}

bool winMain::CatItem_Action(int index) {
    const MenuItem* entry = Menu::instance().find(QStringLiteral("CatItem"), index);
    if (!entry || entry->checked()) return false; // the goal is in that category already
    // The entries are enabled while the goal list has the focus, also with no goal selected: there is
    // nothing to move then, and reading the missing row would move a wrong one.
    if (GoalsBox->listIndex() < 0) return false;
    listCommand(QStringLiteral("AssignCategory %1").arg(index + 1));
    AssignCategory(index + 1, 0);
    return false;
}

bool winMain::FileNewGoal_Action() {
    listCommand(QStringLiteral("AddGoal"));
    AddGoal();
    return false;
}

bool winMain::FileNewStep_Action() {
    listCommand(QStringLiteral("AddStep"));
    AddStep();
    return false;
}

bool winMain::ViewHideCompleted_Action() {
    butviewdone->Press(); // exactly what a click on the button does
    return false;
}

bool winMain::EditFind_Action() {
    findsetfocus();
    return false;
}

bool winMain::FileAbout_Action() {
    AboutWindow* about = host().aboutWindow();
    if (!about) return false;
    about->focusCanvas();
    waitTicksSince(Ticks(), 20);
    about->showModal(this);
    return false;
}

bool winMain::HelpCheckforUpdates_Action() {
    host().checkForUpdates();
    return false;
}
