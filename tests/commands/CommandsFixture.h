#pragma once
// The real main window over a small store of three categories with the goal store counted as open, so that
// the enabling pass runs; the lists' commands that keys and menu items hand on are recorded in `routes`.
#include "lists/ListsFixture.h"
#include "prefs/QMpreferences.h"
#include "ui/main/CommandText.h"

#include <map>

class CommandsFixture : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        winMain::host().dbcheck = true;
        winMain::host().prefs = std::make_unique<QMpreferences>();
        winMain::host().prefs->soundfx = true;
        w->goalLists().state.Focus.clear();
        w->onListCommand = [this](const QString& command) { routes << command; };
        services::setSystemLogSink([this](const QString& line) { logged << line; });
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"));
        play = category(QStringLiteral("Play"), 3, QStringLiteral("&hFF6A67"));
        ids = sketch(homeId(), QStringLiteral("Write:1{w1:1 w2:2} Read:2"));
        const auto more = sketch(play, QStringLiteral("Swim:1"));
        ids.insert(more.begin(), more.end());
        winMain::get().DBpopulateCatsList();
        winMain::get().DBpopulateGoalsBox();
        w->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (w->StepsBox->isEditing()) w->StepsBox->endEdit();
        if (w->GoalsBox->isEditing()) w->GoalsBox->endEdit();
        w->goalLists().state.addingstep = w->goalLists().state.uniquestep = w->goalLists().state.cellEdit =
            false;
        w->onListCommand = {};
        services::setSystemLogSink({});
        winMain::host().dbcheck = false;
        winMain::host().prefs.reset();
        ListsFixture::TearDown();
    }

    static MenuItem* item(const char* name) { return Menu::instance().find(QString::fromLatin1(name)); }
    static MenuItem* entry(int k) { return CategoryAssignCategory()->item(k); }
    static void runPass() { Menu::instance().runEnablingPass(); }

    int goalRow(const QString& name) const {
        for (int r = 0; r < w->GoalsBox->listCount(); ++r)
            if (w->GoalsBox->cell(r, GoalsBoxRow::Name) == name) return r;
        ADD_FAILURE() << "no goal " << name.toStdString();
        return -1;
    }
    void selectGoal(const QString& name) { w->GoalsBox->setListIndex(goalRow(name)); }
    void selectStep(int row) {
        w->StepsBox->setListIndex(row);
        w->updateStepsbuts();
    }
    // Every category of the list hidden (or shown) as the category list's cells say.
    void showCategories(bool on) {
        for (int r = 1; r < w->CatsList->listCount(); ++r)
            w->CatsList->setCell(r, CatsListRow::OnView, on ? listtext::True : listtext::False);
        w->updateGoalsbuts();
    }

    int work = 0, play = 0;
    std::map<QString, int> ids;
    QStringList routes; // the lists' commands handed on, in order
    QStringList logged; // lines written to the system log
};
