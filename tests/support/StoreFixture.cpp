/*
 * A fixture backed by a real store file. SetUp creates the file in a fresh temporary folder,
 * connects to it, creates the tables, adds a "Home" category and counts goal-list refills through
 * the store hook. TearDown clears the hooks and closes the store. The helpers write rows directly,
 * without going through the editing code. sketch builds goals and steps from compact text, and
 * sketchOf prints the stored rows back in the same form. refuseWritesAfter uses triggers and a
 * counter table to make a later write fail.
 */
#include "StoreFixture.h"

#include "platform/sql/SqlText.h"

#include <QRegularExpression>

using namespace DatabaseMethods;

void StoreFixture::SetUp() {
    // An ASSERT failure here ends SetUp, and with it the test, before anything touches a store
    // that is half made.
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(DBcreateDatabase(dbPath()));
    ASSERT_TRUE(DBconnect(dbPath()));
    DBcreateTables();
    DBaddCategoryRecord(QStringLiteral("Home"), 1, QStringLiteral("&h48BE78"));
    m_home = static_cast<int>(DB->lastInsertId());
    storeHooks().populateGoalsBox = [this] { ++refills; };
    // Any alerts raised during setup are dropped, so a test sees only its own.
    doubles.alerts->messages.clear();
}

void StoreFixture::TearDown() {
    // Resets every hook, so that the refill counter, which captures `this`, cannot outlive the
    // fixture.
    storeHooks() = StoreHooks{};
    DBclose();
}

int StoreFixture::category(const QString& name, int order, const QString& color, bool onview) {
    DatabaseRecord r;
    r.column(QStringLiteral("description"), name);
    r.integerColumn(QStringLiteral("myorder"), order);
    r.column(QStringLiteral("mycolor"), color);
    r.booleanColumn(QStringLiteral("onview"), onview);
    EXPECT_TRUE(DB->insertRecord(QStringLiteral("categories"), r)) << DB->lastError().toStdString();
    return static_cast<int>(DB->lastInsertId());
}

namespace {
// Writes one `steps` row as given. An empty `completed` is stored as NULL, which orderBreaches
// reads as pending. The creation date is the same for every row.
int insertRow(const RowSpec& row, int parent, int catId, bool uchild) {
    DatabaseRecord r;
    r.column(QStringLiteral("description"), row.name);
    r.column(QStringLiteral("creationdate"), QStringLiteral("2026-01-01 10:00:00"));
    if (row.completed.isEmpty())
        r.nullColumn(QStringLiteral("completiondate"));
    else
        r.column(QStringLiteral("completiondate"), row.completed);
    r.booleanColumn(QStringLiteral("uchild"), uchild);
    r.integerColumn(QStringLiteral("myorder"), row.order);
    r.integerColumn(QStringLiteral("parent_id"), parent);
    r.integerColumn(QStringLiteral("cat_id"), catId);
    r.integerColumn(QStringLiteral("views"), row.views);
    r.integerColumn(QStringLiteral("bb"), row.bb);
    r.booleanColumn(QStringLiteral("priority"), row.priority);
    EXPECT_TRUE(DB->insertRecord(QStringLiteral("steps"), r)) << DB->lastError().toStdString();
    return static_cast<int>(DB->lastInsertId());
}
} // namespace

int StoreFixture::goal(int catId, const RowSpec& row) {
    // A goal has parent 0 and starts without its steps flag; step() sets the flag when a step is
    // added.
    return insertRow(row, 0, catId, false);
}

int StoreFixture::step(int goalId, const RowSpec& row) {
    // The step takes its goal's category, keeping the invariant that a step lies in its goal's
    // category.
    const int cat =
        DBreturnInteger({QStringLiteral("SELECT cat_id FROM steps WHERE step_id = ?1"), {goalId}});
    EXPECT_TRUE(DB->execute(QStringLiteral("UPDATE steps SET uchild = 1 WHERE step_id = ?1"), {goalId}))
        << DB->lastError().toStdString();
    return insertRow(row, goalId, cat, false);
}

QStringList StoreFixture::column(const QString& sql, const SqlArgs& args) {
    QStringList values;
    auto rs = DB->select(sql, args);
    EXPECT_TRUE(rs) << DB->lastError().toStdString();
    // On a failed read, the expectation above has already failed the test; an empty list is
    // returned.
    if (!rs) return values;
    for (; !rs->eof(); rs->moveNext())
        values << rs->text(1);
    return values;
}

std::vector<int> StoreFixture::orders(const QString& sql, const SqlArgs& args) {
    std::vector<int> values;
    for (const QString& v : column(sql, args))
        values.push_back(sqltext::leadingInt(v));
    return values;
}

namespace {
const QRegularExpression& sketchGoal() {
    // Matches a name, a colon and an order that may be negative, with an optional brace group
    // captured as group 3. In "A:1 B:2{b1:1 b2:0} C:0", the outer scan matches A:1, then the whole
    // of B:2{b1:1 b2:0}, then C:0. Because of this, b1 and b2 are never read as goals.
    static const QRegularExpression re(QStringLiteral("(\\w+):(-?\\d+)(?:\\{([^}]*)\\})?"));
    return re;
}
RowSpec sketchRow(const QString& name, int order) {
    // An order below 1 gives the row a completion date, which makes it completed.
    return {.name = name,
            .order = order,
            .completed = order < 1 ? QStringLiteral("2026-02-01 10:00:00") : QString()};
}
} // namespace

std::map<QString, int> StoreFixture::sketch(int catId, const QString& goals) {
    std::map<QString, int> ids;
    for (auto g = sketchGoal().globalMatch(goals); g.hasNext();) {
        const QRegularExpressionMatch m = g.next();
        const int id = goal(catId, sketchRow(m.captured(1), m.captured(2).toInt()));
        // Rows are keyed by name, so a repeated name keeps the id of the row written last.
        ids[m.captured(1)] = id;
        // Steps are written after their goal, because step() reads the goal's category and sets
        // its flag.
        for (auto s = sketchGoal().globalMatch(m.captured(3)); s.hasNext();) {
            const QRegularExpressionMatch t = s.next();
            ids[t.captured(1)] = step(id, sketchRow(t.captured(1), t.captured(2).toInt()));
        }
    }
    return ids;
}

// Both goals and steps are listed by description rather than by order, so the text can be compared
// with a sketch whatever the stored orders are.
QString StoreFixture::sketchOf(int catId) {
    QStringList goals;
    auto rs =
        DB->select(QStringLiteral("SELECT step_id, description, myorder FROM steps WHERE parent_id = 0 AND "
                                  "cat_id = ?1 ORDER BY description"),
                   {catId});
    EXPECT_TRUE(rs) << DB->lastError().toStdString();
    for (; rs && !rs->eof(); rs->moveNext()) {
        QString text = rs->text(2) + QLatin1Char(':') + rs->text(3);
        const QStringList steps =
            column(QStringLiteral("SELECT description || ':' || myorder FROM steps WHERE "
                                  "parent_id = ?1 ORDER BY description"),
                   {rs->value(1)});
        if (!steps.isEmpty()) text += QLatin1Char('{') + steps.join(QLatin1Char(' ')) + QLatin1Char('}');
        goals << text;
    }
    return goals.join(QLatin1Char(' '));
}

void StoreFixture::refuseWritesAfter(int allowed, bool categoriesToo) {
    // Starts from a clean state, so that a second call restarts the count instead of stacking
    // triggers.
    allowWrites();
    ASSERT_TRUE(DB->execute(QStringLiteral("CREATE TABLE writes (n INTEGER)")));
    ASSERT_TRUE(DB->execute(QStringLiteral("INSERT INTO writes VALUES (0)")));
    for (const char* table : {"steps", "categories"}) {
        if (!categoriesToo && QLatin1String(table) == QLatin1String("categories")) continue;
        for (const char* when : {"UPDATE", "INSERT", "DELETE"}) {
            // Each trigger runs before a row is written. It aborts with kRefused once the counter
            // has reached `allowed`; otherwise it counts the row. With `allowed` = 2, the first
            // two rows pass (the counter goes 0, 1, 2) and the third is refused. The counter
            // update is part of the writer's transaction, so a rollback undoes it as well.
            ASSERT_TRUE(DB->execute(QStringLiteral("CREATE TRIGGER refuse_%4_%1 BEFORE %1 ON %4 BEGIN SELECT "
                                                   "RAISE(ABORT, '%3') WHERE (SELECT n FROM writes) >= %2; "
                                                   "UPDATE writes SET n = n + 1; END")
                                        .arg(QLatin1String(when))
                                        .arg(allowed)
                                        .arg(QLatin1String(kRefused), QLatin1String(table))))
                << DB->lastError().toStdString();
        }
    }
}

void StoreFixture::allowWrites() {
    for (const char* table : {"steps", "categories"})
        for (const char* when : {"UPDATE", "INSERT", "DELETE"})
            ASSERT_TRUE(DB->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1_%2")
                                        .arg(QLatin1String(table), QLatin1String(when))));
    ASSERT_TRUE(DB->execute(QStringLiteral("DROP TABLE IF EXISTS writes")));
}

// IFNULL turns NULL into empty text, so a NULL and an empty string in the same column look the
// same in the compared rows.
QStringList StoreFixture::stepRows() {
    return column(
        QStringLiteral("SELECT step_id || '|' || IFNULL(description, '') || '|' || IFNULL(creationdate, "
                       "'') || '|' || IFNULL(completiondate, '') || '|' || IFNULL(uchild, '') || '|' || "
                       "IFNULL(myorder, '') || '|' || IFNULL(parent_id, '') || '|' || IFNULL(cat_id, '') "
                       "|| '|' || IFNULL(views, '') || '|' || IFNULL(bb, '') || '|' || IFNULL(priority, "
                       "'') FROM steps ORDER BY step_id"));
}
