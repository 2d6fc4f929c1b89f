// The bound menu wrapper over emulated menus: every operation against the menu record it changes or reads,
// its Error on an injected status with the operation's default, the empty wrapper, counts, copies, pop-ups
// and the ids submenus give.
#include "controls/MacOSXMenu.h"
#include "ControlsFixture.h"
#include "platform/mac/CarbonMenus.h"

#include <QMenu>

using namespace carbon;

namespace {

// The handlers log each Error status and each Open as lines of `events`, so a test can compare the
// whole sequence at once.
class MacOSXMenuTest : public ControlsFixture {
protected:
    // A wrapper of a new menu with the items a, b, c, and its events in `events`.
    std::unique_ptr<MacOSXMenu> abc() {
        auto m = std::make_unique<MacOSXMenu>(handlers());
        for (const char* t : {"a", "b", "c"})
            m->Append(QString::fromLatin1(t));
        // Clearing here drops the Open raised by construction before any case runs.
        events.clear();
        return m;
    }
    MacOSXMenu::Events handlers() {
        // The Error handler receives only a status, so cases tell failures apart by which call had
        // a status injected.
        return {[this](qint32 s) { events << QStringLiteral("Error %1").arg(s); },
                [this] { events << QStringLiteral("Open"); }};
    }
    static QStringList texts(MacOSXMenu& m) {
        QStringList out;
        // Item indices are 1-based, so the loop runs through Count() inclusive.
        for (int i = 1; i <= m.Count(); ++i)
            out << m.Text(i);
        return out;
    }
    QStringList events;
};

TEST_F(MacOSXMenuTest, ANewMenuIsOpenedWithId37AndOneCount) {
    MacOSXMenu m(handlers());
    EXPECT_EQ(events, QStringList{QStringLiteral("Open")});
    ASSERT_NE(m.Handle(), 0u);
    EXPECT_EQ(GetMenuID(m.Handle()), 37);
    EXPECT_EQ(carbon::testing::retainCount(m.Handle()), 1) << "the creator's own count was given back";
    EXPECT_EQ(m.Count(), 0);
    // A second wrapper adopting the same ref retains it and releases only its own count when it
    // goes, so the menu survives.
    const MenuRef ref = m.Handle();
    { MacOSXMenu second(ref); }
    EXPECT_TRUE(carbon::testing::menuExists(ref)) << "another wrapper's count went with that wrapper only";

    // MenuRef(0) adopts nothing: Handle stays 0 and no second Open is logged.
    MacOSXMenu empty(MenuRef(0), handlers());
    EXPECT_EQ(empty.Handle(), 0u);
    EXPECT_EQ(events, QStringList{QStringLiteral("Open")}) << "adopting nothing raises no Open";
}

TEST_F(MacOSXMenuTest, TheWrapperGivesItsCountBackWhenItGoes) {
    MenuRef ref = 0;
    {
        MacOSXMenu m;
        ref = m.Handle();
        ASSERT_TRUE(carbon::testing::menuExists(ref));
    }
    // The wrapper held the only count, so its destructor's release frees the menu.
    EXPECT_FALSE(carbon::testing::menuExists(ref));
}

TEST_F(MacOSXMenuTest, EveryOperationChangesOrReadsTheMenu) {
    struct Case {
        const char* name;
        std::function<void(MacOSXMenu&)> operation;
        std::function<void(MacOSXMenu&)> check;
    };
    const Case cases[] = {
        {"Append adds after the last", [](MacOSXMenu& m) { m.Append(QStringLiteral("d")); },
         [](MacOSXMenu& m) {
             EXPECT_EQ(texts(m), (QStringList{"a", "b", "c", "d"}));
         }},
        {"Insert 1 makes the first", [](MacOSXMenu& m) { m.Insert(1, QStringLiteral("z")); },
         [](MacOSXMenu& m) {
             EXPECT_EQ(texts(m), (QStringList{"z", "a", "b", "c"}));
         }},
        {"InsertSeparator 2", [](MacOSXMenu& m) { m.InsertSeparator(2); },
         [](MacOSXMenu& m) {
             // InsertSeparator(2) puts a separator before b, and the separator's text reads back
             // as "-".
             EXPECT_EQ(texts(m), (QStringList{"a", "-", "b", "c"}));
         }},
        {"AppendSeparator", [](MacOSXMenu& m) { m.AppendSeparator(); },
         [](MacOSXMenu& m) { EXPECT_EQ(texts(m).last(), "-"); }},
        {"Remove", [](MacOSXMenu& m) { m.Remove(2); },
         [](MacOSXMenu& m) {
             EXPECT_EQ(texts(m), (QStringList{"a", "c"}));
         }},
        {"Text", [](MacOSXMenu& m) { m.setText(3, QStringLiteral("Ünïcode")); },
         [](MacOSXMenu& m) { EXPECT_EQ(m.Text(3), QStringLiteral("Ünïcode")); }},
        {"Checked", [](MacOSXMenu& m) { m.setChecked(2, true); },
         [](MacOSXMenu& m) {
             EXPECT_TRUE(m.Checked(2));
             EXPECT_FALSE(m.Checked(1));
             m.setChecked(2, false);
             EXPECT_FALSE(m.Checked(2));
         }},
        {"Enabled", [](MacOSXMenu& m) { m.setEnabled(1, false); },
         [](MacOSXMenu& m) {
             EXPECT_FALSE(m.Enabled(1));
             quint32 attributes = 0;
             GetMenuItemAttributes(m.Handle(), 1, &attributes);
             // Disabling sets the disabled attribute and no other bit.
             EXPECT_EQ(attributes, kMenuItemAttrDisabled);
             m.setEnabled(1, true);
             EXPECT_TRUE(m.Enabled(1));
         }},
        {"Indent", [](MacOSXMenu& m) { m.setIndent(2, 3); },
         [](MacOSXMenu& m) { EXPECT_EQ(m.Indent(2), 3); }},
        {"a style replaces the whole style",
         [](MacOSXMenu& m) {
             // Each SetItemText* call writes the whole style, so setting bold after italic drops
             // italic.
             m.SetItemTextItalic(1);
             m.SetItemTextBold(1);
         },
         [](MacOSXMenu& m) {
             EXPECT_TRUE(m.TextBold(1));
             EXPECT_FALSE(m.TextItalic(1));
             EXPECT_TRUE(m.TextNormal(1)) << "normal tests no bit";
             m.SetItemTextNormal(1);
             EXPECT_FALSE(m.TextBold(1));
         }},
        {"each style its own bit", [](MacOSXMenu& m) { m.SetItemTextShadow(1); },
         [](MacOSXMenu& m) {
             EXPECT_TRUE(m.TextShadow(1));
             SetItemStyle(m.Handle(), 1, 17); // shadow and bold
             EXPECT_TRUE(m.TextShadow(1));
             EXPECT_TRUE(m.TextBold(1));
             // Style 1 alone clears shadow, so TextShadow tests its own bit and not just any
             // style.
             SetItemStyle(m.Handle(), 1, 1);
             EXPECT_FALSE(m.TextShadow(1));
             // Each setter writes exactly its bit as item 2's whole style. For example,
             // SetItemTextOutline leaves style 8, and the matching getter then answers true.
             for (auto [set, test, bit] : std::initializer_list<
                      std::tuple<void (MacOSXMenu::*)(qint32), bool (MacOSXMenu::*)(qint32), int>>{
                      {&MacOSXMenu::SetItemTextUnderline, &MacOSXMenu::TextUnderline, 4},
                      {&MacOSXMenu::SetItemTextOutline, &MacOSXMenu::TextOutline, 8},
                      {&MacOSXMenu::SetItemTextCondense, &MacOSXMenu::TextCondense, 32},
                      {&MacOSXMenu::SetItemTextExtend, &MacOSXMenu::TextExtend, 64}}) {
                 (m.*set)(2);
                 quint8 style = 0;
                 GetItemStyle(m.Handle(), 2, &style);
                 EXPECT_EQ(style, bit);
                 EXPECT_TRUE((m.*test)(2));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = abc();
        c.operation(*m);
        c.check(*m);
        EXPECT_TRUE(events.isEmpty()) << events.join(' ').toStdString();
    }
}

TEST_F(MacOSXMenuTest, AnotherMarkIsNotACheck) {
    auto m = abc();
    // Only kCheckCharCode counts as checked; any other mark reads as unchecked.
    SetItemMark(m->Handle(), 2, 0x2022); // a bullet
    EXPECT_FALSE(m->Checked(2));
    SetItemMark(m->Handle(), 2, kCheckCharCode);
    EXPECT_TRUE(m->Checked(2));
}

TEST_F(MacOSXMenuTest, AFailedCallRaisesErrorAndAnswersTheDefault) {
    struct Case {
        const char* call;
        std::function<void(MacOSXMenu&)> use;
    };
    const Case cases[] = {
        {"AppendMenuItemTextWithCFString",
         [](MacOSXMenu& m) {
             m.Append(QStringLiteral("x"));
             // A failed append adds nothing, so Count stays at 3.
             EXPECT_EQ(m.Count(), 3);
         }},
        {"InsertMenuItemTextWithCFString", [](MacOSXMenu& m) { m.InsertSeparator(1); }},
        {"GetMenuItemAttributes", [](MacOSXMenu& m) { EXPECT_FALSE(m.Enabled(1)); }},
        {"ChangeMenuItemAttributes",
         [](MacOSXMenu& m) {
             m.setEnabled(1, false);
             // A failed attribute change leaves the item enabled.
             EXPECT_TRUE(m.Enabled(1));
         }},
        {"GetMenuItemIndent", [](MacOSXMenu& m) { EXPECT_EQ(m.Indent(1), 0); }},
        {"SetMenuItemIndent", [](MacOSXMenu& m) { m.setIndent(1, 2); }},
        {"CopyMenuItemTextAsCFString", [](MacOSXMenu& m) { EXPECT_EQ(m.Text(1), QString()); }},
        {"SetMenuItemTextWithCFString",
         [](MacOSXMenu& m) {
             m.setText(1, QStringLiteral("x"));
             // A failed setText keeps the old text.
             EXPECT_EQ(m.Text(1), "a");
         }},
        {"GetMenuItemHierarchicalMenu", [](MacOSXMenu& m) { EXPECT_EQ(m.Submenu(1), nullptr); }},
        {"SetMenuItemHierarchicalMenu",
         [](MacOSXMenu& m) {
             MacOSXMenu sub;
             m.setSubmenu(1, &sub);
             // A failed attach counts no id.
             EXPECT_EQ(m.LastMenuID, 0);
         }},
        {"DuplicateMenu", [](MacOSXMenu& m) { EXPECT_EQ(m.Clone(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        auto m = abc();
        // Injects -5620 for the named call; each case expects exactly one Error carrying that
        // status and no other event.
        carbon::testing::injectStatus(QString::fromLatin1(c.call), -5620, 1);
        c.use(*m);
        EXPECT_EQ(events, QStringList{QStringLiteral("Error -5620")});
    }
    // The constructors and the destructor report their calls too.
    for (const char* call : {"CreateNewMenu", "RetainMenu", "ReleaseMenu"}) {
        SCOPED_TRACE(call);
        events.clear();
        // Construction also logs Open, so the check below filters for the Error lines only.
        carbon::testing::injectStatus(QString::fromLatin1(call), -108, 1);
        MacOSXMenu m(handlers());
        EXPECT_EQ(events.filter(QStringLiteral("Error")), QStringList{QStringLiteral("Error -108")});
        // Clears any injection that was left unused, so it cannot affect the next iteration.
        carbon::testing::clearInjections();
    }
}

TEST_F(MacOSXMenuTest, AnEmptyWrapperCallsNothingAndAnswersDefaults) {
    MacOSXMenu empty(MenuRef(0));
    MacOSXMenu other;
    // The recorder starts after `other` is made, so only the calls made through the empty wrapper
    // are captured.
    carbon::testing::CallRecorder calls;
    empty.Append(QStringLiteral("x"));
    empty.Insert(1, QStringLiteral("x"));
    empty.Remove(1);
    empty.setText(1, QStringLiteral("x"));
    empty.setChecked(1, true);
    empty.setEnabled(1, true);
    empty.setIndent(1, 1);
    empty.SetItemTextBold(1);
    // Attaching a real submenu to an empty wrapper also makes no call.
    empty.setSubmenu(1, &other);
    EXPECT_EQ(empty.Text(1), QString());
    EXPECT_FALSE(empty.Checked(1) || empty.Enabled(1) || empty.TextBold(1) || empty.TextNormal(1));
    // Show on an empty wrapper answers 0, the same as a dismissed pop-up.
    EXPECT_EQ(empty.Indent(1) + empty.Count() + empty.Show(10, 10), 0);
    EXPECT_EQ(empty.Submenu(1), nullptr);
    EXPECT_EQ(empty.Clone(), nullptr);
    { MacOSXMenu goes(MenuRef(0)); }
    // This also covers the destructor of an empty wrapper, which releases nothing.
    EXPECT_TRUE(calls.calls().isEmpty()) << calls.calls().join(' ').toStdString();
}

TEST_F(MacOSXMenuTest, CloneIsAnIndependentCopy) {
    auto m = abc();
    auto copy = m->Clone();
    ASSERT_NE(copy, nullptr);
    // Clone makes a separate menu with the same items and a count of 1, so changing the copy below
    // leaves the original's "a" intact.
    EXPECT_NE(copy->Handle(), m->Handle());
    EXPECT_EQ(texts(*copy), texts(*m));
    EXPECT_EQ(carbon::testing::retainCount(copy->Handle()), 1);
    copy->setText(1, QStringLiteral("changed"));
    EXPECT_EQ(m->Text(1), "a");
}

TEST_F(MacOSXMenuTest, SubmenusAndTheIdsTheyGive) {
    auto m = abc();
    EXPECT_EQ(m->Submenu(1), nullptr) << "an item without a submenu";
    MacOSXMenu sub1, sub2;
    sub1.Append(QStringLiteral("deep"));
    m->setSubmenu(1, &sub1);
    // Each setSubmenu raises LastMenuID by one and writes it as the id of this wrapper's own menu,
    // while the submenu keeps 37.
    EXPECT_EQ(m->LastMenuID, 1);
    EXPECT_EQ(GetMenuID(m->Handle()), 1) << "this wrapper's own menu takes the number";
    EXPECT_EQ(GetMenuID(sub1.Handle()), 37) << "not the attached submenu";
    m->setSubmenu(2, &sub2);
    EXPECT_EQ(m->LastMenuID, 2);
    EXPECT_EQ(GetMenuID(m->Handle()), 2);

    auto a = m->Submenu(1);
    // Submenu wraps the attached menu anew on each read, and each new wrapper starts its
    // LastMenuID at 0.
    auto b = m->Submenu(1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "two reads give two wrappers";
    EXPECT_EQ(a->Handle(), sub1.Handle());
    EXPECT_EQ(b->Handle(), sub1.Handle());
    EXPECT_EQ(a->Text(1), "deep");
    EXPECT_EQ(a->LastMenuID, 0);

    MacOSXMenu empty(MenuRef(0));
    m->setSubmenu(3, &empty);
    // Neither an empty wrapper nor null leaves a submenu on item 3.
    m->setSubmenu(3, nullptr);
    EXPECT_EQ(m->LastMenuID, 2) << "an empty or missing wrapper attaches nothing";
    EXPECT_EQ(m->Submenu(3), nullptr);
}

TEST_F(MacOSXMenuTest, ShowAnswersTheChosenItemOrZero) {
    auto m = abc();
    MacOSXMenu sub;
    sub.Append(QStringLiteral("x"));
    sub.Append(QStringLiteral("y"));
    m->setSubmenu(3, &sub);
    QPoint at;
    QAction* pick = nullptr;
    setPopupChooser([&](QMenu& menu, const QPoint& p) -> QAction* {
        // The chooser records the point the pop-up was asked to open at, then picks action 1,
        // which is item b.
        at = p;
        pick = nullptr;
        return menu.actions().value(1);
    });
    QWidget port;
    port.move(100, 200);
    port.show();
    // Show takes its point in the current port, vertical first, so Show(30, 40) opens at port
    // point (40, 30) mapped to global coordinates.
    carbon::testing::setCurrentPort(&port);
    EXPECT_EQ(m->Show(30, 40), 2);
    EXPECT_EQ(at, port.mapToGlobal(QPoint(40, 30))) << "vertical first, in the current port";

    setPopupChooser([&](QMenu& menu, const QPoint&) -> QAction* {
        // Choosing y in item c's submenu answers 2, y's index within the submenu and not within m.
        return menu.actions().value(2)->menu()->actions().value(1);
    });
    EXPECT_EQ(m->Show(0, 0), 2) << "the item's index in its submenu";
    // pick was set to null and is never changed, so this pop-up is dismissed.
    setPopupChooser([&](QMenu&, const QPoint&) { return pick; });
    EXPECT_EQ(m->Show(0, 0), 0) << "dismissed";
}

TEST_F(MacOSXMenuTest, TheQtMenuMirrorsTheRecord) {
    auto m = abc();
    m->setEnabled(1, false);
    m->setChecked(2, true);
    m->SetItemTextBold(2);
    m->InsertSeparator(3);
    MacOSXMenu sub;
    sub.Append(QStringLiteral("inner"));
    m->setSubmenu(4, &sub);
    QMenu* mirror = menuMirror(m->Handle());
    ASSERT_NE(mirror, nullptr);
    const QList<QAction*> actions = mirror->actions();
    // The separator inserted at 3 sits between b and c, so the four actions are a, b, the
    // separator, and c carrying the submenu.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "a");
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_TRUE(actions[1]->font().bold());
    EXPECT_TRUE(actions[2]->isSeparator());
    ASSERT_NE(actions[3]->menu(), nullptr);
    EXPECT_EQ(actions[3]->menu()->actions().value(0)->text(), "inner");
}

} // namespace
