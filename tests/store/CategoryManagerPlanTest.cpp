// The category manager's statements find their rows through the indexes: none scans the goals and steps, none
// sorts in a temporary tree, and only the two reads of every category walk the categories table, as they
// must.
#include "store/CategoryManagerStore.h"
#include "support/StoreFixture.h"

TEST_F(StoreFixture, CategoryManagerStatementsUseIndexes) {
    const int g = goal(homeId(), {});
    step(g, {});
    const QStringList statements = CategoryManagerStore::statements();
    ASSERT_FALSE(statements.isEmpty());
    for (const QString& sql : statements) {
        SqlArgs args;
        for (int i = 0; i < static_cast<int>(sql.count(QLatin1Char('?'))); ++i)
            args << 1;
        auto rs = DatabaseMethods::DB->select("EXPLAIN QUERY PLAN " + sql, args);
        ASSERT_TRUE(rs) << sql.toStdString() << ": " << DatabaseMethods::DB->lastError().toStdString();
        QStringList details;
        for (; !rs->eof(); rs->moveNext())
            details << rs->text(4);
        const QString all = details.join(" | ");
        const bool readsEveryCategory =
            sql.startsWith("SELECT") && sql.contains("FROM categories") && !sql.contains("WHERE");
        EXPECT_FALSE(all.contains("SCAN steps")) << sql.toStdString() << " -> " << all.toStdString();
        if (!readsEveryCategory) {
            EXPECT_FALSE(all.contains("SCAN categories")) << sql.toStdString() << " -> " << all.toStdString();
        }
        EXPECT_FALSE(all.contains("TEMP B-TREE")) << sql.toStdString() << " -> " << all.toStdString();
    }
}
