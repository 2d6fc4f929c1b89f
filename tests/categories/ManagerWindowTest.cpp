// The manager window: its opening over the main window, the rows it shows, the rules of "+" and "-" and of
// the Edit menu, the swatches with the palette and the colour picker, and Cancel.
#include "ManagerFixture.h"

#include "store/StoreMessages.h"
#include "support/DarkPalette.h"

#include <QLabel>

using namespace DatabaseMethods;

namespace {
// Tests of the categories manager window, each built on the fixture's store with a Home row. Each
// test first stores its categories with category() or fillTo(), then calls open() and drives the
// window through clicks, keys and button presses. It then checks the rows, the enabled state of
// "+" and "-", rendered pixels, the alerts double and the colour picker double's recorded calls.
// PushButton1_Action (OK) is the call that writes back to the store; PushButton3_Action (Cancel)
// only hides the window. The tests then reopen the window to see what the store kept.
class ManagerWindow : public ManagerFixture {};
} // namespace

TEST_F(ManagerWindow, OpensOverTheMainWindowWithTheStoredCategoriesAndNothingSelected) {
    const int work = category("Work", 2, "&h7286EC");
    category("Play", 3, "&hFF6A67", false);
    open();
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), catmsg::kManagerTitle);
    EXPECT_EQ(m->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(m->size(), QSize(400, 355));
    const QRect g = m->geometry();
    // The manager's 400 width is centred on the main window's width: at width 914, 457 − 200 = 257
    // from the left edge.
    EXPECT_EQ(g.left(), static_cast<int>(w->Left() + w->Width() * 0.5 - 200));
    // The window sits a third of the spare height down: at height 648, (648 − 355) / 3 = 97.67,
    // which the cast truncates to 97.
    EXPECT_EQ(g.top(), static_cast<int>(w->Top() + (w->Height() - 355) / 3.0));
    // At the main window's smallest size the manager lies 257 right of and 97 below its top-left corner.
    if (w->Width() == 914 && w->Height() == 648) {
        EXPECT_EQ(g.left() - w->Left(), 257);
        EXPECT_EQ(g.top() - w->Top(), 97);
    }
    EXPECT_EQ(names(), (QStringList{"Home", "Work", "Play"}));
    EXPECT_EQ(orderTexts(), (QStringList{"1", "2", "3"}));
    // Home is row 0, so Work is row 1; the id column holds the stored id as text, while the swatch
    // column holds no text because its colour is painted.
    EXPECT_EQ(box()->cell(1, CatsBoxRow::Id), QString::number(work));
    EXPECT_EQ(box()->cell(1, CatsBoxRow::Color), "&h7286EC");
    EXPECT_TRUE(box()->cell(1, CatsBoxRow::Swatch).isEmpty());
    // -1 means no row is selected, which is also why "-" is off.
    EXPECT_EQ(box()->listIndex(), -1);
    EXPECT_TRUE(addEnabled());
    EXPECT_FALSE(deleteEnabled());
    // The controls as laid out.
    EXPECT_EQ(m->butCatAdd->geometry(), QRect(326, 14, 25, 25));
    EXPECT_EQ(m->butCatDelete->geometry(), QRect(355, 14, 25, 25));
    EXPECT_EQ(box()->geometry(), QRect(22, 44, 358, 254));
    EXPECT_EQ(m->PushButton3->text(), catmsg::kCancel);
    EXPECT_EQ(m->PushButton1->text(), catmsg::kOK);
    EXPECT_TRUE(m->PushButton1->isDefault());
    EXPECT_EQ(box()->actualColumnWidth(CatsBoxRow::Swatch), 20);
    // The order column carries the "1", "2", "3" texts checked above but is given no visible
    // width.
    EXPECT_EQ(box()->actualColumnWidth(CatsBoxRow::Order), 0);
    EXPECT_EQ(m->TemplateName1->text(), catmsg::kCategories);
    // Only the name opens for editing: the order, the id and the colour are data columns.
    for (int column : {CatsBoxRow::Order, CatsBoxRow::Id, CatsBoxRow::Color}) {
        // Asking to edit a data column must open no editor and must leave cellEdit false.
        box()->editCell(1, column);
        EXPECT_EQ(editor(), nullptr) << column;
        EXPECT_FALSE(m->cellEdit);
    }
}

TEST_F(ManagerWindow, AFailedRefillKeepsTheRowsItHadWithOneAlertAndTheButtonsStillFollow) {
    category("Work", 2);
    open();
    // A selected row and then Cancel leave the window hidden with its rows still filled, ready for
    // the failing reopen.
    clickName(1);
    m->PushButton3_Action();
    // With the table renamed, the query that refills the list on the next open() fails.
    EXPECT_TRUE(DB->execute("ALTER TABLE categories RENAME TO kept"))
        << DatabaseMethods::DB->lastError().toStdString();
    // Clearing the alerts first means only alerts raised by the failed refill are counted.
    doubles.alerts->messages.clear();
    open();
    EXPECT_TRUE(m->isVisible());
    // The rows from the earlier opening stay in place instead of being emptied.
    EXPECT_EQ(names(), (QStringList{"Home", "Work"}));
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    // The single alert uses the plain database-error prefix, not the dashed form.
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(storemsg::kDatabaseErrorPlain));
    EXPECT_FALSE(doubles.alerts->messages[0].startsWith(storemsg::kDatabaseErrorDash));
    // Renaming the table back leaves the store with its categories table for whatever runs next.
    EXPECT_TRUE(DB->execute("ALTER TABLE kept RENAME TO categories"))
        << DatabaseMethods::DB->lastError().toStdString();
}

TEST_F(ManagerWindow, PlusFollowsTheLimitAndTheNameBeingEditedMinusTheSelection) {
    // 24 rows, one below the 25 at which "+" switches off, as the second half of this test shows.
    fillTo(24);
    open();
    ASSERT_EQ(box()->listCount(), 24);
    EXPECT_TRUE(addEnabled());
    clickName(3);
    EXPECT_TRUE(deleteEnabled());

    // A name edit: "-" off, the Edit menu on; "+" follows whether the name holds text.
    doubleClickName(3);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(m->cellEdit);
    EXPECT_FALSE(deleteEnabled());
    EXPECT_TRUE(EditMenu()->enabled());
    editor()->selectAll();
    QTest::keyClick(editor(), Qt::Key_Backspace);
    // The button follows the editor's text on each keystroke; the explicit updateCatsbuts below
    // must agree with it.
    EXPECT_FALSE(addEnabled()) << "an empty name";
    m->updateCatsbuts();
    EXPECT_FALSE(addEnabled());
    QTest::keyClicks(editor(), "x");
    EXPECT_TRUE(addEnabled()) << "the first character typed";
    QTest::keyClick(editor(), Qt::Key_Backspace);
    EXPECT_FALSE(addEnabled()) << "the last character deleted";
    typeAndReturn("C4 again");
    EXPECT_FALSE(m->cellEdit);
    EXPECT_FALSE(EditMenu()->enabled()) << "the end of an edit switches the Edit menu off";

    // The 25th row: "+" stays off, also while typing and after edit mode is switched on.
    m->butCatAdd->Press();
    typeAndReturn("Twenty-five");
    ASSERT_EQ(box()->listCount(), 25);
    EXPECT_FALSE(addEnabled());
    doubleClickName(0);
    QTest::keyClicks(editor(), "y");
    EXPECT_FALSE(addEnabled());
    m->ineditmode(true);
    EXPECT_FALSE(addEnabled());
    pressReturn();
    // The click lands inside the 25×25 button, so an unchanged count shows that the disabled
    // button ignored it.
    QTest::mouseClick(m->butCatAdd, Qt::LeftButton, {}, QPoint(12, 12)); // a disabled "+" takes no click
    EXPECT_EQ(box()->listCount(), 25);

    // Hiding gives the main window its Edit menu back.
    m->PushButton3_Action();
    EXPECT_TRUE(EditMenu()->enabled());
}

TEST_F(ManagerWindow, EditCopyIsEnabledExactlyWhileANameIsOpen) {
    open();
    // The Edit menu state is recomputed explicitly after each change, so each check sees that
    // state and not an earlier one.
    m->CatsBox_EnableMenuItems();
    EXPECT_FALSE(EditCopy()->enabled());
    clickName(0);
    doubleClickName(0);
    m->CatsBox_EnableMenuItems();
    EXPECT_TRUE(EditCopy()->enabled());
    pressReturn();
    m->CatsBox_EnableMenuItems();
    EXPECT_FALSE(EditCopy()->enabled());
}

TEST_F(ManagerWindow, AnEmptyListHasPlusOnMinusOffAndIsGreyBelowItsRows) {
    // Every row is deleted, Home included, so the list opens with no rows at all.
    EXPECT_TRUE(DB->execute("DELETE FROM categories")) << DatabaseMethods::DB->lastError().toStdString();
    open();
    EXPECT_EQ(box()->listCount(), 0);
    EXPECT_TRUE(addEnabled());
    EXPECT_FALSE(deleteEnabled());
    const QImage img = render();
    // The alpha byte is masked off; all three points lie inside the list box and below any row.
    for (const QPoint p : {QPoint(5, 5), QPoint(200, 100), QPoint(340, 240)})
        EXPECT_EQ(img.pixel(p) & 0xFFFFFF, 0xB7B7B7u);
}

TEST_F(ManagerWindow, SwatchesShowTheRowColourAndNeverTheHighlight) {
    category("Work", 2, "&h7286EC");
    category("Play", 3, "&hFF6A67");
    open();
    clickName(1);
    const QImage img = render();
    // Home's swatch shows its stored colour, &h48BE78.
    EXPECT_EQ(swatchPixel(img, 0), 0x48BE78u);
    EXPECT_EQ(swatchPixel(img, 1), 0x7286ECu) << "selected row";
    EXPECT_EQ(swatchPixel(img, 2), 0xFF6A67u);
    // This point is 10 pixels below the third and last row, where only the grey background shows.
    const QPoint below(50, 3 * ListBox::kRowHeight + 10);
    EXPECT_EQ(img.pixel(below) & 0xFFFFFF, 0xB7B7B7u);
    // The selected row's name is highlighted.
    const QRect name = box()->visualRect(box()->model()->index(1, CatsBoxRow::Name));
    EXPECT_EQ(img.pixel(name.topRight() + QPoint(-3, 3)),
              box()->palette().color(QPalette::Active, QPalette::Highlight).rgb());
}

TEST_F(ManagerWindow, RowsWithoutAColourTakeThePaletteEntryOfTheRowCount) {
    // Stored without a colour (black, empty or not a colour text): all painted at n = 3 take entry 3.
    EXPECT_TRUE(DB->execute("UPDATE categories SET mycolor = '&h000000'"))
        << DatabaseMethods::DB->lastError().toStdString();
    category("Empty", 2, "");
    category("Damaged", 3, "&hZZ00");
    open();
    const QImage img = render();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(swatchPixel(img, r), 0xFF6A67u) << r;
        EXPECT_EQ(box()->cell(r, CatsBoxRow::Color), "&hFF6A67") << r;
    }
    // OK writes the derived colours back, so the store ends with a single distinct value.
    m->PushButton1_Action();
    EXPECT_EQ(column("SELECT DISTINCT mycolor FROM categories"), QStringList{"&hFF6A67"});
}

TEST_F(ManagerWindow, NewRowsTakeConsecutivePaletteEntriesWrappingAfterTen) {
    struct Case {
        int rowsBefore;
        bool selectFirst;
        QList<QRgb> want; // the swatches of the rows added one after the other
    };
    const Case cases[] = {
        {3, false, {0xB277EC, 0xFAD449}},
        {3, true, {0xB277EC, 0xFAD449}}, // below the selected row: the count decides, not the place
        {9, false, {0x9B995A, 0x48BE78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowsBefore);
        // Deleting all rows but Home (bound to ?1) lets each case build its row count from the
        // same start.
        EXPECT_TRUE(DB->execute("DELETE FROM categories WHERE category_id <> ?1", {homeId()}))
            << DatabaseMethods::DB->lastError().toStdString();
        fillTo(c.rowsBefore);
        open();
        if (c.selectFirst) clickName(0);
        for (QRgb want : c.want) {
            m->butCatAdd->Press();
            const int added = box()->listIndex();
            render();
            EXPECT_EQ(swatchPixel(render(), added), want);
            typeAndReturn("New");
        }
        // Cancel discards the added rows, so nothing carries over into the next case.
        m->PushButton3_Action();
    }
}

TEST_F(ManagerWindow, TheColourPickerStartsFromTheRowColourAndItsAnswerGoesBack) {
    fillTo(4);
    // Home, three filled rows and Work make five rows, so Work is row 4.
    category("Work", 5, "&h7286EC");
    open();
    ASSERT_EQ(names().last(), "Work");
    struct Case {
        const char* name;
        std::optional<quint32> answer;
        quint32 start;
        QRgb swatch;
        QString text;
    };
    const Case cases[] = {
        {"confirmed", 0x123456u, 0x7286EC, 0x123456, "&h123456"},
        {"cancelled", std::nullopt, 0x123456, 0x123456, "&h123456"},
        {"black: no colour, so the palette entry of the count (5)", 0x000000u, 0x123456, 0xFAD449,
         "&hFAD449"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker.picker->calls.clear();
        // A single queued answer per click; nullopt stands for the picker being dismissed.
        picker.picker->answers = {c.answer};
        clickSwatch(4);
        ASSERT_EQ(picker.picker->calls.size(), 1);
        EXPECT_EQ(picker.picker->calls[0].prompt, catmsg::kSelectColor);
        EXPECT_EQ(picker.picker->calls[0].startRgb, c.start);
        EXPECT_EQ(swatchPixel(render(), 4), c.swatch);
        EXPECT_EQ(box()->cell(4, CatsBoxRow::Color), c.text);
        EXPECT_EQ(box()->listIndex(), 4) << "the click goes on to select the row";
    }
    // A click on a name opens no picker but brings the buttons up to date.
    picker.picker->calls.clear();
    clickName(2);
    EXPECT_TRUE(picker.picker->calls.isEmpty());
    EXPECT_TRUE(deleteEnabled());
    // OK stores the colour the last case left on Work.
    m->PushButton1_Action();
    EXPECT_EQ(column("SELECT mycolor FROM categories WHERE description = 'Work'"), QStringList{"&hFAD449"});
}

TEST_F(ManagerWindow, CancelLeavesTheStoreByteIdenticalAndTheNextOpeningShowsItAsStored) {
    const int work = category("Work", 2);
    const int g = goal(work, {.name = "Write"});
    step(g, {.name = "Draft"});
    // The store file's raw bytes, taken before any change, are the reference for Cancel.
    const QByteArray bytes = fileBytes();
    open();
    clickName(0);
    doubleClickName(0);
    typeAndReturn(" renamed");
    picker.picker->answers = {0x010203u};
    clickSwatch(1);
    drag(1, 0);
    m->butCatAdd->Press();
    typeAndReturn("Added");
    clickName(0);
    deleteSelected(0);
    // An add left in mid-typing makes Cancel also end an open edit.
    m->butCatAdd->Press();
    QTest::keyClicks(editor(), "typing");
    ASSERT_TRUE(m->cellEdit);
    QTest::mouseClick(m->PushButton3, Qt::LeftButton);
    EXPECT_FALSE(m->isVisible());
    // Cancel clears every pending-edit flag and both pending lists, so the next opening starts
    // clean.
    EXPECT_FALSE(m->cellEdit || m->addingstep || m->pendingstep || m->pendingcomplete);
    EXPECT_TRUE(m->movecat.isEmpty());
    EXPECT_TRUE(m->catdeleteid.isEmpty());
    EXPECT_EQ(fileBytes(), bytes);
    open();
    EXPECT_EQ(names(), (QStringList{"Home", "Work"}));
    EXPECT_FALSE(m->cellEdit);
    EXPECT_EQ(box()->listIndex(), -1);
}

TEST_F(ManagerWindow, EscapeAndTheWindowsCloseAreCancel) {
    open();
    m->butCatAdd->Press();
    typeAndReturn("Added");
    QTest::keyClick(m, Qt::Key_Escape);
    EXPECT_FALSE(m->isVisible());
    open();
    m->butCatAdd->Press();
    typeAndReturn("Added");
    m->close();
    EXPECT_FALSE(m->isVisible());
    // Neither Escape nor close stored the added row: only Home remains, with order 1 and its
    // colour.
    EXPECT_EQ(stored(), QStringList{"Home|1|&h48BE78"});
    open();
    EXPECT_EQ(names(), QStringList{"Home"});
}

// A dark desktop theme: the manager and its delete dialog keep the light look their painted windows have.
TEST_F(ManagerWindow, ADarkThemeLeavesBothWindowsLight) {
    DarkPalette dark;
    category("Navy", 2, "&h1F3A93");
    category("Teal", 3, "&h2E8B8B"); // the move-to list then has rows besides the chosen one
    open();
    const QImage img = render();
    // The rectangle is shrunk by one pixel so that topRight stays inside the name cell.
    const QRect name = box()->visualRect(box()->model()->index(1, CatsBoxRow::Name)).adjusted(0, 0, -1, -1);
    // The alpha byte is masked off, so the check is on the colour alone.
    EXPECT_EQ(img.pixel(name.topRight() + QPoint(-3, 3)) & 0xFFFFFF, 0xFFFFFFu) << "a white row";
    EXPECT_LT(inkOf(img, name).darkest, 30) << "a black name";

    clickName(1);
    m->butCatDelete->Press();
    winDeleteCat* d = winDeleteCat::current();
    ASSERT_NE(d, nullptr);
    const struct {
        const char* what;
        QWidget* control;
    } controls[] = {
        {"OK", m->PushButton1},        {"Cancel", m->PushButton3},
        {"Delete", d->DeleteButton},   {"Cancel of the dialog", d->CancelButton},
        {"move to", d->categorypopup},
    };
    for (const auto& c : controls) {
        const QImage face = c.control->grab().toImage();
        // A 3-pixel inset keeps each control's border out of the sampled face.
        const Ink ink = inkOf(face, face.rect().adjusted(3, 3, -3, -3));
        // A mean above 180 with the darkest pixel below 60 means a light face with dark caption
        // text.
        EXPECT_GT(ink.mean, 180) << c.what << ": a light face";
        EXPECT_LT(ink.darkest, 60) << c.what << ": a dark caption";
    }
    ASSERT_GT(d->categorypopup->count(), 1) << "a row besides the chosen one to look at";
    expectLightPopupList(*d->categorypopup);
}
