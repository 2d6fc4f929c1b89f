#include "store/BoardQueries.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"
#include "store/WordMatches.h"

#include <algorithm>
#include <map>

using namespace DatabaseMethods;
using services::yieldToEventLoop;

namespace BoardQuery {

namespace {

// A goal with steps is shown by its next action (0 when it has none); any other row by itself. The "+" keeps
// SQLite on the parent_id index: on myorder it would walk every first step of the store for each goal.
const QString kShownId = QStringLiteral("CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM "
                                        "steps n WHERE n.parent_id = steps.step_id AND "
                                        "+n.myorder = 1), 0) ELSE step_id END");

// With a word, `found` lists (as a JSON array) the rows of the category among which the eligible ones are:
// those are read by their ids, where a test of the word on every row of the category would read them all.
SqlQuery eligible(const QString& columns, int categoryId, const QString& word, int setAside,
                  const QString& tail, const QString& found = QString()) {
    SqlQuery q;
    q.args << categoryId;
    QString where;
    if (word.isEmpty()) {
        where = QStringLiteral("cat_id = ?1 AND parent_id = 0 AND myorder > 0");
        if (setAside != 0) where += QStringLiteral(" AND step_id <> ?2");
    } else {
        q.args << word;
        const QString like = QStringLiteral(" AND description LIKE '%' || ?2 || '%'");
        const QString notGoal = setAside != 0 ? QStringLiteral(" AND step_id <> ?3") : QString();
        const QString notSteps = setAside != 0 ? QStringLiteral(" AND parent_id <> ?3") : QString();
        where = QStringLiteral("(cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND uchild = 0") + notGoal +
                like + QStringLiteral(") OR (cat_id = ?1 AND myorder = 1 AND parent_id <> 0") + notSteps +
                like + QStringLiteral(")");
    }
    if (setAside != 0) q.args << setAside;
    if (!word.isEmpty()) {
        q.args << found;
        where = QStringLiteral("step_id IN (SELECT value FROM json_each(?%1)) AND (%2)")
                    .arg(q.args.size())
                    .arg(where);
    }
    q.sql = QStringLiteral("SELECT %1 FROM steps WHERE %2%3").arg(columns, where, tail);
    return q;
}

// The rows of the category that the search found with the word and that may be eligible, as a JSON array of
// their ids; nothing after the alert when the search could not read them.
std::optional<QString> foundWithWord(int categoryId, const QString& word) {
    const auto matches = WordQuery::matches(word);
    if (!matches) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return std::nullopt;
    }
    std::vector<qint64> ids;
    for (const WordQuery::Match& m : *matches)
        if (m.category == categoryId && (m.goalItem || m.actionItem)) ids.push_back(m.id);
    return detail::jsonIds(ids);
}

// With a word, the count of the rows that hold it: one pass over the names serves every category and the goal
// list, instead of a test of every row of each category.
int eligibleWithWord(int categoryId, const QString& word, int setAside, int upTo) {
    const auto matches = WordQuery::matches(word);
    if (!matches) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return 0;
    }
    int n = 0;
    for (const WordQuery::Match& m : *matches) {
        if (m.category != categoryId) continue;
        const bool item = (m.goalItem && (setAside == 0 || m.id != setAside)) ||
                          (m.actionItem && (setAside == 0 || m.parentIsNot(setAside)));
        if (item && ++n == upTo) break;
    }
    return n;
}

// Each category's candidates without a word, read whole with none set aside and without what they show, kept
// until an operation names the category's goals as changed: an in-place refill reads the candidates of nine
// categories after every edit, most of them unchanged. The views a board counts move the counted goals in
// place.
struct KeptCandidates {
    QString version; // the store's content version they stand at
    struct Category {
        quint64 viewsSerial = 0; // the store's count of views changes they stand at
        std::vector<Candidate> rows;
        std::vector<qint64> views; // each row's, while every one is a whole number (else empty)
    };
    std::map<int, Category> categories;
};

KeptCandidates& kept() {
    static KeptCandidates k;
    return k;
}

// Moves the row `id` to its place for its new views, least shown first and ties by id; false when the rows'
// views are not all whole numbers, whose order only the store knows.
bool moveForViews(KeptCandidates::Category& c, qint64 id, qint64 views) {
    const auto at =
        std::find_if(c.rows.begin(), c.rows.end(), [&](const Candidate& r) { return r.id == id; });
    if (at == c.rows.end()) return true; // not a candidate: a step, or a goal that is not pending
    if (c.views.size() != c.rows.size()) return false;
    const auto k = static_cast<size_t>(at - c.rows.begin());
    const Candidate row = *at;
    c.rows.erase(at);
    c.views.erase(c.views.begin() + static_cast<std::ptrdiff_t>(k));
    size_t place = 0;
    while (place < c.rows.size() &&
           (c.views[place] < views || (c.views[place] == views && c.rows[place].id < row.id)))
        ++place;
    c.rows.insert(c.rows.begin() + static_cast<std::ptrdiff_t>(place), row);
    c.views.insert(c.views.begin() + static_cast<std::ptrdiff_t>(place), views);
    return true;
}

// The kept candidates of the category, brought up to date with what the store changed since they were read;
// nothing when they are not kept.
const std::vector<Candidate>* keptOf(int categoryId) {
    KeptCandidates& k = kept();
    // A goal's row changed in place (a name, the steps flag) changes no candidate.
    const auto changed = DBcatchUpGoalList(k.version);
    if (!changed) {
        k.categories.clear();
        return nullptr;
    }
    for (qint64 id : changed->categories)
        k.categories.erase(static_cast<int>(id));
    const auto at = k.categories.find(categoryId);
    if (at == k.categories.end()) return nullptr;
    KeptCandidates::Category& c = at->second;
    const quint64 serial = detail::viewsSerial();
    if (c.viewsSerial != serial) {
        const auto changes = detail::viewsChangesSince(categoryId, c.viewsSerial);
        bool placed = changes.has_value();
        for (size_t i = 0; placed && i < changes->size(); ++i)
            placed = moveForViews(c, (*changes)[i].first, (*changes)[i].second);
        if (!placed) {
            k.categories.erase(at);
            return nullptr;
        }
        c.viewsSerial = serial;
    }
    return &c.rows;
}

// Reads the category's candidates, least shown first (ties by id); with `enough` above 0 the reading stops
// once that many priority items and that many others are read. `whole` says whether every one was read;
// `views`, when given, gets each row's views while every one is a whole number, and is left empty otherwise.
std::optional<std::vector<Candidate>> readCandidates(int categoryId, const QString& word, int setAside,
                                                     bool withShown, int enough, bool& whole,
                                                     std::vector<qint64>* views = nullptr) {
    const QString columns = withShown ? QStringLiteral("step_id, views, priority, ") + kShownId
                                      : QStringLiteral("step_id, views, priority");
    QString found;
    if (!word.isEmpty()) {
        const auto ids = foundWithWord(categoryId, word);
        if (!ids) return std::nullopt;
        found = *ids;
    }
    auto rs = DBselect(
        eligible(columns, categoryId, word, setAside, QStringLiteral(" ORDER BY views, step_id"), found));
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return std::nullopt;
    }
    std::vector<Candidate> rows;
    int priority = 0;
    whole = true;
    bool wholeNumbers = views != nullptr;
    for (; !rs->eof(); rs->moveNext()) {
        const bool first = rs->text(3) == QLatin1String("true");
        rows.push_back(
            {static_cast<int>(rs->integer(1)), withShown ? static_cast<int>(rs->integer(4)) : 0, first});
        if (wholeNumbers) {
            wholeNumbers = rs->isInteger(2);
            views->push_back(rs->integer(2));
        }
        priority += first ? 1 : 0;
        if (enough > 0 && priority >= enough && static_cast<int>(rows.size()) - priority >= enough) {
            whole = false;
            break;
        }
        yieldToEventLoop();
    }
    rs->close();
    if (views && !wholeNumbers) views->clear();
    return rows;
}

// The count of the category's kept candidates, but the one set aside: what the count without a word selects.
// Nothing when they are not kept. A category's pending goals lie among its completed ones, which the count
// would walk through the category's index, row by row, up to the first pending one.
std::optional<int> keptCount(int categoryId, int setAside) {
    const std::vector<Candidate>* known = keptOf(categoryId);
    if (!known) return std::nullopt;
    const bool asideAmong =
        setAside != 0 &&
        std::any_of(known->begin(), known->end(), [&](const Candidate& c) { return c.id == setAside; });
    return static_cast<int>(known->size()) - (asideAmong ? 1 : 0);
}

} // namespace

void forgetCandidates() {
    kept() = KeptCandidates();
}

int eligibleCount(int categoryId, const QString& word, int setAside) {
    if (!word.isEmpty()) return eligibleWithWord(categoryId, word, setAside, 0);
    if (const auto n = keptCount(categoryId, setAside)) return *n;
    return DBreturnInteger(eligible(QStringLiteral("COUNT(*)"), categoryId, word, setAside, QString()));
}

int eligibleCountUpTo(int categoryId, const QString& word, int setAside, int upTo) {
    if (!word.isEmpty()) return eligibleWithWord(categoryId, word, setAside, upTo);
    if (const auto n = keptCount(categoryId, setAside)) return std::min(*n, upTo);
    SqlQuery q = eligible(QStringLiteral("1"), categoryId, word, setAside, QString());
    q.sql = QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT ?%2)").arg(q.sql).arg(q.args.size() + 1);
    q.args << upTo;
    return DBreturnInteger(q);
}

std::optional<std::vector<Candidate>> candidates(int categoryId, const QString& word, int setAside,
                                                 bool withShown, int enough) {
    bool whole = true;
    if (!word.isEmpty() || withShown)
        return readCandidates(categoryId, word, setAside, withShown, enough, whole);
    const std::vector<Candidate>* known = keptOf(categoryId);
    if (!known) {
        // A new draw needs only the least shown few, but their order by views has SQLite read every candidate
        // all the same: they are read whole and kept, unless one is set aside (a read that stops early is not
        // kept).
        KeptCandidates::Category c{detail::viewsSerial(), {}, {}};
        const int stopAt = setAside != 0 ? enough : 0;
        auto rows =
            readCandidates(categoryId, word, stopAt > 0 ? setAside : 0, false, stopAt, whole, &c.views);
        if (!rows) return std::nullopt;
        if (!whole || stopAt > 0) return rows;
        c.rows = std::move(*rows);
        known = &(kept().categories[categoryId] = std::move(c)).rows;
    }
    std::vector<Candidate> rows;
    rows.reserve(known->size());
    for (const Candidate& c : *known)
        if (setAside == 0 || c.id != setAside) rows.push_back(c);
    return rows;
}

int shownIdOf(int entry) {
    if (DBreturnChild(
            {QStringLiteral("SELECT step_id FROM steps WHERE step_id = ?1 AND uchild = 1"), {entry}}))
        return DBreturnInteger(
            {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 AND +myorder = 1"), {entry}});
    return entry;
}

int shownOf(int id) {
    return DBreturnInteger({QStringLiteral("SELECT %1 FROM steps WHERE step_id = ?1").arg(kShownId), {id}});
}

void countViews(const std::vector<int>& placed) {
    Transaction views(DB.get()); // one commit for the whole board
    for (int shownId : placed) {
        if (shownId != 0) {
            const int parent = DBreturnParent(shownId);
            DBincreaseViews(QString::number(parent == 0 ? shownId : parent), true, 1);
        }
        yieldToEventLoop();
    }
    if (!views.commit()) DBerrorAlert(storemsg::kDatabaseErrorDash);
}

std::optional<CellRow> cell(int stepId) {
    auto rs = DBselect(
        {QStringLiteral(
             "SELECT step_id, description, myorder, parent_id, cat_id FROM steps WHERE step_id = ?1"),
         {stepId}});
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return std::nullopt;
    }
    std::optional<CellRow> found;
    for (; !rs->eof(); rs->moveNext()) {
        CellRow c;
        c.id = static_cast<int>(rs->integer(1));
        c.desc = rs->text(2);
        // The colour alone, not the whole category record joined and split again; none when the category
        // is gone.
        if (auto colour = DBselect(
                {QStringLiteral("SELECT mycolor FROM categories WHERE category_id = ?1"), {rs->value(5)}});
            !colour)
            DBerrorAlert(storemsg::kDatabaseErrorPlain);
        else if (!colour->eof())
            c.catcolor = colour->text(1);
        // Only a next action draws its goal's progress; a goal's siblings would be every goal of the store.
        c.percentage = rs->integer(4) != 0 ? DBreturnPercComp(StoreQuery::stepsOfGoal(rs->value(4))) : 0.0;
        c.parentid = rs->text(4);
        c.catid = rs->text(5);
        c.order = rs->text(3);
        found = c;
        yieldToEventLoop();
    }
    rs->close();
    return found;
}

bool priority(const QVariant& goalId) {
    return DBreturnBoolean(StoreQuery::stepColumn(QStringLiteral("priority"), goalId));
}

QString description(const QVariant& goalId) {
    return DBreturnString(StoreQuery::stepColumn(QStringLiteral("description"), goalId));
}

} // namespace BoardQuery
