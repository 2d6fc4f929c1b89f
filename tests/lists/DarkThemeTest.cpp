// The lists under a dark desktop theme: they keep their light look, and a name drawn on a category's own
// colour is white where that colour is dark.
#include "ListsFixture.h"

#include "support/DarkPalette.h"

#include <QScrollBar>

using namespace DatabaseMethods;

namespace {

// The text in a cell: white ink, black ink, or neither.
enum class Text { White, Black };

struct Category {
    const char* name;
    const char* colour;
    bool shown;
    Text text; // on the category list, and in the goal list's category column when shown
};

const Category kCategories[] = {
    {"Light green", "&h48BE78", true, Text::Black}, {"Yellow", "&hFAD449", true, Text::Black},
    {"Cornflower", "&h7286EC", true, Text::Black},  {"Navy", "&h1F3A93", true, Text::White},
    {"Dark red", "&h8B0000", true, Text::White},    {"Hidden navy", "&h1F3A93", false, Text::Black},
};

} // namespace

class DarkThemeTest : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        // The Home category of the store fixture stays the first row; these follow it.
        int order = 2;
        for (const Category& c : kCategories) {
            const int id =
                category(QString::fromLatin1(c.name), order++, QString::fromLatin1(c.colour), c.shown);
            goal(id, {.name = QStringLiteral("Goal of ") + c.name, .order = 1});
        }
        winMain::get().DBpopulateCatsList();
        winMain::get().DBpopulateGoalsBox();
    }
    // A cell's rectangle in the rendered viewport, less its grid lines.
    static QRect cellRect(ListBox* l, int row, int column) {
        return QRect(cellAt(l, row, column), QSize(l->actualColumnWidth(column) - 1, 20));
    }
    static void expectText(const QImage& img, const QRect& cell, Text text, const QString& what) {
        const Ink ink = inkOf(img, cell);
        if (text == Text::White) {
            EXPECT_GE(ink.lightest, 0xF0) << what.toStdString() << ": white text";
            EXPECT_GT(ink.darkest, 30) << what.toStdString() << ": no black text";
        } else {
            EXPECT_LT(ink.darkest, 30) << what.toStdString() << ": black text";
            EXPECT_LT(ink.lightest, 0xF0) << what.toStdString() << ": no white text";
        }
    }

    DarkPalette dark;
};

TEST_F(DarkThemeTest, NamesOnCategoryColoursAreWhiteOnDarkOnesBlackOnLightOnes) {
    w->GoalsBox->setListIndex(-1);
    const QImage cats = render(w->CatsList);
    const QImage goals = render(w->GoalsBox);
    QStringList goalCategories = columnOf(w->GoalsBox, GoalsBoxRow::CategoryName);
    for (int k = 0; k < static_cast<int>(std::size(kCategories)); ++k) {
        const Category& c = kCategories[k];
        ASSERT_EQ(w->CatsList->cell(k + 2, CatsListRow::Name), c.name);
        expectText(cats, cellRect(w->CatsList, k + 2, CatsListRow::Name), c.text,
                   QStringLiteral("category list, %1").arg(c.name));
        const int goalRow = static_cast<int>(goalCategories.indexOf(QString::fromLatin1(c.name)));
        if (!c.shown) {
            EXPECT_EQ(goalRow, -1) << c.name;
            continue;
        }
        ASSERT_GE(goalRow, 0) << c.name;
        expectText(goals, cellRect(w->GoalsBox, goalRow, GoalsBoxRow::CategoryName), c.text,
                   QStringLiteral("goal list, %1").arg(c.name));
        // The goal's own name is black on the list's white.
        const QRect name = cellRect(w->GoalsBox, goalRow, GoalsBoxRow::Name);
        EXPECT_EQ(rgbAt(goals, name.topRight() + QPoint(-2, 2)), 0xFFFFFFu) << c.name;
        EXPECT_LT(inkOf(goals, name).darkest, 30) << c.name;
    }
    // "All" and a row selected in the goal list keep their looks: black on grey, white on the colour.
    expectText(cats, cellRect(w->CatsList, 0, CatsListRow::Name), Text::Black, QStringLiteral("All"));
    w->GoalsBox->setListIndex(0);
    expectText(render(w->GoalsBox), cellRect(w->GoalsBox, 0, GoalsBoxRow::CategoryName), Text::White,
               QStringLiteral("selected goal"));
}

// Everything the lists draw with the palette, not only their cells, is light: the step list's empty rows
// and, once a list is longer than it is high, its scroll bar.
TEST_F(DarkThemeTest, TheListsKeepTheirLightLook) {
    for (int k = 2; k <= 20; ++k)
        goal(homeId(), {.name = QStringLiteral("More %1").arg(k), .order = k});
    winMain::get().DBpopulateGoalsBox();
    ListBox* l = w->GoalsBox;
    QScrollBar* bar = l->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    const QImage barImage = bar->grab().toImage();
    EXPECT_GT(inkOf(barImage, barImage.rect()).mean, 180) << "a light scroll bar";

    // A name being typed: black on white.
    l->setListIndex(0);
    l->editCell(0, GoalsBoxRow::Name);
    QLineEdit* editor = l->activeEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Typed"));
    editor->deselect();
    const QImage typed = editor->grab().toImage();
    const Ink ink = inkOf(typed, typed.rect().adjusted(2, 2, -2, -2));
    EXPECT_GT(ink.mean, 200) << "a white field";
    EXPECT_LT(ink.darkest, 40) << "black text";
    l->endEdit();
}
