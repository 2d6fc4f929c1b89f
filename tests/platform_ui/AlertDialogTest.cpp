// The real alert and confirmation boxes, answered from the keyboard and by their close box.
#include "platform/ui/AlertDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the box that the next call shows, once it is up.
void whenShown(const std::function<void(QWidget*)>& answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box) << "no box is shown";
        answer(box);
        // A box the answer did not close would wait for ever: close it so the test reports instead.
        if (box->isVisible()) {
            ADD_FAILURE() << "the box stayed open";
            static_cast<QMessageBox*>(box)->done(0);
        }
    });
}

} // namespace

TEST(AlertDialog, EscapeAndTheCloseBoxCancelAConfirmationAndReturnTakesTheDefault) {
    const QStringList buttons = {QStringLiteral("Delete"), QStringLiteral("Cancel")};
    struct Case {
        const char* what;
        std::function<void(QWidget*)> answer;
        int chosen;
    };
    const Case cases[] = {
        {"Escape", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }, 1},
        {"the close box", [](QWidget* box) { box->close(); }, 1},
        {"Return", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Enter); }, 0},
    };
    DialogAlerts alerts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        whenShown(c.answer);
        EXPECT_EQ(alerts.ask(QStringLiteral("Delete it?"), QString(), buttons, 0), c.chosen);
    }
    // The default may stand second: Escape still chooses the other one.
    whenShown([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(
        alerts.ask(QStringLiteral("Keep it?"), QString(), {QStringLiteral("No"), QStringLiteral("Yes")}, 1),
        0);
}

// An alert's text can be selected with the mouse and copied (a path to open by hand), while Return still
// answers it.
TEST(AlertDialog, AnAlertsTextCanBeSelectedWithTheMouse) {
    DialogAlerts alerts;
    bool selectable = false;
    whenShown([&](QWidget* box) {
        selectable =
            static_cast<QMessageBox*>(box)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        QTest::keyClick(box, Qt::Key_Return);
    });
    alerts.alert(QStringLiteral("You can open it yourself:\n\n/usr/share/quillmarch/manual.pdf"));
    EXPECT_TRUE(selectable);
}
