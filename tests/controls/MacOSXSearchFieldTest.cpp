// The native search field on a plain window: creation and its failures, the frame, every property with its
// default and its failure report, the text conversions, the registry, and the routing of each platform event
// to the field's own events with the answer given back to the platform.
#include "controls/MacOSXSearchField.h"
#include "ControlsFixture.h"
#include "controls/MacOSXMenu.h"
#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/CarbonViews.h"
#include "support/ControlSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <cstring>

using namespace carbon;

namespace {

class SearchFieldTest : public ControlsFixture {
protected:
    // Puts a label at (200,100), 120 by 30, well clear of the 150 by 20 frame that create() gives
    // the field at (10,10), so a point such as (250,110) lies on the label and not on the field.
    // listen runs before any Create, so the Open that Create raises is recorded.
    void SetUp() override {
        ControlsFixture::SetUp();
        other = new QLabel(QStringLiteral("elsewhere"), content);
        other->setGeometry(200, 100, 120, 30);
        listen(field);
    }
    // Destroy comes before the fixture's own teardown. In the Destroy test it runs a second time
    // on a field that is already destroyed.
    void TearDown() override {
        field.Destroy();
        ControlsFixture::TearDown();
    }
    // Every event of the field goes into `events`.
    void listen(MacOSXSearchField& f) {
        f.onLostFocus = [this] { events << QStringLiteral("LostFocus"); };
        f.onGotFocus = [this] { events << QStringLiteral("GotFocus"); };
        f.onSearch = [this](const QString& text) { events << QStringLiteral("Search ") + text; };
        // Records the field's Text at the moment SearchCleared is raised, which shows whether the
        // owner is told before or after the text is emptied.
        f.onSearchCleared = [this, &f] {
            events << QStringLiteral("SearchCleared with \"%1\"").arg(f.Text());
        };
        f.onOpen = [this] { events << QStringLiteral("Open"); };
        f.onClose = [this] { events << QStringLiteral("Close"); };
        // Errors are recorded as "Error <code> <message>", and the failure tests match that whole
        // line.
        f.onError = [this](qint32 code, const QString& m) {
            events << QStringLiteral("Error %1 %2").arg(code).arg(m);
        };
        f.onEnableMenuItems = [this] { events << QStringLiteral("EnableMenuItems"); };
        // The menu is compared by handle with searchMenu. A null pointer or any other handle
        // prints "other".
        f.onMenuChanged = [this](std::shared_ptr<MacOSXMenu> menu, qint32 item) {
            events << QStringLiteral("MenuChanged %1 %2")
                          .arg(menu && menu->Handle() == searchMenu ? "search" : "other")
                          .arg(item);
        };
    }
    // Sets the frame one member at a time and then clears events and log, so a test sees only what
    // follows: the Open from Create and anything the setters record are dropped. ASSERT_TRUE
    // returns from create early if Create fails.
    void create() {
        ASSERT_TRUE(field.Create(window.get()));
        field.setLeft(10);
        field.setTop(10);
        field.setWidth(150);
        field.setHeight(20);
        events.clear();
        log.clear();
    }
    // Sends an event with no parameters, and a zero target means the field's own view. The status
    // returned is what the dispatch answered; tests compare it with noErr or eventNotHandledErr to
    // tell whether the field consumed the event.
    OSStatus send(OSType eventClass, quint32 kind, Handle32 to = 0) {
        ScopedEvent e(eventClass, kind);
        return e.sendTo(to ? to : field.Handle());
    }
    // Puts the part code in kEventParamControlPart, the parameter the field reads to decide
    // between GotFocus and LostFocus.
    OSStatus sendFocus(ControlPartCode part) {
        ScopedEvent e(kEventClassControl, kEventControlSetFocusPart);
        e.set(kEventParamControlPart, typeControlPartCode, part);
        return e.sendTo(field.Handle());
    }
    // The Qt widget that shows the field, used to check geometry, text, focus and the button
    // actions directly.
    SearchFieldWidget* edit() const { return field.widget(); }

    MacOSXSearchField field;
    QLabel* other = nullptr;
    QStringList events;
    // Stays 0 until a test hands a menu to the field. The MenuChanged recorder compares against
    // it.
    MenuRef searchMenu = 0;
};

TEST_F(SearchFieldTest, CreateAddsTheViewAtTheTopLeftOfTheContentView) {
    ASSERT_TRUE(field.Create(window.get()));
    EXPECT_EQ(events, QStringList{QStringLiteral("Open")});
    // Create places the view at (0,0) of the content view and appends the field to the registry.
    // It installs exactly one handler on the view and one on the window for mouse clicks.
    EXPECT_NE(field.pHandle, 0u);
    EXPECT_EQ(field.MyContentView, MacOSXSearchFieldModule::GetContentViewForWindow(window.get()));
    EXPECT_EQ(carbon::testing::parentOf(field.pHandle), field.MyContentView);
    EXPECT_EQ(edit()->parentWidget(), content);
    EXPECT_EQ(field.Left(), 0);
    EXPECT_EQ(field.Top(), 0);
    EXPECT_EQ(MacOSXSearchField::SearchFields().back(), &field);
    EXPECT_EQ(carbon::testing::handlerCount(field.pHandle), 1);
    EXPECT_EQ(carbon::testing::handlerCount(windowRefOf(window.get())), 1) << "the window's mouse handler";
    EXPECT_TRUE(log.empty());
}

TEST_F(SearchFieldTest, CreateWithoutAWindowOpensInNoWindow) {
    // With no window there is no content view: the view gets no parent and no owner, yet it still
    // gets its handler and Open is still raised.
    ASSERT_TRUE(field.Create(nullptr));
    EXPECT_EQ(events, QStringList{QStringLiteral("Open")});
    EXPECT_EQ(field.MyContentView, 0u);
    EXPECT_EQ(carbon::testing::parentOf(field.pHandle), 0u);
    EXPECT_EQ(GetControlOwner(field.pHandle), 0u);
    EXPECT_EQ(carbon::testing::handlerCount(field.pHandle), 1);
}

TEST_F(SearchFieldTest, CreateFailuresAreReportedAndLogged) {
    {
        carbon::testing::Injection fail(QStringLiteral("HISearchFieldCreate"), -108);
        EXPECT_FALSE(field.Create(window.get()));
    }
    // The status travels both as the event's code and inside the message.
    EXPECT_EQ(events, QStringList{QStringLiteral("Error -108 HISearchFieldCreate failed with error #-108")});
    EXPECT_EQ(log,
              std::vector<LogLine>{errorLine(QStringLiteral("HISearchFieldCreate failed with error #-108"))});

    // A window whose content view is not found: the view is made and registered, then the field gives up.
    events.clear();
    log.clear();
    // Giving the view that GetContentViewForWindow returns another ID is enough for Create to miss
    // it. The field stays registered, as FindSearchField shows, even though Create answers false.
    HIViewSetID(MacOSXSearchFieldModule::GetContentViewForWindow(window.get()), HIViewID{fourCC("none"), 1});
    EXPECT_FALSE(field.Create(window.get()));
    // This message carries no status, so the code passed to Error is 0.
    EXPECT_EQ(events, QStringList{QStringLiteral("Error 0 Could not locate window's content view")});
    EXPECT_EQ(log, std::vector<LogLine>{errorLine(QStringLiteral("Could not locate window's content view"))});
    EXPECT_NE(field.pHandle, 0u);
    EXPECT_EQ(MacOSXSearchField::FindSearchField(field.pHandle), &field);

    // Without an Error handler only the log line is written.
    MacOSXSearchField quiet;
    log.clear();
    // The content view gets its content ID back first, so this Create gets past the lookup and
    // fails at adding the subview instead.
    HIViewSetID(viewOfWidget(content), kHIViewWindowContentID);
    carbon::testing::Injection fail(QStringLiteral("HIViewAddSubview"), -50);
    EXPECT_FALSE(quiet.Create(window.get()));
    EXPECT_EQ(log,
              std::vector<LogLine>{errorLine(QStringLiteral("HIViewAddSubview failed with error #-50"))});
}

TEST_F(SearchFieldTest, WithoutAViewEverythingAnswersItsDefaultAndCallsNothing) {
    // Before Create there is no view. Getters answer zero, false, empty or null, and setters do
    // nothing. The recorder proves that no platform function is called and that no Error is
    // raised.
    carbon::testing::CallRecorder calls;
    EXPECT_EQ(field.Left() + field.Top() + field.Width() + field.Height(), 0);
    field.setLeft(5);
    field.setWidth(5);
    field.SetFocus();
    field.setPlaceholder(QStringLiteral("Find"));
    field.setEnabled(true);
    field.setHasCancelButton(true);
    field.setHasSearchIcon(true);
    field.setVisible(true);
    field.setActive(true);
    field.setMaxWidth(9);
    field.setMinWidth(9);
    field.setMenu(nullptr);
    field.ChangeAttributes(1, 0);
    EXPECT_EQ(field.Placeholder(), QString());
    EXPECT_FALSE(field.Enabled() || field.HasCancelButton() || field.HasSearchIcon() || field.Visible() ||
                 field.Active() || field.TestAttribute(0));
    EXPECT_EQ(field.MaxWidth() + field.MinWidth(), 0);
    EXPECT_EQ(field.Menu(), nullptr);
    EXPECT_TRUE(calls.calls().isEmpty()) << calls.calls().join(' ').toStdString();
    EXPECT_TRUE(events.isEmpty());

    // Text has no such test: reading fails quietly, writing fails with a report.
    EXPECT_EQ(field.Text(), QString());
    EXPECT_TRUE(events.isEmpty());
    field.setText(QStringLiteral("x"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("Error "))) << events[0].toStdString();
    // The status is not fixed by this test, so the expected message takes its number from the
    // second word of the recorded event.
    EXPECT_TRUE(events[0].endsWith(
        QStringLiteral("SetControlData failed with error #%1").arg(events[0].section(' ', 1, 1))));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SearchFieldTest, FrameSettersReplaceOneMember) {
    create();
    EXPECT_EQ(edit()->geometry(), QRect(10, 10, 150, 20));
    // Each frame setter replaces one member and keeps the other three.
    field.setLeft(30);
    EXPECT_EQ(edit()->geometry(), QRect(30, 10, 150, 20));
    field.setHeight(22);
    EXPECT_EQ(QRect(field.Left(), field.Top(), field.Width(), field.Height()), QRect(30, 10, 150, 22));

    carbon::testing::Injection fail(QStringLiteral("HIViewSetFrame"), -50);
    // The failed frame write is reported, and the top keeps its old value of 10.
    field.setTop(40);
    EXPECT_EQ(events, QStringList{QStringLiteral("Error -50 HIViewSetFrame failed with error #-50")});
    EXPECT_EQ(log, std::vector<LogLine>{errorLine(QStringLiteral("HIViewSetFrame failed with error #-50"))});
    EXPECT_EQ(field.Top(), 10);
}

TEST_F(SearchFieldTest, PropertiesReachTheViewAndComeBack) {
    create();
    field.setPlaceholder(QStringLiteral("Find"));
    EXPECT_EQ(field.Placeholder(), QStringLiteral("Find"));
    EXPECT_EQ(edit()->placeholderText(), QStringLiteral("Find"));

    field.setHasCancelButton(true);
    // setHasSearchIcon changes the attributes through HISearchFieldChangeAttributes, as the
    // failure table shows, and the cancel bit set just before survives that change.
    field.setHasSearchIcon(true);
    EXPECT_TRUE(field.HasCancelButton()) << "the search icon keeps the cancel button as it was";
    EXPECT_TRUE(edit()->cancelAction()->isVisible());
    EXPECT_TRUE(edit()->searchAction()->isVisible());
    field.setHasCancelButton(false);
    EXPECT_FALSE(field.HasCancelButton());
    EXPECT_TRUE(field.HasSearchIcon());

    field.setEnabled(false);
    EXPECT_FALSE(field.Enabled());
    EXPECT_FALSE(edit()->isEnabled());
    field.setEnabled(true);
    EXPECT_TRUE(field.Enabled());
    field.setVisible(false);
    EXPECT_FALSE(field.Visible());
    field.setVisible(true);
    EXPECT_TRUE(field.Visible());
    field.setActive(false);
    EXPECT_FALSE(field.Active());
    field.setMaxWidth(300);
    field.setMinWidth(40);
    EXPECT_EQ(field.MaxWidth(), 300);
    EXPECT_EQ(field.MinWidth(), 40);

    // Mixes accented letters with an emoji that takes two UTF-16 code units, so the round trip
    // through the view covers more than the Basic Multilingual Plane.
    const QString typed = QStringLiteral("Grüße 🎯 naïve");
    field.setText(typed);
    EXPECT_EQ(field.Text(), typed) << "exactly the text, non-ASCII characters included";
    EXPECT_EQ(edit()->text(), typed);
    EXPECT_TRUE(events.isEmpty()) << "writing Text raises neither Search nor SearchCleared";

    // liveStrings counts strings not yet released. Five Text reads and one Placeholder read must
    // leave the count where it was.
    const int strings = carbon::testing::liveStrings();
    for (int i = 0; i < 5; ++i)
        field.Text();
    field.Placeholder();
    EXPECT_EQ(carbon::testing::liveStrings(), strings) << "every string read is given back";
}

TEST_F(SearchFieldTest, EveryFailedPropertyCallRaisesErrorAndLogsTheSameLine) {
    create();
    struct Case {
        const char* call;
        std::function<void()> use;
    };
    // Each row names one platform call and a use that reaches it. A getter whose call fails
    // answers its default (empty, null or 0), as the checks inside the rows show. Width reads the
    // whole frame through HIViewGetFrame.
    const Case cases[] = {
        {"HISearchFieldSetDescriptiveText", [this] { field.setPlaceholder(QStringLiteral("x")); }},
        {"HISearchFieldCopyDescriptiveText", [this] { EXPECT_EQ(field.Placeholder(), QString()); }},
        {"HIViewSetEnabled", [this] { field.setEnabled(false); }},
        {"HISearchFieldChangeAttributes", [this] { field.setHasSearchIcon(true); }},
        {"HIViewSetVisible", [this] { field.setVisible(true); }},
        {"HIViewSetActivated", [this] { field.setActive(true); }},
        {"GetControlData", [this] { EXPECT_EQ(field.Text(), QString()); }},
        {"SetControlData", [this] { field.setText(QStringLiteral("x")); }},
        {"HIViewSetMaximum", [this] { field.setMaxWidth(1); }},
        {"HIViewSetMinimum", [this] { field.setMinWidth(1); }},
        {"HISearchFieldGetSearchMenu", [this] { EXPECT_EQ(field.Menu(), nullptr); }},
        {"HISearchFieldSetSearchMenu", [this] { field.setMenu(nullptr); }},
        {"HIViewGetFrame", [this] { EXPECT_EQ(field.Width(), 0); }},
        {"SetKeyboardFocus", [this] { field.SetFocus(); }},
    };
    for (const Case& c : cases) {
        events.clear();
        log.clear();
        const QString name = QString::fromLatin1(c.call);
        // Arms a -25 status for this row's call, so the one use must raise exactly one Error and
        // log the same line.
        carbon::testing::injectStatus(name, -25, 1);
        c.use();
        const QString line = name + QStringLiteral(" failed with error #-25");
        EXPECT_EQ(events, QStringList{QStringLiteral("Error -25 ") + line}) << c.call;
        EXPECT_EQ(log, std::vector<LogLine>{errorLine(line)}) << c.call;
    }
    // Without a handler of Error the log line alone.
    field.onError = {};
    log.clear();
    carbon::testing::injectStatus(QStringLiteral("SetKeyboardFocus"), -30, 1);
    field.SetFocus();
    EXPECT_EQ(log,
              std::vector<LogLine>{errorLine(QStringLiteral("SetKeyboardFocus failed with error #-30"))});
}

// An empty string, plain ASCII and CJK text with a symbol and an accent all survive the round
// trip. Even an empty QString gives a non-null ref, and a null ref converts to an empty QString.
TEST_F(SearchFieldTest, TextConversionsCarryAnyText) {
    for (const QString& text : {QString(), QStringLiteral("plain"), QStringLiteral("日本語 ✓ é")}) {
        const CFStringRef s = MacOSXSearchField::CFStringFromVellumString(text);
        ASSERT_NE(s, 0u);
        EXPECT_EQ(MacOSXSearchField::VellumStringFromCFString(s), text);
        CFRelease(s);
    }
    EXPECT_EQ(MacOSXSearchField::VellumStringFromCFString(0), QString());
}

TEST_F(SearchFieldTest, RegisteringTwiceKeepsOneEntryAndOneHandler) {
    create();
    const auto before = MacOSXSearchField::SearchFields().size();
    // Registering a field that is already in the registry is ignored: neither the list nor the
    // view's handler count grows.
    MacOSXSearchField::RegisterSearchField(&field);
    EXPECT_EQ(MacOSXSearchField::SearchFields().size(), before);
    EXPECT_EQ(carbon::testing::handlerCount(field.pHandle), 1);
}

TEST_F(SearchFieldTest, DestroyLeavesTheRegistryAndLaterEventsFindNoField) {
    create();
    const HIViewRef view = field.pHandle;
    // Destroy raises Close, clears pHandle and removes the field from the registry, but leaves the
    // view in the window. An event sent later to that view finds no field and is passed on.
    field.Destroy();
    EXPECT_EQ(events, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(field.pHandle, 0u);
    EXPECT_EQ(MacOSXSearchField::FindSearchField(view), nullptr);
    EXPECT_TRUE(carbon::testing::viewExists(view)) << "the view stays where it is";
    events.clear();
    EXPECT_EQ(send(kEventClassTextField, kEventTextAccepted, view), eventNotHandledErr);
    EXPECT_TRUE(events.isEmpty());

    // A field that goes without Destroy leaves nothing behind either.
    HIViewRef gone = 0;
    {
        // Leaving the scope ends the field without Destroy. The later lookup and event show that
        // it is no longer in the registry.
        MacOSXSearchField temporary;
        ASSERT_TRUE(temporary.Create(window.get()));
        gone = temporary.pHandle;
    }
    EXPECT_EQ(MacOSXSearchField::FindSearchField(gone), nullptr);
    EXPECT_EQ(send(kEventClassTextField, kEventTextAccepted, gone), eventNotHandledErr);
}

// ---- routing

TEST_F(SearchFieldTest, AcceptingTheTextSearchesOrClears) {
    create();
    field.setText(QStringLiteral("report"));
    // With text, accepting raises Search with that text. With empty text it raises SearchCleared
    // instead. Both are answered noErr.
    EXPECT_EQ(send(kEventClassTextField, kEventTextAccepted), noErr);
    field.setText(QString());
    EXPECT_EQ(send(kEventClassTextField, kEventTextAccepted), noErr);
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("Search report"), QStringLiteral("SearchCleared with \"\"")}));

    // Search is raised only for an owner that handles it.
    events.clear();
    // With no Search handler the event is still answered noErr, and nothing is recorded.
    field.onSearch = {};
    field.setText(QStringLiteral("x"));
    EXPECT_EQ(send(kEventClassTextField, kEventTextAccepted), noErr);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SearchFieldTest, TypingWithLiveSearchOffOnlyShowsTheCancelButton) {
    create();
    showWindow();
    // With LiveSearch off, typing only shows or hides the cancel button as the text becomes
    // non-empty or empty. Search waits for Return, and the GotFocus from setFocus stays in events.
    field.LiveSearch = false;
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_A);
    EXPECT_TRUE(field.HasCancelButton());
    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_FALSE(field.HasCancelButton());
    EXPECT_EQ(events, QStringList{QStringLiteral("GotFocus")});
    // A TextDidChange sent directly is passed on while LiveSearch is off.
    EXPECT_EQ(send(kEventClassTextField, kEventTextDidChange), eventNotHandledErr);

    QTest::keyClicks(edit(), QStringLiteral("ab"));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(events.last(), QStringLiteral("Search ab"));
}

TEST_F(SearchFieldTest, TypingWithLiveSearchOnSearchesTheWholeTextEachTime) {
    create();
    showWindow();
    edit()->setFocus();
    // Drops the GotFocus so that only the searches are compared.
    events.clear();
    QTest::keyClicks(edit(), QStringLiteral("ab"));
    QTest::keyClick(edit(), Qt::Key_Backspace);
    QTest::keyClick(edit(), Qt::Key_Backspace);
    // Every change raises Search with the whole text: "a", "ab", then "a" after one Backspace.
    // When the last character goes, SearchCleared is raised with the already empty text.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Search a"), QStringLiteral("Search ab"),
                                   QStringLiteral("Search a"), QStringLiteral("SearchCleared with \"\"")}));
}

TEST_F(SearchFieldTest, CancelButtonClearsAfterTellingTheOwner) {
    create();
    showWindow();
    edit()->setFocus();
    QTest::keyClicks(edit(), QStringLiteral("old"));
    // With LiveSearch off, the single SearchCleared recorded is the button's own.
    field.LiveSearch = false;
    events.clear();
    ASSERT_TRUE(field.HasCancelButton());
    QAbstractButton* cancel = edit()->cancelButton();
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The owner sees the text "old" in SearchCleared, and only after that is the text emptied and
    // the button hidden.
    EXPECT_EQ(events, QStringList{QStringLiteral("SearchCleared with \"old\"")});
    EXPECT_EQ(field.Text(), QString());
    EXPECT_FALSE(field.HasCancelButton());
    EXPECT_FALSE(edit()->cancelAction()->isVisible());

    field.setText(QStringLiteral("again"));
    // A CancelClicked event sent directly is answered noErr.
    EXPECT_EQ(send(kEventClassSearchField, kEventSearchFieldCancelClicked), noErr);
}

TEST_F(SearchFieldTest, ClicksOnTheFieldGoToItAndOthersPassOn) {
    create();
    showWindow();
    field.setText(QStringLiteral("abcdef"));
    other->setFocus();

    // Maps a point from content coordinates to the top-level window's, which is what
    // kEventParamWindowMouseLocation carries. It sends to the window, where the field's mouse
    // handler sits.
    auto mouseAt = [this](quint32 kind, QPoint inContent) {
        ScopedEvent e(kEventClassMouse, kind);
        const QPoint inTop = content->mapTo(window.get(), inContent);
        e.set(kEventParamWindowMouseLocation, typeHIPoint, HIPoint{float(inTop.x()), float(inTop.y())});
        return e.sendTo(windowRefOf(window.get()));
    };
    // (250,110) is on the label, so the window's handler passes both events on.
    EXPECT_EQ(mouseAt(kEventMouseDown, QPoint(250, 110)), eventNotHandledErr);
    EXPECT_EQ(mouseAt(kEventMouseUp, QPoint(250, 110)), eventNotHandledErr);
    EXPECT_FALSE(edit()->hasFocus());
    // (40,20) lies inside the field's frame (10,10,150,20), so the click is handed to the view and
    // answered noErr.
    EXPECT_EQ(mouseAt(kEventMouseDown, QPoint(40, 20)), noErr);
    EXPECT_EQ(mouseAt(kEventMouseUp, QPoint(40, 20)), noErr);
    EXPECT_TRUE(edit()->hasFocus()) << "the click was handed to the view";

    // Real clicks: one on the label reaches the label, one on the field moves its cursor.
    PressCounter spy;
    other->installEventFilter(&spy);
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(spy.presses, 1);
    // The cursor starts after all six characters. A click 12 pixels from the left edge must bring
    // it before the third character.
    edit()->setCursorPosition(6);
    QTest::mouseClick(edit(), Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_LT(edit()->cursorPosition(), 3);
    EXPECT_TRUE(events.filter(QStringLiteral("Error")).isEmpty());

    // A failed hand-over is reported and the event goes on.
    carbon::testing::Injection fail(QStringLiteral("HIViewClick"), -50);
    // The click answers eventNotHandledErr after the failure, so the window still gets it.
    EXPECT_EQ(mouseAt(kEventMouseDown, QPoint(40, 20)), eventNotHandledErr);
    EXPECT_EQ(events.last(), QStringLiteral("Error -50 HIViewClick failed with error #-50"));
}

TEST_F(SearchFieldTest, FocusPartsTellTheOwnerBeforeTheFocusMoves) {
    create();
    const struct {
        ControlPartCode part;
        const char* event;
    } cases[] = {{0, "LostFocus"}, {5, "GotFocus"}, {-1, "GotFocus"}, {-2, "GotFocus"}};
    for (const auto& c : cases) {
        events.clear();
        EXPECT_EQ(sendFocus(c.part), eventNotHandledErr);
        EXPECT_EQ(events, QStringList{QString::fromLatin1(c.event)}) << c.part;
    }
    events.clear();
    // When the part cannot be read, Error is raised with that status, and neither focus event is
    // recorded.
    carbon::testing::Injection fail(QStringLiteral("GetEventParameter"), -9870, 1);
    EXPECT_EQ(sendFocus(5), eventNotHandledErr);
    EXPECT_EQ(events, QStringList{QStringLiteral("Error -9870 GetEventParameter failed with error #-9870")});
}

TEST_F(SearchFieldTest, RealFocusChangesReachTheOwner) {
    create();
    showWindow();
    other->setFocusPolicy(Qt::StrongFocus);
    other->setFocus();
    events.clear();
    // Real focus moves reach the owner: SetFocus gives GotFocus and the label taking focus gives
    // LostFocus, twice over.
    field.SetFocus();
    EXPECT_TRUE(edit()->hasFocus());
    other->setFocus(Qt::MouseFocusReason);
    field.SetFocus();
    edit()->clearFocus();
    EXPECT_EQ(events, (QStringList{QStringLiteral("GotFocus"), QStringLiteral("LostFocus"),
                                   QStringLiteral("GotFocus"), QStringLiteral("LostFocus")}));
    // Starts at 1 so that a call leaving it untouched would fail the check. After clearFocus the
    // window reports no focused view.
    HIViewRef focused = 1;
    EXPECT_EQ(GetKeyboardFocus(windowRefOf(window.get()), &focused), noErr);
    EXPECT_EQ(focused, 0u);
}

TEST_F(SearchFieldTest, SizeLimitsReportTheWidthsAndAFixedHeight) {
    create();
    HISize smallest, largest;
    ASSERT_EQ(HIViewGetSizeConstraints(field.pHandle, &smallest, &largest), noErr);
    // The height is always 16. Widths never set answer 0 for both the smallest and the largest
    // size.
    EXPECT_EQ(QSizeF(smallest.width, smallest.height), QSizeF(0, 16));
    EXPECT_EQ(QSizeF(largest.width, largest.height), QSizeF(0, 16)) << "never set: width 0";
    field.setMaxWidth(320);
    field.setMinWidth(60);
    ASSERT_EQ(HIViewGetSizeConstraints(field.pHandle, &smallest, &largest), noErr);
    EXPECT_EQ(QSizeF(smallest.width, smallest.height), QSizeF(60, 16));
    EXPECT_EQ(QSizeF(largest.width, largest.height), QSizeF(320, 16));
    // Sent directly, the event is answered noErr.
    EXPECT_EQ(send(kEventClassControl, kEventControlGetSizeConstraints), noErr);

    // If writing the answer into the event fails, Error is raised and the event is passed on.
    carbon::testing::Injection fail(QStringLiteral("SetEventParameter"), -50, 1);
    EXPECT_EQ(send(kEventClassControl, kEventControlGetSizeConstraints), eventNotHandledErr);
    EXPECT_EQ(events, QStringList{QStringLiteral("Error -50 SetEventParameter failed with error #-50")});
}

TEST_F(SearchFieldTest, ACommandOfTheSearchMenuReachesTheOwner) {
    create();
    showWindow();
    MacOSXMenu menu;
    menu.Append(QStringLiteral("Names"));
    menu.Append(QStringLiteral("Steps"));
    // Lets the MenuChanged recorder print "search" for this menu.
    searchMenu = menu.Handle();
    field.setHasSearchIcon(true);
    field.setMenu(&menu);
    EXPECT_EQ(carbon::testing::handlerCount(searchMenu), 1);
    EXPECT_EQ(field.Menu()->Handle(), searchMenu);
    // Menu wraps the handle in a new object on each call, so two reads differ as pointers while
    // their handles match.
    EXPECT_NE(field.Menu(), field.Menu()) << "each read a new wrapper";

    QStringList shown;
    // Stands in for the popup: it collects the captions shown and picks the action at index 1,
    // "Steps", which the field reports as item 2. Items therefore count from 1.
    setPopupChooser([&](QMenu& m, const QPoint&) -> QAction* {
        for (QAction* a : m.actions())
            shown << a->text();
        return m.actions().value(1);
    });
    events.clear();
    // Triggering the search icon raises EnableMenuItems before the menu is shown, then MenuChanged
    // for the choice.
    edit()->searchAction()->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Names"), QStringLiteral("Steps")}));
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("EnableMenuItems"), QStringLiteral("MenuChanged search 2")}));

    // Each assignment installs one more handler; none removes the menu.
    field.setMenu(&menu);
    EXPECT_EQ(carbon::testing::handlerCount(searchMenu), 2);
    field.setMenu(nullptr);
    EXPECT_EQ(field.Menu()->Handle(), 0u) << "a wrapper that holds no menu";

    // A command that cannot be read is reported and passed on, here to the handler installed before.
    events.clear();
    // Builds a command record by hand, all zeros apart from the menu handle in 4 bytes at offset 8
    // and item 2 in 2 bytes at offset 12.
    ScopedEvent command(kEventClassCommand, kEventCommandProcess);
    QByteArray record(kHICommandSize, '\0');
    const MenuItemIndex item = 2;
    std::memcpy(record.data() + 8, &searchMenu, 4);
    std::memcpy(record.data() + 12, &item, 2);
    SetEventParameter(command.ref(), kEventParamDirectObject, typeHICommand, kHICommandSize,
                      record.constData());
    carbon::testing::Injection fail(QStringLiteral("GetEventParameter"), -9870, 1);
    // The handler that fails to read the command raises Error, and the other menu handler still
    // yields MenuChanged for item 2. The dispatch as a whole answers noErr.
    EXPECT_EQ(command.sendTo(searchMenu), noErr);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Error -9870 GetEventParameter failed with error #-9870"),
                                   QStringLiteral("MenuChanged search 2")}));
}

TEST_F(SearchFieldTest, FailedHandlerInstallationsAreLoggedAndOnlyTheMenusRaisesError) {
    {
        carbon::testing::Injection fail(QStringLiteral("InstallEventHandler"), -108);
        // A failed handler installation does not fail Create, and only Open is raised. Two lines
        // are logged, matching the two handlers Create installs, and the view is left with none.
        ASSERT_TRUE(field.Create(window.get()));
    }
    EXPECT_EQ(events, QStringList{QStringLiteral("Open")});
    EXPECT_EQ(log, (std::vector<LogLine>{
                       errorLine(QStringLiteral("InstallEventHandler failed with error #-108")),
                       errorLine(QStringLiteral("InstallEventHandler failed with error #-108"))}));
    EXPECT_EQ(carbon::testing::handlerCount(field.pHandle), 0);

    events.clear();
    log.clear();
    MacOSXMenu menu;
    carbon::testing::Injection fail(QStringLiteral("InstallEventHandler"), -108);
    // Unlike the view and window installations, the menu's failed installation also raises Error.
    field.setMenu(&menu);
    EXPECT_EQ(events, QStringList{QStringLiteral("Error -108 InstallEventHandler failed with error #-108")});
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
