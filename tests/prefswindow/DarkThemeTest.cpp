// The preferences window under a dark desktop theme: its page is painted a fixed light grey, so every control
// on it keeps the light look, an unchecked box as much as the rest, and so do the lists its pop-ups open.
#include "PrefsWindowFixture.h"
#include "support/DarkPalette.h"

#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Where a control's check box is drawn, in its window's coordinates.
QRect indicatorOf(const QCheckBox* box) {
    QStyleOptionButton opt;
    opt.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box).translated(box->pos());
}

TEST_F(PrefsWindowTest, ADarkThemeLeavesEveryControlOnThePageLight) {
    DarkPalette dark;
    host.families = {"DejaVu Sans", "Georgia"};
    host.prefs->deletegoals = false;
    host.prefs->soundfx = true;
    winPrefs& win = open();

    struct Control {
        const char* what;
        int tab;
        QWidget* control;
    };
    const Control controls[] = {
        {"tabs", 0, win.TabPanel1},
        {"weeks field", 0, win.deletegoalsafterEditField},
        {"Cancel", 0, win.Cancelbutton},
        {"OK", 0, win.OKbutton},
        {"steps pop-up", 1, win.MultistepGoalsPopupMenu},
        {"font pop-up", 1, win.FontPrintingPopup},
    };
    const struct {
        const char* what;
        int tab;
        QCheckBox* box;
    } boxes[] = {
        {"unchecked box", 0, win.deletegoalscheckbox},
        {"checked box", 0, win.soundfxcheckbox},
        {"board box", 1, win.showgridcheckbox},
    };
    ASSERT_FALSE(win.deletegoalscheckbox->isChecked());
    ASSERT_TRUE(win.soundfxcheckbox->isChecked());

    for (const int tab : {0, 1}) {
        win.TabPanel1->setCurrentIndex(tab);
        const QImage page = win.grab().toImage();
        for (const Control& c : controls) {
            if (c.tab != tab) continue;
            const Ink ink = inkOf(page, c.control->geometry().adjusted(3, 3, -3, -3));
            EXPECT_GT(ink.mean, 160) << c.what << ": a light face";
            EXPECT_LT(ink.darkest, 60) << c.what << ": dark text";
        }
        for (const auto& b : boxes) {
            if (b.tab != tab) continue;
            // The box's inside, within its frame: white, whether or not it holds a tick.
            const Ink inside = inkOf(page, indicatorOf(b.box).adjusted(2, 2, -2, -2));
            EXPECT_GT(inside.mean, 160) << b.what << ": a light box, not a filled square";
            EXPECT_LT(inkOf(page, b.box->geometry()).darkest, 60) << b.what << ": dark caption";
        }
    }

    // Opened, each pop-up's list is light too.
    for (QComboBox* popup : {win.MultistepGoalsPopupMenu, win.FontPrintingPopup}) {
        SCOPED_TRACE(popup->objectName().toStdString());
        expectLightPopupList(*popup);
    }
}

} // namespace
