// What a screen reader reads of the main window and the category manager, through Qt's accessibility
// interface: the names and descriptions of the board's cells and boxes, the skinned buttons, the lists and
// the search field, and what it is told when a cell's text or a toggling button changes.
#include "RecordingBridge.h"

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
#include <QImage>
#include <QRegularExpression>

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

TEST_F(Accessibility, ACellReadsItsGoalOrStepAndAStepNamesItsGoal) {
    const auto ids = sketch(homeId(), QStringLiteral("Alpha:1 Beta:2{b1:1 b2:2}"));
    showOnBoard({0, ids.at(QStringLiteral("Alpha")), 0, 0, 0, ids.at(QStringLiteral("b1")), 0, 0, 0, 0});

    struct Case {
        int cell;
        QString name, description;
    };
    const Case cases[] = {
        {1, QStringLiteral("Alpha"), boardtext::GoalCell},
        {5, QStringLiteral("b1"), boardtext::NextActionOf.arg(QStringLiteral("Beta"))},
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

TEST_F(Accessibility, TheSearchFieldAndItsCancelButtonReadTheirNames) {
    SearchFieldWidget* field = w->MacOSXSearchField1.widget();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(accessible(field)->role(), QAccessible::EditableText);
    ASSERT_NE(field->cancelButton(), nullptr);
    EXPECT_EQ(nameOf(field->cancelButton()), commandtext::ClearSearch);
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

} // namespace
