// The late-bound menu wrapper over emulated menus: every operation, its MacOSError with the method and call
// names, the function-not-found error for a name the table does not give, font and size, submenu ids,
// FindMenu and the Action that Show raises.
#include "controls/MacMenu.h"
#include "ControlsFixture.h"
#include "platform/mac/CarbonMenus.h"

#include <QMenu>

using namespace carbon;

namespace {

class MacMenuTest : public ControlsFixture {
protected:
    // Builds a fresh menu with the items a, b and c, then clears `events` so that the Open raised
    // by construction does not leak into the case under test.
    std::shared_ptr<MacMenu> abc() {
        auto m = std::make_shared<MacMenu>(handlers());
        for (const char* t : {"a", "b", "c"})
            m->Append(QString::fromLatin1(t));
        events.clear();
        return m;
    }
    MacMenu::Events handlers() {
        // The Action handler names the chosen item by reading its text through the menu it is
        // handed, using "none" for a null menu. For example, choosing item 2 of abc() logs "Action
        // b 2". It also keeps that menu so a test can check which wrapper was passed.
        return {[this](std::shared_ptr<MacMenu> menu, qint32 item) {
                    events << QStringLiteral("Action %1 %2")
                                  .arg(menu ? menu->Text(item) : QStringLiteral("none"))
                                  .arg(item);
                    actionMenus.push_back(menu);
                },
                [this] { events << QStringLiteral("Open"); },
                [this](const QString& method, const QString& api, qint32 status) {
                    // The method name comes before the call name, the same order the expected
                    // strings below are built in, e.g. "MacOSError GetText
                    // CopyMenuItemTextAsCFString -5623".
                    events << QStringLiteral("MacOSError %1 %2 %3").arg(method, api).arg(status);
                }};
    }
    // Item indices are 1-based, so the loop runs from 1 through Count() inclusive.
    static QStringList texts(MacMenu& m) {
        QStringList out;
        for (int i = 1; i <= m.Count(); ++i)
            out << m.Text(i);
        return out;
    }
    QStringList events;
    // Holds the menus the Action handler received, in order, and keeps each shared wrapper alive
    // after the handler returns.
    std::vector<std::shared_ptr<MacMenu>> actionMenus;
};

// Each case runs on its own fresh a, b, c menu and must raise no event, so a successful operation
// never reports a MacOSError.
TEST_F(MacMenuTest, EveryOperationChangesOrReadsTheMenu) {
    struct Case {
        const char* name;
        std::function<void(MacMenu&)> run;
    };
    const Case cases[] = {
        {"Append and Insert",
         [](MacMenu& m) {
             m.Append(QStringLiteral("d"));
             // Insert puts the new item before the given index, so Insert(1) makes z the first
             // item, while the d appended before it stays last.
             m.Insert(1, QStringLiteral("z"));
             EXPECT_EQ(texts(m), (QStringList{"z", "a", "b", "c", "d"}));
         }},
        {"Remove",
         [](MacMenu& m) {
             m.Remove(1);
             EXPECT_EQ(texts(m), (QStringList{"b", "c"}));
         }},
        {"Text",
         [](MacMenu& m) {
             m.setText(2, QStringLiteral("Größe"));
             EXPECT_EQ(m.Text(2), QStringLiteral("Größe"));
         }},
        {"Checked",
         [](MacMenu& m) {
             m.setChecked(1, true);
             EXPECT_TRUE(m.Checked(1));
             // The mark is written straight into the menu record, past the wrapper, and Checked
             // still answers false for it.
             SetItemMark(m.Ref, 2, 0x2022);
             EXPECT_FALSE(m.Checked(2)) << "another mark is not a check";
         }},
        {"Enabled",
         [](MacMenu& m) {
             m.setEnabled(3, false);
             EXPECT_FALSE(m.Enabled(3));
             m.setEnabled(3, true);
             EXPECT_TRUE(m.Enabled(3));
         }},
        {"styles keep each other",
         [](MacMenu& m) {
             m.setBold(1, true);
             m.setItalic(1, true);
             m.setUnderline(1, true);
             // 7 is bold, italic and underline together, which shows each setter adds its own bit
             // and keeps the bits already set.
             EXPECT_EQ(m.TextStyle(1), 7);
             // Clearing italic must leave the bold and underline bits untouched.
             m.setItalic(1, false);
             EXPECT_TRUE(m.Bold(1));
             EXPECT_FALSE(m.Italic(1));
             EXPECT_TRUE(m.Underline(1));
         }},
        {"Indent",
         [](MacMenu& m) {
             m.setIndent(2, 2);
             EXPECT_EQ(m.Indent(2), 2);
         }},
        {"Icon",
         [](MacMenu& m) {
             m.setIcon(1, fourCC("fldr"));
             // The icon is checked through the Qt menu that mirrors the record, where action 0 is
             // item 1.
             EXPECT_FALSE(menuMirror(m.Ref)->actions().value(0)->icon().isNull());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = abc();
        c.run(*m);
        // Joining the events into the failure message shows any unexpected error by name.
        EXPECT_TRUE(events.isEmpty()) << events.join(' ').toStdString();
    }
}

TEST_F(MacMenuTest, AFailedCallRaisesMacOSErrorWithItsMethodAndCall) {
    struct Case {
        const char* call;
        const char* method;
        std::function<void(MacMenu&)> use;
    };
    const Case cases[] = {
        {"CopyMenuItemTextAsCFString", "GetText", [](MacMenu& m) { EXPECT_EQ(m.Text(1), QString()); }},
        {"AppendMenuItemTextWithCFString", "Append", [](MacMenu& m) { m.Append(QStringLiteral("x")); }},
        {"InsertMenuItemTextWithCFString", "Insert", [](MacMenu& m) { m.Insert(1, QStringLiteral("x")); }},
        {"SetMenuItemTextWithCFString", "SetText", [](MacMenu& m) { m.setText(1, QStringLiteral("x")); }},
        {"GetMenuFont", "GetTextSize", [](MacMenu& m) { EXPECT_EQ(m.TextSize(), 0); }},
        {"FMGetFontFamilyName", "GetTextFont", [](MacMenu& m) { EXPECT_EQ(m.TextFont(), QString()); }},
        {"SetMenuFont", "SetTextFont", [](MacMenu& m) { m.setTextFont(QString()); }},
        {"GetMenuItemHierarchicalMenu", "GetSubmenu", [](MacMenu& m) { EXPECT_EQ(m.Submenu(1), nullptr); }},
        {"SetMenuItemIconHandle", "SetIcon", [](MacMenu& m) { m.setIcon(1, fourCC("fldr")); }},
        {"SetMenuItemHierarchicalMenu", "SetSubmenu",
         [](MacMenu& m) {
             MacMenu sub;
             m.setSubmenu(1, &sub);
             // A failed attach assigns no id, so LastMenuIDAssigned stays at 0.
             EXPECT_EQ(m.LastMenuIDAssigned, 0);
         }},
        {"ChangeMenuItemAttributes", "SetEnabled", [](MacMenu& m) { m.setEnabled(1, false); }},
        {"GetMenuItemAttributes", "GetEnabled", [](MacMenu& m) { EXPECT_FALSE(m.Enabled(1)); }},
        {"GetMenuItemIndent", "GetIndent", [](MacMenu& m) { EXPECT_EQ(m.Indent(1), 0); }},
        {"SetMenuItemIndent", "SetIndent", [](MacMenu& m) { m.setIndent(1, 1); }},
        {"DuplicateMenu", "Constructor",
         [this](MacMenu& m) {
             // Constructing from another wrapper duplicates its menu. When DuplicateMenu fails,
             // the copy holds no menu, and the error is raised through the handlers given to the
             // copy.
             MacMenu copy(&m, handlers());
             EXPECT_EQ(copy.Ref, 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        auto m = abc();
        // Injects the failing status for the named call before the case runs, so exactly one
        // MacOSError naming that call and the wrapper method that made it is expected.
        carbon::testing::injectStatus(QString::fromLatin1(c.call), -5623, 1);
        c.use(*m);
        EXPECT_EQ(events, QStringList{QStringLiteral("MacOSError %1 %2 -5623").arg(c.method, c.call)});
    }
    // setTextSize reads the menu font before changing it, so a failing GetMenuFont is reported
    // under SetTextSize rather than GetTextSize.
    events.clear();
    carbon::testing::injectStatus(QStringLiteral("GetMenuFont"), -5623, 1);
    abc()->setTextSize(12);
    EXPECT_EQ(events, QStringList{QStringLiteral("MacOSError SetTextSize GetMenuFont -5623")});
}

TEST_F(MacMenuTest, AHiddenNameRaisesFunctionNotFoundAndEndsOnlyThatOperation) {
    auto m = abc();
    // Hiding removes the name from the look-up table, so the next operation that needs it throws
    // FunctionNotFound instead of raising MacOSError.
    carbon::testing::hideFunction(QStringLiteral("CopyMenuItemTextAsCFString"));
    try {
        m->Text(1);
        ADD_FAILURE() << "no error";
    } catch (const FunctionNotFound& e) {
        EXPECT_EQ(e.function(), QStringLiteral("CopyMenuItemTextAsCFString"));
        // The exception names both the missing function and the library it was looked up in, and
        // its message contains both.
        EXPECT_EQ(e.library(), QStringLiteral("/System/Library/Frameworks/Carbon.framework/Carbon"));
        EXPECT_TRUE(e.message().contains(e.function()) && e.message().contains(e.library()));
    }
    // Other operations go on, and the functions bound at load do not depend on the table.
    EXPECT_EQ(m->Count(), 3);
    // setTextSize, TextSize, TextFont and setEnabled below all go through these hidden names, yet
    // they succeed and raise nothing.
    for (const char* bound :
         {"GetMenuFont", "FMGetFontFamilyName", "ChangeMenuItemAttributes", "SetMenuFont"})
        carbon::testing::hideFunction(QString::fromLatin1(bound));
    m->setTextSize(14);
    EXPECT_EQ(m->TextSize(), 14);
    EXPECT_FALSE(m->TextFont().isEmpty());
    m->setEnabled(1, false);
    // Of the four hidden names, only SetMenuFont is looked up when the operation runs, so
    // setTextFont alone throws.
    EXPECT_THROW(m->setTextFont(QString()), FunctionNotFound) << "looks SetMenuFont up";
    EXPECT_TRUE(events.isEmpty());
    // Restoring the table makes the operation that threw at the start succeed on the same wrapper,
    // so that wrapper kept no failed state.
    carbon::testing::showAllFunctions();
    EXPECT_EQ(m->Text(1), "a");
}

TEST_F(MacMenuTest, TheTableIsFixedAndKnowsOnlyThePlatformLibrary) {
    const QStringList names = carbon::testing::tableNames();
    EXPECT_TRUE(names.contains(QStringLiteral("PopUpMenuSelect")));
    EXPECT_TRUE(names.contains(QStringLiteral("HISearchFieldCreate")));
    // Names are given out only for the platform library: a different library, or a name outside
    // the table, throws.
    EXPECT_THROW(lookUp<decltype(&CountMenuItems)>("libc.so.6", "CountMenuItems"), FunctionNotFound);
    EXPECT_THROW(lookUp<decltype(&CountMenuItems)>(kCarbonFramework, "dlopen"), FunctionNotFound);
    // A name asked for with the wrong signature is not given out.
    EXPECT_THROW(lookUp<decltype(&GetMenuID)>(kCarbonFramework, "CountMenuItems"), FunctionNotFound);
    // A correct library, name and signature give back the very function pointer a direct call
    // uses.
    EXPECT_EQ(lookUp<decltype(&CountMenuItems)>(kCarbonLibraryPath, "CountMenuItems"), &CountMenuItems);
}

TEST_F(MacMenuTest, TextSizeAcceptsZeroAndNineToTwentyFour) {
    auto m = abc();
    struct Case {
        qint32 size, after;
    };
    // The cases run in order on one menu, and a rejected size leaves the previous one in place.
    // Both 8 and 25 keep the starting 0, 30 keeps the 24 set just before it, and 0 is accepted.
    for (const Case& c : {Case{8, 0}, Case{25, 0}, Case{9, 9}, Case{24, 24}, Case{30, 24}, Case{0, 0}}) {
        m->setTextSize(c.size);
        EXPECT_EQ(m->TextSize(), c.after) << c.size;
    }
    // Rejected sizes are ignored silently, with no MacOSError.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MacMenuTest, TextFontKeepsTheSizeAndAnEmptyNameIsTheSystemFont) {
    auto m = abc();
    m->setTextSize(18);
    m->setTextFont(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(m->TextFont(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(m->TextSize(), 18);
    // Starting from a negative value lets the check below prove that GetMenuFont wrote a family.
    FMFontFamily family = -5;
    GetMenuFont(m->Ref, &family, nullptr);
    EXPECT_GT(family, 0);
    // An empty name stores family 0, while the size stays 18 both in the record and in the Qt
    // mirror.
    m->setTextFont(QString());
    GetMenuFont(m->Ref, &family, nullptr);
    EXPECT_EQ(family, 0);
    EXPECT_EQ(m->TextSize(), 18);
    EXPECT_EQ(menuMirror(m->Ref)->font().pointSize(), 18);
    EXPECT_TRUE(events.isEmpty());
    // An unknown family name is raised as a MacOSError from SetMenuFont, not thrown.
    m->setTextFont(QStringLiteral("No Such Family Anywhere"));
    EXPECT_EQ(events, QStringList{QStringLiteral("MacOSError SetTextFont SetMenuFont -50")});
}

TEST_F(MacMenuTest, SubmenuIdsCountPerWrapperAndFindMenuSearchesDepthFirst) {
    auto m = abc();
    // MenuRef(0) adopts no menu, so `empty` wraps nothing that could be attached.
    MacMenu first, second, empty(MenuRef(0));
    first.Append(QStringLiteral("one"));
    second.Append(QStringLiteral("two"));
    m->setSubmenu(1, &first);
    m->setSubmenu(2, &second);
    m->setSubmenu(3, &empty);
    // Attaching an empty wrapper or null assigns no id, so only `first` and `second` took the ids
    // 1 and 2.
    m->setSubmenu(3, nullptr);
    EXPECT_EQ(m->LastMenuIDAssigned, 2);
    EXPECT_EQ(GetMenuID(first.Ref), 1);
    EXPECT_EQ(GetMenuID(second.Ref), 2);
    // The attached submenus take the ids, and the parent keeps its own 37.
    EXPECT_EQ(GetMenuID(m->Ref), 37);
    EXPECT_EQ(m->Submenu(3), nullptr);

    // A wrapper from Submenu starts counting again, so ids of one tree can repeat; FindMenu takes the first.
    auto sub = m->Submenu(2);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Ref, second.Ref);
    // Submenu returns a new wrapper with its own counter at 0, so the submenu attached through it
    // also gets id 1, the same as `first`.
    EXPECT_EQ(sub->LastMenuIDAssigned, 0);
    MacMenu deeper;
    deeper.Append(QStringLiteral("deep"));
    sub->setSubmenu(1, &deeper);
    EXPECT_EQ(GetMenuID(deeper.Ref), 1);
    // The search starts at m itself and goes depth first. Item 1's submenu `first` is reached
    // before `deeper`, which sits under item 2, so id 1 finds `first`.
    EXPECT_EQ(MacMenu::FindMenu(m, 1)->Ref, first.Ref);
    EXPECT_EQ(MacMenu::FindMenu(m, 37), m) << "the menu itself";
    // An id held by no menu in the tree gives null.
    EXPECT_EQ(MacMenu::FindMenu(m, 99), nullptr);
}

TEST_F(MacMenuTest, ShowRaisesActionWithTheChosenItemsMenu) {
    auto m = abc();
    MacMenu sub;
    sub.Append(QStringLiteral("x"));
    sub.Append(QStringLiteral("y"));
    m->setSubmenu(3, &sub);
    std::function<QAction*(QMenu&)> choose;
    // The chooser replaces the real pop-up. It receives the Qt menu built for Show and returns the
    // action to treat as chosen, or null for a dismissal.
    setPopupChooser([&](QMenu& menu, const QPoint&) { return choose(menu); });

    // Action index 1 is item b, which yields "Action b 2" from the menu itself.
    choose = [](QMenu& menu) { return menu.actions().value(1); };
    m->Show(10, 20);
    // Action 2 is item c, and action 1 of its submenu is y, item 2 of `sub`.
    choose = [](QMenu& menu) { return menu.actions().value(2)->menu()->actions().value(1); };
    m->Show(10, 20);
    // A dismissed pop-up raises no Action, which is why only two events are expected.
    choose = [](QMenu&) -> QAction* { return nullptr; };
    m->Show(10, 20);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Action b 2"), QStringLiteral("Action y 2")}));
    ASSERT_EQ(actionMenus.size(), 2u);
    EXPECT_EQ(actionMenus[0], m) << "a choice in the menu itself names the wrapper itself";
    EXPECT_EQ(actionMenus[1]->Ref, sub.Ref) << "a new wrapper of the submenu";
    EXPECT_NE(actionMenus[1].get(), &sub);
}

TEST_F(MacMenuTest, ConstructorsCountsAndEmptyWrappers) {
    MenuRef made = 0;
    {
        MacMenu m(handlers());
        EXPECT_EQ(events, QStringList{QStringLiteral("Open")});
        made = m.Ref;
        // The creator's own count was already given back, leaving only the wrapper's single count.
        EXPECT_EQ(carbon::testing::retainCount(made), 1);
        // Constructing from a pointer duplicates into a separate menu with a count of its own.
        MacMenu copy(&m);
        EXPECT_NE(copy.Ref, made);
        EXPECT_EQ(carbon::testing::retainCount(copy.Ref), 1);
        // Adopting a MenuRef retains it, so the menu holds two counts. Both are released as the
        // wrappers go, and after the block the menu no longer exists.
        MacMenu adopted(made);
        EXPECT_EQ(carbon::testing::retainCount(made), 2);
    }
    EXPECT_FALSE(carbon::testing::menuExists(made));

    events.clear();
    // The recorder captures every platform call made while it lives, proving that the empty
    // wrappers below make none.
    carbon::testing::CallRecorder calls;
    {
        MacMenu empty(MenuRef(0), handlers());
        MacMenu copyOfEmpty(&empty);
        // Copying an empty wrapper, or a null pointer, yields another empty wrapper.
        MacMenu copyOfNone(static_cast<const MacMenu*>(nullptr));
        // Every read on an empty wrapper answers a default (empty text, 0 or false), and the
        // writes and Show below do nothing.
        EXPECT_EQ(empty.Text(1), QString());
        EXPECT_EQ(empty.Count() + empty.TextSize() + empty.Indent(1), 0);
        EXPECT_FALSE(empty.Checked(1) || empty.Enabled(1) || empty.Bold(1));
        empty.Show(1, 1);
        empty.setTextSize(12);
        empty.setBold(1, true);
    }
    EXPECT_TRUE(calls.calls().isEmpty()) << calls.calls().join(' ').toStdString();
    EXPECT_TRUE(events.isEmpty()) << "adopting nothing raises no Open";
}

TEST_F(MacMenuTest, AFailedLookUpInTheDestructorIsLoggedNotThrown) {
    MenuRef ref = 0;
    {
        MacMenu m;
        ref = m.Ref;
        // Hiding ReleaseMenu before the block ends makes the destructor's look-up fail.
        carbon::testing::hideFunction(QStringLiteral("ReleaseMenu"));
    }
    carbon::testing::showAllFunctions();
    // The destructor logs exactly one Error naming ReleaseMenu instead of throwing. The menu
    // survives because its count was never released.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, services::LogLevel::Error);
    EXPECT_TRUE(log[0].text.contains(QStringLiteral("ReleaseMenu"))) << log[0].text.toStdString();
    EXPECT_TRUE(carbon::testing::menuExists(ref));
    // Releases the menu by hand so it does not outlive the test.
    ReleaseMenu(ref);
}

} // namespace
