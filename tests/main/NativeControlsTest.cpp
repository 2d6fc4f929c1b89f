// The main window with its real skinned buttons and search fields: the visible search field's typing, Return,
// cancel button, focus, size limits, clicks and menu command; failures injected into its calls; the hidden
// canvas-hosted field and its handlers; the buttons' faces.
#include "controls/MacMenu.h"
#include "controls/MacOSXMenu.h"
#include "platform/mac/CarbonCalls.h"
#include "platform/mac/CarbonViews.h"
#include "platform/system/Services.h"
#include "platform/ui/Menus.h"
#include "support/ControlSupport.h"
#include "support/Doubles.h"
#include "ui/main/winMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the one shared main window through its visible search field and buttons. Each board
// refresh is recorded as a line holding its draw or refresh kind, the search word and the field's
// text at that moment, so one line shows the order in which they changed. For example, Return
// after typing "rep" records: refresh "rep" with the field at "rep".
class NativeControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.show();
        // Key and mouse events sent before the window is exposed and active would not reach its
        // widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        // The window outlives each case, so the search word and field are emptied before any keys
        // are sent.
        w.goalLists().state.searchword.clear();
        field().setText(QString());
        w.boardView().onUpdateGrid = [this](bool rattle) {
            searches << QStringLiteral("%1 \"%2\" with the field at \"%3\"")
                            .arg(rattle ? "draw" : "refresh", w.goalLists().state.searchword, field().Text());
        };
        // Error lines are prefixed "error: " and every other level "notice: ", which the failure
        // case compares word for word.
        services::setSystemLogSinkWithLevel([this](const QString& line, services::LogLevel level) {
            log << (level == services::LogLevel::Error ? QStringLiteral("error: ")
                                                       : QStringLiteral("notice: ")) +
                       line;
        });
    }
    void TearDown() override {
        // The window is shared with the other tests of this program: leave its field as it was found.
        w.boardView().onUpdateGrid = {};
        field().setText(QString());
        field().setHasCancelButton(false);
        w.goalLists().state.searchword.clear();
        field().LiveSearch = false;
        field().onGotFocus = {};
        field().onLostFocus = {};
        // Removes any injected failure a case left unused, so it cannot strike in a later case.
        carbon::testing::clearInjections();
        setPopupChooser({});
        services::setSystemLogSinkWithLevel({});
    }
    MacOSXSearchField& field() { return w.MacOSXSearchField1; }
    SearchFieldWidget* edit() { return w.MacOSXSearchField1.widget(); }

    ServiceDoubles doubles;
    winMain& w = winMain::get();
    QStringList searches;
    QStringList log;
};

TEST_F(NativeControlsTest, TheVisibleSearchFieldIsTheWindowsNativeField) {
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(edit()->objectName(), QStringLiteral("MacOSXSearchField1"));
    EXPECT_EQ(edit()->parentWidget(), w.content());
    EXPECT_FALSE(field().LiveSearch);
    // The native control is owned by this window's own window reference.
    EXPECT_EQ(carbon::GetControlOwner(field().Handle()), carbon::windowRefOf(&w));
}

TEST_F(NativeControlsTest, TypingSearchesOnReturnWithLiveSearchOffAndOnEveryKeyWithItOn) {
    edit()->setFocus();
    // With LiveSearch off, typing records no refresh, yet the cancel button already shows.
    QTest::keyClicks(edit(), QStringLiteral("rep"));
    EXPECT_TRUE(searches.isEmpty());
    EXPECT_TRUE(field().HasCancelButton()) << "typed text shows the cancel button";
    QTest::keyClick(edit(), Qt::Key_Return);
    // Return records a refresh, not a draw, with the word and the field in step.
    EXPECT_EQ(searches, QStringList{QStringLiteral("refresh \"rep\" with the field at \"rep\"")});
    EXPECT_EQ(w.goalLists().state.searchword, QStringLiteral("rep"));

    searches.clear();
    // With LiveSearch on, each key refreshes at once: "o" gives "repo" and Backspace gives "rep"
    // back.
    field().LiveSearch = true;
    QTest::keyClick(edit(), Qt::Key_O);
    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_EQ(searches, (QStringList{QStringLiteral("refresh \"repo\" with the field at \"repo\""),
                                     QStringLiteral("refresh \"rep\" with the field at \"rep\"")}));
    // Deleting the whole text by keyboard still refreshes with an empty word and hides the cancel
    // button.
    edit()->selectAll();
    QTest::keyClick(edit(), Qt::Key_Delete);
    EXPECT_EQ(searches.last(), QStringLiteral("refresh \"\" with the field at \"\""));
    EXPECT_FALSE(field().HasCancelButton());
}

TEST_F(NativeControlsTest, TheCancelButtonClearsTheSearchBeforeEmptyingTheField) {
    edit()->setFocus();
    QTest::keyClicks(edit(), QStringLiteral("bob"));
    QTest::keyClick(edit(), Qt::Key_Return);
    searches.clear();
    QAbstractButton* cancel = edit()->cancelButton();
    ASSERT_TRUE(cancel && cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The recorded line shows the search word already empty while the field still reads "bob", so
    // the search is cleared before the field is.
    EXPECT_EQ(searches, QStringList{QStringLiteral("refresh \"\" with the field at \"bob\"")});
    EXPECT_EQ(field().Text(), QString());
    EXPECT_FALSE(field().HasCancelButton());
}

TEST_F(NativeControlsTest, FocusEventsAndFind) {
    QStringList focus;
    field().onGotFocus = [&] { focus << QStringLiteral("got"); };
    field().onLostFocus = [&] { focus << QStringLiteral("lost"); };
    w.GoalsBox->setFocus();
    // Drops any focus event from moving focus to the goal list, leaving only the find call's gain
    // and the later loss.
    focus.clear();
    w.findsetfocus();
    EXPECT_EQ(QApplication::focusWidget(), edit());
    w.GoalsBox->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(focus, (QStringList{QStringLiteral("got"), QStringLiteral("lost")}));
}

TEST_F(NativeControlsTest, SizeLimitsAreNeverSetInTheWindow) {
    carbon::HISize smallest, largest;
    // The smallest and largest sizes read back equal to each other, as the query reports them for
    // the field's handle.
    ASSERT_EQ(carbon::HIViewGetSizeConstraints(field().Handle(), &smallest, &largest), carbon::noErr);
    EXPECT_EQ(QSizeF(smallest.width, smallest.height), QSizeF(0, 16));
    EXPECT_EQ(QSizeF(largest.width, largest.height), QSizeF(0, 16));
}

TEST_F(NativeControlsTest, AClickOnTheFieldGoesToItAndOneElsewherePassesOn) {
    field().setText(QStringLiteral("abcdef"));
    w.GoalsBox->setFocus();
    // The click lands near the right end of the text, inside the field, with focus elsewhere
    // beforehand.
    QTest::mouseClick(edit(), Qt::LeftButton, {}, QPoint(edit()->width() - 30, edit()->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), edit());

    // Exactly one press reaching the title, with nothing logged, shows that the click outside was
    // passed on whole and without errors.
    PressCounter spy;
    w.StepsTitle->installEventFilter(&spy);
    QTest::mouseClick(w.StepsTitle, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spy.presses, 1);
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
}

TEST_F(NativeControlsTest, ACommandOfASearchMenuReachesTheWindowsHandler) {
    MacOSXMenu menu;
    menu.Append(QStringLiteral("Everything"));
    menu.Append(QStringLiteral("Names only"));
    field().setMenu(&menu);
    // The window's own handler is kept and wrapped, so the case records the item and still calls
    // through to it.
    const auto handler = field().onMenuChanged;
    ASSERT_TRUE(handler) << "the window handles MenuChanged";
    QList<qint32> chosen;
    field().onMenuChanged = [&](std::shared_ptr<MacOSXMenu> m, qint32 item) {
        chosen << item;
        EXPECT_EQ(m->Handle(), menu.Handle());
        handler(m, item);
    };
    // The chooser picks the second action, which is reported as item 2, since items count from 1.
    setPopupChooser([](QMenu& m, const QPoint&) { return m.actions().value(1); });
    field().setHasSearchIcon(true);
    edit()->searchAction()->trigger();
    // Handler and menu are put back before the check, so a failed expectation still leaves the
    // shared field as it was.
    field().onMenuChanged = handler;
    field().setMenu(nullptr);
    EXPECT_EQ(chosen, QList<qint32>{2});
}

TEST_F(NativeControlsTest, FailuresInTheWindowReachOnlyTheLogSinceNoErrorHandlerIsAttached) {
    // The failure only goes to the log: no error handler is attached, and the field still reports
    // itself visible afterwards.
    carbon::testing::injectStatus(QStringLiteral("HIViewSetVisible"), -50, 1);
    field().setVisible(true);
    EXPECT_EQ(log, QStringList{QStringLiteral("error: HIViewSetVisible failed with error #-50")});
    EXPECT_TRUE(field().Visible());

    log.clear();
    MacOSXSearchField second;
    QStringList errors;
    // A field of its own with an error handler: a failed creation reaches both the handler and the
    // log, and Create returns false.
    second.onError = [&](qint32 code, const QString& m) {
        errors << QStringLiteral("%1 %2").arg(code).arg(m);
    };
    carbon::testing::injectStatus(QStringLiteral("HISearchFieldCreate"), -108, 1);
    EXPECT_FALSE(second.Create(&w));
    EXPECT_EQ(errors, QStringList{QStringLiteral("-108 HISearchFieldCreate failed with error #-108")});
    EXPECT_EQ(log, QStringList{QStringLiteral("error: HISearchFieldCreate failed with error #-108")});
}

TEST_F(NativeControlsTest, TheHiddenCanvasFieldLiesAboveTheContentArea) {
    HISearchField* hidden = w.HISearchField1;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(w.layout().rect(hidden), QRect(232, -53, 196, 22));
    EXPECT_EQ(AnchorLayout::locks(hidden), Lock::Left | Lock::Top);
    // With no focus, keyboard navigation cannot land on a field that lies off the content area.
    EXPECT_EQ(hidden->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(hidden->isOpen());
    ASSERT_NE(hidden->HISearchFieldRef, 0u);
    QWidget* view = carbon::widgetOfView(hidden->HISearchFieldRef);
    ASSERT_NE(view, nullptr);
    EXPECT_LE(view->geometry().bottom(), 0) << "wholly outside the content area";
    EXPECT_TRUE(hidden->CancelButton());
    EXPECT_TRUE(hidden->SearchIcon());
    EXPECT_EQ(hidden->DescriptiveText(), QStringLiteral("Find"));
    // A zero reference means the menu made at opening was never attached to the native field.
    EXPECT_EQ(hidden->Menu()->Ref, 0u) << "the menu made at opening was dropped unattached";
}

TEST_F(NativeControlsTest, TheHiddenFieldsHandlers) {
    HISearchField* hidden = w.HISearchField1;
    hidden->setText(QStringLiteral("old"));
    w.goalLists().state.searchword = QStringLiteral("old");
    // Cancel empties the field and the search word first, then records one refresh in which both
    // are empty.
    w.HISearchField1_Cancel();
    EXPECT_EQ(hidden->Text(), QString());
    EXPECT_EQ(w.goalLists().state.searchword, QString());
    EXPECT_EQ(searches, QStringList{QStringLiteral("refresh \"\" with the field at \"\"")});

    auto menu = std::make_shared<MacMenu>();
    menu->Append(QStringLiteral("Goals"));
    menu->Append(QStringLiteral("Steps"));
    // Item 2 picks the second appended text. The descriptive text is set back afterwards because
    // the shared window's hidden field is expected to read "Find".
    w.HISearchField1_MenuItemSelected(menu, 2);
    EXPECT_EQ(hidden->DescriptiveText(), QStringLiteral("Steps"));
    hidden->setDescriptiveText(QStringLiteral("Find"));
}

TEST_F(NativeControlsTest, EveryButtonHasItsFaceAndTheDisabledOnesAreDimmed) {
    // Every button of the content area is gathered, and the count pins the set to seven.
    const QList<PlasticButtonClass*> buttons = w.content()->findChildren<PlasticButtonClass*>();
    ASSERT_EQ(buttons.size(), 7);
    for (PlasticButtonClass* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isOpen());
        EXPECT_EQ(b->height(), 25);
        EXPECT_EQ(b->TextFont, QStringLiteral("System"));
        // A button squeezed to no width with its pane has no backdrop worth checking, though its
        // other settings still apply.
        if (b->width() == 0) continue; // squeezed away with its pane
        EXPECT_EQ(b->backdrop().size(), b->size());
        EXPECT_EQ(b->mode(), b->Enabled() ? PlasticButtonClass::Normal : PlasticButtonClass::Dimmed);
    }
    // Disable and Enable switch the face at once, and the pair leaves the shared button enabled as
    // before.
    w.butGoalAdd->Disable();
    EXPECT_EQ(w.butGoalAdd->mode(), PlasticButtonClass::Dimmed);
    w.butGoalAdd->Enable();
    EXPECT_EQ(w.butGoalAdd->mode(), PlasticButtonClass::Normal);
}

} // namespace
