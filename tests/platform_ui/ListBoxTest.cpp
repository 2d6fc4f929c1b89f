// The list box: widths text and data columns, owner drawing on real pixels, in-place edit events, row
// reordering by the list's own mouse tracking.
#include "platform/ui/ListBox.h"
#include "support/ModelLog.h"
#include "support/UiDoubles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

std::vector<int> widthsOf(const ListBox& list) {
    std::vector<int> out;
    for (int c = 0; c < list.columnCount(); ++c)
        out.push_back(list.actualColumnWidth(c));
    return out;
}

ListBox* makeList(QWidget* parent, const QString& name, int shown, const QString& widths, QRect rect) {
    auto* list = new ListBox(parent);
    list->setObjectName(name);
    list->setColumnCount(shown);
    list->setColumnWidths(widths);
    list->setGeometry(rect);
    return list;
}

} // namespace

TEST(ListBox, WidthsTextGivesColumnWidths) {
    struct Case {
        const char* widths;
        int shown;
        int width;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"0,21,21,1*,140,0,0,0,0,0", 5, 244, {0, 21, 21, 62, 140}},
        {"0,1*,0,0,0,0", 3, 198, {0, 198, 0}},
        {"0,21,1*,0,0", 3, 378, {0, 21, 357}},
        {"2*,1*", 2, 301, {200, 101}}, // shares by weight, the last share takes the rounding
        {"50%,1*", 2, 300, {150, 150}},
        {"30", 3, 300, {30, 135, 135}}, // columns past the text share what is left
        {"400,1*", 2, 300, {400, 0}},   // nothing left: the star column is hidden, not negative
    };
    for (const Case& c : cases) {
        QWidget host;
        ListBox* list = makeList(&host, QStringLiteral("L"), c.shown, QString::fromLatin1(c.widths),
                                 QRect(0, 0, c.width, 200));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        host.show();
        QApplication::processEvents();
        EXPECT_EQ(widthsOf(*list), c.expected) << c.widths;
    }
}

TEST(ListBox, StarColumnShrinksWhenTheScrollBarComes) {
    QWidget host;
    ListBox* list =
        makeList(&host, QStringLiteral("StepsBox"), 3, QStringLiteral("0,21,1*,0,0"), QRect(0, 0, 378, 105));
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(list->actualColumnWidth(2), 357);
    for (int i = 0; i < 20; ++i)
        list->addRow(QString::number(i + 1));
    ASSERT_TRUE(waitUntil([&] { return list->verticalScrollBar()->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(list->actualColumnWidth(2), list->viewport()->width() - 21);
}

TEST(ListBox, DataColumnsLiveOnlyInTheRows) {
    QWidget host;
    ListBox* list = makeList(&host, QStringLiteral("GoalsBox"), 5, QStringLiteral("0,21,21,1*,140,0,0,0,0,0"),
                             QRect(0, 0, 244, 174));
    list->addRow(QStringLiteral("1"));
    list->setCell(0, 3, QStringLiteral("Write"));
    list->setCell(0, 10, QStringLiteral("true"));
    list->addRow(QStringList{QStringLiteral("2"), {}, {}, QStringLiteral("Read")});
    list->insertRow(1, QStringLiteral("9"));
    EXPECT_EQ(list->model()->columnCount(), 5); // the view never sees the data columns
    EXPECT_EQ(list->listCount(), 3);
    EXPECT_EQ(list->lastIndex(), 1);
    EXPECT_EQ(list->cell(0, 10), QStringLiteral("true"));
    EXPECT_EQ(list->cell(0, 9), QString()); // short rows read as empty
    EXPECT_EQ(list->cell(2, 3), QStringLiteral("Read"));
    EXPECT_EQ(list->cell(1, 0), QStringLiteral("9"));
    EXPECT_EQ(list->cell(7, 0), QString()); // past the last row
    EXPECT_EQ(list->listIndex(), -1);

    int changes = 0;
    list->onChange = [&] { ++changes; };
    list->setListIndex(2);
    EXPECT_EQ(list->listIndex(), 2);
    EXPECT_EQ(list->text(), QStringLiteral("2"));
    list->removeRow(2); // the selected row goes: the selection is gone and the list says so
    EXPECT_EQ(list->listIndex(), -1);
    list->setListIndex(5); // past the end: no selection
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_EQ(changes, 2);
    list->deleteAllRows();
    EXPECT_EQ(list->listCount(), 0);
    EXPECT_EQ(list->lastIndex(), -1);
}

// All rows at once leave what clearing the list and adding each row leaves: the rows, the last index, no
// selection (reported once), an empty row made one empty cell. Every change of rows or cells, whoever makes
// it, moves the content generation on.
TEST(ListBox, SetRowsLeavesWhatRowByRowLeavesAndEveryChangeMovesTheGeneration) {
    QWidget host;
    ListBox* bulk = makeList(&host, QStringLiteral("a"), 2, QStringLiteral("1*,0,0"), QRect(0, 0, 200, 100));
    ListBox* single =
        makeList(&host, QStringLiteral("b"), 2, QStringLiteral("1*,0,0"), QRect(0, 100, 200, 100));
    const QVector<QStringList> rows{{"1", "x", "id1"}, {}, {"3", "z"}};
    for (ListBox* list : {bulk, single}) {
        list->addRow(QStringList{"old"});
        list->setListIndex(0);
    }
    int bulkChanges = 0, singleChanges = 0;
    bulk->onChange = [&] { ++bulkChanges; };
    single->onChange = [&] { ++singleChanges; };
    bulk->setRows(rows);
    single->deleteAllRows();
    for (const QStringList& row : rows)
        single->addRow(row);
    ASSERT_EQ(bulk->listCount(), single->listCount());
    for (int r = 0; r < bulk->listCount(); ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(bulk->cell(r, c), single->cell(r, c)) << r << "," << c;
    EXPECT_EQ(bulk->lastIndex(), single->lastIndex());
    EXPECT_EQ(bulk->listIndex(), -1);
    EXPECT_EQ(bulkChanges, singleChanges);
    EXPECT_EQ(bulkChanges, 1);
    bulk->setRows({});
    EXPECT_EQ(bulk->listCount(), 0);
    EXPECT_EQ(bulk->lastIndex(), -1);

    bulk->setRows(rows);
    const std::vector<std::function<void()>> changes{
        [&] { bulk->setCell(0, 2, "id9"); },
        [&] { bulk->addRow(QStringList{"4"}); },
        [&] { bulk->insertRow(1, "5"); },
        [&] { bulk->removeRow(0); },
        [&] { bulk->model()->setData(bulk->model()->index(0, 0), "edited", Qt::EditRole); },
        [&] { bulk->deleteAllRows(); },
        [&] { bulk->setRows(rows); },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        const quint64 before = bulk->contentGeneration();
        changes[k]();
        EXPECT_NE(bulk->contentGeneration(), before) << "change " << k;
    }
    const quint64 before = bulk->contentGeneration();
    bulk->setListIndex(1); // a selection is no change of the rows
    EXPECT_EQ(bulk->contentGeneration(), before);
}

namespace {

// One row per letter: the letter and a data cell.
QVector<QStringList> lettered(const char* letters) {
    QVector<QStringList> rows;
    for (const char* c = letters; *c; ++c)
        rows.append(QStringList{QString(QLatin1Char(*c)), QStringLiteral("data")});
    return rows;
}

} // namespace

// Updated in place, a list changes only the rows that differ: no reset of its views, the rows before and
// after a change untouched, rows gained or lost where they are gained or lost; the same rows change nothing
// at all.
TEST(ListBox, UpdateRowsChangesOnlyTheRowsThatDiffer) {
    struct Case {
        const char* from;
        const char* to;
        QStringList expected;
    };
    const Case cases[] = {
        {"abcdef", "abcdef", {}},
        {"abcdef", "abcdeF", {"changed 5-5"}},
        {"abcdef", "aBcdEf", {"changed 1-1", "changed 4-4"}},
        {"abcdef", "abXcdef", {"inserted 2-2"}},
        {"abcdef", "abdef", {"removed 2-2"}},
        {"abcdef", "abcdefgh", {"inserted 6-7"}},
        {"abcdef", "aXbcdeF", {"inserted 1-1", "changed 6-6"}},
        {"abcdef", "Abcef", {"changed 0-0", "removed 3-3"}},
        {"abcdef", "acdebf", {"changed 1-4"}}, // a move: the rows between are rewritten
        {"abcdef", "", {"removed 0-5"}},
        {"", "abc", {"inserted 0-2"}},
        {"aaaa", "aaaaaa", {"inserted 4-5"}},
    };
    QWidget host;
    ListBox* list = makeList(&host, QStringLiteral("L"), 1, QStringLiteral("1*"), QRect(0, 0, 200, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        list->setRows(lettered(c.from));
        const quint64 before = list->contentGeneration();
        ModelLog log(list->model());
        list->updateRows(lettered(c.to));
        EXPECT_EQ(log.lines, c.expected);
        QString shown;
        for (int r = 0; r < list->listCount(); ++r) {
            shown += list->cell(r, 0);
            EXPECT_EQ(list->cell(r, 1), "data");
        }
        EXPECT_EQ(shown, QString::fromLatin1(c.to));
        EXPECT_EQ(list->contentGeneration() != before, !c.expected.isEmpty());
        EXPECT_EQ(list->lastIndex(), list->listCount() - 1);
    }
    // An empty row is the one empty cell a list holds for it.
    list->setRows({{}});
    const quint64 before = list->contentGeneration();
    list->updateRows({{}});
    EXPECT_EQ(list->contentGeneration(), before);
}

// The selected row index and the scroll position stay where the user has them, whatever changes below, on
// screen or above; a selection past the new end goes, and says so once.
TEST(ListBox, UpdateRowsKeepsTheScrollAndTheSelectedRow) {
    QWidget host;
    ListBox* list =
        makeList(&host, QStringLiteral("GoalsBox"), 2, QStringLiteral("0,1*"), QRect(0, 0, 200, 10 * 21));
    QVector<QStringList> rows;
    for (int r = 0; r < 300; ++r)
        rows.append(QStringList{QString::number(r), QStringLiteral("goal %1").arg(r)});
    host.show();
    QApplication::processEvents();
    int changes = 0;
    list->onChange = [&] { ++changes; };
    struct Case {
        const char* what;
        std::function<void(QVector<QStringList>&)> change;
        int selected;
    };
    const Case cases[] = {
        {"a row changed far below", [](auto& r) { r[250][1] = "renamed"; }, 55},
        {"rows inserted and removed below",
         [](auto& r) {
             r.insert(200, {"new", "new"}), r.remove(280, 5);
         },
         55},
        {"the selected row changed", [](auto& r) { r[55][1] = "renamed"; }, 55},
        {"a row inserted above",
         [](auto& r) {
             r.insert(10, {"new", "new"});
         },
         55},
        {"a row removed above", [](auto& r) { r.remove(10); }, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->setRows(rows);
        QApplication::processEvents(); // the rows laid out: the scroll range holds them
        list->setListIndex(55);
        list->setScrollPosition(50);
        QApplication::processEvents();
        ASSERT_EQ(list->scrollPosition(), 50);
        changes = 0;
        QVector<QStringList> changed = rows;
        c.change(changed);
        list->updateRows(changed);
        QApplication::processEvents();
        EXPECT_EQ(list->scrollPosition(), 50);
        EXPECT_EQ(list->listIndex(), c.selected);
        EXPECT_EQ(changes, 0);
    }
    list->updateRows(rows.mid(0, 40));
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_EQ(changes, 1);
}

TEST(ListBox, PaintHooksDrawCellsAndTheRowsBelowTheLast) {
    QWidget host;
    ListBox* list =
        makeList(&host, QStringLiteral("StepsBox"), 3, QStringLiteral("0,21,1*,0,0"), QRect(0, 0, 200, 126));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->addRow(QStringList{QStringLiteral("1"), {}, QStringLiteral("Buy paint")});
    list->addRow(QStringList{QStringLiteral("2"), {}, QStringLiteral("WWWWWWWW")});
    list->addRow(QStringList{QStringLiteral("3"), {}, QStringLiteral("Sand")});
    list->setListIndex(2);
    const QColor grey(0xB7, 0xB7, 0xB7), red(Qt::red), blue(Qt::blue);
    std::set<int> backgroundRows;
    list->onCellBackgroundPaint = [&](QPainter& g, int row, int column, QSize cell) {
        backgroundRows.insert(row);
        if (row >= list->listCount()) {
            g.fillRect(QRect(QPoint(0, 0), cell), grey);
            return true;
        }
        if (row == 0 && column == 2) {
            g.fillRect(0, 0, cell.width(), 20, red); // the row's last pixel line stays the list's
            return true;
        }
        return false; // the list's own background, highlighted on the selected row
    };
    list->onCellTextPaint = [&](QPainter& g, int row, int, int, int) {
        if (row == 1) g.setPen(blue);
        return false;
    };
    host.show();
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const int w = list->actualColumnWidth(2);
    const int x2 = 21 + w - 10; // right part of column 2, clear of the text

    EXPECT_EQ(image.pixelColor(x2, 5), red);
    EXPECT_NE(image.pixelColor(x2, 20), red);                   // the row's bottom line is not the hook's
    EXPECT_EQ(image.pixelColor(x2, 21 + 5), QColor(Qt::white)); // list background
    EXPECT_EQ(image.pixelColor(x2, 42 + 5), list->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(10, 63 + 5), grey); // rows below the last, every column
    EXPECT_EQ(image.pixelColor(x2, 84 + 5), grey);
    EXPECT_EQ(image.pixelColor(x2, 105 + 5), grey);
    EXPECT_TRUE(backgroundRows.count(3) && backgroundRows.count(5));
    EXPECT_FALSE(backgroundRows.count(6)); // nothing past the visible area

    // Row 1's text is drawn in the colour the text hook chose.
    int bluish = 0;
    for (int y = 21; y < 41; ++y)
        for (int x = 21; x < 21 + w; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100) ++bluish;
        }
    EXPECT_GT(bluish, 20);
}

TEST(ListBox, InPlaceEditRaisesItsEventsInOrderAndCommitsBeforeOtherListsChange) {
    QWidget window;
    window.resize(400, 300);
    ListBox* goals = makeList(&window, QStringLiteral("GoalsBox"), 5, QStringLiteral("0,21,21,1*,140"),
                              QRect(0, 0, 400, 140));
    ListBox* steps = makeList(&window, QStringLiteral("StepsBox"), 3, QStringLiteral("0,21,1*,0,0"),
                              QRect(0, 150, 400, 140));
    goals->addRow(QStringList{QStringLiteral("1"), {}, {}, QStringLiteral("Old")});
    steps->addRow(QStringList{QStringLiteral("1"), {}, QStringLiteral("Step")});
    QStringList log;
    goals->onCellGotFocus = [&](int r, int c) { log << QStringLiteral("got %1,%2").arg(r).arg(c); };
    goals->onCellTextChange = [&](int r, int c) {
        log << QStringLiteral("text %1,%2 %3").arg(r).arg(c).arg(goals->text());
    };
    goals->onCellLostFocus = [&](int r, int c) {
        log << QStringLiteral("lost %1,%2 %3").arg(r).arg(c).arg(goals->cell(r, c));
    };
    goals->onCellKeyDown = [&](int, int, const QString& key) { return key == QStringLiteral("#"); };
    steps->onChange = [&] { log << QStringLiteral("steps change %1").arg(steps->listIndex()); };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    goals->editCell(-1, 3); // no row: no editor, no events
    goals->editCell(0, 9);  // a data column cannot be edited
    EXPECT_TRUE(log.isEmpty());

    goals->editCell(0, 3);
    ASSERT_TRUE(goals->isEditing());
    QLineEdit* editor = goals->activeEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("N#e"));
    // A click in the other list: the edit ends and is stored before that list's selection changes.
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(log, (QStringList{QStringLiteral("got 0,3"), QStringLiteral("text 0,3 N"),
                                QStringLiteral("text 0,3 Ne"), QStringLiteral("lost 0,3 Ne"),
                                QStringLiteral("steps change 0")}));
    EXPECT_FALSE(goals->isEditing());

    // Return ends an edit as well, once; ending it again from code does nothing more.
    log.clear();
    goals->editCell(0, 3);
    QTest::keyClick(goals->activeEditor(), Qt::Key_Return);
    goals->endEdit();
    EXPECT_EQ(log, (QStringList{QStringLiteral("got 0,3"), QStringLiteral("lost 0,3 Ne")}));

    // The window taking the focus ends the edit at once.
    log.clear();
    goals->editCell(0, 3);
    takeWindowFocus(&window);
    EXPECT_EQ(log, (QStringList{QStringLiteral("got 0,3"), QStringLiteral("lost 0,3 Ne")}));
    EXPECT_FALSE(goals->isEditing());

    // The edit-end hook may remove the edited row (an abandoned new row).
    log.clear();
    goals->onCellLostFocus = [&](int r, int) { goals->removeRow(r); };
    goals->insertRow(0, QStringLiteral("1"));
    goals->editCell(0, 3);
    goals->endEdit();
    EXPECT_EQ(goals->listCount(), 1);
    EXPECT_EQ(goals->cell(0, 3), QStringLiteral("Ne"));
}

// A press that ends an edit by taking the focus comes after the edit's commit. When the commit changed the
// rows of a list, that press on it is dropped: the row under the pointer is not the one the user aimed at. A
// commit that kept the rows, or one ended by a key, leaves the clicks alone.
TEST(ListBox, APressOnRowsThatItsEditsCommitReplacedIsDropped) {
    QWidget window;
    window.resize(400, 300);
    ListBox* goals =
        makeList(&window, QStringLiteral("GoalsBox"), 2, QStringLiteral("0,1*"), QRect(0, 0, 400, 140));
    ListBox* steps =
        makeList(&window, QStringLiteral("StepsBox"), 2, QStringLiteral("0,1*"), QRect(0, 150, 400, 140));
    for (ListBox* list : {goals, steps})
        for (const char* r : {"a", "b", "c"})
            list->addRow(QStringList{QString(), QString::fromLatin1(r)});
    bool refill = true;
    steps->onCellLostFocus = [&](int row, int) {
        if (!refill) return;
        steps->removeRow(row); // as a new row left empty goes
        goals->deleteAllRows();
        for (const char* r : {"x", "y", "z"})
            goals->addRow(QStringList{QString(), QString::fromLatin1(r)});
    };
    QStringList clicks;
    for (ListBox* list : {goals, steps})
        list->onCellClick = [&, list](int row, int, int, int) {
            clicks << list->objectName() + QString::number(row);
            return false;
        };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto rowPoint = [](int row) { return QPoint(100, row * ListBox::kRowHeight + 10); };

    struct Case {
        const char* what;
        ListBox* editedThenClicked;
        bool refill;
        QStringList clicks;
        int selected;
    };
    const Case cases[] = {
        {"the commit replaced the clicked list's rows", steps, true, {}, -1},
        {"the commit replaced another list's rows", goals, true, {}, -1},
        {"the commit kept the rows", steps, false, {"StepsBox1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refill = c.refill;
        clicks.clear();
        for (ListBox* list : {goals, steps})
            list->setListIndex(-1);
        steps->editCell(0, 1);
        ASSERT_TRUE(steps->isEditing());
        QTest::mouseClick(c.editedThenClicked->viewport(), Qt::LeftButton, {}, rowPoint(1));
        EXPECT_FALSE(steps->isEditing());
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(c.editedThenClicked->listIndex(), c.selected);
        // The next press is aimed at the rows as they are now.
        QTest::mouseClick(c.editedThenClicked->viewport(), Qt::LeftButton, {}, rowPoint(1));
        EXPECT_EQ(c.editedThenClicked->listIndex(), 1);
        steps->insertRow(0, QStringLiteral(""));
        QApplication::processEvents(); // time passes before the next case
    }

    // Ended by Return, the commit is not followed by a press: the next click goes ahead.
    refill = true;
    clicks.clear();
    steps->editCell(0, 1);
    QTest::keyClick(steps->activeEditor(), Qt::Key_Return);
    QApplication::processEvents(); // the list ends the edit on the next turn
    EXPECT_FALSE(steps->isEditing());
    QTest::mouseClick(goals->viewport(), Qt::LeftButton, {}, rowPoint(2));
    EXPECT_EQ(clicks, QStringList{"GoalsBox2"});
}

TEST(ListBox, CellClickReportsThePlaceInTheCell) {
    QWidget window;
    ListBox* list = makeList(&window, QStringLiteral("GoalsBox"), 5, QStringLiteral("0,21,21,1*,140"),
                             QRect(0, 0, 300, 140));
    list->addRow(QStringLiteral("1"));
    list->addRow(QStringLiteral("2"));
    std::vector<std::array<int, 4>> clicks;
    bool take = true;
    list->onCellClick = [&](int row, int column, int x, int y) {
        clicks.push_back({row, column, x, y});
        return take;
    };
    window.show();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 21 + 7)); // column 2 starts at 21
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (std::array<int, 4>{1, 2, 9, 7}));
    EXPECT_EQ(list->listIndex(), -1); // taken by the hook: no selection
    take = false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_EQ(list->listIndex(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 100)); // below the last row
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(list->listIndex(), -1);
}

TEST(ListBox, DragReorderAsksTheHookAndMovesOnlyWhenItAgrees) {
    struct Case {
        const char* name;
        int from;
        int to;
        bool handled; // the hook's answer: true keeps the rows where they are
        QStringList order;
        int selected;
    };
    const Case cases[] = {
        {"up, agreed", 3, 1, false, {"a", "d", "b", "c"}, 1},
        {"down, agreed", 0, 2, false, {"b", "c", "a", "d"}, 2},
        {"refused", 3, 1, true, {"a", "b", "c", "d"}, 3},
        {"below the last row", 1, 9, false, {"a", "c", "d", "b"}, 3},
    };
    for (const Case& c : cases) {
        QWidget window;
        ListBox* list =
            makeList(&window, QStringLiteral("StepsBox"), 1, QStringLiteral("1*"), QRect(0, 0, 200, 260));
        for (const char* r : {"a", "b", "c", "d"})
            list->addRow(QString::fromLatin1(r));
        list->setDragReorderRows(true);
        QStringList events;
        list->onDragReorderRows = [&](int newPosition, int) {
            events << QStringLiteral("reorder %1 selected %2").arg(newPosition).arg(list->listIndex());
            return c.handled;
        };
        list->onDropObject = [&] { events << QStringLiteral("drop"); };
        window.show();
        QWidget* vp = list->viewport();
        const auto rowPoint = [](int row) { return QPoint(50, row * ListBox::kRowHeight + 10); };
        QTest::mousePress(vp, Qt::LeftButton, {}, rowPoint(c.from));
        QTest::mouseMove(vp, rowPoint(c.from) + QPoint(0, c.to > c.from ? 6 : -6));
        QTest::mouseMove(vp, rowPoint(c.to));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, rowPoint(c.to));
        QStringList order;
        for (int r = 0; r < list->listCount(); ++r)
            order << list->cell(r, 0);
        EXPECT_EQ(order, c.order) << c.name;
        EXPECT_EQ(list->listIndex(), c.selected) << c.name;
        const int landed = std::min(c.to, 3);
        EXPECT_EQ(events, (QStringList{QStringLiteral("reorder %1 selected %2").arg(landed).arg(c.from),
                                       QStringLiteral("drop")}))
            << c.name;
    }
}

TEST(ListBox, NoReorderWhenSwitchedOffOrWithoutMovement) {
    QWidget window;
    ListBox* list =
        makeList(&window, QStringLiteral("GoalsBox"), 1, QStringLiteral("1*"), QRect(0, 0, 200, 200));
    for (const char* r : {"a", "b", "c"})
        list->addRow(QString::fromLatin1(r));
    int asked = 0;
    list->onDragReorderRows = [&](int, int) { return ++asked, false; };
    window.show();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(list->viewport(), QPoint(50, 52));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(50, 52));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list->cell(0, 0), QStringLiteral("a"));
    list->setDragReorderRows(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(50, 10)); // a click is no drag
    EXPECT_EQ(asked, 0);
}

TEST(ListBox, KeysOtherThanNavigationGoToTheWindow) {
    struct Window : QWidget {
        QList<int> keys;
        void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    } window;
    ListBox* list =
        makeList(&window, QStringLiteral("GoalsBox"), 1, QStringLiteral("1*"), QRect(0, 0, 200, 200));
    list->addRow(QStringLiteral("a"));
    list->addRow(QStringLiteral("b"));
    window.show();
    list->setFocus();
    list->setListIndex(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->listIndex(), 1);
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(window.keys, (QList<int>{Qt::Key_Backspace, Qt::Key_Delete}));
}

TEST(ListBox, ContextualMenuAndDoubleClickReachTheirHooks) {
    QWidget window;
    ListBox* list =
        makeList(&window, QStringLiteral("GoalsBox"), 1, QStringLiteral("1*"), QRect(0, 0, 200, 200));
    list->addRow(QStringLiteral("a"));
    QStringList log;
    list->onConstructContextualMenu = [&](QMenu& base, int x, int y) {
        log << QStringLiteral("construct %1,%2").arg(x).arg(y);
        base.addAction(QStringLiteral("Home"))->setData(1);
        base.addAction(QStringLiteral("Work"))->setData(2);
        return true;
    };
    list->onContextualMenuAction = [&](QAction* hit) {
        return log << QStringLiteral("chose ") + hit->text(), true;
    };
    list->onDoubleClick = [&] { log << QStringLiteral("double %1").arg(list->listIndex()); };
    setPopupChooser([](QMenu& menu, const QPoint&) { return menu.actions().value(1); });
    window.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 12),
                            list->viewport()->mapToGlobal(QPoint(30, 12)));
    QApplication::sendEvent(list->viewport(), &event);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 5));
    setPopupChooser({});
    EXPECT_EQ(log, (QStringList{QStringLiteral("construct 30,12"), QStringLiteral("chose Work"),
                                QStringLiteral("double 0")}));
}
// The arrow keys move the selection from a row selected in code or by a click also in a list whose first
// column is hidden: the current index sits in a shown column.
TEST(ListBox, ArrowHomeAndEndKeysMoveTheSelectionPastAHiddenFirstColumn) {
    QWidget host;
    ListBox* list =
        makeList(&host, QStringLiteral("GoalsBox"), 3, QStringLiteral("0,0,1*"), QRect(0, 0, 200, 210));
    for (int r = 0; r < 20; ++r)
        list->addRow(QStringList{QString::number(r), QString(), QStringLiteral("goal %1").arg(r)});
    host.show();
    QApplication::processEvents();
    list->setListIndex(5);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->listIndex(), 6);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 2 * ListBox::kRowHeight + 5));
    ASSERT_EQ(list->listIndex(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->listIndex(), 1);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->listIndex(), 19) << "End goes to the last row, not the last column";
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->listIndex(), 0);
}
