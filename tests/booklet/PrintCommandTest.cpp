// File > Print and File > Page Setup on the real window over a small store, with the dialogs scripted: which
// dialogs show, what is stored, when nothing is printed; the print commands while a print runs; the missing
// company logo at start-up.
#include "PrintCommandFixture.h"

#include "platform/print/PrintRun.h"
#include "print/BookletMessages.h"

namespace {

// The scripted answers are used in the order the dialogs show. With both preferences at kNone from
// SetUp, the first true confirms the page setup and the second confirms the print dialog.
TEST_F(PrintCommand, TheFirstPrintAsksForThePaperAndThenPrints) {
    dialogs->answers = {true, true};
    choose(QStringLiteral("FilePrint"));
    EXPECT_EQ(dialogs->shown, (QStringList{"page setup", "print"}));
    ASSERT_EQ(output->sent.size(), 1);
    // Both confirmed choices are stored as text: the chosen Letter format, and the settings that
    // reached the output.
    EXPECT_EQ(prefs().pageformat, dialogs->chosen.toText());
    EXPECT_EQ(prefs().printsettings, output->sent[0].settings.toText());
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join(" / ").toStdString();

    // Once a format is stored the print dialog comes at once.
    dialogs->shown.clear();
    // One answer is enough now, because a stored format skips the page setup.
    dialogs->answers = {true};
    choose(QStringLiteral("FilePrint"));
    EXPECT_EQ(dialogs->shown, QStringList{"print"});
    EXPECT_EQ(output->sent.size(), 2);
}

TEST_F(PrintCommand, CancellingThePageSetupPrintsNothingButStoresTheDefaults) {
    // A single false cancels the page setup, so the print dialog never shows. The dialogs'
    // defaults are still stored, and the next print goes straight to the print dialog.
    dialogs->answers = {false};
    choose(QStringLiteral("FilePrint"));
    EXPECT_EQ(dialogs->shown, QStringList{"page setup"});
    EXPECT_TRUE(output->sent.isEmpty());
    EXPECT_EQ(prefs().pageformat, dialogs->defaultPageFormat().toText());
    EXPECT_EQ(prefs().printsettings, dialogs->defaultPrintSettings().toText());

    dialogs->shown.clear();
    dialogs->answers = {false};
    choose(QStringLiteral("FilePrint"));
    // The stored default format now counts as set, so only the print dialog shows; its cancel
    // sends nothing.
    EXPECT_EQ(dialogs->shown, QStringList{"print"});
    EXPECT_TRUE(output->sent.isEmpty());
}

TEST_F(PrintCommand, CancellingThePrintDialogPrintsNothingAndStoresBothTexts) {
    // A stored format skips the page setup. Cancelling the print dialog keeps that format and
    // stores the default settings beside it.
    prefs().pageformat = dialogs->chosen.toText();
    dialogs->answers = {false};
    choose(QStringLiteral("FilePrint"));
    EXPECT_EQ(dialogs->shown, QStringList{"print"});
    EXPECT_TRUE(output->sent.isEmpty());
    EXPECT_EQ(prefs().pageformat, dialogs->chosen.toText());
    EXPECT_EQ(prefs().printsettings, dialogs->defaultPrintSettings().toText());
}

TEST_F(PrintCommand, AStoredTextThatCannotBeReadCountsAsUnset) {
    // Neither text can be read, so both count as kNone: the page setup shows again, and after the
    // cancel both are overwritten with the defaults.
    prefs().pageformat = QStringLiteral("Quillmarch page format 99\npaper huge");
    prefs().printsettings = QStringLiteral("garbage");
    dialogs->answers = {false};
    choose(QStringLiteral("FilePrint"));
    EXPECT_EQ(dialogs->shown, QStringList{"page setup"});
    EXPECT_EQ(prefs().pageformat, dialogs->defaultPageFormat().toText());
    EXPECT_EQ(prefs().printsettings, dialogs->defaultPrintSettings().toText());
}

TEST_F(PrintCommand, PageSetupStoresTheFormatOnlyAndNeverTheSettings) {
    // Cancelled while unset: the default format is stored.
    dialogs->answers = {false};
    choose(QStringLiteral("FilePageSetup"));
    EXPECT_EQ(dialogs->shown, QStringList{"page setup"});
    EXPECT_EQ(prefs().pageformat, dialogs->defaultPageFormat().toText());
    // The page setup leaves the print settings at kNone, whether it is cancelled or confirmed.
    EXPECT_EQ(prefs().printsettings, printformat::kNone);

    dialogs->answers = {true};
    choose(QStringLiteral("FilePageSetup"));
    EXPECT_EQ(prefs().pageformat, dialogs->chosen.toText());
    EXPECT_EQ(prefs().printsettings, printformat::kNone);
    EXPECT_TRUE(output->sent.isEmpty());
}

TEST_F(PrintCommand, WithoutAPrintSessionPrintSaysSoAfterFillingTheList) {
    dialogs->session = false;
    // A stale row is seeded so the test can tell that the fill replaced it: afterwards the list
    // begins with the store's Home heading.
    w->printCommands().state.PrintLB = {{QString(), "left over", QString(), printrow::Goal}};
    choose(QStringLiteral("FilePrint"));
    // Without a session the alert is the only result: no dialog shows and neither preference
    // changes.
    EXPECT_EQ(doubles.alerts->messages, QStringList{bookletmsg::kNoSession});
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(prefs().pageformat, printformat::kNone);
    EXPECT_EQ(prefs().printsettings, printformat::kNone);
    ASSERT_FALSE(w->printCommands().state.PrintLB.isEmpty());
    EXPECT_EQ(w->printCommands().state.PrintLB.first().text, "Home"); // the fill ran

    // Page setup ends without a word.
    doubles.alerts->messages.clear();
    choose(QStringLiteral("FilePageSetup"));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(prefs().pageformat, printformat::kNone);
}

TEST_F(PrintCommand, ThePrintCommandsAreOffWhileAPrintRuns) {
    MenuItem* print = Menu::instance().find(QStringLiteral("FilePrint"));
    MenuItem* setup = Menu::instance().find(QStringLiteral("FilePageSetup"));
    {
        // The commands stay off while this PrintRun lives; once it goes out of scope, the next
        // enabling pass turns them on again.
        PrintRun running;
        Menu::instance().runEnablingPass();
        EXPECT_FALSE(print->enabled());
        EXPECT_FALSE(setup->enabled());
        // Reached without the menu, the handlers still do nothing.
        EXPECT_FALSE(w->FilePrint_Action());
        EXPECT_FALSE(w->FilePageSetup_Action());
        EXPECT_TRUE(dialogs->shown.isEmpty());
    }
    Menu::instance().runEnablingPass();
    EXPECT_TRUE(print->enabled());
    EXPECT_TRUE(setup->enabled());
}

TEST_F(PrintCommand, AMissingCompanyLogoIsToldAtStartUp) {
    for (const bool failed : {false, true}) {
        // The alerts are cleared on each pass, so the check after the loop reads the single
        // message from the pass where the logo failed.
        doubles.alerts->messages.clear();
        prefs().logofailed = failed;
        w->getcompanylogo();
        EXPECT_EQ(doubles.alerts->messages.size(), failed ? 1 : 0);
    }
    EXPECT_EQ(doubles.alerts->messages.value(0),
              "Quillmarch could not locate your Company logo. Please relocate your logo in the Preferences.");
}

} // namespace
