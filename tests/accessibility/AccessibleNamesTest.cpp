// What a screen reader reads of the main window and the category manager, through Qt's accessibility
// interface: the names and descriptions of the board's cells and boxes, the skinned buttons, the lists, their
// boxes to tick and their colours, and the search fields, and what it is told when a cell's text, a toggling
// button or a box of a list changes.
#include "RecordingBridge.h"

#include "platform/mac/CarbonViews.h"
#include "platform/mac/SearchFieldWidget.h"
#include "support/StoreFixture.h"
#include "support/UiDoubles.h"
#include "ui/categories/CategoryMessages.h"
#include "ui/categories/winEditCategories.h"
#include "ui/grid/BoardText.h"
#include "ui/main/CommandText.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(a, nullptr) << object->objectName().toStdString();
    return a;
}
QString nameOf(QObject* object) {
    QAccessibleInterface* a = accessible(object);
    return a ? a->text(QAccessible::Name) : QString();
}
QString descriptionOf(QObject* object) {
    QAccessibleInterface* a = accessible(object);
    return a ? a->text(QAccessible::Description) : QString();
}
// A list's cell as a screen reader finds it.
QAccessibleInterface* cellOf(ListBox* list, int row, int column) {
    QAccessibleTableInterface* table = accessible(list)->tableInterface();
    QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
    EXPECT_NE(cell, nullptr) << list->objectName().toStdString() << " " << row << "," << column;
    return cell;
}
// The row of a list whose cell in `column` reads `text`; -1 when none does.
int rowReading(const ListBox* list, int column, const QString& text) {
    for (int row = 0; row < list->listCount(); ++row)
        if (list->cell(row, column) == text) return row;
    return -1;
}

// The real main window over a small fixture store, its board emptied before each case.
class Accessibility : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        w = &winMain::get();
        w->boardView().state.gridstep.fill(0);
        w->boardView().state.gs.fill(GridStep{});
        w->boardView().state.dragging = 0;
        paintBoard(); // the cells meet the empty board before a case changes it
        recordingbridge::clear();
    }

    // The board with its cells showing the items of these ids, 1 to 9 (0: empty).
    void showOnBoard(const std::array<int, 10>& cells) {
        w->boardView().state.gridstep = cells;
        w->DBpopulateGridStep();
    }
    // The board's pane drawn, as the refresh that follows a change of the cells draws it.
    void paintBoard() {
        QImage image(w->content()->size(), QImage::Format_RGB32);
        w->content()->render(&image);
    }
    // The cells that a screen reader was told changed their names, by place.
    static std::vector<int> renamedCells() {
        std::vector<int> places;
        for (const recordingbridge::Event& e : recordingbridge::events())
            if (const auto* cell = qobject_cast<const DoubleClickCanvas*>(e.object.data());
                cell && e.type == QAccessible::NameChanged)
                places.push_back(cell->index());
        return places;
    }

    winMain* w = nullptr;
};

// A cell reads its goal or step; its description says what else the cell shows: that it is a goal, or the
// goal whose next action it is, and the star of a goal with priority.
TEST_F(Accessibility, ACellReadsItsGoalOrStepAndAStepNamesItsGoal) {
    const auto ids = sketch(homeId(), QStringLiteral("Alpha:1 Beta:2{b1:1 b2:2}"));
    const int starred = goal(homeId(), {.name = "Gamma", .order = 3, .priority = true});
    const int starredStep =
        step(goal(homeId(), {.name = "Delta", .order = 4, .priority = true}), {.name = "d1", .order = 1});
    showOnBoard({0, ids.at(QStringLiteral("Alpha")), 0, starred, starredStep, ids.at(QStringLiteral("b1")), 0,
                 0, 0, 0});

    struct Case {
        int cell;
        QString name, description;
    };
    const Case cases[] = {
        {1, QStringLiteral("Alpha"), boardtext::GoalCell},
        {5, QStringLiteral("b1"), boardtext::NextActionOf.arg(QStringLiteral("Beta"))},
        {3, QStringLiteral("Gamma"), boardtext::PriorityGoalCell},
        {4, QStringLiteral("d1"), boardtext::NextActionOfPriority.arg(QStringLiteral("Delta"))},
        {2, boardtext::EmptyCell, QString()},
        {9, boardtext::EmptyCell, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(nameOf(w->StepCanvas[c.cell]), c.name);
        EXPECT_EQ(descriptionOf(w->StepCanvas[c.cell]), c.description);
    }
}

TEST_F(Accessibility, OnlyACellWhoseTextChangedIsAnnouncedOnceWhenTheBoardIsDrawn) {
    const auto ids = sketch(homeId(), QStringLiteral("Alpha:1 Beta:2 Gamma:3{g1:1}"));
    const int alpha = ids.at(QStringLiteral("Alpha")), beta = ids.at(QStringLiteral("Beta"));
    const int g1 = ids.at(QStringLiteral("g1"));
    showOnBoard({0, alpha, beta, 0, 0, 0, 0, 0, 0, 0});
    paintBoard();
    EXPECT_EQ(renamedCells(), (std::vector<int>{1, 2}));

    recordingbridge::clear();
    // Cell 1 keeps its goal, cell 2 is emptied, cell 3 takes a step; every record is rewritten.
    showOnBoard({0, alpha, 0, g1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(nameOf(w->StepCanvas[3]), QStringLiteral("g1")); // the name is right before any paint
    paintBoard();
    EXPECT_EQ(renamedCells(), (std::vector<int>{2, 3}));

    recordingbridge::clear();
    paintBoard();
    showOnBoard({0, alpha, 0, g1, 0, 0, 0, 0, 0, 0});
    paintBoard();
    EXPECT_EQ(renamedCells(), std::vector<int>{}); // repaints and a refill to the same texts say nothing
}

TEST_F(Accessibility, TheBoxesReadWhatTheyAreAndDescribeTheirUse) {
    struct Case {
        Canvas* box;
        QString name;
    };
    const Case cases[] = {{w->RattleCanvas, boardtext::RattleBox},
                          {w->BackburnerCanvas, boardtext::BackburnerBox},
                          {w->DoneCanvas, boardtext::DoneBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(nameOf(c.box), c.name);
        EXPECT_FALSE(descriptionOf(c.box).isEmpty());
    }
}

// Every help tag is its control's description, also while the tags do not show.
TEST_F(Accessibility, TheHelpTagsDescribeTheirControlsWhileTheTagsAreOff) {
    w->updatetooltips();
    for (const commandtext::HelpTag& tag : commandtext::HelpTags) {
        SCOPED_TRACE(tag.control);
        QWidget* control = w->content()->findChild<QWidget*>(QString::fromLatin1(tag.control));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->toolTip().isEmpty());
        EXPECT_EQ(descriptionOf(control), QString::fromLatin1(tag.text));
    }
}

TEST_F(Accessibility, TheNamedControlsReadTheirNames) {
    for (const commandtext::ControlName& entry : commandtext::ControlNames) {
        SCOPED_TRACE(entry.control);
        QWidget* control = w->content()->findChild<QWidget*>(QString::fromLatin1(entry.control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(nameOf(control), QString::fromLatin1(entry.name));
    }
}

// A skinned button is a push button to a screen reader, read by a name that says what it does: a caption
// that is a symbol ("+", "-", "x") needs a name of its own. So does every list.
TEST_F(Accessibility, EverySkinnedButtonAndListOfBothWindowsReadsAWord) {
    const QRegularExpression word(QStringLiteral("[A-Za-z]{3}"));
    for (QWidget* window :
         {static_cast<QWidget*>(w->content()), static_cast<QWidget*>(w->categoryManager())}) {
        const QList<PlasticButtonClass*> buttons = window->findChildren<PlasticButtonClass*>();
        EXPECT_GE(buttons.size(), 2);
        for (PlasticButtonClass* b : buttons) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_EQ(accessible(b)->role(), QAccessible::Button);
            EXPECT_TRUE(nameOf(b).contains(word)) << nameOf(b).toStdString();
        }
        for (ListBox* list : window->findChildren<ListBox*>()) {
            SCOPED_TRACE(list->objectName().toStdString());
            EXPECT_TRUE(nameOf(list).contains(word)) << nameOf(list).toStdString();
        }
    }
    EXPECT_EQ(nameOf(w->butEdit), QStringLiteral("Manage Categories")); // a caption that says enough
    winEditCategories* manager = w->categoryManager();
    EXPECT_EQ(nameOf(manager->butCatAdd), catmsg::kAddName);
    EXPECT_EQ(nameOf(manager->butCatDelete), catmsg::kDeleteName);
    EXPECT_EQ(nameOf(manager->CatsBox), catmsg::kCategories);
}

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

TEST_F(Accessibility, TheSearchFieldAndItsButtonsReadTheirNames) {
    SearchFieldWidget* field = w->MacOSXSearchField1.widget();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(accessible(field)->role(), QAccessible::EditableText);
    ASSERT_NE(field->cancelButton(), nullptr);
    EXPECT_EQ(nameOf(field->cancelButton()), commandtext::ClearSearch);
    ASSERT_NE(field->searchButton(), nullptr);
    EXPECT_EQ(nameOf(field->searchButton()), commandtext::SearchButton);
}

// A goal's row reads its shown columns; its order and the data columns after the shown ones (ids, colours,
// flags) are nothing a screen reader shows.
TEST_F(Accessibility, AGoalRowReadsItsNameAndCategoryAndNoData) {
    w->goalLists().wireLists();
    sketch(homeId(), QStringLiteral("Alpha:1 Beta:2{b1:1}"));
    w->DBpopulateCatsList();
    w->DBpopulateGoalsBox();
    ListBox* goals = w->GoalsBox;
    ASSERT_EQ(goals->listCount(), 2);
    QAccessibleTableInterface* table = accessible(goals)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnCount(), GoalsBoxRow::Shown);

    QStringList shown, hidden;
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* cell = table->cellAt(1, column);
        ASSERT_NE(cell, nullptr);
        (cell->state().invisible ? hidden : shown) << cell->text(QAccessible::Name);
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Beta")));
    EXPECT_TRUE(shown.contains(goals->cell(1, GoalsBoxRow::CategoryName)));
    EXPECT_FALSE(shown.contains(goals->cell(1, GoalsBoxRow::Order)));
    EXPECT_EQ(hidden, QStringList{goals->cell(1, GoalsBoxRow::Order)});
}

// The box and the star at the left of a row are pictures: each reads what it is and whether it is ticked,
// as it is painted. A completed goal's star shows none; a goal with steps is done by its steps.
TEST_F(Accessibility, TheBoxAndTheStarOfEveryGoalAndStepReadWhetherTheyAreTicked) {
    w->goalLists().wireLists();
    w->viewdone->setChecked(true); // completed goals listed
    goal(homeId(), {.name = "Old", .order = 0, .priority = true, .completed = "2026-02-01 10:00:00"});
    goal(homeId(), {.name = "Plain", .order = 1});
    goal(homeId(), {.name = "Starred", .order = 2, .priority = true});
    const int parent = goal(homeId(), {.name = "Parent", .order = 3});
    step(parent, {.name = "finished", .order = 0, .completed = "2026-02-02 10:00:00"});
    step(parent, {.name = "open", .order = 1});
    w->DBpopulateCatsList();
    w->DBpopulateGoalsBox();

    struct Case {
        const char* name;
        QString tick;
        bool done, priority;
    };
    const Case goals[] = {{"Old", listtext::Done, true, false},
                          {"Plain", listtext::Done, false, false},
                          {"Starred", listtext::Done, false, true},
                          {"Parent", listtext::DoneBySteps, false, false}};
    for (const Case& c : goals) {
        SCOPED_TRACE(c.name);
        const int row = rowReading(w->GoalsBox, GoalsBoxRow::Name, QString::fromLatin1(c.name));
        ASSERT_GE(row, 0);
        QAccessibleInterface* tick = cellOf(w->GoalsBox, row, GoalsBoxRow::Tick);
        QAccessibleInterface* star = cellOf(w->GoalsBox, row, GoalsBoxRow::Priority);
        ASSERT_TRUE(tick && star);
        EXPECT_EQ(tick->text(QAccessible::Name), c.tick);
        EXPECT_TRUE(tick->state().checkable);
        EXPECT_EQ(tick->state().checked, c.done);
        EXPECT_EQ(star->text(QAccessible::Name), listtext::Priority);
        EXPECT_TRUE(star->state().checkable);
        EXPECT_EQ(star->state().checked, c.priority);
        QAccessibleInterface* name = cellOf(w->GoalsBox, row, GoalsBoxRow::Name);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(QAccessible::Name), QString::fromLatin1(c.name)); // text cells read their text
        EXPECT_FALSE(name->state().checkable);
    }

    w->DBpopulateStepsBox(rowReading(w->GoalsBox, GoalsBoxRow::Name, QStringLiteral("Parent")));
    for (const auto& [step, done] : {std::pair{"finished", true}, std::pair{"open", false}}) {
        SCOPED_TRACE(step);
        const int row = rowReading(w->StepsBox, StepsBoxRow::Name, QString::fromLatin1(step));
        ASSERT_GE(row, 0);
        QAccessibleInterface* tick = cellOf(w->StepsBox, row, StepsBoxRow::Tick);
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(tick->text(QAccessible::Name), listtext::Done);
        EXPECT_TRUE(tick->state().checkable);
        EXPECT_EQ(tick->state().checked, done);
    }
}

// A click on a category shows or hides its goals: its row reads as a box ticked while they are shown, and a
// screen reader hears the click tick or untick it.
TEST_F(Accessibility, EveryCategoryReadsWhetherItsGoalsAreShownAndHearsAClickChangeIt) {
    w->goalLists().wireLists();
    category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"), false);
    category(QStringLiteral("Play"), 3, QStringLiteral("&hFF6A67"), true);
    w->DBpopulateCatsList();
    ListBox* cats = w->CatsList;
    ASSERT_EQ(cats->listCount(), 4);

    const std::pair<const char*, bool> rows[] = {
        {"All", false}, {"Home", true}, {"Work", false}, {"Play", true}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        QAccessibleInterface* cell = cellOf(cats, row, CatsListRow::Name);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromLatin1(rows[row].first));
        EXPECT_TRUE(cell->state().checkable);
        EXPECT_EQ(cell->state().checked, rows[row].second);
    }

    recordingbridge::clear();
    QAccessibleInterface* work = cellOf(cats, 2, CatsListRow::Name);
    ASSERT_NE(work, nullptr);
    const QAccessible::Id workId = QAccessible::uniqueId(work);
    const auto clickWork = [&] {
        const QRect r = cats->visualRect(cats->model()->index(2, CatsListRow::Name));
        QTest::mouseClick(cats->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    };
    const auto ticksOfWork = [&] {
        return std::count_if(recordingbridge::events().begin(), recordingbridge::events().end(),
                             [&](const recordingbridge::Event& e) {
                                 return e.id == workId && e.type == QAccessible::StateChanged &&
                                        e.changedStates.checked;
                             });
    };
    clickWork();
    ASSERT_EQ(cats->cell(2, CatsListRow::OnView), listtext::True);
    EXPECT_TRUE(cellOf(cats, 2, CatsListRow::Name)->state().checked);
    EXPECT_EQ(ticksOfWork(), 1);
    clickWork();
    EXPECT_FALSE(cellOf(cats, 2, CatsListRow::Name)->state().checked);
    EXPECT_EQ(ticksOfWork(), 2);
}

// The All row reads as ticked exactly while every category is shown, whichever click made it so (its own
// flag is worked out only by a refill, which a plain click does not run), and a screen reader hears it
// change once, on the All row, at the click that changed it.
TEST_F(Accessibility, TheAllRowIsTickedWhileEveryCategoryIsShownAndItsChangeIsHeard) {
    DesktopDoubles desktop;
    w->goalLists().wireLists();
    category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"), true);
    category(QStringLiteral("Play"), 3, QStringLiteral("&hFF6A67"), true);
    w->DBpopulateCatsList();
    ListBox* cats = w->CatsList;
    ASSERT_EQ(cats->listCount(), 4);
    QAccessibleInterface* all = cellOf(cats, 0, CatsListRow::Name);
    ASSERT_NE(all, nullptr);
    const QAccessible::Id allId = QAccessible::uniqueId(all);
    ASSERT_TRUE(all->state().checked);

    struct Step {
        const char* what;
        int row; // 0: the All row
        bool option;
        const char* shown; // Home, Work, Play after the click
        bool allTicked;
    };
    const Step steps[] = {
        {"hiding Work", 2, false, "101", false},
        {"showing Work again", 2, false, "111", true},
        {"All hides every category", 0, false, "000", false},
        {"showing Home", 1, false, "100", false},
        {"All shows every category", 0, false, "111", true},
        {"soloing Play", 3, true, "001", false},
        {"showing Home and Work", 1, false, "101", false},
        {"the last hidden one shown", 2, false, "111", true},
    };
    bool ticked = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        recordingbridge::clear();
        desktop.keyboard->held = step.option ? Qt::AltModifier : Qt::NoModifier;
        const QRect r = cats->visualRect(cats->model()->index(step.row, CatsListRow::Name));
        QTest::mouseClick(cats->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        desktop.keyboard->held = Qt::NoModifier;
        QString shown;
        for (int row = 1; row < cats->listCount(); ++row)
            shown += cellOf(cats, row, CatsListRow::Name)->state().checked ? '1' : '0';
        EXPECT_EQ(shown, QString::fromLatin1(step.shown));
        EXPECT_EQ(cellOf(cats, 0, CatsListRow::Name), QAccessible::accessibleInterface(allId));
        EXPECT_EQ(all->state().checked, step.allTicked);
        const auto heard = std::count_if(recordingbridge::events().begin(), recordingbridge::events().end(),
                                         [&](const recordingbridge::Event& e) {
                                             return e.id == allId && e.type == QAccessible::StateChanged &&
                                                    e.changedStates.checked;
                                         });
        EXPECT_EQ(heard, step.allTicked != ticked ? 1 : 0);
        ticked = step.allTicked;
    }
}

// The ticked states are a screen reader's alone: the lists look the same with them as without them.
TEST_F(Accessibility, TheBoxesReadAsTickedDrawNothingOfTheirOwn) {
    w->goalLists().wireLists();
    w->viewdone->setChecked(true);
    goal(homeId(), {.name = "Old", .order = 0, .priority = true, .completed = "2026-02-01 10:00:00"});
    goal(homeId(), {.name = "Starred", .order = 1, .priority = true});
    w->DBpopulateCatsList();
    w->DBpopulateGoalsBox();
    for (ListBox* list : {w->CatsList, w->GoalsBox}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GT(list->listCount(), 1);
        const auto drawn = [list] {
            QImage image(list->size(), QImage::Format_RGB32);
            list->render(&image);
            return image;
        };
        const QImage withStates = drawn();
        const auto hook = std::exchange(list->onCellAccessibility, nullptr);
        const QImage without = drawn();
        list->onCellAccessibility = hook;
        EXPECT_TRUE(withStates == without);
    }
}

// A colour cell of the category manager is a picture: it reads whose colour it is, and the colour in words,
// also for a new row before its painting keeps a colour from the palette in it.
TEST_F(Accessibility, TheManagersColourCellsSayTheirColourAndWhoseItIs) {
    category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"));
    winEditCategories* manager = w->categoryManager();
    manager->DBpopulateCatsBox();
    ListBox* cats = manager->CatsBox;
    ASSERT_EQ(cats->listCount(), 2);
    EXPECT_EQ(cellOf(cats, 0, CatsBoxRow::Swatch)->text(QAccessible::Name),
              QStringLiteral("Colour of Home: green"));
    EXPECT_EQ(cellOf(cats, 1, CatsBoxRow::Swatch)->text(QAccessible::Name),
              QStringLiteral("Colour of Work: blue"));
    EXPECT_FALSE(cellOf(cats, 1, CatsBoxRow::Swatch)->state().checkable);

    cats->addRow(QStringList{QStringLiteral("3"), QStringLiteral("New"), QString(), QString(), QString()});
    const QString before = cellOf(cats, 2, CatsBoxRow::Swatch)->text(QAccessible::Name);
    QImage image(cats->size(), QImage::Format_RGB32);
    cats->render(&image); // the painting keeps its colour in the row
    ASSERT_FALSE(cats->cell(2, CatsBoxRow::Color).isEmpty());
    EXPECT_EQ(before, QStringLiteral("Colour of New: ") +
                          listcolor::inWords(listcolor::fromText(cats->cell(2, CatsBoxRow::Color))));
    EXPECT_EQ(cellOf(cats, 2, CatsBoxRow::Swatch)->text(QAccessible::Name), before);
}

TEST(ColourWords, AColourIsSaidByItsHueAndHowLightAndHowPlainItIs) {
    struct Case {
        QRgb rgb;
        const char* words;
    };
    const Case cases[] = {
        // The category palette.
        {0x48BE78, "green"},
        {0x7286EC, "blue"},
        {0xFF6A67, "red"},
        {0xB277EC, "purple"},
        {0xFAD449, "yellow"},
        {0x5478B4, "blue"},
        {0xDF9D4A, "orange"},
        {0x8F677F, "greyish magenta"},
        {0x76D4B8, "teal"},
        {0x9B995A, "olive"},
        // Greys, and the hues that take a name of their own.
        {0x000000, "black"},
        {0xFFFFFF, "white"},
        {0x808080, "grey"},
        {0x404040, "dark grey"},
        {0xC8C8C8, "light grey"},
        {0x8B4513, "brown"},
        {0xFFC0CB, "pink"},
        {0x808000, "olive"},
        // Dark and light.
        {0x000080, "dark blue"},
        {0x800000, "dark red"},
        {0xADD8E6, "light blue"},
        {0x112233, "dark greyish blue"},
        {0xFF00FF, "magenta"},
        {0x00FFFF, "teal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listcolor::inWords(QColor::fromRgb(c.rgb)), QString::fromLatin1(c.words))
            << std::hex << c.rgb;
}

// A screen reader lists only fields it can reach, each by a name: the main window's canvas-hosted search
// field lies above the content area, and it and its view are out of the tree.
TEST_F(Accessibility, NoUnnamedOrUnseenSearchFieldIsListed) {
    w->content()->window()->show();
    QApplication::processEvents();
    ASSERT_NE(w->HISearchField1->HISearchFieldRef, 0u);
    QWidget* hostedView = carbon::widgetOfView(w->HISearchField1->HISearchFieldRef);
    ASSERT_NE(hostedView, nullptr);
    EXPECT_TRUE(accessible(w->HISearchField1)->state().invisible);
    EXPECT_TRUE(accessible(hostedView)->state().invisible);

    // Every text field a screen reader finds, going down from the window through what it lists.
    QStringList fields;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        if (!a || a->state().invisible || a->role() == QAccessible::Table) return;
        if (a->role() == QAccessible::EditableText) fields << a->text(QAccessible::Name);
        for (int k = 0; k < a->childCount(); ++k)
            walk(a->child(k));
    };
    walk(accessible(w->content()->window()));
    EXPECT_FALSE(fields.isEmpty());
    EXPECT_FALSE(fields.contains(QString())) << fields.join(QLatin1Char('|')).toStdString();
}

} // namespace
