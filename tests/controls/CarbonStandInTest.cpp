// The platform stand-in itself: handlers run newest first until one handles the event, then the target's
// standard behaviour; injected statuses for any call, for a number of calls or for all; strings counted.
#include "ControlsFixture.h"
#include "platform/mac/CarbonEvents.h"
#include "platform/mac/CarbonFoundation.h"
#include "platform/mac/CarbonMenus.h"
#include "platform/mac/CarbonViews.h"
#include "platform/mac/SearchFieldWidget.h"

using namespace carbon;

namespace {

// One list shared by every call of recordingHandler. Each test clears it just before sending, so
// afterwards it holds the user data of the handlers the event reached, in the order they ran.
QStringList& calls() {
    static QStringList list;
    return list;
}
// A handler that logs its user data and answers what the data's low digit says: 1 handled, else pass on.
OSStatus recordingHandler(EventHandlerCallRef, EventRef, quint32 userData) {
    // The user data is logged before the answer is chosen, so a handler that passes the event on
    // still shows up in calls().
    calls() << QString::number(userData);
    // Only the low decimal digit decides. For example, 11 % 10 == 1 answers noErr and ends the
    // chain, while 20 and 40 leave 0 and answer eventNotHandledErr, so the next older handler or
    // the target's standard behaviour runs.
    return userData % 10 == 1 ? noErr : eventNotHandledErr;
}

// Adds nothing to ControlsFixture; its TearDown clears the injected statuses and hidden functions
// these cases set.
class StandInTest : public ControlsFixture {};

TEST_F(StandInTest, HandlersRunNewestFirstUntilOneHandlesTheEvent) {
    MenuRef menu = 0;
    ASSERT_EQ(CreateNewMenu(1, 0, &menu), noErr);
    const EventTargetRef target = HIObjectGetEventTarget(menu);
    ASSERT_NE(target, 0u);
    EXPECT_EQ(HIObjectGetEventTarget(menu), target) << "one target per object";
    const EventHandlerUPP upp = NewEventHandlerUPP(&recordingHandler);
    const EventTypeSpec enable{kEventClassMenu, kEventMenuEnableItems};
    const EventTypeSpec command{kEventClassCommand, kEventCommandProcess};
    // Two handlers take the same enable event, 11 installed before 20; 30 takes only the command
    // event, so it never appears for an enable event.
    ASSERT_EQ(InstallEventHandler(target, upp, 1, &enable, 11, nullptr), noErr);
    ASSERT_EQ(InstallEventHandler(target, upp, 1, &enable, 20, nullptr), noErr);
    ASSERT_EQ(InstallEventHandler(target, upp, 1, &command, 30, nullptr), noErr);

    calls().clear();
    ScopedEvent e(kEventClassMenu, kEventMenuEnableItems);
    EXPECT_EQ(e.sendTo(menu), noErr);
    // Order check: 20 is the newest, so it runs first and passes on (0 % 10 is 0); then 11 answers
    // noErr and the chain stops there.
    EXPECT_EQ(calls(), (QStringList{"20", "11"})) << "the newest passed it on, the older one took it";

    calls().clear();
    // Kind 99 matches no installed spec, and a menu has no standard behaviour for it, so no
    // handler runs and the status is unhandled.
    ScopedEvent other(kEventClassMenu, 99);
    EXPECT_EQ(other.sendTo(menu), eventNotHandledErr)
        << "no handler takes the kind and nothing stands behind";
    EXPECT_TRUE(calls().isEmpty());
    // A zero target is refused with paramErr rather than being given a handler.
    EXPECT_EQ(InstallEventHandler(0, upp, 1, &enable, 1, nullptr), paramErr);
    ReleaseMenu(menu);
    // After ReleaseMenu the lookup gives 0, so a released menu cannot be sent events.
    EXPECT_EQ(HIObjectGetEventTarget(menu), 0u) << "a menu that went has no target";
}

TEST_F(StandInTest, AnUnhandledCancelClickFallsToTheFieldsOwnBehaviour) {
    HIViewRef view = 0;
    // The cancel attribute gives the field the cancel-click behaviour tested below.
    ASSERT_EQ(HISearchFieldCreate(nullptr, kHISearchFieldAttributesCancel, 0, 0, &view), noErr);
    searchFieldWidget(view)->setText(QStringLiteral("typed"));
    calls().clear();
    const EventTypeSpec changed{kEventClassTextField, kEventTextDidChange};
    // Data 40 passes every event on, so the field's own behaviour, not this handler, decides the
    // status of the cancel click.
    InstallEventHandler(HIObjectGetEventTarget(view), NewEventHandlerUPP(&recordingHandler), 1, &changed, 40,
                        nullptr);
    ScopedEvent cancel(kEventClassSearchField, kEventSearchFieldCancelClicked);
    // No handler takes the cancel click, so the field's standard behaviour empties the text and
    // answers noErr.
    EXPECT_EQ(cancel.sendTo(view), noErr);
    EXPECT_EQ(searchFieldWidget(view)->text(), QString());
    EXPECT_EQ(calls(), QStringList{"40"}) << "emptying the text is a change of the text";
    // Deleting the widget is what removes the view; nothing else is released here.
    delete searchFieldWidget(view);
    EXPECT_FALSE(carbon::testing::viewExists(view)) << "the view goes with its widget";
}

TEST_F(StandInTest, InjectedStatusesFailTheNamedCallForAsLongAsAsked) {
    MenuRef menu = 0;
    ASSERT_EQ(CreateNewMenu(1, 0, &menu), noErr);
    const ScopedCFString text(QStringLiteral("x"));
    // Fails the next 2 calls of this function with -108; the third call runs normally. That is why
    // only one item exists afterwards.
    carbon::testing::injectStatus(QStringLiteral("AppendMenuItemTextWithCFString"), -108, 2);
    EXPECT_EQ(AppendMenuItemTextWithCFString(menu, text.ref(), 0, 0, nullptr), -108);
    EXPECT_EQ(AppendMenuItemTextWithCFString(menu, text.ref(), 0, 0, nullptr), -108);
    EXPECT_EQ(AppendMenuItemTextWithCFString(menu, text.ref(), 0, 0, nullptr), noErr);
    EXPECT_EQ(CountMenuItems(menu), 1);

    // A call without a status of its own fails by doing nothing.
    carbon::testing::injectStatus(QStringLiteral("CountMenuItems"), -1);
    // Injected without a count, the status stays until cleared. CountMenuItems returns a count and
    // no status, so it fails by answering 0 on every call.
    EXPECT_EQ(CountMenuItems(menu), 0);
    EXPECT_EQ(CountMenuItems(menu), 0);
    // Count 1 fails only this lookup, which answers 0 as for a released menu.
    carbon::testing::injectStatus(QStringLiteral("HIObjectGetEventTarget"), -1, 1);
    EXPECT_EQ(HIObjectGetEventTarget(menu), 0u);
    // Removes the CountMenuItems injection that is still standing, so the real count of 1 shows
    // the two failed appends added nothing.
    carbon::testing::clearInjections();
    EXPECT_EQ(CountMenuItems(menu), 1);
    ReleaseMenu(menu);
}

TEST_F(StandInTest, StringsLiveUntilTheirLastRelease) {
    // Taken as a baseline, so strings left over from other cases don't affect the final check.
    const int before = carbon::testing::liveStrings();
    const CFStringRef s = CFStringCreateWithCString(0, "naïve", kCFStringEncodingUTF8);
    // Length counts characters, so "naïve" is 5 even though its UTF-8 form takes 6 bytes.
    EXPECT_EQ(CFStringGetLength(s), 5);
    char small[4];
    // 4 bytes cannot hold the 6 UTF-8 bytes plus the terminator, so the copy reports failure.
    EXPECT_FALSE(CFStringGetCString(s, small, sizeof small, kCFStringEncodingUTF8)) << "does not fit";
    EXPECT_EQ(CFStringCreateWithCString(0, "x", kCFStringEncodingInvalidId), 0u)
        << "no string for no encoding";
    // Retain then release leaves one reference, so the string can still be read; the second
    // release below ends it and the live count returns to the baseline.
    CFRetain(s);
    CFRelease(s);
    EXPECT_EQ(stringOf(s), QStringLiteral("naïve"));
    CFRelease(s);
    EXPECT_EQ(carbon::testing::liveStrings(), before);
}

} // namespace
