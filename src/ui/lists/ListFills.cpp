#include "ui/lists/ListFills.h"

#include "app/App.h"
#include "app/Menu.h"
#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "prefs/PrefsFile.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"
#include "ui/categories/winEditCategories.h"
#include "ui/lists/ListRows.h"
#include "ui/main/winMain.h"

QColor listcolor::fromText(const QString& colourText) {
    return prefsfile::readColour(colourText).value_or(QColor(Qt::black));
}

void winMain::setCatCols() {
    static const QRgb palette[10] = {0x48BE78, 0x7286EC, 0xFF6A67, 0xB277EC, 0xFAD449,
                                     0x5478B4, 0xDF9D4A, 0x8F677F, 0x76D4B8, 0x9B995A};
    for (int k = 1; k <= 10; ++k)
        App().catCol[k] = QColor(palette[k - 1]);
}

void winMain::PerformSearch(const QString& text) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    // Kept as typed: every statement that uses the word binds it.
    searchword = text;
    updateGrid(false);
}

void winMain::findsetfocus() {
    MacOSXSearchField1.SetFocus();
}

namespace {

const QString& flag(bool on) {
    return on ? listtext::True : listtext::False;
}

} // namespace

namespace DatabaseMethods {

void DBpopulateCatsList() {
    winMain& w = winMain::get();
    auto rs = DBselect({QStringLiteral("SELECT * FROM categories ORDER BY myorder")});
    if (!rs) {
        // The list and the submenu keep what they showed.
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        w.categoryManager()->updateCatsbuts();
        return;
    }
    ListBox* list = w.CatsList;
    list->deleteAllRows();
    list->addRow(
        QStringList{QString(), listtext::All, QString(), QString(), listtext::AllRowColor, listtext::True});
    QStringList names;
    bool allShown = true;
    for (; !rs->eof(); rs->moveNext()) {
        const QString onview = rs->text(5);
        list->addRow(QStringList{rs->text(3), rs->text(2), QString(), rs->text(1), rs->text(4), onview});
        if (onview == listtext::False) allShown = false;
        names << rs->text(2);
        services::yieldToEventLoop();
    }
    rs->close();
    list->setCell(0, CatsListRow::OnView, flag(allShown));
    list->setListIndex(-1);
    // Entry k of Assign Category stands for the category of order k + 1, that is category-list row k + 1.
    Menu::instance().rebuildCategoryItems(names);
    w.categoryManager()->updateCatsbuts();
}

void DBpopulateGoalsBox() {
    winMain& w = winMain::get();
    ListBox* goals = w.GoalsBox;
    ListBox* cats = w.CatsList;
    const int remembered = std::max(0, goals->listIndex());
    const bool showCompleted = w.viewdone->isChecked();
    const QString& word = w.searchword;
    goals->deleteAllRows();

    // One select per shown category. The search test (the goal's name or any of its steps, pending or
    // completed, contains the word) runs inside it instead of two lookups per goal.
    static const QString kAll = QStringLiteral("SELECT * FROM steps WHERE parent_id = 0 AND cat_id = ?1 "
                                               "ORDER BY myorder");
    static const QString kSearch = QStringLiteral(
        "SELECT * FROM steps AS g WHERE g.parent_id = 0 AND g.cat_id = ?1 AND "
        "(g.description LIKE '%' || ?2 || '%' OR EXISTS (SELECT 1 FROM steps AS s WHERE "
        "s.parent_id = g.step_id AND s.description LIKE '%' || ?2 || '%')) ORDER BY g.myorder");
    for (int i = 1; i < cats->listCount(); ++i) {
        if (cats->cell(i, CatsListRow::OnView) != listtext::True) continue;
        // Row i stands for the category of order i; every goal selected by its id is of that category.
        const CategoryRecord cat = CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryByOrder(i)));
        const QVariant catId = sqltext::id(cat.id);
        auto rs = word.isEmpty() ? DBselect({kAll, {catId}}) : DBselect({kSearch, {catId, word}});
        if (!rs) {
            DBerrorAlert(storemsg::kDatabaseErrorPlain);
            continue;
        }
        for (; !rs->eof(); rs->moveNext()) {
            const bool completed = !rs->text(4).isEmpty();
            if (completed && !showCompleted) continue;
            goals->addRow(QStringList{rs->text(6), QString(), QString(), rs->text(2), cat.name, rs->text(1),
                                      cat.id, cat.color, flag(completed), rs->text(12), rs->text(5)});
            services::yieldToEventLoop();
        }
        rs->close();
        services::yieldToEventLoop();
    }
    goals->setListIndex(remembered);
    goals->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    w.StepsBox->setListIndex(-1);
    DBpopulateStepsBox(goals->listIndex());
    // The step buttons and File > New Step follow the goal selection the fill left, from the first fill at
    // opening on: with no goal selected there is nothing to add a step to.
    w.updateStepsbuts();
}

void DBpopulateStepsBox(int goalRow) {
    winMain& w = winMain::get();
    ListBox* goals = w.GoalsBox;
    ListBox* steps = w.StepsBox;
    // A row that names no goal gives an empty id, which selects nothing.
    const QString goalId =
        goalRow >= 0 && goalRow < goals->listCount() ? goals->cell(goalRow, GoalsBoxRow::Id) : QString();
    const QString& word = w.searchword;
    auto rs =
        DBselect({QStringLiteral("SELECT *, description LIKE '%' || ?2 || '%' FROM steps WHERE parent_id = ?1 "
                                 "ORDER BY myorder"),
                  {sqltext::id(goalId), word}});
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return;
    }
    const bool showCompleted = w.viewdone->isChecked();
    const int remembered = steps->listIndex();
    steps->deleteAllRows();
    for (; !rs->eof(); rs->moveNext()) {
        if (!showCompleted && !rs->text(4).isEmpty()) continue;
        const bool match = word.isEmpty() || rs->integer(13) == 1;
        steps->addRow(QStringList{rs->text(6), QString(), rs->text(2), rs->text(1), flag(match)});
        services::yieldToEventLoop();
    }
    rs->close();
    steps->setListIndex(remembered);
    steps->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace DatabaseMethods
