// The preferences window: filled from the preferences, placed over the main window, the weeks field's
// filter and its name, the font pop-up, OK storing and writing everything, Cancel changing nothing.
#include "PrefsWindowFixture.h"
#include "menubar/Menu.h"
#include "ui/categories/winEditCategories.h"
#include "ui/prefs/PrefsWindowMessages.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>

namespace {

// Sets the stored values before the window exists, so every control must take its state from
// host.prefs as it opens. The family list holds an empty name and the stored font is written in
// lower case: the pop-up lists only the non-empty families and finds "dejavu serif" without regard
// to case. The update box comes from host.checkAtStartup and must show checked without any store
// of that setting.
TEST_F(PrefsWindowTest, OpensOverTheMainWindowFilledFromThePreferences) {
    QMpreferences& p = *host.prefs;
    p.tooltips = false;
    p.deletegoals = true;
    p.deletegoalsafter = 7;
    p.soundfx = false;
    p.printgrid = false;
    p.printmultisteps = 0;
    p.printfontstyle = "dejavu serif";
    host.families = {"", "Arial", "DejaVu Sans", "DejaVu Serif", "Georgia"};
    host.checkAtStartup = true;

    // open() runs File > Preferences through the main window and fails the expectation if no
    // preferences window is current afterwards.
    winPrefs& win = open();
    EXPECT_EQ(win.windowTitle(), prefswin::kTitle);
    EXPECT_EQ(win.size(), QSize(362, 489));
    EXPECT_EQ(win.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(win.isVisible());
    // The main window's frame is read through its own Left, Top, Width and Height, and the
    // window's corner must be the point placedOverMainWindow derives from that frame and the
    // window's size.
    const QRect main(w->Left(), w->Top(), w->Width(), w->Height());
    EXPECT_EQ(win.geometry().topLeft(), placedOverMainWindow(main, win.size()));
    // No control may take focus when the window opens; the object name shows which control failed.
    for (QWidget* control : win.findChildren<QWidget*>())
        EXPECT_FALSE(control->hasFocus()) << control->objectName().toStdString();

    EXPECT_FALSE(win.tooltipscheckbox->isChecked());
    EXPECT_TRUE(win.deletegoalscheckbox->isChecked());
    EXPECT_EQ(win.deletegoalsafterEditField->text(), "7");
    EXPECT_FALSE(win.soundfxcheckbox->isChecked());
    EXPECT_TRUE(win.updatesstartupcheckbox->isChecked());
    EXPECT_FALSE(win.showgridcheckbox->isChecked());
    EXPECT_EQ(win.MultistepGoalsPopupMenu->currentIndex(), 0);
    QStringList items;
    for (int i = 0; i < win.FontPrintingPopup->count(); ++i)
        items << win.FontPrintingPopup->itemText(i);
    // The empty family from host.families is left out, so four names remain.
    EXPECT_EQ(items, (QStringList{"Arial", "DejaVu Sans", "DejaVu Serif", "Georgia"}));
    // The listed spelling is shown, not the stored one.
    EXPECT_EQ(win.FontPrintingPopup->currentText(), "DejaVu Serif");

    // "General" first; the other tab shows its own controls only.
    EXPECT_EQ(win.TabPanel1->currentIndex(), 0);
    EXPECT_TRUE(win.deletegoalscheckbox->isVisible());
    EXPECT_FALSE(win.showgridcheckbox->isVisible());
    win.TabPanel1->setCurrentIndex(1);
    EXPECT_FALSE(win.deletegoalscheckbox->isVisible());
    EXPECT_TRUE(win.showgridcheckbox->isVisible());
    EXPECT_TRUE(win.FontPrintingPopup->isVisible());
    // Opening only reads the update setting, so no store is recorded.
    EXPECT_TRUE(host.sparkleCalls.isEmpty());
}

// Left is the main window's left plus half the spare width, and top is its top plus a third of the
// spare height, both cut to whole pixels. For the 362 by 489 window the first test opens: 0 + (914
// − 362) / 2 = 276 and 44 + (648 − 489) / 3 = 97. A width of 915 gives 276.5, which is cut to 276.
// The last case gives 100 + 838 / 2 = 519 and 50 + 311 / 3 = 153.
TEST(PrefsWindowPlacement, CentredAcrossAndAThirdDownTruncated) {
    const struct {
        QRect main;
        QPoint at;
    } cases[] = {
        {{0, 44, 914, 648}, {276, 97}},
        {{0, 44, 915, 648}, {276, 97}}, // the half pixel is dropped
        {{100, 50, 1200, 800}, {519, 153}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placedOverMainWindow(c.main, QSize(winPrefs::kWidth, winPrefs::kHeight)), c.at);
}

// Stored 0 and 1 pick their own rows, and every other number, 2, 3 or −1, picks row 2.
TEST_F(PrefsWindowTest, TheStepsPopUpShowsEveryOtherNumberAsAllSteps) {
    const struct {
        qint32 stored;
        int row;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}};
    for (const auto& c : cases) {
        host.prefs->printmultisteps = c.stored;
        winPrefs& win = open();
        EXPECT_EQ(win.MultistepGoalsPopupMenu->currentIndex(), c.row) << c.stored;
        // Cancel followed by settle deletes the window, so the next open builds a new one that
        // reads the next stored value.
        win.Cancelbutton_Action();
        settle();
    }
}

// Only digits are kept, and a digit that would push the value above 52 shows 52 with one alert.
// For "5.5", the "." is dropped, and the second "5" would make 55, so 52 is shown. On OK, a field
// that is empty or reads 0 stores 52, while "007" stores 7.
TEST_F(PrefsWindowTest, TheWeeksFieldKeepsDigitsUpTo52AndOkSettlesTheRest) {
    const struct {
        const char* typed;
        const char* shown;
        bool alert;
        qint32 stored;
    } cases[] = {
        {"1a2", "12", false, 12}, {"5.5", "52", true, 52},   {"60", "52", true, 52},   {"-3", "3", false, 3},
        {"0", "0", false, 52},    {"000", "000", false, 52}, {"007", "007", false, 7}, {"", "", false, 52},
        {"52", "52", false, 52},  {"53", "52", true, 52},    {" 4 ", "4", false, 4},
    };
    for (const auto& c : cases) {
        // Alerts are cleared for each case, so each case checks only the alerts its own typing
        // raised.
        doubles.alerts->messages.clear();
        winPrefs& win = open();
        type(win.deletegoalsafterEditField, c.typed);
        EXPECT_EQ(win.deletegoalsafterEditField->text(), c.shown) << c.typed;
        EXPECT_EQ(doubles.alerts->messages, c.alert ? QStringList{prefswin::kMaxWeeks} : QStringList())
            << c.typed;
        // OK both stores the settled value and closes the window, which settle then lets go before
        // the next case.
        QTest::mouseClick(win.OKbutton, Qt::LeftButton);
        settle();
        EXPECT_EQ(host.prefs->deletegoalsafter, c.stored) << c.typed;
        EXPECT_EQ(winPrefs::current(), nullptr);
    }
    // Pasted text is filtered the same way.
    winPrefs& win = open();
    // setText goes through the same filter as typing: "x1y5" keeps 1 and 5.
    win.deletegoalsafterEditField->setText("x1y5");
    EXPECT_EQ(win.deletegoalsafterEditField->text(), "15");
}

// The label around the weeks field ("After", a gap, "weeks") names nothing: the field has a name of its own.
TEST_F(PrefsWindowTest, AScreenReaderReadsWhatTheWeeksFieldCounts) {
    // The field's accessible name is its own text, not the label around it.
    winPrefs& win = open();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(win.deletegoalsafterEditField);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), prefswin::kWeeksName);
}

// A pop-up reads as Qt's own pop-ups read on Linux: by the entry chosen, labelled by what it chooses, which
// its label before it reads; with none chosen (a first run on a font list without the stored family or the
// fallback) by what it chooses too. It still opens its list.
TEST_F(PrefsWindowTest, AScreenReaderReadsEachPopUpsEntryLabelledByWhatItChooses) {
    // No listed family matches "Missing", so the font pop-up opens with no row chosen. Its
    // accessible name is then its purpose, kFontName.
    host.families = {"Arial", "DejaVu Sans"};
    host.prefs->printfontstyle = "Missing";
    winPrefs& win = open();
    ASSERT_EQ(win.FontPrintingPopup->currentIndex(), -1);
    // Both pop-ups sit on the second tab.
    win.TabPanel1->setCurrentIndex(1);
    const struct {
        QComboBox* popup;
        QLabel* label;
        QString purpose;
        QString entry; // as the window opens
        int choose;
        QString chosen;
    } cases[] = {
        {win.MultistepGoalsPopupMenu, win.MultistepGoalsPrintingText, prefswin::kStepsName,
         prefswin::kStepChoices[1], 2, prefswin::kStepChoices[2]},
        {win.FontPrintingPopup, win.FontPrintingText, prefswin::kFontName, prefswin::kFontName, 1,
         "DejaVu Sans"},
    };
    // Each pop-up must read as the chosen entry and have exactly one Label relation, pointing at
    // its label, whose name is the purpose. After a new row is chosen, the name follows that row
    // and the label stays. The show-menu action must open the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purpose.toStdString());
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(c.popup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->role(), QAccessible::ComboBox);
        // The steps entry comes from the first-run value that SetUp loaded through openprefs.
        EXPECT_EQ(popup->text(QAccessible::Name), c.entry);
        const auto labels = popup->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first, QAccessible::queryAccessibleInterface(c.label));
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), c.purpose);
        c.popup->setCurrentIndex(c.choose);
        EXPECT_EQ(popup->text(QAccessible::Name), c.chosen);
        EXPECT_EQ(popup->relations(QAccessible::Label).value(0).first->text(QAccessible::Name), c.purpose);
        ASSERT_NE(popup->actionInterface(), nullptr);
        popup->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_TRUE(c.popup->view()->isVisible());
        // The list is closed so that the next case starts with no pop-up open.
        c.popup->hidePopup();
    }
}

// Every control is changed before OK. The font row 0 is "Arial" because families list "Arial"
// first.
TEST_F(PrefsWindowTest, OkStoresEverySettingAppliesTheUpdateSettingAndWritesTheFile) {
    host.families = {"Arial", "Georgia"};
    winPrefs& win = open();
    win.deletegoalscheckbox->setChecked(true);
    type(win.deletegoalsafterEditField, "9");
    win.soundfxcheckbox->setChecked(false);
    win.tooltipscheckbox->setChecked(false);
    win.updatesstartupcheckbox->setChecked(true);
    win.showgridcheckbox->setChecked(false);
    win.MultistepGoalsPopupMenu->setCurrentIndex(2);
    win.FontPrintingPopup->setCurrentIndex(0);
    QTest::mouseClick(win.OKbutton, Qt::LeftButton);
    settle();

    EXPECT_EQ(winPrefs::current(), nullptr);
    // OK stores the update setting exactly once, with the box's value.
    EXPECT_EQ(host.sparkleCalls, QList<bool>{true});
    const QList<std::pair<QString, QString>> expected = {
        {"deletegoals", "true"},     {"deletegoalsafter", "9"}, {"soundfx", "false"},
        {"tooltips", "false"},       {"printgrid", "false"},    {"printmultisteps", "2"},
        {"printfontstyle", "Arial"},
    };
    // The same values are checked in the object and in the file read back, which is what the next
    // start reads.
    expectFields(*host.prefs, expected, "object");
    ASSERT_TRUE(QFile::exists(file()));
    expectFields(loadFile(), expected, "file"); // what the next start reads
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(PrefsWindowTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    host.families = {"Arial", "Georgia"};
    // This save writes because SetUp showed the main window; the bytes and fields become the
    // baseline every close is compared against.
    ASSERT_TRUE(host.prefs->saveprefs());
    const QByteArray bytes = readFile();
    const auto before = fields(*host.prefs);
    const struct {
        const char* how;
        std::function<void(winPrefs&)> close;
    } closers[] = {
        {"Cancel", [](winPrefs& win) { QTest::mouseClick(win.Cancelbutton, Qt::LeftButton); }},
        {"Escape", [](winPrefs& win) { QTest::keyClick(&win, Qt::Key_Escape); }},
        {"close box", [](winPrefs& win) { win.close(); }},
    };
    // Each way of closing follows a change to every control, so any store or write would show in
    // the fields, the file or sparkleCalls.
    for (const auto& c : closers) {
        winPrefs& win = open();
        win.deletegoalscheckbox->toggle();
        type(win.deletegoalsafterEditField, "30");
        win.soundfxcheckbox->toggle();
        win.tooltipscheckbox->toggle();
        win.updatesstartupcheckbox->toggle();
        win.showgridcheckbox->toggle();
        win.MultistepGoalsPopupMenu->setCurrentIndex(0);
        win.FontPrintingPopup->setCurrentIndex(0);
        c.close(win);
        settle();
        EXPECT_EQ(winPrefs::current(), nullptr) << c.how;
        EXPECT_EQ(fields(*host.prefs), before) << c.how;
        EXPECT_EQ(readFile(), bytes) << c.how;
        EXPECT_TRUE(host.sparkleCalls.isEmpty()) << c.how;
    }
}

// In the first case, the spellings of Arial collapse to the first one, and "aRiAl" finds it. When
// the stored font is missing, Georgia is chosen, in any case of its spelling. Without Georgia,
// nothing is chosen, and OK keeps "Missing" rather than storing an empty name. An empty family
// list keeps the stored "Georgia".
TEST_F(PrefsWindowTest, TheFontPopUpListsEachFamilyOnceAndNeverStoresAnEmptyFont) {
    const struct {
        QStringList families;
        const char* stored;
        QStringList items;
        const char* selected; // "" for no selection
        const char* afterOk;
    } cases[] = {
        // Spellings that differ only in case show once, in the first one; the stored spelling finds it.
        {{"Arial", "arial", "ARIAL", "Georgia"}, "aRiAl", {"Arial", "Georgia"}, "Arial", "Arial"},
        {{"Arial", "Georgia", "Times"}, "Missing", {"Arial", "Georgia", "Times"}, "Georgia", "Georgia"},
        {{"Arial", "georgia"}, "Missing", {"Arial", "georgia"}, "georgia", "georgia"},
        {{"", "Arial", "Times"}, "Missing", {"Arial", "Times"}, "", "Missing"},
        {{}, "Georgia", {}, "", "Georgia"},
    };
    for (const auto& c : cases) {
        host.families = c.families;
        host.prefs->printfontstyle = c.stored;
        winPrefs& win = open();
        QStringList items;
        for (int i = 0; i < win.FontPrintingPopup->count(); ++i)
            items << win.FontPrintingPopup->itemText(i);
        EXPECT_EQ(items, c.items) << c.stored;
        // A pop-up with no row (index −1) is compared as the empty text, which the cases use to
        // mean no selection.
        EXPECT_EQ(win.FontPrintingPopup->currentIndex() >= 0 ? win.FontPrintingPopup->currentText() : "",
                  c.selected)
            << c.stored;
        QTest::mouseClick(win.OKbutton, Qt::LeftButton);
        settle();
        EXPECT_EQ(host.prefs->printfontstyle, c.afterOk) << c.stored;
    }
}

// The window is opened through the menu item itself, after an enabling pass, as a user reaches it.
TEST_F(PrefsWindowTest, EachOpeningAfterACloseBuildsANewWindowFromTheMenu) {
    Menu& menu = Menu::instance();
    MenuItem* item = menu.find("FilePreferences");
    ASSERT_NE(item, nullptr);
    w->activateWindow();
    QApplication::processEvents();
    menu.runEnablingPass();
    menu.choose(item);
    winPrefs* first = winPrefs::current();
    ASSERT_NE(first, nullptr);
    // While the window is open, get() hands back the same window instead of building another.
    EXPECT_EQ(&winPrefs::get(PrefsWindowLinks{}), first); // while open, the same window
    first->TabPanel1->setCurrentIndex(1);
    // The stored weeks change and the tab moves while the first window is open. The second window
    // then shows tab 0 and "5", which only a new window that reads the object as it opens would
    // show.
    host.prefs->deletegoalsafter = 5;
    first->Cancelbutton_Action();
    settle();
    ASSERT_EQ(winPrefs::current(), nullptr);
    menu.choose(item);
    winPrefs* second = winPrefs::current();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TabPanel1->currentIndex(), 0);           // a new window, from its layout
    EXPECT_EQ(second->deletegoalsafterEditField->text(), "5"); // what the object holds now
}

} // namespace
