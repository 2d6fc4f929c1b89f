// Start-up in its fixed order, the pause, and both ways out: closing the window and a store that cannot open.
#include "StartupFixture.h"

// Each case runs startQuillmarch through the Startup fixture and checks the recorded steps, the
// alert double, the tick source and the files in the temporary home. A case that opens the store a
// second time first closes and deletes the window, so that winMain::get() builds a new one. It
// also points setApp at a fresh QuillmarchApp, then hands the fixture's own app back before the
// local one goes out of scope.
TEST_F(Startup, RunsInItsFixedOrderAndShowsTheWindow) {
    ASSERT_TRUE(startQuillmarch());
    EXPECT_EQ(steps,
              QStringList({"update wrapper", "hide", "preferences", "font list", "open store", "goal rows",
                           "pause", "update settings", "palette", "logo", "placement", "board", "show"}));
    EXPECT_TRUE(winMain::get().isVisible());
    EXPECT_TRUE(app->dbcheck);
    EXPECT_FALSE(app->memquit);
    // SteppingTicks starts at 1000 and adds 7 per look, so a gap of at least 30 means at least
    // five looks (35 ticks) were taken during the pause.
    EXPECT_GE(ticks->now - 1000, 30) << "the pause lasts at least 30 ticks";
    EXPECT_EQ(app->catCol[10], QColor(155, 153, 90));
    EXPECT_FALSE(app->catCol[0].isValid()) << "entry 0 is never set";
    EXPECT_EQ(winMain::get().CatsList->listCount(), 2);
    EXPECT_EQ(winMain::get().CatsList->cell(1, 1), "Home");
    EXPECT_FALSE(QFile::exists(prefsPath()))
        << "a first run writes no preferences while the window is hidden";

    winMain::get().close();
    EXPECT_EQ(DatabaseMethods::DB, nullptr);
    EXPECT_TRUE(QFile::exists(prefsPath())) << "closing the window writes the preferences";
}

TEST_F(Startup, RemovalOfOldGoalsRunsOnlyWhenAsked) {
    // A first run writes its preferences at close; the second start reads them with the removal switched on.
    ASSERT_TRUE(startQuillmarch());
    // Set on the live preferences so that closing the window writes them to the file the second
    // start reads.
    app->prefs->deletegoals = true;
    app->prefs->deletegoalsafter = 1;
    winMain::get().close();
    delete &winMain::get();
    // Closed here so that the second start opens the store itself.
    DatabaseMethods::DBclose();

    steps.clear();
    auto second = std::make_unique<QuillmarchApp>();
    setApp(second.get());
    // The step hook belongs to each app, so the second app needs its own; steps was cleared so
    // that indexOf sees only the second run.
    second->onStep = [this](const QString& s) { steps << s; };
    ASSERT_TRUE(startQuillmarch());
    EXPECT_TRUE(steps.contains("remove completed"));
    EXPECT_LT(steps.indexOf("remove completed"), steps.indexOf("show"));
    setApp(app.get());
}

TEST_F(Startup, StoreThatCannotOpenQuitsBeforeTheWindowAndWritesNoPreferences) {
    QDir().mkpath(StoreOpening::folder());
    QFile garbage(StoreOpening::file());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 2048 bytes of 'z' make a file the store cannot open as a database.
    garbage.write(QByteArray(2048, 'z'));
    garbage.close();

    EXPECT_FALSE(startQuillmarch());
    EXPECT_TRUE(app->memquit);
    EXPECT_FALSE(app->dbcheck);
    EXPECT_FALSE(steps.contains("pause"));
    EXPECT_FALSE(steps.contains("show"));
    EXPECT_FALSE(winMain::get().isVisible());
    EXPECT_EQ(doubles.alerts->messages, QStringList{"The database couldn't be opened."});
    EXPECT_FALSE(QFile::exists(prefsPath()));
}

TEST_F(Startup, StepButtonsFollowTheGoalSelectionFromOpeningOn) {
    // A first run makes the store; the second opening finds it with or without a goal.
    ASSERT_TRUE(startQuillmarch());
    winMain::get().close();
    delete &winMain::get();
    // The inserted goal stays in the store, so the case without a goal must run first.
    for (const bool withGoal : {false, true}) {
        SCOPED_TRACE(withGoal ? "one goal" : "no goal");
        if (withGoal) {
            Database db;
            ASSERT_TRUE(db.connect(StoreOpening::file()));
            ASSERT_TRUE(
                db.execute("INSERT INTO steps (description, myorder, parent_id, cat_id, views, bb, priority, "
                           "uchild) VALUES ('Plant trees', 1, 0, 1, 0, 0, 0, 0)"));
        }
        MenuItem* newStep = Menu::instance().find("FileNewStep");
        // The item is set to the opposite of what is expected, so the check below passes only if
        // opening sets it.
        newStep->setEnabled(!withGoal); // whatever an earlier window left, opening sets it
        QuillmarchApp again;
        setApp(&again);
        ASSERT_TRUE(startQuillmarch());
        winMain& w = winMain::get();

        EXPECT_EQ(w.GoalsBox->listIndex(), withGoal ? 0 : -1);
        EXPECT_EQ(w.butStepAdd->isEnabled(), withGoal);
        EXPECT_EQ(newStep->enabled(), withGoal);
        EXPECT_FALSE(w.butStepDelete->isEnabled()) << "no step is selected";

        w.close();
        delete &w;
        setApp(app.get());
    }
}
