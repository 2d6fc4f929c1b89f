#include "StoreFixture.h"

#include "platform/sql/SqlText.h"

using namespace DatabaseMethods;

void StoreFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(DBcreateDatabase(dbPath()));
    ASSERT_TRUE(DBconnect(dbPath()));
    DBcreateTables();
    DBaddCategoryRecord(QStringLiteral("Home"), 1, QStringLiteral("&h48BE78"));
    m_home = static_cast<int>(DB->lastInsertId());
    storeHooks().populateGoalsBox = [this] { ++refills; };
    doubles.alerts->messages.clear();
}

void StoreFixture::TearDown() {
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
    return insertRow(row, 0, catId, false);
}

int StoreFixture::step(int goalId, const RowSpec& row) {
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
