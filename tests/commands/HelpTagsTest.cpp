// The help tags: the twelve texts on their controls while the preference is on, none while it is off, applied
// when the window is placed at start-up; no other control ever has one.
#include "CommandsFixture.h"

class HelpTagsTest : public CommandsFixture {
protected:
    QWidget* control(const char* name) const {
        return w->content()->findChild<QWidget*>(QString::fromLatin1(name));
    }
    // Every control of the window that has a help tag, by name.
    QStringList tagged() const {
        QStringList out;
        for (QWidget* c : w->content()->findChildren<QWidget*>())
            if (!c->toolTip().isEmpty()) out << c->objectName();
        out.sort();
        return out;
    }
    static QStringList twelve() {
        QStringList out;
        for (const commandtext::HelpTag& tag : commandtext::HelpTags)
            out << QString::fromLatin1(tag.control);
        out.sort();
        return out;
    }
};

TEST_F(HelpTagsTest, OnAndOffWithThePreference) {
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        winMain::host().prefs->tooltips = on;
        w->updatetooltips();
        EXPECT_EQ(tagged(), on ? twelve() : QStringList());
        if (!on) continue;
        for (const commandtext::HelpTag& tag : commandtext::HelpTags)
            EXPECT_EQ(control(tag.control)->toolTip(), QString::fromLatin1(tag.text)) << tag.control;
    }
    EXPECT_EQ(control("RattleCanvas")->toolTip(), "Rattles up the grid");
    EXPECT_EQ(control("butviewdone")->toolTip(), "Shows/Hides completed goals and steps");
}

TEST_F(HelpTagsTest, TheBoardCellsTitlesBarsAndSearchFieldNeverHaveOne) {
    winMain::host().prefs->tooltips = true;
    w->updatetooltips();
    for (const char* name : {"StepCanvas1", "StepCanvas5", "StepCanvas9", "GoalsTitle", "StepsTitle",
                             "WindowSplitter2", "WindowSplitter3", "MacOSXSearchField1", "butSearch"}) {
        QWidget* c = control(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->toolTip().isEmpty()) << name;
    }
}

TEST_F(HelpTagsTest, PlacingTheWindowAtStartUpAppliesThem) {
    QMpreferences& prefs = *winMain::host().prefs;
    prefs.openprefs(); // first-run values: help tags on
    ASSERT_TRUE(prefs.tooltips);
    prefs.tooltips = false;
    w->updatetooltips();
    prefs.tooltips = true;
    w->sizewindow();
    EXPECT_EQ(tagged(), twelve());
    prefs.tooltips = false;
    w->sizewindow();
    EXPECT_TRUE(tagged().isEmpty());
}
