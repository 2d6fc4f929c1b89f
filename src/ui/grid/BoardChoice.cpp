#include "ui/grid/BoardChoice.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/StoreMessages.h"
#include "ui/main/winMain.h"

#include <algorithm>

using services::yieldToEventLoop;

namespace BoardQuery {

namespace {
// A goal with steps is shown by its next action (0 when it has none); any other row by itself. The "+" keeps
// SQLite on the parent_id index: on myorder it would walk every first step of the store for each goal.
const QString kShownId = QStringLiteral(
    "CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM steps n WHERE n.parent_id = steps.step_id AND "
    "+n.myorder = 1), 0) ELSE step_id END");

SqlQuery eligible(const QString& columns, const QVariant& catId, const QString& word, int backburner,
                  const QString& tail) {
    SqlQuery q;
    q.args << catId;
    QString where;
    if (word.isEmpty()) {
        where = QStringLiteral("cat_id = ?1 AND parent_id = 0 AND myorder > 0");
        if (backburner != 0) where += QStringLiteral(" AND step_id <> ?2");
    } else {
        q.args << word;
        const QString like = QStringLiteral(" AND description LIKE '%' || ?2 || '%'");
        const QString notGoal = backburner != 0 ? QStringLiteral(" AND step_id <> ?3") : QString();
        const QString notSteps = backburner != 0 ? QStringLiteral(" AND parent_id <> ?3") : QString();
        where = QStringLiteral("(cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND uchild = 0") + notGoal + like +
                QStringLiteral(") OR (cat_id = ?1 AND myorder = 1 AND parent_id <> 0") + notSteps + like +
                QStringLiteral(")");
    }
    if (backburner != 0) q.args << backburner;
    q.sql = QStringLiteral("SELECT %1 FROM steps WHERE %2%3").arg(columns, where, tail);
    return q;
}
} // namespace

SqlQuery eligibleCount(const QVariant& catId, const QString& word, int backburner) {
    return eligible(QStringLiteral("COUNT(*)"), catId, word, backburner, QString());
}

SqlQuery candidates(const QVariant& catId, const QString& word, int backburner) {
    return eligible(QStringLiteral("step_id, views, priority, ") + kShownId, catId, word, backburner,
                    QStringLiteral(" ORDER BY views, step_id"));
}

} // namespace BoardQuery

namespace DatabaseMethods {

std::vector<int> gridgoal;

namespace {

struct Candidate {
    int id = 0;
    int shown = 0;
};

// The candidates of one category, priority items and the others, each least shown first (the query's order).
bool readCandidates(int categoryId, std::vector<Candidate>& priority, std::vector<Candidate>& others) {
    const winMain& w = winMain::get();
    auto rs = DBselect(BoardQuery::candidates(categoryId, w.searchword, w.backburner_id));
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return false;
    }
    for (; !rs->eof(); rs->moveNext()) {
        const Candidate c{static_cast<int>(rs->integer(1)), static_cast<int>(rs->integer(4))};
        (rs->text(3) == QLatin1String("true") ? priority : others).push_back(c);
        yieldToEventLoop();
    }
    rs->close();
    return true;
}

// The shown id of a goal entry: its next action when it has steps (0 without one), else itself.
int shownIdOf(int entry) {
    if (DBreturnChild({QStringLiteral("SELECT step_id FROM steps WHERE step_id = ?1 AND uchild = 1"), {entry}}))
        return DBreturnInteger(
            {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 AND +myorder = 1"), {entry}});
    return entry;
}

// One view for the goal of a placed item: a next action counts for its goal.
void countView(int shownId) {
    const int parent = DBreturnParent(shownId);
    DBincreaseViews(QString::number(parent == 0 ? shownId : parent), true, 1);
}

// A random order of `items`, drawn through the random source.
template <typename T>
void shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()); i >= 2; --i) {
        const int j = DBreturnRandom(1, i);
        std::swap(items[i - 1], items[j - 1]);
    }
}

// The category step shared by both choices: shares, top-up passes, random trim, one call per category.
void formulateCats(bool inPlace) {
    gridgoal.clear();
    const winMain& w = winMain::get();
    std::vector<int> ids, counts;
    const ListBox* list = w.CatsList;
    for (int row = 1; row < list->listCount(); ++row) {
        if (list->cell(row, 5) == QLatin1String("true")) {
            const QString idText = list->cell(row, 3);
            counts.push_back(DBreturnInteger(
                BoardQuery::eligibleCount(sqltext::id(idText), w.searchword, inPlace ? w.backburner_id : 0)));
            ids.push_back(sqltext::leadingInt(idText));
        }
        yieldToEventLoop();
    }
    const int n = static_cast<int>(ids.size());
    std::vector<int> slotList;
    if (n > 0) {
        const int share = n >= 10 ? 1 : 9 / n;
        for (int k = 0; k < n; ++k)
            for (int s = 0; s < std::min(share, counts[k]); ++s) slotList.push_back(ids[k]);

        std::vector<int> sorted(n);
        for (int k = 0; k < n; ++k) sorted[k] = k;
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return counts[a] < counts[b]; });

        // Top-up passes, largest count first, until nine slotList or every eligible item holds one.
        bool done = slotList.size() >= 9;
        while (!done) {
            int total = 0;
            bool added = false;
            for (int k = n - 1; k >= 0 && !done; --k) {
                const int c = sorted[k];
                total += counts[c];
                if (std::count(slotList.begin(), slotList.end(), ids[c]) < counts[c]) {
                    slotList.push_back(ids[c]);
                    added = true;
                }
                if (slotList.size() == 9) done = true;
                else if (k == 0 && (total == static_cast<int>(slotList.size()) || !added)) {
                    slotList.resize(9, 0);
                    done = true;
                }
            }
        }
        while (slotList.size() > 9) {
            slotList.erase(slotList.begin() + (DBreturnRandom(1, static_cast<int>(slotList.size())) - 1));
            yieldToEventLoop();
        }
        std::sort(slotList.begin(), slotList.end());
        for (size_t k = 0; k < slotList.size();) {
            size_t end = k;
            while (end < slotList.size() && slotList[end] == slotList[k]) ++end;
            if (slotList[k] != 0) {
                if (inPlace) DBformulateSelectGridGoals(slotList[k], static_cast<int>(end - k));
                else DBformulateGridGoals(slotList[k], static_cast<int>(end - k));
            }
            k = end;
            yieldToEventLoop();
        }
        if (!inPlace) {
            for (int& entry : gridgoal) {
                entry = shownIdOf(entry);
                yieldToEventLoop();
            }
        }
    }
    if (gridgoal.size() < 9) gridgoal.resize(9, 0);
}

} // namespace

void DBformulateGridCats() { formulateCats(false); }
void DBformulateSelectGridCats() { formulateCats(true); }

void DBformulateGridGoals(int categoryId, int n) {
    std::vector<Candidate> priority, others;
    if (!readCandidates(categoryId, priority, others)) return;
    const int fromPriority = std::min(n, static_cast<int>(priority.size()));
    for (int k = 0; k < fromPriority; ++k) gridgoal.push_back(priority[k].id);
    const int fromOthers = std::min(n - fromPriority, static_cast<int>(others.size()));
    for (int k = 0; k < fromOthers; ++k) gridgoal.push_back(others[k].id);
}

void DBformulateSelectGridGoals(int categoryId, int n) {
    std::vector<Candidate> priority, others;
    if (!readCandidates(categoryId, priority, others)) return;
    const auto& cells = winMain::get().gridstep;
    const auto onBoard = [&](int shown) { return std::find(cells.begin() + 1, cells.end(), shown) != cells.end(); };
    const auto chosen = [&](int shown) { return std::find(gridgoal.begin(), gridgoal.end(), shown) != gridgoal.end(); };
    int counter = 0;
    // Items already on the board first, then the least shown of those not yet chosen.
    for (const auto* group : {&priority, &others}) {
        for (const Candidate& c : *group) {
            if (counter >= n) break;
            if (onBoard(c.shown)) {
                gridgoal.push_back(c.shown);
                ++counter;
            }
        }
        for (const Candidate& c : *group) {
            if (counter >= n) break;
            if (!chosen(c.shown)) {
                gridgoal.push_back(c.shown);
                ++counter;
            }
        }
    }
}

void DBpopulateGrid() {
    DBformulateGridCats();
    auto& cells = winMain::get().gridstep;
    std::vector<int> order(gridgoal.begin(), gridgoal.begin() + 9);
    shuffle(order);
    for (int p = 1; p <= 9; ++p) {
        cells[p] = order[p - 1];
        yieldToEventLoop();
    }
    Transaction viewsOfDraw(DB.get()); // one commit for the nine views
    for (int p = 1; p <= 9; ++p) {
        if (cells[p] != 0) countView(cells[p]);
        yieldToEventLoop();
    }
    if (!viewsOfDraw.commit()) DBerrorAlert(storemsg::kDatabaseErrorDash);
}

void DBreplaceGrid() {
    DBformulateSelectGridCats();
    auto& cells = winMain::get().gridstep;
    std::vector<int> listed;
    for (int p = 1; p <= 9; ++p) {
        const auto found = std::find(gridgoal.rbegin(), gridgoal.rend(), cells[p]);
        if (found != gridgoal.rend()) gridgoal.erase(std::next(found).base());
        else if (cells[p] != 0) listed.push_back(p);
        yieldToEventLoop();
    }
    if (listed.empty()) {
        for (int p = 1; p <= 9; ++p)
            if (cells[p] == 0) listed.push_back(p);
        shuffle(listed);
    }
    Transaction viewsOfRefill(DB.get());
    for (auto q = listed.rbegin(); q != listed.rend(); ++q) {
        if (gridgoal.empty()) {
            cells[*q] = 0;
        } else {
            cells[*q] = gridgoal.back();
            gridgoal.pop_back();
            if (cells[*q] != 0) countView(cells[*q]);
        }
        yieldToEventLoop();
    }
    if (!viewsOfRefill.commit()) DBerrorAlert(storemsg::kDatabaseErrorDash);
}

void DBpopulateGridStep() {
    winMain& w = winMain::get();
    for (int p = 1; p <= 9; ++p) {
        GridStep& g = w.gs[p];
        g.id = 0;
        g.desc.clear();
        g.catcolor.clear();
        g.percentage = 0.0;
        yieldToEventLoop();
    }
    for (int p = 1; p <= 9; ++p) {
        auto rs = DBselect({QStringLiteral("SELECT step_id, description, myorder, parent_id, cat_id FROM steps WHERE "
                                         "step_id = ?1"),
                          {w.gridstep[p]}});
        if (!rs) {
            DBerrorAlert(storemsg::kDatabaseErrorPlain);
            continue;
        }
        for (; !rs->eof(); rs->moveNext()) {
            GridStep& g = w.gs[p];
            g.id = rs->integer(1);
            g.desc = rs->text(2);
            g.catcolor = CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryById(rs->value(5)))).color;
            // Only a next action draws its goal's progress; a goal's siblings would be every goal of the store.
            g.percentage = rs->integer(4) != 0 ? DBreturnPercComp(StoreQuery::stepsOfGoal(rs->value(4))) : 0.0;
            g.parentid = rs->text(4);
            g.catid = rs->text(5);
            g.order = rs->text(3);
            yieldToEventLoop();
        }
        rs->close();
        yieldToEventLoop();
    }
    w.content()->update();
}

} // namespace DatabaseMethods
