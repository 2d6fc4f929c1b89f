// What a screen reader reads of the main window and the category manager, through Qt's accessibility
// interface: the names and descriptions of the board's cells and boxes, the skinned buttons, the lists and
// the search field, and what it is told when a cell's text or a toggling button changes.
#include "RecordingBridge.h"

#include "support/StoreFixture.h"
#include "support/UiDoubles.h"
#include "ui/main/winMain.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace {

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(a, nullptr) << object->objectName().toStdString();
    return a;
}

// The real main window over a small fixture store.
class Accessibility : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        w = &winMain::get();
        recordingbridge::clear();
    }

    winMain* w = nullptr;
};

TEST_F(Accessibility, AScreenReaderReadsAndPressesASkinnedToggle) {
    PlasticButtonClass* toggle = w->butviewdone;
    int actions = 0;
    const auto action = toggle->onAction;
    toggle->onAction = [&] { ++actions; };
    const bool before = toggle->Value;
    QAccessibleInterface* a = accessible(toggle);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), toggle->Caption); // what its face shows
    ASSERT_NE(a->actionInterface(), nullptr);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_EQ(a->state().checked, before);

    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_EQ(actions, 1);
    EXPECT_EQ(toggle->Value, !before);
    EXPECT_EQ(a->state().checked, !before);
    const auto flips = std::count_if(recordingbridge::events().begin(), recordingbridge::events().end(),
                                     [&](const recordingbridge::Event& e) {
                                         return e.object == toggle && e.type == QAccessible::StateChanged &&
                                                e.changedStates.checked;
                                     });
    EXPECT_EQ(flips, 1);

    toggle->Disable(); // a dimmed button is not pressed, by the mouse or a screen reader
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(a->state().disabled);
    toggle->Enable();
    toggle->Press(); // back as it was
    toggle->onAction = action;
    EXPECT_FALSE(accessible(w->butGoalAdd)->state().checkable);
}

} // namespace
