// The canvas-hosted search field: opening with its view over the canvas, properties that reach the view or
// are lost before it exists, the focus rule, its own events, the search menu, the view hidden with the
// canvas, closing, a failed creation and a function the look-up table does not give.
#include "controls/HISearchField.h"
#include "ControlsFixture.h"
#include "controls/MacMenu.h"
#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/CarbonViews.h"
#include "platform/mac/SearchFieldWidget.h"

#include <QAbstractButton>
#include <QMenu>
#include <cstring>

using namespace carbon;

namespace {

// The pane sits at (10,20) in content and the field at (20,30) in the pane, so the field's canvas
// is at (30,50) in content coordinates. Each callback appends its event's name to events, so a
// test can check both which events were raised and their order.
class HISearchFieldTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        pane = new QWidget(content);
        pane->setGeometry(10, 20, 300, 100);
        field = new HISearchField(pane);
        field->setGeometry(20, 30, 196, 22);
        field->onOpen = [this] { events << QStringLiteral("Open"); };
        field->onClose = [this] { events << QStringLiteral("Close"); };
        field->onGotFocus = [this] { events << QStringLiteral("GotFocus"); };
        field->onLostFocus = [this] { events << QStringLiteral("LostFocus"); };
        field->onCancel = [this] { events << QStringLiteral("Cancel"); };
        field->onTextAccepted = [this] { events << QStringLiteral("TextAccepted"); };
        field->onTextChanged = [this] { events << QStringLiteral("TextChanged"); };
        field->onMenuItemSelected = [this](std::shared_ptr<MacMenu> menu, qint32 item) {
            // Records the chosen item's text, which shows which entry of which menu was picked.
            events << QStringLiteral("MenuItemSelected %1").arg(menu->Text(item));
        };
    }
    // Looks up the widget behind the field's view ref. It has no widget before open() or after a
    // failed creation.
    SearchFieldWidget* view() const { return searchFieldWidget(field->HISearchFieldRef); }
    OSStatus focusEvent(ControlPartCode part) {
        ScopedEvent e(kEventClassControl, kEventControlSetFocusPart);
        e.set(kEventParamControlPart, typeControlPartCode, part);
        // Returns the status of the send, so a test can check that the focus event goes on to the
        // view's default handling.
        return e.sendTo(field->HISearchFieldRef);
    }
    QWidget* pane = nullptr;
    HISearchField* field = nullptr;
    QStringList events;
};

TEST_F(HISearchFieldTest, OpeningPutsTheViewOverTheCanvasInTheContentView) {
    carbon::testing::CallRecorder calls;
    // No view exists yet, so nothing is called. After opening, CancelButton() reads false and
    // Text() reads empty.
    field->setCancelButton(true); // before the view exists: lost
    field->setText(QStringLiteral("lost"));
    EXPECT_TRUE(calls.calls().isEmpty());
    field->open();
    EXPECT_EQ(events, QStringList{QStringLiteral("Open")});
    ASSERT_NE(field->HISearchFieldRef, 0u);
    EXPECT_EQ(HISearchField::ObjectMap().value(field->key()), field);
    EXPECT_EQ(view()->parentWidget(), content);
    // 10 + 20 = 30 and 20 + 30 = 50: the pane and field offsets added together.
    EXPECT_EQ(view()->geometry(), QRect(30, 50, 196, 22)) << "the canvas's bounds in window coordinates";
    EXPECT_TRUE(HIViewIsVisible(field->HISearchFieldRef));
    EXPECT_EQ(field->DescriptiveText(), QStringLiteral("Descriptive Text"));
    EXPECT_FALSE(field->CancelButton());
    EXPECT_FALSE(field->SearchIcon());
    EXPECT_EQ(field->Text(), QString());
    // Opening installs exactly one handler on the view.
    EXPECT_EQ(carbon::testing::handlerCount(field->HISearchFieldRef), 1);
    EXPECT_TRUE(calls.callsOf(QStringLiteral("HISearchFieldCreate")).size() == 1);
}

TEST_F(HISearchFieldTest, PropertiesReachTheView) {
    field->open();
    carbon::testing::CallRecorder calls;
    field->setCancelButton(false);
    field->setSearchIcon(true);
    // One call per property change; each call carries the masks to set and to clear, so switching
    // cancel off and the icon on takes two calls.
    EXPECT_EQ(calls.callsOf(QStringLiteral("HISearchFieldChangeAttributes")),
              (QStringList{QStringLiteral("HISearchFieldChangeAttributes(0,1)"),
                           QStringLiteral("HISearchFieldChangeAttributes(2,0)")}));
    field->setCancelButton(true);
    EXPECT_TRUE(field->CancelButton() && field->SearchIcon());
    EXPECT_TRUE(view()->cancelAction()->isVisible());
    field->setDescriptiveText(QStringLiteral("Find"));
    EXPECT_EQ(view()->placeholderText(), QStringLiteral("Find"));
    field->setText(QStringLiteral("hello world"));
    EXPECT_EQ(field->Text(), QStringLiteral("hello world"));
    // The filter matches both TextChanged and TextAccepted.
    EXPECT_TRUE(events.filter(QStringLiteral("Text")).isEmpty()) << "text set in code raises nothing";

    field->setSelStart(2);
    EXPECT_EQ(field->SelStart(), 2);
    EXPECT_EQ(field->SelLength(), 0);
    field->setSelLength(3);
    EXPECT_EQ(field->SelStart(), 2);
    // In "hello world", start 2 with length 3 selects "llo".
    EXPECT_EQ(view()->selectedText(), QStringLiteral("llo"));
    field->setSelStart(6);
    EXPECT_EQ(field->SelLength(), 3) << "the length is kept";
    // Start 6 with the kept length 3 selects "wor".
    EXPECT_EQ(view()->selectedText(), QStringLiteral("wor"));
}

TEST_F(HISearchFieldTest, FailedReadsGiveTheDefaults) {
    field->open();
    field->setText(QStringLiteral("abc"));
    field->setDescriptiveText(QStringLiteral("Find"));
    struct Case {
        const char* call;
        OSStatus status;
    };
    // Each Injection lasts only for its loop pass. With either read failing, the text reads empty
    // and the selection reads 0, 0.
    for (const Case& c : {Case{"GetControlData", -50}, Case{"GetControlDataSize", -50}}) {
        carbon::testing::Injection fail(QString::fromLatin1(c.call), c.status);
        EXPECT_EQ(field->Text(), QString()) << c.call;
        EXPECT_EQ(field->SelStart(), 0) << c.call;
        EXPECT_EQ(field->SelLength(), 0) << c.call;
    }
    carbon::testing::Injection fail(QStringLiteral("HISearchFieldCopyDescriptiveText"), -50);
    EXPECT_EQ(field->DescriptiveText(), QString());
    // Failed reads log nothing; only a failed creation writes to the log.
    EXPECT_TRUE(log.empty()) << "nothing but a failed creation is reported";
}

TEST_F(HISearchFieldTest, TheViewsEventsBecomeTheFieldsOwn) {
    showWindow();
    field->open();
    field->setCancelButton(true);
    // Focus is cleared before the events are cleared and then set again, so GotFocus is the first
    // event recorded.
    view()->clearFocus();
    events.clear();
    view()->setFocus();
    QTest::keyClicks(view(), QStringLiteral("ab"));
    QTest::keyClick(view(), Qt::Key_Return);
    QTest::mouseClick(view()->cancelButton(), Qt::LeftButton);
    // One TextChanged per typed character, then Return accepts the text and the cancel button
    // gives Cancel.
    EXPECT_EQ(events, (QStringList{QStringLiteral("GotFocus"), QStringLiteral("TextChanged"),
                                   QStringLiteral("TextChanged"), QStringLiteral("TextAccepted"),
                                   QStringLiteral("Cancel")}));
    // Cancel leaves the text as typed.
    EXPECT_EQ(field->Text(), QStringLiteral("ab")) << "the owner empties the text if it wants";

    ScopedEvent sizes(kEventClassControl, kEventControlGetSizeConstraints);
    EXPECT_EQ(sizes.sendTo(field->HISearchFieldRef), noErr);
    HISize untouched{-1, -1};
    // The size event is handled, but no maximum size is written, so reading it fails and untouched
    // keeps its values.
    EXPECT_NE(
        GetEventParameter(sizes.ref(), kEventParamMaximumSize, typeHISize, nullptr, 8, nullptr, &untouched),
        noErr)
        << "no size parameter is set";
}

TEST_F(HISearchFieldTest, TheFocusRuleAsksWhetherTheViewHasTheFocusBeforeItMoves) {
    showWindow();
    field->open();
    struct Case {
        ControlPartCode part;
        bool focused;
        const char* event; // "" for none
    };
    // Part 0 always loses the focus. Parts -1 and -2 lose it when focused and gain it otherwise.
    // Part 5 gains it only when not focused. Part 3 does nothing when not focused.
    const Case cases[] = {{0, true, "LostFocus"},  {0, false, "LostFocus"}, {-1, true, "LostFocus"},
                          {-1, false, "GotFocus"}, {-2, true, "LostFocus"}, {-2, false, "GotFocus"},
                          {5, true, ""},           {5, false, "GotFocus"},  {3, false, ""}};
    const WindowRef w = windowRefOf(window.get());
    for (const Case& c : cases) {
        // A zero view and part clear the keyboard focus, giving the unfocused start.
        SetKeyboardFocus(w, c.focused ? field->HISearchFieldRef : 0, c.focused ? kControlEditTextPart : 0);
        ASSERT_EQ(field->HasFocus(), c.focused);
        events.clear();
        // Every case answers unhandled, so the view's own focus handling still runs after the
        // field's event.
        EXPECT_EQ(focusEvent(c.part), eventNotHandledErr);
        EXPECT_EQ(events, *c.event ? QStringList{QString::fromLatin1(c.event)} : QStringList{})
            << c.part << (c.focused ? " focused" : " not focused");
    }
    // When the focus cannot be read, the field reports that it has no focus.
    carbon::testing::Injection fail(QStringLiteral("GetKeyboardFocus"), -50);
    EXPECT_FALSE(field->HasFocus());
}

TEST_F(HISearchFieldTest, SearchMenuCommandsAndAssignments) {
    showWindow();
    field->open();
    field->setSearchIcon(true);
    // Before setMenu, Menu() gives a wrapper with a zero Ref, not null; null is only for a field
    // without a view.
    EXPECT_EQ(field->Menu()->Ref, 0u) << "a MacMenu holding no menu";
    MacMenu menu;
    menu.Append(QStringLiteral("Goals"));
    menu.Append(QStringLiteral("Steps"));
    field->setMenu(&menu);
    EXPECT_EQ(carbon::testing::handlerCount(menu.Ref), 1);
    // Each call makes a new wrapper, but both hold the same menu.
    auto a = field->Menu(), b = field->Menu();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Ref, menu.Ref);
    EXPECT_EQ(b->Ref, menu.Ref);

    // The chooser picks the second action, "Steps"; value() gives null if the index is out of
    // range.
    setPopupChooser([](QMenu& m, const QPoint&) { return m.actions().value(1); });
    events.clear();
    view()->searchAction()->trigger();
    EXPECT_EQ(events, QStringList{QStringLiteral("MenuItemSelected Steps")});

    // Without a handler no wrapper is made, and the command is still handled.
    field->onMenuItemSelected = {};
    // Taken before the send, to show that handling the command retains nothing when no handler is
    // set.
    const int counts = carbon::testing::retainCount(menu.Ref);
    ScopedEvent command(kEventClassCommand, kEventCommandProcess);
    QByteArray record(kHICommandSize, '\0');
    // The field reads the menu from the command record, so menu.Ref is written 8 bytes into the
    // zeroed record.
    std::memcpy(record.data() + 8, &menu.Ref, 4);
    SetEventParameter(command.ref(), kEventParamDirectObject, typeHICommand, kHICommandSize,
                      record.constData());
    carbon::testing::CallRecorder calls;
    EXPECT_EQ(command.sendTo(menu.Ref), noErr);
    EXPECT_TRUE(calls.callsOf(QStringLiteral("RetainMenu")).isEmpty());
    EXPECT_EQ(carbon::testing::retainCount(menu.Ref), counts);

    ScopedEvent enable(kEventClassMenu, kEventMenuEnableItems);
    EXPECT_EQ(enable.sendTo(menu.Ref), noErr);

    field->setMenu(nullptr);
    EXPECT_EQ(field->Menu()->Ref, 0u);
    // Removing the menu leaves the one handler installed earlier and adds none.
    EXPECT_EQ(carbon::testing::handlerCount(menu.Ref), 1) << "removing installs nothing";
}

TEST_F(HISearchFieldTest, PaintKeepsTheFrameAndEnabledStateInStep) {
    showWindow();
    field->open();
    field->move(40, 5);
    field->setEnabled(false);
    field->repaint();
    // The move to (40,5) inside the pane at (10,20) places the view at (50,25); repaint brings
    // both the frame and the disabled state to the view.
    EXPECT_EQ(view()->geometry(), QRect(50, 25, 196, 22));
    EXPECT_FALSE(view()->isEnabled());
}

// A hidden field leaves no view on screen for a screen reader to list, opened hidden or hidden later.
TEST_F(HISearchFieldTest, TheViewShowsAndHidesWithTheCanvas) {
    showWindow();
    field->hide();
    field->open();
    EXPECT_FALSE(HIViewIsVisible(field->HISearchFieldRef));
    EXPECT_FALSE(view()->isVisible());
    field->show();
    EXPECT_TRUE(HIViewIsVisible(field->HISearchFieldRef));
    EXPECT_TRUE(view()->isVisible());
    field->setVisible(false);
    EXPECT_FALSE(view()->isVisible());
    HISearchField noView;
    // This field was never opened, so hide() has no view to reach and must not fail.
    noView.hide(); // nothing to hide with it
}

TEST_F(HISearchFieldTest, AClickOnTheCanvasIsTrackedByTheView) {
    showWindow();
    field->open();
    field->setText(QStringLiteral("abcdef"));
    carbon::testing::CallRecorder calls;
    EXPECT_TRUE(field->onMouseDown(3, 4));
    EXPECT_EQ(calls.callsOf(QStringLiteral("HandleControlClick")),
              QStringList{QStringLiteral("HandleControlClick(33,54)")})
        << "in window coordinates";
    EXPECT_TRUE(view()->hasFocus());
    field->close();
    HISearchField noView;
    // Returns true even when there is no view to track the click.
    EXPECT_TRUE(noView.onMouseDown(3, 4)) << "True for every click";
}

TEST_F(HISearchFieldTest, ClosingRaisesCloseAndLaterEventsFindNoField) {
    field->open();
    const HIViewRef ref = field->HISearchFieldRef;
    events.clear();
    field->close();
    // A second close raises no second Close event.
    field->close();
    EXPECT_EQ(events, QStringList{QStringLiteral("Close")});
    EXPECT_FALSE(HISearchField::ObjectMap().contains(field->key()));
    EXPECT_TRUE(carbon::testing::viewExists(ref)) << "the view stays with the window";
    ScopedEvent accepted(kEventClassTextField, kEventTextAccepted);
    // The ref no longer maps to a field, so the event goes unanswered and raises nothing.
    EXPECT_EQ(accepted.sendTo(ref), eventNotHandledErr);
    // A key that is not in the map is also left unhandled.
    EXPECT_EQ(HISearchField::ForwardCarbonEventToObject(0, accepted.ref(), 0xFFFFFFF0u), eventNotHandledErr);
    EXPECT_EQ(events, QStringList{QStringLiteral("Close")});
}

TEST_F(HISearchFieldTest, AFailedCreationIsLoggedOnceAndLeavesAFieldWithoutAView) {
    // Count 1 fails only this creation.
    carbon::testing::injectStatus(QStringLiteral("HISearchFieldCreate"), -108, 1);
    field->open();
    EXPECT_EQ(events, QStringList{QStringLiteral("Open")});
    EXPECT_EQ(log,
              std::vector<LogLine>{errorLine(QStringLiteral("HISearchFieldCreate failed with error -108."))});
    EXPECT_EQ(field->HISearchFieldRef, 0u);
    carbon::testing::CallRecorder calls;
    field->setCancelButton(true);
    field->setText(QStringLiteral("x"));
    EXPECT_EQ(field->Text(), QString());
    EXPECT_EQ(field->DescriptiveText(), QString());
    EXPECT_EQ(field->SelStart() + field->SelLength(), 0);
    EXPECT_FALSE(field->CancelButton() || field->SearchIcon() || field->HasFocus());
    EXPECT_EQ(field->Menu(), nullptr);
    field->repaint();
    // A field without a view answers defaults to every read and setter and calls the platform for
    // none of them.
    EXPECT_TRUE(calls.calls().isEmpty()) << calls.calls().join(' ').toStdString();
}

TEST_F(HISearchFieldTest, AFunctionTheTableDoesNotGiveEndsOnlyTheOperationThatNeededIt) {
    // The look-up table stops giving this function, so open() stops where it is needed; that comes
    // after creation and before Open is raised.
    carbon::testing::hideFunction(QStringLiteral("HIViewSetVisible"));
    field->open();
    EXPECT_TRUE(events.isEmpty()) << "opening ended at the look-up, before Open";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, services::LogLevel::Error);
    EXPECT_TRUE(log[0].text.contains(QStringLiteral("HIViewSetVisible")));
    EXPECT_TRUE(log[0].text.contains(QStringLiteral("Carbon.framework")));
    ASSERT_NE(field->HISearchFieldRef, 0u) << "what ran before it stays done";

    carbon::testing::hideFunction(QStringLiteral("HISearchFieldChangeAttributes"));
    // Outside the platform's callback the lookup failure reaches the caller as FunctionNotFound.
    EXPECT_THROW(field->setCancelButton(true), FunctionNotFound);
    EXPECT_EQ(field->Text(), QString()) << "other operations go on";

    // In the platform's callback the failure ends the handling and the event goes on.
    carbon::testing::hideFunction(QStringLiteral("GetEventKind"));
    ScopedEvent accepted(kEventClassTextField, kEventTextAccepted);
    EXPECT_EQ(accepted.sendTo(field->HISearchFieldRef), eventNotHandledErr);
    // Inside the callback the failure is caught and logged, which is the second log line.
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
